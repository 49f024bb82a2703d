/*
 * Writes a student's stick and lets the teacher stop the work halfway. The button's handler takes
 * Stato.KeyOperation from koNone to koWrite, locks the controls, runs the build, ejects the stick
 * if it was written and unlocks everything. The build makes the archive, then the local image,
 * then the copy on the stick, each phase using what the one before produced. The workers report
 * through a shared progress callback, which also processes window events: that is how a second
 * press of the button gets in, sets koAbort and is noticed at a later progress call.
 */
#include "stick/FormKey.h"

#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "engine/RandomSource.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "stick/KeyAssignmentPage.h"
#include "stick/KeyDrivePage.h"
#include "stick/KeyMonitorMemo.h"
#include "stick/KeyWritingPage.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTransfer.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"
#include "widgets/SmoothPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>

// Writing the stick: the progress of each step and the button that starts it.

namespace {

// The bar's end: the transfer's last file is on the stick.
constexpr int kScritturaCompleta = 1000;

const QString kInterrotta = QStringLiteral("Attenzione! Operazione interrotta dall'utente.");

} // namespace

// Returns true when the caller must stop. Posizione runs in thousandths up to kScritturaCompleta,
// so a stop asked for at 999 is obeyed and one met at 1000 is ignored.
bool TFormKey::AvanzaProgresso(int Posizione) {
    // A stop the writer meets only once the last file is copied has nothing left to stop: the
    // stick is written whole.
    if (Stato.KeyOperation == koAbort && Posizione < kScritturaCompleta) {
        MostraStato(kInterrotta, true);
        m_scrittura->avanza(0);
        QCoreApplication::processEvents();
        // koAbort is left set, so further calls below the end keep answering true until
        // BtKeyWriteClick clears the state.
        return true;
    }
    // The bar and caption change only when the position does. Integer division drops the last
    // digit: position 437 reads 43%.
    if (Posizione != m_scrittura->posizione()) {
        m_scrittura->avanza(Posizione);
        m_assegnazione->setTipoSel(
            QStringLiteral("Attendere, caricamento chiavetta in corso... %1%").arg(Posizione / 10));
    }
    // Runs even when the position has not moved, since a click on the stop button is delivered
    // here. The koAbort it sets is seen by the next call, not by this one.
    QCoreApplication::processEvents();
    return false;
}

