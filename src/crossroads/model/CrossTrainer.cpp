/*
 * Runs the exercise on one crossroads: loading it, taking the order entered, judging it and
 * playing the matching part of the clip. CaricaIncrocio finds the record and LoadCross makes it
 * current; each accepted click goes through HotspotClick, Assegna and valutaInizio; SchermoClick
 * then chooses between the right animation and the segment of another order. The engine reports
 * the end through CheckPlayerNotify, which rewinds and resets. ModoSby tells entry from playback,
 * and SetSeq is the next free place of the order. Results go into display, and aggiorna tells the
 * view.
 */
#include "crossroads/model/CrossTrainer.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "crossroads/model/CrossHelp.h"
#include "dataset/ClientDataSet.h"
#include "settings/Opzioni.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kIconaErrata = 44;
constexpr int kIconaVuota = 47;

QString opzione(const char* name) {
    return Opzioni.Param_EBase.GetParameter(QLatin1String(name));
}

// Clears a flag on every way out of a load.
struct GuardiaCaricamento {
    bool& flag;
    ~GuardiaCaricamento() { flag = false; }
};

} // namespace

int iconaColore(const QString& colore) {
    // The place in the string gives the icon: "b" is 38, "n" is 41 and "e" is 44, the same as
    // kIconaErrata. Anything but one known letter gives 0.
    static const QString colori = QStringLiteral("bcgnrve");
    const qsizetype i = colore.size() == 1 ? colori.indexOf(colore) : -1;
    return i < 0 ? 0 : 38 + int(i);
}

CrossTrainer::CrossTrainer(const TCrossTable& table, CrossEngine& engine) : m_table(table), m_engine(engine) {
    // One slot more than the list has entries, as positions start at 1; slot 0 is never used.
    for (TModoMenu menu : {mmTutti, mmAuto, mmCiclo})
        m_fatti[menu] = QList<bool>(crosslists::numbers(menu).size() + 1, false);
    // The hooks capture this, so the trainer must stay at its address and outlive any call the
    // engine makes through them.
    m_engine.hooks.numeroVeicoli = [this] { return NumeroVeicoli; };
    m_engine.hooks.fineGiusta = [this] { return m_record ? m_record->FErr1() : 0; };
    m_engine.hooks.posizionaHotspot = [this] { PosizionaHotspot(); };
    m_engine.hooks.standby = [this] { ModoSby = true; };
    m_engine.hooks.fine = [this] { CheckPlayerNotify(); };
}

void CrossTrainer::pompa() {
    if (hooks.pompa)
        hooks.pompa();
}

void CrossTrainer::aggiorna() {
    if (hooks.aggiorna)
        hooks.aggiorna();
}

void CrossTrainer::beep() {
    PlayBeep(1);
}

bool CrossTrainer::inEsecuzione() {
    return m_engine.CrossEngineMode() == mpPlaying;
}

int CrossTrainer::limite() const {
    // This is the value SetSeq has when the order is complete. With four letters in the right
    // order it is 5, after four entries; where a vehicle crosses twice and VPass is 0, it is 4, so
    // three entries are enough.
    return crosslists::repeats(numeroCorrente()) && VPass == 0 ? NumeroVeicoli : NumeroVeicoli + 1;
}

bool CrossTrainer::fatto(TModoMenu menu, int posizione) const {
    return posizione > 0 && posizione < m_fatti[menu].size() && m_fatti[menu][posizione];
}

void CrossTrainer::setFatto(TModoMenu menu, int posizione, bool done) {
    if (posizione > 0 && posizione < m_fatti[menu].size())
        m_fatti[menu][posizione] = done;
}

