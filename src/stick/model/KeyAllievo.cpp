/*
 * Keeps the current student of the stick window and swaps him for another by code.
 * LoadNewAllievoCorrente() checks the code and opens the files into local datasets; only if the
 * question archive is readable does AdottaAllievoCorrente() take them over. That step then sets
 * the quiz mode and its limits, and last computes the summary and the available questions, which
 * depend on those limits. Texts for the window are left in members such as LbTipoSel and LbStatus,
 * while file errors are logged and shown as messages.
 */
#include "stick/model/KeyAllievo.h"

#include "core/FormatSettings.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/RandomSource.h"
#include "engine/SheetComposer.h"
#include "platform/Clock.h"
#include "students/Allievi.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace {

// Gives 0 for what is not a positive whole number, so callers test a single value: " 0012 " gives
// 12, while "12a", "-3" and an empty text give 0.
int codiceDi(const QString& testo) {
    bool ok = false;
    const int codice = testo.trimmed().toInt(&ok);
    return ok && codice > 0 ? codice : 0;
}

// The log and the user get separate texts; the message also carries the technical detail.
void segnala(const QString& log, const QString& utente, const QString& tecnica) {
    WriteLog({}, 2, log);
    messages().vTShowMessage(nullptr, {utente, tecnica});
}

} // namespace

// Puts the limits and the messages built from them in a defined state before a student is loaded.
TKeyAllievo::TKeyAllievo() {
    applicaLimiti(limitiKey(mqNone));
}

// Defined here, where ClientDataSet is a complete type, as the owning pointers need in order to
// delete it.
TKeyAllievo::~TKeyAllievo() = default;

// Takes over the register's spelling of the name, and only that: surname and name must both match
// apart from case and outer spaces. A code that is not found, or that belongs to another name,
// leaves the current name as it is.
void TKeyAllievo::nomeDelRegistro() {
    const EsitoRicercaAllievo registro = REC_CercaAllievo(
        rkAllievi.GetFileArchivioStu(true), TipoRicercaAllievo::PerCodice, TrkToolsText::PadL0(AllievoCorrenteCod, 4));
    if (registro.stato != EsitoRicercaAllievo::Stato::Trovato)
        return;
    const QString cognome = registro.record.Cognome.trimmed();
    const QString nome = registro.record.Nome.trimmed();
    if (cognome.compare(AllievoCorrenteCog.trimmed(), Qt::CaseInsensitive) == 0 &&
        nome.compare(AllievoCorrenteNom.trimmed(), Qt::CaseInsensitive) == 0) {
        AllievoCorrenteCog = cognome;
        AllievoCorrenteNom = nome;
    }
}

QString TKeyAllievo::LbAllievo() const {
    return QStringLiteral("Allievo ") + TrkToolsText::PadL0(AllievoCorrenteCod, 4) + QLatin1Char(':');
}

QString TKeyAllievo::NomeAllievo() const {
    return AllievoCorrenteCog + QLatin1Char(' ') + AllievoCorrenteNom;
}

bool TKeyAllievo::apri(ClientDataSet& dati, const QString& nome, const QString& KAllievo, int codice,
                       const QString& cosa) {
    // A missing file fails without a message, and the caller decides whether that matters; only a
    // file that exists and cannot be loaded is reported here.
    if (!QFileInfo(nome).isFile())
        return false;
    if (dati.LoadFromFile(nome))
        return true;
    segnala(QStringLiteral("TFormKey.LoadNewAllievoCorrente() > Errore di apertura del database ") + cosa +
                QStringLiteral(" dell'allievo: ") + QString::number(codice) + QStringLiteral(" Eccezione - ") +
                dati.ErrorString(),
            QString::fromUtf8("È avvenuto un errore durante l'apertura del database ") + cosa +
                QStringLiteral(" dell'allievo."),
            QStringLiteral("TFormKey.LoadNewAllievoCorrente() - Allievo: ") + KAllievo + QStringLiteral(" - ") +
                dati.ErrorString());
    return false;
}

bool TKeyAllievo::LoadNewAllievoCorrente(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo,
                                         const QString& PAllievo, TLinguaggioId LAllievo, bool forceRead) {
    const int codice = codiceDi(KAllievo);
    if (codice == 0) {
        LbTipoSel = QStringLiteral("Codice allievo non valido, cambio allievo impossibile.");
        return false;
    }
    // Nothing is read again for the student already loaded, and the other arguments are ignored;
    // forceRead is the way to reload him.
    if (codice == AllievoCorrenteCod && !forceRead) {
        LbTipoSel = QStringLiteral("Chiavetta appartenente all'allievo corrente.");
        return true;
    }
    if (!forceRead)
        LbTipoSel = QStringLiteral("Chiavetta appartenente ad un altro allievo, caricamento in corso...");

    // Both files are opened into local datasets, so a failure below leaves the current student and
    // his data untouched.
    const QString nomeArchivio = GetNameArkAllievo(codice);
    auto archivio = std::make_unique<ClientDataSet>();
    auto storico = std::make_unique<ClientDataSet>();
    const bool archivioOk = apri(*archivio, nomeArchivio, KAllievo, codice, QStringLiteral("delle domande"));
    // The result is not checked: a student without a readable history can still be loaded.
    apri(*storico, GetNameArkStorico(codice), KAllievo, codice, QStringLiteral("storico schede"));

    // An archive that opens but has no records counts as a failure too. This also reports a
    // missing file, on which apri() says nothing.
    if (!archivioOk || archivio->IsEmpty()) {
        segnala(QStringLiteral("TFormKey.LoadNewAllievoCorrente() > Errore di lettura dell'archivio allievo - "
                               "Allievo: ") +
                    KAllievo + QStringLiteral(" - Archivio: ") + nomeArchivio,
                QString::fromUtf8("È avvenuto un errore durante la lettura dell'archivio dell'allievo."),
                QStringLiteral("TFormKey.LoadNewAllievoCorrente() - Allievo: ") + KAllievo +
                    QStringLiteral(" - Archivio: ") + nomeArchivio);
        return false;
    }
    // The new student replaces the old one only once his archive has been read.
    AdottaAllievoCorrente(codice, CAllievo, NAllievo, PAllievo, LAllievo, std::move(archivio), std::move(storico),
                          forceRead);
    return true;
}