// True only when all three phases are done. On false the caller reads Stato.KeyOperation: koAbort
// means a stop, anything else an error. The state must already be koWrite on entry, or the second
// press would not count as a stop.
bool TFormKey::Build_NewKey() {
    const WaitCursor attesa;
    const TStickAssignment& a = Stato.Assegnazione;
    m_scrittura->avanza(0);
    m_scrittura->mostraProgresso(true);
    m_assegnazione->setTipoSel(QStringLiteral("Attendere, caricamento chiavetta in corso..."));
    // Whole sheets only: 1210 questions at 30 a sheet show 40. The max keeps a sheet size of 0
    // from dividing by zero.
    m_assegnazione->mostraSchede(a.NumDomXkeyTot / std::max(1, Stato.NumDomXScheda));
    QCoreApplication::processEvents();
    const QString unita = Drives.selezionata;
    const QString cartellaKey = Drives.cartella(unita) + QStringLiteral("/Vantorigo");
    const QString immagine = platform::PathMap::folder(installPaths().PathMst) + QStringLiteral("CustomKey/");
    const QString contesto =
        QStringLiteral("Allievo: %1 %2, Cod. %3 - Cat. %4, Lng: %5, DomTot: %6 - CkArrDomSeq: Nrm. %7 / Dif. %8 / "
                       "Dub. %9 / Err. %10 / Esa. %11 - CkTmp (su disco): %12 - CkDir (su chiavetta): %13")
            .arg(Stato.AllievoCorrenteCog, Stato.AllievoCorrenteNom)
            .arg(Stato.AllievoCorrenteCod)
            .arg(Stato.AllievoCorrenteCat)
            .arg(int(Stato.AllievoCorrenteLng))
            .arg(a.NumDomXkeyTot)
            .arg(a.ArrDomkeySeq[ksNormali].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksDifficili].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksDubbie].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksErrori].NumeroDomande)
            .arg(a.ArrDomkeySeq[ksEsame].NumeroDomande)
            .arg(immagine, cartellaKey);
    // Only writes the log, at level 4 for a stop and 2 for an error. Each caller still has to
    // return by itself, and riuscita stays false.
    const auto fallita = [&](const QString& log) {
        // A writing the teacher stopped ends the phase that was running: a stop, not an error.
        if (Stato.KeyOperation == koAbort)
            WriteLog({}, 4, QStringLiteral("TFormKey.Build_NewKey() > Scrittura interrotta dall'utente - ") + contesto);
        else
            WriteLog({}, 2, QStringLiteral("TFormKey.Build_NewKey() > ") + log);
        return false;
    };
    bool riuscita = false;
    // The phases run in a lambda called on the spot, so that every early return still reaches the
    // common ending below, where the bar is reset and a failure announced.
    [&] {
        // The lines below dereference the simulation form and the data set without testing them
        // again, so this check has to stay ahead of them.
        if (!Drives.DrivePronto(unita) || !liveForm<TFormSimVr>() || !Stato.DataSetKey()) {
            fallita(QString::fromUtf8("Errore, l'unità ") + unita + QString::fromUtf8(" non è accessibile - "));
            return;
        }
        // The student's own answers on the stick would be lost unless imported first.
        if (TKeyDrives::risposteAllievoSu(Drives.cartella(unita), Stato.AllievoCorrenteCod) &&
            messages().DialogQuery(this, pmaCenter,
                                   {QStringLiteral("Scrittura chiavetta USB"),
                                    QStringLiteral("La chiavetta contiene le risposte dell'allievo ") +
                                        TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4) +
                                        QString::fromUtf8(".<br>Se non sono state importate andranno perse: "
                                                          "sovrascrivere la chiavetta?"),
                                    QStringLiteral("TFormKey.Build_NewKey()")},
                                   MessageService::mrCancel) != MessageService::mrOk) {
            // Refusing to overwrite is treated as a stop by the user: with koAbort set,
            // AvanzaProgresso(0) shows the interruption message and empties the bar, and the error
            // caption and beeps are skipped.
            Stato.KeyOperation = koAbort;
            AvanzaProgresso(0);
            return;
        }
        MostraStato(QStringLiteral("Fase 1 di 3 - preparazione dell'archivio custom per l'allievo ") +
                        TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4) + QStringLiteral(": ") +
                        TrkToolsText::WUcase(
                            (Stato.AllievoCorrenteCog + QLatin1Char(' ') + Stato.AllievoCorrenteNom).toLower()) +
                        QStringLiteral("..."),
                    false);
        TStickTransfer trasferimento;
        trasferimento.SetupContenuti = NomeSetupContenuti(Stato.ContenutiKey, Stato.AllievoCorrenteLng);
        // Asked only when the school has the setup: without it there is nothing to include.
        if (!trasferimento.FileSetup().isEmpty() &&
            messages().DialogQuery(this, pmaLeft,
                                   {QStringLiteral("Scrittura chiavetta USB"),
                                    QString::fromUtf8("È stato incluso il setup di installazione dei contenuti "
                                                      "multimediali,<br>la sua dimensione comporterà l'aumento del "
                                                      "tempo di copia."),
                                    QStringLiteral("Si desidera copiare il setup in questa fase?"),
                                    QStringLiteral("TFormOpzioni.TestAllignServer()")}) != MessageService::mrOk) {
            // Both are cleared: the empty name leaves the setup out of this transfer, the 0
            // removes it from the window's choice as well.
            Stato.ContenutiKey = 0;
            trasferimento.SetupContenuti.clear();
        }
        // Taken after the questions above, so the time reported at the end does not include the
        // teacher's wait before answering.
        const QDateTime inizio = platform::clock().now();
        // Seeded anew at each writing, so the archive does not draw from one fixed sequence.
        SeededRandomSource caso(QRandomGenerator::global()->generate());
        TStickArchive archivio(liveForm<TFormSimVr>()->Session(), caso);
        archivio.NumDomXScheda = Stato.NumDomXScheda;
        // The bool goes back to the archive maker as its order to stop, so it must not be dropped
        // here. The transfer reuses the same callback in the next phases.
        archivio.AvanzaProgresso = [this](int p) { return AvanzaProgresso(p); };
        archivio.MostraStato = [this](const QString& t, bool e) { MostraStato(t, e); };
        QString nomeArchivio;
        const TStickArchive::Studente studente{Stato.AllievoCorrenteCod, Stato.AllievoCorrenteCog,
                                               Stato.AllievoCorrenteNom, Stato.AllievoCorrenteCat,
                                               int(Stato.AllievoCorrenteLng)};
        if (!archivio.MakeKeyArchive(immagine, *Stato.DataSetKey(), studente, a.ArrDomkeySeq, a.NumDomXkeyTot,
                                     nomeArchivio)) {
            fallita(QStringLiteral("Errore durante la creazione dell'archivio allievo - ") + contesto);
            return;
        }
        // Sending the bar its own position leaves it where it is and only asks whether a stop has
        // come in, before the next phase begins.
        if (AvanzaProgresso(m_scrittura->posizione()))
            return;
        MostraStato(QStringLiteral("Fase 2 di 3 - costruzione dell'immagine della chiavetta su disco locale..."),
                    false);
        trasferimento.modo = studentSession().ModoQuiz;
        trasferimento.AvanzaProgresso = archivio.AvanzaProgresso;
        trasferimento.MostraStato = archivio.MostraStato;
        trasferimento.MostraLogCopie = [this](const QString& titolo, const QString& testo) {
            mostraLogCopie(titolo, testo);
        };
        // Here inizio is the flag for the setup copy's start or end and hides the start time of
        // the same name. True makes the bar run without a range, false gives it its range back.
        trasferimento.AttesaSetup = [this](bool inizio) {
            if (inizio)
                m_assegnazione->setTipoSel(QStringLiteral("Attendere qualche minuto, caricamento in corso..."));
            // No range: the bar runs to and fro while the setup is copied.
            m_scrittura->setContinuo(!inizio);
            QCoreApplication::processEvents();
        };
        // The archive maker returned a path in nomeArchivio; the next two steps take the image
        // folder separately and need only the file name.
        const QString nome = QFileInfo(nomeArchivio).fileName();
        qint64 dimensione = 0;
        if (!trasferimento.ExtractFileKey(immagine, nome, dimensione)) {
            fallita(QStringLiteral("Errore durante l'estrazione dei files dell'allievo - ") + contesto);
            return;
        }
        if (AvanzaProgresso(m_scrittura->posizione()))
            return;
        // Copies the finished local image to the stick's folder, so it can run only after the
        // extraction has filled that image.
        if (!trasferimento.WriteFileKey(immagine, cartellaKey, unita, nome)) {
            fallita(QStringLiteral("Errore durante la scrittura dei files sulla chiavetta - ") + contesto);
            return;
        }
        MostraStato(QStringLiteral("Copia dei files avvenuta con successo! Tempo impiegato: ") +
                        TempoImpiegato(inizio.secsTo(platform::clock().now())),
                    false);
        TrkToolsText::Delay(1500);
        m_assegnazione->setTipoSel(QStringLiteral("Caricamento chiavetta terminato con successo."));
        m_scrittura->mostraProgresso(false);
        // Set as the very last step: a return from any phase above leaves it false.
        riuscita = true;
    }();
    m_scrittura->avanza(0);
    QCoreApplication::processEvents();
    // A stop has already had its own message from AvanzaProgresso, so only a real failure gets the
    // error caption, the beep and the pause.
    if (!riuscita && Stato.KeyOperation != koAbort) {
        m_scrittura->mostraProgresso(false);
        m_assegnazione->setTipoSel(QStringLiteral("Errore! Caricamento chiavetta non riuscito."));
        PlayBeep(1);
        TrkToolsText::Delay(3000);
    }
    return riuscita;
}