void CrossTrainer::AvvioCross(const QString& helpFile, quint32 seed) {
    QString error;
    if (!QFileInfo(helpFile).isFile() || !crosshelp::load(helpFile, ListaHelpMsg, error)) {
        ListaHelpMsg.clear();
        const QString quoted = QLatin1Char('"') + helpFile + QLatin1Char('"');
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.AvvioCross() > Precedenze animate: il file di aiuto ") + quoted +
                     QStringLiteral(" non esiste"));
        messages().vTShowMessage(nullptr,
                                 {QStringLiteral("È avvenuto un errore durante il caricamento del file di aiuto."),
                                  QStringLiteral("TFormCross.AvvioCross() - Errore: il file di aiuto ") + quoted +
                                      QStringLiteral(" non esiste")});
    }
    // A missing help file does not stop the start: the list stays empty and the exercise goes on.
    // m_random drives the shuffles in BtRightClick, so a fixed seed makes them repeatable.
    m_random.seed(seed);
    for (QList<bool>& list : m_fatti)
        std::fill(list.begin(), list.end(), false);
    NonAncoraCaricato = false;
}

void CrossTrainer::Attivazione(TModalitaQuiz modoQuiz) {
    ModoPrg = 0;
    ModoQuiz = modoQuiz;
    const bool limitato = opzione("PLimiteSoloCrossQuiz") == QLatin1String("Abilitata");
    if (limitato)
        ModoMenu = ModoQuiz == mqCig || ModoQuiz == mqAm ? mmCiclo : mmAuto;
    else
        ModoMenu = mmTutti;
    toggleGiu = ModoMenu == mmTutti;
    toggleAbilitato = !limitato;
    WriteLog(QString(), 5,
             QStringLiteral("TFormCross.FormActivate() > Attivazione incroci animati - ModoQuiz: ") +
                 enumName(ModoQuiz) + QStringLiteral(" - ModoMenu: ") + enumName(ModoMenu));
    display.sirenaAnimata = false;
    display.totale = int(crosslists::numbers(ModoMenu).size());
    aggiorna();
}

// ---- Loading -------------------------------------------------------------------------------

void CrossTrainer::CaricaIncrocio(const QString& Quale) {
    if (NonAncoraCaricato)
        return;
    NonAncoraCaricato = true;
    // The guard goes whatever way the load ends, so a failed load never blocks the next one.
    GuardiaCaricamento guardia{NonAncoraCaricato};
    const TCrossRecord* trovato = m_table.Locate(Quale);
    if (!trovato) {
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.CaricaIncrocio() > Locate in db cross fallito! - Quale: ") + Quale);
        messages().vTShowMessage(
            nullptr,
            {QStringLiteral("Nel database delle precedenze animate, l'incrocio selezionato non è stato trovato."),
             QStringLiteral("TFormCross.CaricaIncrocio() - Errore: Locate in db cross fallito! - Quale: ") + Quale});
        return;
    }
    WriteLog(QString(), 5,
             QStringLiteral("TFormCross.CaricaIncrocio() > Locate in db cross e avvio incocio - Quale: ") + Quale);
    // m_record still points to the old crossroads until LoadCross runs, so a number that is not
    // found leaves the one on show in use.
    m_trovato = trovato;
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata") &&
        hooks.dissolvenza)
        hooks.dissolvenza([this] { LoadCross(); });
    else
        LoadCross();
    AggiornaContatoreSvolte();
}

