/*
 * Keeps three things in step: the student's state that Stato refers to, the drive list in Drives,
 * and the pages that show them. An action of the teacher or a change of volumes alters Stato or
 * Drives first, and the pages are then redrawn from there. Stato.KeyOperation is the shared gate:
 * several handlers return unless it is koNone, and a running operation is cancelled by setting it
 * to koAbort. The check of the selected drive decides which panel is open and can make the stick's
 * student the current one. MakeCustomKey owns both state and window for one modal run.
 */
#include "stick/FormKey.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "core/StudentSession.h"
#include "core/WaitCursor.h"
#include "dataset/ClientDataSet.h"
#include "engine/QuizSession.h"
#include "engine/RandomSource.h"
#include "platform/Clock.h"
#include "platform/DriveWatcher.h"
#include "platform/Input.h"
#include "platform/PathMap.h"
#include "quiz/FormArgomenti.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/LoginShell.h"
#include "stick/KeyAssignmentPage.h"
#include "stick/KeyDrivePage.h"
#include "stick/KeyMonitorMemo.h"
#include "stick/KeyReadingPage.h"
#include "stick/KeySummaryPanel.h"
#include "stick/KeyWritingPage.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/KeyGlobalsGuard.h"
#include "stick/model/StickArchive.h"
#include "stick/model/StickTopicChoice.h"
#include "stick/model/StickTransfer.h"
#include "toolbox/ToolsText.h"
#include "toolbox/TrkTools.h"
#include "widgets/BgrColor.h"
#include "widgets/ModalShow.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>

#include <stdexcept>

namespace {

const QString kStileStatus = QStringLiteral("color: %1; font: bold 9pt \"Arial\";");

} // namespace