// Takes ownership of both datasets. The archive must not be null, since it is read right away; the
// history may be.
void TKeyAllievo::AdottaAllievoCorrente(int codice, const QString& CAllievo, const QString& NAllievo,
                                        const QString& PAllievo, TLinguaggioId LAllievo,
                                        std::unique_ptr<ClientDataSet> archivio, std::unique_ptr<ClientDataSet> storico,
                                        bool forceRead) {
    m_archivio = std::move(archivio);
    // A history that did not open is dropped, so m_storico is either null or an active dataset.
    m_storico = storico && storico->Active() ? std::move(storico) : nullptr;
    AllievoCorrenteCod = codice;
    AllievoCorrenteCog = CAllievo;
    AllievoCorrenteNom = NAllievo;
    // Must follow the three assignments above, because it looks up the new code and compares the
    // new name.
    nomeDelRegistro();
    AllievoCorrenteLng = LAllievo;
    AllievoCorrenteCat = PAllievo;
    AllievoCorrenteDfr.clear();
    m_archivio->First();
    // The Info text of record 7 is kept only if it reads as a date in the system's format;
    // otherwise AllievoCorrenteDfr stays empty. The text itself is stored, not the parsed date.
    if (m_archivio->Locate(QStringLiteral("nRec"), 7)) {
        const QString info = m_archivio->FieldByName(QStringLiteral("Info")).AsString().trimmed();
        QDateTime data;
        if (TryStrToDate(info, data, FormatSettingsFromLocale(QLocale())))
            AllievoCorrenteDfr = info;
    }
    m_archivio->First();
    // Comes before LeggiArchiviAllievo(), which passes on the questions per sheet and the maximum
    // of sheets set here.
    ImpostaModoKey(ModalitaDaCodice(PAllievo));
    // A forced reload keeps the assignment and the texts in view; for a change of student they
    // start afresh, and the loading text is replaced.
    if (!forceRead)
        InitInterface(true);
    LeggiArchiviAllievo();
}

void TKeyAllievo::ImpostaModoKey(TModalitaQuiz Modo) {
    const TLimitiKey riga = limitiKey(Modo);
    // Compared before ModoQuiz is overwritten below, so the master files are set up again only on
    // a real change of mode. The hook is optional.
    if (studentSession().ModoQuiz != riga.modo) {
        if (hooks.initMasterFiles)
            hooks.initMasterFiles(riga.modo);
    }
    // Seeded anew at each call, and run even when the mode has not changed.
    SeededRandomSource caso(QRandomGenerator::global()->generate());
    ShuffleArrCapitoliEsame(riga.schema, caso);
    studentSession().ModoQuiz = riga.modo;
    applicaLimiti(riga);
}

// Spreads one row of limits over the members that repeat it, so that the page, the assignment and
// the messages agree: 30 questions per sheet become 30 in NumDomXScheda, in StepDfNumDomKey and in
// both fields of Assegnazione. Changing one of them alone would break that.
void TKeyAllievo::applicaLimiti(const TLimitiKey& riga) {
    limiti = riga;
    NumDomXScheda = limiti.domandeXScheda;
    NumMaxFSchede = limiti.maxSchede;
    StepDfNumDomKey = limiti.domandeXScheda;
    Assegnazione.NumDomXScheda = NumDomXScheda;
    Assegnazione.StepDfNumDomKey = StepDfNumDomKey;
    MSGWRNNOTENDTES = msgUltimaSchedaIncompleta(NumDomXScheda);
    MSGERRNOTSUFTES = msgSchedeInsufficienti(NumDomXScheda);
}

// Brings the window back to no operation and an empty choice; ResetLabel false keeps the text in
// LbTipoSel.
void TKeyAllievo::InitInterface(bool ResetLabel) {
    KeyOperation = koNone;
    MostraStato(testoTotaleConsentito(Assegnazione.N, NumDomXScheda), false);
    if (ResetLabel)
        LbTipoSel = QStringLiteral("Selezionare il tipo e il numero di domande da caricare...");
    Assegnazione.Azzera(); // the topics stay while the window is open
}

void TKeyAllievo::LeggiArchiviAllievo() {
    // The leading :: calls the free function of the same name; without it the member would be
    // found first.
    riepilogo = ::LeggiArchiviAllievo(m_archivio.get(), platform::clock().now(), NumDomXScheda, NumMaxFSchede);
    const TDisponibiliKey& d = riepilogo.disponibili;
    // The order is that of the kinds, normal, difficult, doubtful, errors, exam, and must match
    // the index used for the assignment.
    Assegnazione.disponibili = {d.MaxNormali, d.MaxDifficili, d.MaxDubbie, d.MaxErrori, d.MaxEsame};
}

// Only stores the text and whether it is an error; showing them is left to whoever reads the
// members.
void TKeyAllievo::MostraStato(const QString& Testo, bool Errore) {
    LbStatus = Testo;
    LbStatusErrore = Errore;
}