void CrossTrainer::LoadCross() {
    if (!m_trovato)
        return;
    m_record = m_trovato;
    PulisciSequenza();
    SqzExtract.clear();
    spegniAiutiDestreVere();
    IncExtract = m_record->Incrocio;
    IncExtractName = IncExtract.left(3);
    display.numero = IncExtractName;
    WriteLog(QString(), 5, QStringLiteral("TFormCross.LoadCross > Caricamento incocio - IncExtract: ") + IncExtract);
    // EMR_Emergenza still holds the state before this load. From 619 to 6190 it is 1, so the siren
    // that ImgEMRClick has just started keeps running; when a variant was loaded it is 2, and the
    // siren stops.
    if ((IncExtractName == QLatin1String("619") || IncExtractName == QLatin1String("645")) && EMR_Emergenza == 2) {
        display.sirenaAnimata = false;
        EMR_Emergenza = 0;
    }
    // Only the names change: the order, colours and click areas still come from the record that
    // was found, and display.numero keeps its own number, while the clip is that of 657 or 600.
    if (IncExtract == QLatin1String("659"))
        IncExtract = IncExtractName = QStringLiteral("657");
    else if (IncExtract == QLatin1String("649"))
        IncExtract = IncExtractName = QStringLiteral("600");
    if (IncExtract == QLatin1String("619") || IncExtract == QLatin1String("645")) {
        EMR_Emergenza = 1;
    } else if (IncExtract == QLatin1String("6190") || IncExtract == QLatin1String("6450")) {
        EMR_Emergenza = 2;
    } else {
        display.sirenaAnimata = false;
        EMR_Emergenza = 0;
    }
    display.emergenzaVisibile = EMR_Emergenza != 0;
    SqzExtract = m_record->Sequenza;
    NumeroVeicoli = int(SqzExtract.size());
    // Vehicle k is the k-th letter of the right order. Places past the last vehicle are emptied so
    // that nothing stays from a larger crossroads.
    for (int k = 1; k <= 5; ++k) {
        SeqOK[k] = k <= NumeroVeicoli ? QString(SqzExtract[k - 1]) : QString();
        ClrOK[k] = k <= NumeroVeicoli ? QString(m_record->Colori[k - 1]) : QString();
    }
    if (!m_engine.CrossEngineInfo.FileName.isEmpty())
        m_engine.CloseCross();
    // The installed clip is read masked, as it is: nothing is renamed, unmasked or deleted.
    const QString base = installPaths().PathCrs + QStringLiteral("Crs") + IncExtractName;
    // The .RKA clip comes first and the .AVI one is the fallback. With neither, the error is
    // reported and the load still goes to its end, with no clip open.
    QString clip = base + QStringLiteral(".RKA");
    if (!QFileInfo(clip).isFile())
        clip = base + QStringLiteral(".AVI");
    if (QFileInfo(clip).isFile()) {
        m_engine.CrossEngineOpen(clip);
    } else {
        const QString quoted = QLatin1Char('"') + clip + QLatin1Char('"');
        WriteLog(QString(), 2,
                 QStringLiteral("TFormCross.LoadCross > Errore: il file dell'incrocio ") + quoted +
                     QStringLiteral(" non esiste"));
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante il caricamento della precedenza animata."),
                      QStringLiteral("TFormCross.LoadCross - Errore: il file dell'incrocio ") + quoted +
                          QStringLiteral(" non esiste")});
    }
    // Done after the clip is opened, since the reset sets the end mark of the right animation on
    // the engine.
    ResetSequenza(true);
    NonAncoraCaricato = false;
    display.avvioAbilitato = false;
    // Taken from the quiz and not from ModoMenu, which may be the full list: the button needs a
    // crossroads of the question bank in use.
    const TModoMenu quiz = ModoQuiz == mqCig || ModoQuiz == mqAm ? mmCiclo : mmAuto;
    display.vereAbilitato = crosslists::positionOf(quiz, IncExtractName.toInt()) > 0 &&
                            opzione("PDisableDomVere") == QLatin1String("Abilitato");
    aggiorna();
}

void CrossTrainer::PosizionaHotspot() {
    // Unused areas are emptied, so that no vehicle place stays from the previous crossroads.
    for (int k = 1; k <= 5; ++k)
        display.aree[k - 1] = m_record && k <= NumeroVeicoli ? m_record->Aree[k - 1] : QRect(0, 0, 0, 0);
    pompa();
    m_engine.RiavvolgiCross();
}

// Empties the order entered and returns to standby, but does not move the clip: callers that want
// it wound back also call RiavvolgiCross. With ManoSuiVeicoli false, the display flag keeps its
// value.
void CrossTrainer::ResetSequenza(bool ManoSuiVeicoli) {
    ModoSby = true;
    for (int k = 1; k <= 5; ++k) {
        SeqIN[k].clear();
        ClrIN[k].clear();
        Fb[k] = false;
    }
    SetSeq = 1;
    VPass = 0;
    if (ManoSuiVeicoli)
        display.manoSuiVeicoli = true;
    if (m_record)
        m_engine.CrossEngineEndPos(m_record->FErr1());
    PulisciSequenza();
    spegniAiutiDestreVere();
    pompa();
    aggiorna();
}