// The QDialog base is initialised before m_owner, so owner.window is still read from the untouched
// parameter and only then is the owner moved away. The state is kept by reference and must outlive
// the window. Opacity starts at 0 and stays there until FormActivate has filled the pages, so the
// teacher doesn't see them half built.
TFormKey::TFormKey(TKeyAllievo& stato, StickWindowOwner owner)
    : QDialog(owner.window), Stato(stato), m_owner(std::move(owner)) {
    setObjectName(QStringLiteral("FormKey"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowOpacity(0.0);
    resize(986, 720);
    buildComponents();
    // Callers pass the drive with a trailing backslash; left(2) cuts "E:\" back to the "E:" that
    // VerificaChiavetta takes.
    PreReadCustomKey = [this](const QString& unita, int modo) { return VerificaChiavetta(unita.left(2), modo).ok; };
    connect(m_lettura, &KeyReadingPage::voceScelta, this, &TFormKey::IbLetturaClick);
    m_watcher = new platform::DriveWatcher(this);
    connect(m_watcher, &platform::DriveWatcher::volumesChanged, this, [this] {
        // A writing or reading works on its drive to the end: a stick coming or going meanwhile
        // only shows in the list, and the outcome is judged once the operation is over.
        const bool inCorso = Stato.KeyOperation != koNone;
        // Saved because refreshing the list may move the selection. While an operation runs the
        // old choice is put back, and the check of the drive, which would reset the pages under
        // that operation, is skipped.
        const QString scelta = Drives.selezionata;
        Drives.AggiornaLista();
        if (inCorso)
            Drives.selezionata = scelta;
        QStringList unita;
        for (const TVoceDrive& voce : Drives.voci)
            if (!voce.caption.isEmpty())
                unita << voce.caption;
        WriteLog({}, 5,
                 QString::fromUtf8("TFormKey.WMDeviceChange() > Unità removibili: ") +
                     (unita.isEmpty() ? QStringLiteral("nessuna") : unita.join(QLatin1Char(' '))));
        mostraListaDrives();
        if (!inCorso)
            VerificaDriveSelezionato();
    });
}

// Takes the window out of the registry where MakeCustomKey published it, so liveForm cannot hand
// out a destroyed window, even when the modal run ends with an exception.
TFormKey::~TFormKey() {
    formsRegistry().withdraw(kForm, this);
}

// The text goes into Stato as well, which lets mostraTesti show it again after a reset. repaint()
// draws the label at once instead of waiting for the event loop, so a message set just before long
// work is seen while that work runs.
void TFormKey::MostraStato(const QString& Testo, bool Errore) {
    Stato.MostraStato(Testo, Errore);
    LbStatus->setStyleSheet(kStileStatus.arg(colorFromBgr(Errore ? 170 : 5536356).name()));
    LbStatus->setText(Testo);
    LbStatus->repaint();
}

void TFormKey::AbilitaContatori(bool Abilita) {
    m_assegnazione->abilitaContatori(Abilita);
}

void TFormKey::mostraTesti() {
    m_summary->setStudent(Stato.LbAllievo(), Stato.NomeAllievo());
    m_assegnazione->setTipoSel(Stato.LbTipoSel);
    m_scrittura->setEtichettaLibroFoto(Stato.limiti.etichetta);
    MostraStato(Stato.LbStatus, Stato.LbStatusErrore);
}

// The state is reset first because the pages are then filled from it. Writing stays disabled until
// an assignment with questions is shown by mostraAssegnazione. The counters' step is a whole sheet
// only if the capacity holds one: with 30 questions a sheet, N = 600 gives 30, while N = 20 gives
// 1.
void TFormKey::InitInterface(bool ResetLabel) {
    Stato.InitInterface(ResetLabel);
    mostraTesti();
    const int n = Stato.Assegnazione.N;
    m_assegnazione->azzera(n, n < Stato.NumDomXScheda ? 1 : Stato.NumDomXScheda);
    m_assegnazione->abilita(KeyAssignmentPage::Tipi | KeyAssignmentPage::Preimpostate, true);
    m_lettura->setEnabled(true);
    m_unita->setEnabled(true);
    m_scrittura->abilitaContenuti(true);
    m_scrittura->mostraProgresso(false);
    m_scrittura->abilitaScrittura(false);
    m_lettura->azzera();
    AggiornaSliderContenuti();
}

void TFormKey::AggiornaSliderContenuti() {
    m_scrittura->mostraContenuti(contenuti_key::audio(Stato.ContenutiKey),
                                 contenuti_key::libroFoto(Stato.ContenutiKey));
}

// Covers the owner's window when that one is visible, otherwise keeps its own geometry. smCustom
// takes the geometry but leaves the wide or narrow layout as it was. A standard exception is
// logged and goes no further, so the window still opens with the layout it has.
void TFormKey::ResizeInterfaccia(TvtScreenMode ScreenMode) {
    try {
        if (m_owner.window && m_owner.window->isVisible())
            setGeometry(m_owner.window->geometry());
        const bool largo = ScreenMode == smFilm || ScreenMode == smWide;
        if (ScreenMode == smCustom)
            return;
        m_assegnazione->setLargo(largo);
        m_summary->setWide(largo);
    } catch (const std::exception& e) {
        WriteLog({}, 2,
                 QStringLiteral("TFormKey.ResizeInterfaccia() > Errore set interfaccia. - Eccezione - ") +
                     QString::fromUtf8(e.what()));
    }
}

// Shows one of three faces: presets, reading, or the counters of a kind of question. The first two
// start from a full reset, so an assignment in progress is dropped when they open. Moving between
// kinds keeps what has been assigned so far, unless the reading panel was open.
void TFormKey::SelezionaPannello(TKeySeq Tipo) {
    switch (Tipo) {
    case ksCustom:
        // Index -1 resets the window and clears the marked preset without applying one.
        Preimpostata(-1);
        m_assegnazione->mostraPreimpostate(true);
        m_assegnazione->mostraCursore(0);
        AbilitaContatori(false);
        m_scrittura->abilitaContenuti(true);
        m_lettura->hide();
        break;
    case ksLettura:
        InitInterface(true);
        m_assegnazione->mostraPreimpostate(false);
        m_lettura->show();
        m_assegnazione->mostraCursore(0);
        AbilitaContatori(false);
        break;
    default:
        // Only leaving the reading panel resets. The reset is followed by a fresh look at the
        // stick's contents, so that the content choices reflect the stick again. isVisible() is
        // also false while the whole window is hidden, and this branch is then skipped.
        if (m_lettura->isVisible()) {
            m_lettura->hide();
            InitInterface(true);
            RilevaContenutiChiavetta(CartellaKey(Drives.selezionata), true);
        }
        m_assegnazione->mostraPreimpostate(false);
        AbilitaContatori(true);
        m_scrittura->abilitaContenuti(true);
        break;
    }
}

void TFormKey::mostraListaDrives() {
    m_unita->mostra(Drives.voci, Drives.selezionata);
}

int TFormKey::CaricaListaDrives() {
    const int quante = Drives.CaricaListaDrives();
    mostraListaDrives();
    VerificaDriveSelezionato();
    return quante;
}

void TFormKey::SelezionaDrive(const QString& Unita) {
    Drives.selezionata = Unita;
    mostraListaDrives();
    VerificaDriveSelezionato();
}

// Brings the window in line with the selected drive. A ready drive opens the reading panel, which
// resets the assignment; a missing one goes back to the kinds and asks for a stick. The result is
// true only for a ready drive that also passed the check where one was made.
bool TFormKey::VerificaDriveSelezionato() {
    const QString d = Drives.selezionata;
    const bool pronto = !d.isEmpty() && Drives.DrivePronto(d);
    bool risultato = false;
    if (pronto) {
        m_scrittura->abilitaScrittura(Stato.Assegnazione.NumDomXkeyTot > 0 && Stato.Assegnazione.N > 0);
        SelezionaPannello(ksLettura);
        // The stick itself is examined only once the window is visible and a check is set; before
        // that, being ready is enough. Mode 1 puts the verdict on the status line, so this comes
        // after the panel change, whose reset rewrites that line.
        risultato = !isVisible() || !PreReadCustomKey || PreReadCustomKey(d + QLatin1Char('\\'), 1);
    } else {
        m_scrittura->abilitaScrittura(false);
        SelezionaPannello(ksNormali);
        Stato.LbTipoSel = QString::fromUtf8("Unità removibile non rilevata, inserire una chiavetta USB...");
        m_assegnazione->setTipoSel(Stato.LbTipoSel);
    }
    m_assegnazione->abilita(KeyAssignmentPage::Tipi | KeyAssignmentPage::Preimpostate | KeyAssignmentPage::Collegamento,
                            pronto);
    m_lettura->setEnabled(pronto);
    // The first examination has no earlier drive to compare with, so it never counts as a change
    // and the student the window was opened for stays current. Later, going from "E:" to "F:" does
    // count. The new drive is stored before the student is followed, so another check of it
    // meanwhile finds no change.
    const bool cambiata = m_unitaVerificata && *m_unitaVerificata != d;
    m_unitaVerificata = d;
    if (cambiata && pronto && isVisible())
        seguiAllievoChiavetta(d);
    return risultato && pronto;
}

void TFormKey::seguiAllievoChiavetta(const QString& unita) {
    if (Stato.KeyOperation != koNone)
        return;
    // The leading :: is needed: inside the class the plain name means the member callback, which
    // hides the free function. The code is compared as a number, so "0012" matches student 12 and
    // leading zeros cause no reload. Mode 2 reads the archive without importing.
    const TVerdettoKey verdetto = ::PreReadCustomKey(Drives.cartella(unita), unita);
    if (verdetto.ok && !verdetto.errore && verdetto.codice.trimmed().toInt() != Stato.AllievoCorrenteCod)
        LeggiAllievoChiavetta(unita, 2);
}

void TFormKey::MostraRiepilogo() {
    m_summary->showSummary(Stato.riepilogo);
}

// Redraws counters, total and write button from the assignment; AssegnaNumDomParziale and
// Preimpostata call it after changing the numbers. Writing needs three things together: at least
// one question, a capacity above zero and a ready drive.
void TFormKey::mostraAssegnazione() {
    const TStickAssignment& a = Stato.Assegnazione;
    std::array<int, kNumKeyKinds> valori{};
    for (int k = 0; k < kNumKeyKinds; ++k)
        valori[k] = a.ArrDomkeySeq[k].NumeroDomande;
    m_assegnazione->mostraCapacita(valori, a.N);
    m_assegnazione->mostraTotale(a.NumDomXkeyTot);
    m_scrittura->abilitaScrittura(a.NumDomXkeyTot > 0 && a.N > 0 && Drives.DriveSelezionatoPronto());
    if (StatoDebug != 0 && Memo1->isVisible())
        MonitorAssegnazione(QStringLiteral("AssegnaNumDomTotale"));
    // ParzialeCorrente may hold a value that is not a kind of question, so it is tested before it
    // indexes the array.
    if (TStickAssignment::eTipo(a.ParzialeCorrente)) {
        const int numero = a.ArrDomkeySeq[a.ParzialeCorrente].NumeroDomande;
        // The second figure is the count in whole sheets, by integer division: 90 questions at 30
        // a sheet give 3, and 100 also give 3. max() avoids a division by zero when no sheet size
        // is set.
        m_assegnazione->mostraParziale(numero, numero / std::max(1, Stato.NumDomXScheda));
    }
}

void TFormKey::MonitorAssegnazione(const QString& Titolo) {
    Memo1->setPlainText(Stato.Assegnazione.MonitorAssegnazione(
        Titolo, m_assegnazione->posizione(), m_assegnazione->massimo(), int(studentSession().ArrArgomenti.size())));
    Memo1->show();
    Memo1->raise();
}

// Shows the log in a box only to someone debugging: either StatoDebug is set and both Ctrl and Alt
// are held, or the monitor memo is already open. Otherwise it returns without a trace.
void TFormKey::mostraLogCopie(const QString& titolo, const QString& testo) {
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const bool tasti = (platform::input().keyboardModifiers() & ctrlAlt) == ctrlAlt;
    if (!(StatoDebug != 0 && tasti) && !Memo1->isVisible())
        return;
    // Escaping comes before the breaks are put in, or the <br> tags would be escaped too. The pair
    // \r\n is replaced before the lone \r, so that one line end gives one break and leaves no
    // stray newline.
    QString html = testo.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    messages().DialogScelta(titolo, html, {{QStringLiteral("OK"), MessageService::mrOk}});
}

// Common end of the ways to change a kind's count. An empty Argomenti leaves the kind's topics
// alone, whereas a value of 0 replaces them with none. The numbers are redrawn first, then the
// label and the marked item.
void TFormKey::AssegnaNumDomParziale(int Numero, std::optional<uint32_t> Argomenti) {
    Stato.Assegnazione.AssegnaNumDomParziale(Numero, Argomenti);
    mostraAssegnazione();
    const TStickAssignment& a = Stato.Assegnazione;
    if (TStickAssignment::eTipo(a.ParzialeCorrente)) {
        // The label follows the topics the kind holds, also when a count alone changed.
        const TKeySeq k = a.ParzialeCorrente;
        // Bit 0 is masked out and does not count as a topic: a set of 1 is shown as not chosen by
        // topic, a set of 5 (bits 0 and 2) as chosen by topic.
        const bool perArgomento = (a.ArrDomkeySeq[k].SetArgomentiCk & ~1u) != 0;
        Stato.LbTipoSel = a.MostraTipoSelezionato(k, perArgomento);
        m_assegnazione->setTipoSel(Stato.LbTipoSel);
        m_assegnazione->segnaVoce(k, perArgomento);
    }
}

// Loads the counters of kind k and replaces the status line with the total allowed. The returned
// limits are used by AssegnaTipoDomande for the choice of topics.
TCaricaParziale TFormKey::caricaContatori(TKeySeq k) {
    TStickAssignment& a = Stato.Assegnazione;
    const TCaricaParziale p = a.CaricaParziale(k);
    m_assegnazione->mostraContatori(p);
    MostraStato(testoTotaleConsentito(a.N, Stato.NumDomXScheda), false);
    return p;
}

void TFormKey::ApriPannello(TKeySeq k) {
    if (Stato.KeyOperation != koNone || !TStickAssignment::eTipo(k))
        return;
    caricaContatori(k);
    // Assigning the kind its own count changes no number; it runs the common path, so that totals,
    // label and marked item follow the panel just opened.
    AssegnaNumDomParziale(Stato.Assegnazione.ArrDomkeySeq[k].NumeroDomande, std::nullopt);
}

// Refused while an operation runs or when k is not a kind of question. For item 1 the result is
// that of the topic choice; for the others it is true once the count is set.
bool TFormKey::AssegnaTipoDomande(TKeySeq k, int Voce) {
    if (Stato.KeyOperation != koNone || !TStickAssignment::eTipo(k))
        return false;
    TStickAssignment& a = Stato.Assegnazione;
    const TCaricaParziale p = caricaContatori(k);
    // Choice by topic exists only for the kinds up to ksErrori. The choice works on the assignment
    // itself, so the counters are loaded again afterwards and the count is assigned from there,
    // with the chosen topics kept.
    if (Voce == 1 && k <= ksErrori) {
        const bool scelti = ScegliArgomenti(k, p.massimo);
        m_assegnazione->mostraContatori(a.CaricaParziale(k));
        AssegnaNumDomParziale(a.ArrDomkeySeq[k].NumeroDomande, std::nullopt);
        return scelti;
    }
    // Both remaining ways clear the topics. With 60 questions assigned, item 0 keeps the 60, while
    // item -1 brings the kind to 0.
    AssegnaNumDomParziale(Voce < 0 ? 0 : a.ArrDomkeySeq[k].NumeroDomande, 0u);
    return true;
}

// Leaves the choice itself to TStickTopicChoice and gives it two callbacks: one for the status
// line, one that runs the shared topics window modally. A missing topics window is reported as an
// exception, thrown before anything in it is touched.
bool TFormKey::ScegliArgomenti(TKeySeq k, int massimo) {
    TStickTopicChoice scelta;
    scelta.MostraStato = [this](const QString& t, bool e) { MostraStato(t, e); };
    scelta.MostraScelta = [this](TTipoSequenza tipo, TTopicSet iniziali, int limite) {
        if (!liveForm<TFormArgomenti>())
            throw std::runtime_error("finestra scelta argomenti non disponibile");
        // The topics window is shared: it is left empty whatever happens here.
        struct Svuota {
            TFormArgomenti& f;
            ~Svuota() {
                f.TempDataset = nullptr;
                f.TempTipoSeq = tsNulla;
                f.TempNumrDom = 0;
                f.TempDNflash = 0;
                f.TempStartSetArg.clear();
            }
        } finestra{*liveForm<TFormArgomenti>()};
        finestra.f.TempDataset = Stato.DataSetKey();
        finestra.f.TempTipoSeq = tipo;
        finestra.f.TempNumrDom = 0;
        finestra.f.TempDNflash = limite;
        finestra.f.TempStartSetArg = iniziali;
        TrkToolsText::Delay(500);
        m_assegnazione->repaint();
        finestra.f.ShowModal();
        // The result is built before the guard's destructor runs, so the number of questions is
        // copied out before TempNumrDom goes back to 0.
        return TArgomentiScelti{finestra.f.ArgomentiScelti, finestra.f.TempNumrDom};
    };
    return scelta.Scegli(Stato.Assegnazione, k, massimo);
}

// The reset comes first, since done later it would wipe the preset. A negative index stops after
// the reset and the clearing of the mark, which is how SelezionaPannello opens the list of presets
// with none chosen.
void TFormKey::Preimpostata(int indice) {
    InitInterface(true);
    const QString nome = m_assegnazione->segnaPreimpostata(indice);
    if (indice < 0)
        return;
    Stato.Assegnazione.Preimpostata(indice);
    mostraAssegnazione();
    m_assegnazione->setTipoSel(nome);
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored, and must not start the set-up again. The capacity is set here because InitInterface
// reads it in FormActivate, which is queued and so runs from the event loop after this handler has
// returned.
void TFormKey::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    WriteLog({}, 5, QStringLiteral("TFormKey.FormShow() > Show form key"));
    ResizeInterfaccia(displayState().vtScreenMode);
    Stato.Assegnazione.N = NumeroMAXdomandeKey;
    QMetaObject::invokeMethod(this, &TFormKey::FormActivate, Qt::QueuedConnection);
}

// Runs its body once per window, however often it is shown. The contents are set before
// InitInterface, which draws the sliders from them, and the drives are listed once before the
// watcher starts to report changes.
void TFormKey::FormActivate() {
    if (m_attivata)
        return;
    m_attivata = true;
    const WaitCursor attesa;
    Stato.ContenutiKey = contenuti_key::Iniziali;
    InitInterface(true);
    MostraRiepilogo();
    CaricaListaDrives();
    AbilitaContatori(false);
    m_watcher->start();
    if (Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PImgsFormsFade")) == QLatin1String("Abilitata")) {
        const bool minime =
            Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PGraphPerform")) == QLatin1String("Minime");
        fadeWindow(this, 0, 255, minime ? 35 : 5, minime ? 0 : 2);
    }
    // Needed with or without the fade: the constructor made the window fully transparent, and with
    // the fade switched off nothing else would make it visible.
    setWindowOpacity(1.0);
}

void TFormKey::closeEvent(QCloseEvent* event) {
    // A reading in progress is only asked to stop: it still works on this window.
    if (Stato.KeyOperation == koRead) {
        event->ignore();
        BtKeyAnnullaClick();
        return;
    }
    // The watcher stops before the eject, so that the stick leaving does not set off a new listing
    // and check in a window that is closing.
    m_watcher->stop();
    setWindowOpacity(0.0);
    if (Drives.DriveSelezionatoPronto())
        Drives.EspelliDrive(Drives.selezionata);
    WriteLog({}, 5, QStringLiteral("TFormKey.FormClose() > Close form key"));
    QDialog::closeEvent(event);
}

void TFormKey::keyPressEvent(QKeyEvent* event) {
    // Esc is the exit button: while an operation runs it only asks to stop.
    if (event->key() == Qt::Key_Escape) {
        BtKeyAnnullaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// During a writing or reading this only leaves koAbort for the running operation to find, and the
// window stays open. With neither running it closes the window through closeEvent.
void TFormKey::BtKeyAnnullaClick() {
    if (Stato.KeyOperation == koWrite || Stato.KeyOperation == koRead) {
        Stato.KeyOperation = koAbort;
        MostraStato(QStringLiteral("Attendere... richiesta di interruzione dall'utente..."), true);
        return;
    }
    close();
}

void TFormKey::BtRisultatiClick() {
    // The owner may have given no results callback, and calling an empty std::function throws.
    if (Stato.KeyOperation != koNone || !m_owner.mostraRisultati)
        return;
    m_owner.mostraRisultati(TrkToolsText::PadL0(Stato.AllievoCorrenteCod, 4), Stato.AllievoCorrenteCog,
                            Stato.AllievoCorrenteNom, Stato.AllievoCorrenteDfr, Stato.AllievoCorrenteCat);
}

void TFormKey::ParamListKeyClick(KeyDriveOptions::Option opzione) {
    // Copied because listing the drives again can change the selection, while the chosen action
    // must stay on the drive picked when it was clicked.
    const QString selezionata = Drives.selezionata;
    switch (opzione) {
    case KeyDriveOptions::Refresh:
        CaricaListaDrives();
        m_unita->opzioni().setMessage(m_unita->numeroUnita() == 0
                                          ? QString::fromUtf8("Non ci sono unità removibili disponibili")
                                          : QString::fromUtf8("Lista delle unità removibili aggiornata"));
        break;
    case KeyDriveOptions::Browse:
        // The folder is opened only if the drive is ready; a drive that is not ready and a failed
        // opening give the same message.
        if (!Drives.DrivePronto(selezionata) || !platform::drives().openFolder(Drives.cartella(selezionata)))
            m_unita->opzioni().setMessage(QString::fromUtf8("Unità removibile non disponibile"));
        break;
    case KeyDriveOptions::Eject:
        if (!selezionata.isEmpty()) {
            Drives.EspelliDrive(selezionata);
            // The outcome is taken from Drives before the list is loaded again, and the list is
            // reloaded whether or not the drive was released.
            m_unita->opzioni().setMessage(Drives.LbSpKeyDrv);
            CaricaListaDrives();
        }
        break;
    case KeyDriveOptions::Format:
        if (!selezionata.isEmpty()) {
            Drives.FormattaDrive(selezionata, [&] {
                // Return answers "No": a key pressed by habit must never wipe a stick.
                return messages().DialogQuery(this, pmaCenter,
                                              {QStringLiteral("Formattazione chiavetta"),
                                               QString::fromUtf8("Tutti i dati dell'unità ") + selezionata +
                                                   QString::fromUtf8(" saranno cancellati.<br>Formattare l'unità?"),
                                               QStringLiteral("TFormKey.FormattaDrive()")},
                                              MessageService::mrCancel) == MessageService::mrOk;
            });
            m_unita->opzioni().setMessage(Drives.LbSpKeyDrv);
            CaricaListaDrives();
        }
        break;
    case KeyDriveOptions::Autoplay: {
        m_autoplay = !m_autoplay;
        rkTools.SetKeyDrivesAutoRun(m_autoplay);
        m_unita->opzioni().setAutoplay(m_autoplay);
        m_unita->opzioni().setMessage(m_autoplay ? QString::fromUtf8("Autorun per le unità removibili attivato")
                                                 : QString::fromUtf8("Autorun per le unità removibili disattivato"));
        break;
    }
    case KeyDriveOptions::Clear: {
        m_unita->opzioni().hide();
        const auto avviso = messages().MessaggioAvviso(
            pmaCenter,
            QStringLiteral("Eliminazione di tutti i file e cartelle di Vantorigo dalla chiavetta.<br>Non verranno "
                           "rimossi eventuali contenuti preesistenti. Attendere..."),
            1500, true);
        // Marks the window as busy: kinds, results and following another stick's student are
        // refused, and a change of volumes leaves the selection alone.
        Stato.KeyOperation = koWrite;
        m_unita->setEnabled(false);
        m_scrittura->abilitaContenuti(false);
        m_assegnazione->abilita(KeyAssignmentPage::Tipi, false);
        AbilitaContatori(false);
        if (!selezionata.isEmpty()) {
            // Asks before removing a student's archive that holds answers. As with formatting, the
            // default answer is mrCancel, and only an explicit mrOk lets the removal go on.
            Drives.PulisciChiavetta(selezionata, [this](const QString& codice) {
                return messages().DialogQuery(this, pmaCenter,
                                              {QStringLiteral("Pulizia chiavetta"),
                                               QString::fromUtf8("La chiavetta contiene l'archivio dell'allievo ") +
                                                   codice +
                                                   QString::fromUtf8(" con le risposte date.<br>Eliminare comunque "
                                                                     "Vantorigo dalla chiavetta?"),
                                               QStringLiteral("TFormKey.PulisciChiavetta()")},
                                              MessageService::mrCancel) == MessageService::mrOk;
            });
        }
        WriteLog({}, 4,
                 QStringLiteral("TFormKey.ParamListKeyParamClick() > Eliminazione di Vantorigo dalla chiavetta"));
        messages().ChiudiAvviso(avviso);
        // InitInterface enables the pages disabled above, then the drive check disables again what
        // a missing stick does not allow. In the opposite order the pages would stay enabled
        // without a drive.
        InitInterface(true);
        VerificaDriveSelezionato();
        break;
    }
    default:
        break;
    }
}

// Only one stick window can exist: if one is live, the call opens no other and tells whether that
// one is visible. Otherwise the student is loaded first, and a failure there returns false before
// any window is made.
bool MakeCustomKey(const QString& KAllievo, const QString& CAllievo, const QString& NAllievo, const QString& PAllievo,
                   TLinguaggioId LAllievo, const StickWindowOwner& owner) {
    const WaitCursor attesa;
    // Declared before the state and the window, so it is destroyed after both, on the early
    // returns too.
    const TKeyGlobalsGuard ripristino(&initMasterFilesOfLogin);
    if (liveForm<TFormKey>())
        return liveForm<TFormKey>()->isVisible();
    TKeyAllievo stato;
    stato.hooks.initMasterFiles = &initMasterFilesOfLogin;
    stato.AllievoCorrenteCod = 0;
    if (!stato.LoadNewAllievoCorrente(KAllievo, CAllievo, NAllievo, PAllievo, LAllievo, true))
        return false;
    bool mostrata = false;
    try {
        // The window lives inside the try block and the state outside it, so the window, which
        // refers to the state, goes first. It is published before the modal run so that liveForm
        // finds it meanwhile.
        TFormKey finestra(stato, owner);
        formsRegistry().publish(TFormKey::kForm, &finestra);
        stato.ImpostaModoKey(ModalitaDaCodice(PAllievo));
        showModal(&finestra);
        // Reached only when the modal run ended normally; a standard exception while the window is
        // built or shown is logged, put in a box and gives false.
        mostrata = true;
    } catch (const std::exception& e) {
        const QString causa = QString::fromUtf8(e.what());
        WriteLog(
            {}, 2,
            QStringLiteral("TFormKey/MakeCustomKey() > Errore di apertura della finestra chiavette USB - Allievo: ") +
                KAllievo + QStringLiteral(" Eccezione - ") + causa);
        messages().vTShowMessage(nullptr, {QString::fromUtf8("È avvenuto un errore durante l'apertura della finestra "
                                                             "chiavette USB."),
                                           QStringLiteral("TFormKey/MakeCustomKey() - Allievo: ") + KAllievo +
                                               QStringLiteral(" - ") + causa});
    }
    return mostrata;
}