// One button both starts and stops. The second press arrives while Build_NewKey is still running
// further up the call stack, so it only sets koAbort and returns; the first call does all the
// tidying up.
void TFormKey::BtKeyWriteClick() {
    if (Stato.KeyOperation == koWrite) {
        Stato.KeyOperation = koAbort;
        MostraStato(QStringLiteral("Attendere... richiesta di interruzione dall'utente..."), true);
        return;
    }
    // Reached while another operation runs, or when a stop has already been asked for: further
    // presses do nothing.
    if (Stato.KeyOperation != koNone)
        return;
    Stato.KeyOperation = koWrite;
    m_scrittura->setInCorso(true);
    // The window keeps answering events during the writing, and Build_NewKey reads the assignment
    // through a reference. Without these locks the teacher could change the drive or the counts
    // under it.
    m_unita->setEnabled(false);
    m_scrittura->abilitaContenuti(false);
    m_assegnazione->abilita(KeyAssignmentPage::Tipi | KeyAssignmentPage::Preimpostate, false);
    AbilitaContatori(false);
    const bool scritta = Build_NewKey();
    // A press that comes too late can leave koAbort set on a stick written whole. Testing scritta
    // first counts that as a success, not as a stop.
    const bool fermata = !scritta && Stato.KeyOperation == koAbort;
    if (!scritta && !fermata) {
        PlayBeep(2);
        TrkToolsText::Delay(2000);
    }
    if (VerificaDriveSelezionato() || Drives.DriveSelezionatoPronto()) {
        QString esito;
        if (scritta) {
            MostraStato(
                QString::fromUtf8("Copia dei files avvenuta con successo! Disconnessione dell'unità in corso..."),
                false);
            if (Drives.EspelliDrive(Drives.selezionata)) {
                esito = Drives.SoloRegistrate()
                            ? QString::fromUtf8("Chiavetta scritta e verificata. Modalità sicura: la disconnessione "
                                                "dell'unità è stata solo registrata.")
                            : QString::fromUtf8("Chiavetta scritta e verificata. È ora possibile disconnetterla in "
                                                "sicurezza.");
                PlayBeep(5);
            } else {
                esito = QString::fromUtf8("Chiavetta scritta e verificata ma l'unità non è stata disconnessa.");
            }
            // Shown for a moment before the reset, then again at the end, because the steps
            // between can rewrite the status line.
            MostraStato(esito, false);
            TrkToolsText::Delay(1200);
        }
        InitInterface(true);
        if (scritta) {
            // The list again (an ejected stick is gone from it), then the outcome stays in view.
            if (CaricaListaDrives() == 0)
                TrkToolsText::Delay(1700);
            MostraStato(esito, false);
        }
    }
    // The stick's check and the reset above rewrite the status line: the teacher is still told
    // that the writing stopped at his request.
    if (fermata)
        MostraStato(kInterrotta, true);
    m_unita->setEnabled(true);
    m_scrittura->abilitaContenuti(true);
    m_assegnazione->abilita(KeyAssignmentPage::Tipi | KeyAssignmentPage::Preimpostate, true);
    // Cleared at the end whatever the outcome: any state other than koNone keeps this button and
    // the reading items from starting anything.
    Stato.KeyOperation = koNone;
    m_scrittura->setInCorso(false);
}