void CrossTrainer::PulisciSequenza() {
    MostraEsito(0);
    for (TCrossDisplay::Posizione& p : display.striscia)
        p = TCrossDisplay::Posizione();
    display.avvioAbilitato = false;
}

void CrossTrainer::MostraEsito(int k) {
    // 0 is no outcome, 1 right, 2 wrong and 3 the prompt shown while the order lacks its last
    // vehicle. Any outcome hides the emergency sign.
    display.esito = k;
    display.emergenzaVisibile = k == 0 && EMR_Emergenza != 0;
}

void CrossTrainer::SpegniEmergenza() {
    EMR_Emergenza = 0;
    display.emergenzaVisibile = false;
    display.sirenaAnimata = false;
    aggiorna();
}

// Switches between a crossroads and its variant by the trailing zero: 619 becomes 6190 and 6190
// goes back to 619. The number is then loaded like any other, and LoadCross sets the new
// EMR_Emergenza from it.
void CrossTrainer::ImgEMRClick() {
    if (EMR_Emergenza == 1) {
        if (IncExtract == QLatin1String("619") || IncExtract == QLatin1String("645"))
            IncExtract += QLatin1Char('0');
        else
            EMR_Emergenza = 0;
        display.sirenaAnimata = true;
    } else if (EMR_Emergenza == 2) {
        if (IncExtract == QLatin1String("6190") || IncExtract == QLatin1String("6450"))
            IncExtract.chop(1);
        else
            EMR_Emergenza = 0;
        display.sirenaAnimata = false;
    }
    CaricaIncrocio(IncExtract);
}

void CrossTrainer::spegniAiutiDestreVere() {
    display.aiutoVisibile = false;
    display.testoAiuto.clear();
    display.destreGiu = false;
    display.vereVisibile = false;
}

// ---- Entering and evaluating -----------------------------------------------------------------

void CrossTrainer::HotspotClick(int k) {
    display.aiutoVisibile = false;
    display.testoAiuto.clear();
    // The strip holds shuffled letters in this mode, so it is emptied first; the reset also
    // returns to standby, and the same click then counts as the first entry.
    if (display.destreGiu) {
        display.destreGiu = false;
        PulisciSequenza();
        ResetSequenza(true);
        m_engine.RiavvolgiCross();
    }
    display.vereVisibile = false;
    // Outside standby the clip belongs to a play, and a click on a vehicle works like one on the
    // picture.
    if (!ModoSby) {
        SchermoClick();
        return;
    }
    const int n = numeroCorrente();
    bool accettato = k >= 1 && k <= NumeroVeicoli && !Fb[k];
    // Fb lets each vehicle in once; these are the second crossings. In 638 vehicle 1 may return as
    // the fifth entry if the start is right so far. In 641 the vehicle depends on the order being
    // followed: VPass 1 to 4 admit vehicles 1, 2, 4 and 3.
    if (!accettato && SetSeq >= 4) {
        switch (k) {
        case 1:
            accettato = (n == 617 && SetSeq == 4 && VPass > 0) ||
                        ((n == 638 || n == 653) && SetSeq == 5 && VPass > 0) || (n == 641 && SetSeq == 5 && VPass == 1);
            break;
        case 2:
            accettato = (n == 641 && SetSeq == 5 && VPass == 2) || (n == 642 && SetSeq == 5 && VPass > 0);
            break;
        case 3:
            accettato = n == 641 && SetSeq == 5 && VPass == 4;
            break;
        case 4:
            accettato = n == 641 && SetSeq == 5 && VPass == 3;
            break;
        default:
            break;
        }
    }
    // A complete order takes no further vehicle, and the strip has five places.
    if (!accettato || SetSeq < 1 || SetSeq > 5 || SetSeq >= limite()) {
        beep();
        return;
    }
    SeqIN[SetSeq] = SeqOK[k];
    ClrIN[SetSeq] = ClrOK[k];
    ++SetSeq;
    Fb[k] = true;
    Assegna();
}

QString CrossTrainer::ordineEntrato(int fino) const {
    QString ordine;
    for (int k = 1; k <= fino && k <= 5; ++k)
        ordine += SeqIN[k];
    return ordine.trimmed();
}

void CrossTrainer::valutaInizio() {
    const QString entrato = ordineEntrato(5);
    // VPass tells which accepted order the entries begin: with the right order "ABCD", "AB" gives
    // 1 and "BA" gives 0. Only 641 goes on to its alternatives, where the first that fits gives 2,
    // 3 or 4.
    VPass = SqzExtract.left(entrato.size()) == entrato ? 1 : 0;
    if (numeroCorrente() == 641 && VPass == 0 && m_record) {
        if (m_record->Seq_2.startsWith(entrato))
            VPass = 2;
        else if (m_record->Seq_3.startsWith(entrato))
            VPass = 3;
        else if (m_record->Seq_4.startsWith(entrato))
            VPass = 4;
    }
    // Comes after VPass is set, because limite reads it.
    display.avvioAbilitato = SetSeq == limite();
}

void CrossTrainer::Assegna() {
    const int p = SetSeq - 1;
    if (p >= 1 && p <= 5) {
        TCrossDisplay::Posizione& pos = display.striscia[p - 1];
        pos.icona = iconaColore(ClrIN[p]);
        const bool scuro = ClrIN[p] == QLatin1String("n") || ClrIN[p] == QLatin1String("c");
        pos.colore = scuro ? QStringLiteral("clBianco") : QStringLiteral("clNero");
        pos.ombra = scuro ? QStringLiteral("clNero") : QStringLiteral("clBianco");
        pos.lettera = SeqIN[p];
    }
    valutaInizio();
    const int n = numeroCorrente();
    if (n >= 599 && n <= 602)
        WriteLog(QString(), 3,
                 QStringLiteral("TFormCross.Assegna > Play svolte: SchermoClick(Self) Incrocio =649 o >=599 o <=602 - "
                                "CheckPoint"));
    aggiorna();
}

void CrossTrainer::TastoLettera(QChar c) {
    const QChar lettera = c.toUpper();
    for (QChar s : SqzExtract)
        if (s == lettera)
            HotspotClick(int(SqzExtract.indexOf(lettera)) + 1);
}

int CrossTrainer::ValutaSequenza() {
    // Scores the full order: 1 right, 2 right by an alternative that counts apart, 0 for anything
    // else, including an order not yet complete.
    if (SetSeq != limite() || !m_record)
        return 0;
    const QString entrato = ordineEntrato(NumeroVeicoli).toUpper();
    int r = 0;
    if (entrato == SqzExtract)
        r = 1;
    else if (!entrato.isEmpty() &&
             (entrato == m_record->Seq_2 || entrato == m_record->Seq_3 || entrato == m_record->Seq_4))
        r = crosslists::alternativeCountsApart(numeroCorrente()) ? 2 : 1;
    if (r == 1 && crosslists::isEmergencyVariant(numeroCorrente()))
        r = 0;
    return r;
}

void CrossTrainer::SchermoClick() {
    if (display.destreGiu)
        return;
    // ModoPrg 9 marks a vehicle view still held; the click that finds it only clears the mark and
    // is not taken as an answer.
    if (ModoPrg == 9) {
        ModoPrg = 0;
        return;
    }
    if (!m_record)
        return;
    // Only a play leaves standby: in standby a frame past the right animation is a vehicle's view.
    if (!ModoSby && m_record->FErr1() < m_engine.CrossEnginePosition(-1)) {
        if (inEsecuzione()) {
            m_engine.CrossEnginePause();
        } else {
            // SErrEnd is the end kept by EseguiEsito, so a resumed segment stops where it would
            // have without the pause.
            m_engine.CrossEngineEndPos(SErrEnd);
            m_engine.CrossEnginePlay();
        }
        return;
    }
    if (crosslists::notPlayable(numeroCorrente())) {
        beep();
        return;
    }
    const int r = ValutaSequenza();
    const bool lettera = !display.striscia[0].lettera.isEmpty() || display.esito == 2;
    if (r != 1 && SetSeq == limite() && !inEsecuzione()) {
        if (lettera)
            EseguiEsito();
        else
            ResetSequenza(false);
    } else if (lettera) {
        DisplayCross();
        const int posizione = crosslists::positionOf(ModoMenu, IncrocioCorrente.toInt());
        setFatto(ModoMenu, posizione, true);
    }
}

void CrossTrainer::EseguiEsito() {
    const int r = ValutaSequenza();
    if (r == 2) {
        MostraEsito(1);
    } else {
        for (TCrossDisplay::Posizione& p : display.striscia) {
            if (!p.lettera.isEmpty()) {
                p.icona = kIconaErrata;
                p.colore = QStringLiteral("clErrato");
            }
            p.ombra = QStringLiteral("clBianco");
        }
        MostraEsito(2);
    }
    aggiorna();
    TCrossSegment segmento;
    if (SetSeq == limite() && m_record) {
        QString entrato = ordineEntrato(5).toUpper();
        // For 641 the table is searched with one letter less: with five vehicles, "ABCDE" is
        // looked up as "ABCD".
        if (numeroCorrente() == 641)
            entrato = entrato.left(NumeroVeicoli - 1);
        segmento = segmentFor(*m_record, entrato);
    }
    if (EMR_Emergenza == 2 && r == 2) {
        if (IncExtract == QLatin1String("6190"))
            segmento = {888, 1124, true};
        else if (IncExtract == QLatin1String("6450"))
            segmento = {3879, 4125, true};
    }
    // An order the table has no segment for plays nothing, rather than the clip to its end.
    if (!segmento.found || segmento.end <= segmento.start) {
        beep();
        return;
    }
    SErrEnd = segmento.end;
    // Standby ends before the play, so that pointer moves stop seeking the clip and a click on the
    // picture pauses or resumes the segment.
    ModoSby = false;
    m_engine.CrossEngineStartPos(segmento.start);
    m_engine.CrossEngineEndPos(segmento.end);
    m_engine.CrossEnginePosition(segmento.start);
    m_engine.CrossEnginePlay();
    pompa();
}

void CrossTrainer::DisplayCross() {
    // Only an empty or a full order is played: with three vehicles SetSeq must be 1 or 4.
    if (SetSeq != 1 && SetSeq != NumeroVeicoli + 1)
        return;
    if (SetSeq == NumeroVeicoli + 1)
        MostraEsito(1);
    if (!m_engine.CrossEngineInfo.FileName.isEmpty()) {
        ModoSby = false;
        const TMPModes mode = m_engine.CrossEngineMode();
        if (mode != mpPlaying && mode != mpNotReady) {
            // Frames below N come before the right animation. From there the start mark is set to
            // N + 1, frame 4 with three vehicles; further on it is left alone, as when a paused
            // play goes on.
            if (m_engine.CrossEnginePosition(-1) < NumeroVeicoli)
                m_engine.CrossEngineStartPos(NumeroVeicoli + 1);
            m_engine.CrossEngineEndPos(m_record ? m_record->FErr1() : 0);
            m_engine.CrossEnginePlay();
        } else if (mode == mpPlaying) {
            m_engine.CrossEnginePause();
        }
    } else {
        WriteLog(QString(), 2, QStringLiteral("TFormCross.LoadCross > Errore: il file dell'incrocio \"\" non esiste."));
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante la visualizzazione della precedenza animata."),
                      QStringLiteral("TFormCross.LoadCross - Errore: il file dell'incrocio \"") +
                          m_engine.CrossEngineInfo.FileName + QStringLiteral("\" non esiste.")});
        ResetSequenza(true);
    }
    aggiorna();
}

void CrossTrainer::CheckPlayerNotify() {
    if (hooks.visibile && !hooks.visibile())
        return;
    try {
        // Must come before the reset below, which clears the outcome tested here. Only a right
        // answer moves on by itself.
        if (opzione("PAutoAvanzamentoCross") == QLatin1String("Abilitato") && display.esito == 1 && !inEsecuzione()) {
            if (hooks.attendi)
                hooks.attendi(10);
            IncrocioCasuale();
        }
        // A play standing on the last frame without having stopped is stopped here, so that the
        // test below sees it: with 500 frames that is position 499.
        if (!ModoSby && m_engine.CrossEngineMode() != mpStopped) {
            const int length = m_engine.GetCrossEngineLength();
            if (length > 0 && m_engine.CrossEnginePosition(-1) >= length - 1)
                m_engine.CrossEngineStop();
        }
        if (m_engine.CrossEngineMode() == mpStopped) {
            m_engine.RiavvolgiCross();
            ResetSequenza(true);
        }
    } catch (const std::exception& e) {
        // The engine calls this through its hook, so a standard exception is reported here and
        // does not pass into the engine.
        const QString message = QString::fromUtf8(e.what());
        WriteLog(
            QString(), 2,
            QStringLiteral("TFormCross.CheckPlayerNotify > Errore di gestione delle notifiche video - Eccezione: ") +
                message);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("Errore di gestione delle notifiche sulle precedenze animate."),
                      QStringLiteral("TFormCross.CheckPlayerNotify - Errore di gestione delle notifiche video "
                                     "- Eccezione: ") +
                          message});
    }
}

// ---- Pointer views and undo ------------------------------------------------------------------

void CrossTrainer::HotspotMouseMove(int k) {
    // Frame k is the view of vehicle k, ahead of the right animation that starts at N + 1. Only
    // standby allows the seek, so pointer moves do not disturb a play.
    if (!NonAncoraCaricato && ModoPrg == 0 && !m_engine.CrossEngineInfo.FileName.isEmpty() && ModoSby)
        m_engine.CrossEnginePosition(k);
}

void CrossTrainer::HotspotMouseDown(int k, bool leftButton) {
    if (NonAncoraCaricato)
        return;
    if (ModoPrg == 9)
        ModoPrg = 0;
    if (ModoPrg == 0 && !m_engine.CrossEngineInfo.FileName.isEmpty() && ModoSby && leftButton) {
        // The last N frames are a second set of views, one per vehicle: with 500 frames and three
        // vehicles, vehicle 1 is at 497 and vehicle 3 at 499. ModoPrg 9 then keeps pointer moves
        // from replacing the view.
        m_engine.CrossEnginePosition(m_engine.GetCrossEngineLength() - NumeroVeicoli + k - 1);
        ModoPrg = 9;
    }
}

void CrossTrainer::HotspotMouseUp() {
    if (ModoPrg != 9)
        return;
    ModoPrg = 0;
    if (!m_engine.CrossEngineInfo.FileName.isEmpty() && ModoSby)
        m_engine.CrossEnginePosition(0);
}

void CrossTrainer::SchermoMouseMove() {
    if (display.destreGiu)
        return;
    if (ModoPrg == 0 && !m_engine.CrossEngineInfo.FileName.isEmpty() && ModoSby && !display.aiutoVisibile)
        m_engine.CrossEnginePosition(0);
}

void CrossTrainer::SchermoMouseDown() {
    if (NonAncoraCaricato)
        return;
    if (ModoPrg == 9) {
        ModoPrg = 0;
        m_engine.CrossEnginePosition(0);
        return;
    }
    // SetSeq equal to N means one vehicle is still lacking. Outcome 3 shows only while the button
    // is down; Completare tells SchermoMouseUp to take it away.
    if (VPass > 0 && ModoSby && SetSeq == NumeroVeicoli) {
        Completare = true;
        MostraEsito(3);
        aggiorna();
    }
}

void CrossTrainer::SchermoMouseUp() {
    if (!Completare)
        return;
    Completare = false;
    MostraEsito(0);
    m_engine.CrossEnginePosition(0);
    aggiorna();
}

void CrossTrainer::SchermoDblClick() {
    ResetSequenza(true);
    m_engine.RiavvolgiCross();
}

void CrossTrainer::Annulla() {
    if (display.destreGiu || SetSeq <= 1)
        return;
    // The last filled place, which becomes the free one again. After five entries SetSeq is 6 and
    // p is 5.
    const int p = std::min(SetSeq - 1, 5);
    const QString lettera = display.striscia[p - 1].lettera;
    display.striscia[p - 1] = TCrossDisplay::Posizione();
    SetSeq = p;
    const qsizetype veicolo = lettera.isEmpty() ? -1 : SqzExtract.indexOf(lettera);
    if (veicolo >= 0)
        Fb[veicolo + 1] = false;
    // The undone place is emptied and the order so far weighed again.
    SeqIN[p].clear();
    ClrIN[p].clear();
    valutaInizio();
    aggiorna();
}

void CrossTrainer::JfSLCancelClick(int posizione) {
    // The strip's click has two uses: it undoes the last entry, whatever the place clicked, or
    // with destreGiu set it uncovers the vehicle of that place.
    if (!display.destreGiu) {
        Annulla();
        return;
    }
    const int n = std::min(NumeroVeicoli, 5);
    // All places in use are covered first, so at most one vehicle is uncovered at a time.
    for (int j = 1; j <= n; ++j)
        display.striscia[j - 1].icona = kIconaErrata;
    if (posizione < 1 || posizione > n)
        return;
    const int k = m_destreVeicolo[posizione] >= 1 ? m_destreVeicolo[posizione] : 1;
    m_engine.CrossEnginePosition(m_engine.GetCrossEngineLength() - NumeroVeicoli + k - 1);
    display.striscia[posizione - 1].icona = iconaColore(ClrOK[k]);
    aggiorna();
}

void CrossTrainer::BtRightClick(bool giu) {
    display.aiutoVisibile = false;
    display.testoAiuto.clear();
    display.vereVisibile = false;
    display.destreGiu = giu;
    if (!giu) {
        PulisciSequenza();
        ResetSequenza(true);
        m_engine.RiavvolgiCross();
        return;
    }
    const int n = std::min(NumeroVeicoli, 5);
    QList<int> veicoli;
    for (int k = 1; k <= n; ++k)
        veicoli << k;
    auto lettere = [&] {
        QString s;
        for (int k : veicoli)
            s += SeqOK[k];
        return s;
    };
    // Shuffles from the end, swapping each place with one at or before it; bounded excludes its
    // limit, hence the + 1.
    auto mescola = [&] {
        for (qsizetype i = veicoli.size() - 1; i > 0; --i)
            std::swap(veicoli[i], veicoli[m_random.bounded(int(i) + 1)]);
    };
    mescola();
    // Up to ten more tries avoid showing the right order. The cap is needed because a single
    // vehicle has only one order.
    for (int again = 0; again < 10 && lettere() == SqzExtract; ++again)
        mescola();
    for (int j = 1; j <= 5; ++j) {
        TCrossDisplay::Posizione& pos = display.striscia[j - 1];
        pos = TCrossDisplay::Posizione();
        m_destreVeicolo[j] = 0;
        if (j > n)
            continue;
        const int k = veicoli[j - 1];
        // JfSLCancelClick reads this to find the vehicle behind a place; 0 marks a place not in
        // use.
        m_destreVeicolo[j] = k;
        pos.lettera = SeqOK[k];
        pos.colore = QStringLiteral("clErrato");
        pos.ombra = QStringLiteral("clBianco");
        pos.icona = kIconaErrata;
    }
    aggiorna();
}
