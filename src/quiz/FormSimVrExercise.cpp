/*
 * Carries the traffic between the student and m_exercise: clicks, keys and timer ticks become
 * calls on it, and its requests to show a question, show a correction or play sound are carried
 * out on the widgets. Keys go through m_keys, which turns a key and a snapshot from statoTasti
 * into actions, and eseguiTasti runs these, largely through the handlers the mouse uses. While
 * m_exercise.BloccoCommento is set a correction is on show, and a click on the question moves on
 * to the next one instead of playing it.
 */
#include "core/StudentSession.h"
#include "quiz/FormSimVr.h"

#include "core/Globals.h"
#include "core/MessageService.h"
#include "core/TextTable.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "quiz/BlockCheckPanel.h"
#include "quiz/FormSchedaEsame.h"
#include "settings/Opzioni.h"
#include "shell/FormLogin.h"
#include "shell/FrmDebug.h"
#include "widgets/KeyboardHandOver.h"
#include "widgets/RightSwipe.h"
#include "widgets/SmoothPanel.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextBrowser>
#include <QTimer>

namespace {

const QColor kCommentPhotoFill(255, 200, 145);
const QColor kCommentTextFill(255, 153, 0);

// The review waits for the spoken question before it reads the comment: 150 checks 100 ms apart.
constexpr int kReviewCommentChecks = 150;

} // namespace

// Needs the widgets from buildComponents and must run once: a second run would connect the buttons
// again and make one click act twice. BtMenu and BtCorrMenu are connected in buildComponents.
void TFormSimVr::collegaClic() {
    connect(TbRispostaV, &QPushButton::clicked, this, &TFormSimVr::TbRispostaVClick);
    connect(TbRispostaF, &QPushButton::clicked, this, &TFormSimVr::TbRispostaFClick);
    connect(BtOkCommento, &QPushButton::clicked, this, &TFormSimVr::BtOkCommentoClick);
    connect(BtAudio, &QPushButton::clicked, this, &TFormSimVr::BtAudioClick);
    connect(BtErrorSimPost, &QPushButton::clicked, this, &TFormSimVr::BtErrorSimPostClick);
    connect(BtErrorSimPre, &QPushButton::clicked, this, &TFormSimVr::BtErrorSimPreClick);
    connect(BtNuovaSchedaEsame, &QPushButton::clicked, this, &TFormSimVr::BtNuovaSchedaEsameClick);
    // Labels and viewports have no clicked signal, so eventFilter picks their clicks out of the
    // event stream. The text browsers stand here with their viewport because that is the widget
    // the mouse events reach. ClickUnlockCommento reads this list too.
    m_clickable = {LbDubbV,
                   LbDubbF,
                   MemoDom->viewport(),
                   SpTxtQuiz,
                   LbSwitchLng,
                   SpTxtHelp,
                   MemoHelp->viewport(),
                   SpAddQuiz,
                   LbInfoQuiz,
                   SpNoVF,
                   NoVero,
                   NoFalso};
    for (QObject* clickable : m_clickable)
        clickable->installEventFilter(this);
    // "Salta domanda". Installed last, so it sees a stroke before the click handling above.
    new RightSwipe(MemoDom->viewport(), [this] { m_exercise.SaltaDomanda(); });
}

bool TFormSimVr::eventFilter(QObject* watched, QEvent* event) {
    // A click is taken when the button comes up; the press goes on to the form as any other.
    if (event->type() == QEvent::MouseButtonRelease && m_clickable.contains(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        clic(watched);
        return true;
    }
    return RegisteredForm::eventFilter(watched, event);
}

// The pairs are a panel and the widget lying on it, so a click counts the same on either.
void TFormSimVr::clic(QObject* watched) {
    if (watched == LbDubbV)
        LbDubbVClick();
    else if (watched == LbDubbF)
        LbDubbFClick();
    else if (watched == MemoDom->viewport())
        MDomandaClick();
    else if (watched == SpTxtQuiz || watched == LbSwitchLng)
        MDomandaDblClick();
    else if (watched == SpTxtHelp || watched == MemoHelp->viewport())
        SpTxtHelpClick();
    else if (watched == SpAddQuiz || watched == LbInfoQuiz)
        SpAddQuizClick();
    // The crossed-out marks only release the correction, which the press has done already.
}

// --- what the exercise asks of the window ---

bool TFormSimVr::quizFormVisible() const {
    return isVisible();
}

bool TFormSimVr::reviewPanelVisible() const {
    return SpDomEsame->isVisible();
}

bool TFormSimVr::reviewButtonsVisible() const {
    // isVisible also depends on the parents, so this is false while SpDomEsame itself is hidden.
    return BtErrorSimPost->isVisible() || BtNuovaSchedaEsame->isVisible();
}

void TFormSimVr::hideBlockPanel() {
    SpPopupFineSk->MostraPopupFineSk(false);
}

void TFormSimVr::impostaPannelloRisposte(bool visible, bool enabled) {
    ImpostaPannelloRisposte(visible, enabled, studentSession().TipoSequenza != tsEsame);
}

// The material decides the right-hand column: Help fills it along with the question, ExamReview
// fills it in the colours of a correction, and None sets the two captions but leaves photo and
// comment as they are.
void TFormSimVr::showQuestion(const TQuestionShown& shown) {
    VisualizzaTestoDomanda(shown.testo);
    DisplayFigura(shown.figura);
    // QProgressBar ignores a value outside its range and would keep the previous question's level.
    // With the range 0 to 10 a difficulty of 12 shows as 10.
    SPrBarDifficolta->setValue(qBound(SPrBarDifficolta->minimum(), shown.difficolta, SPrBarDifficolta->maximum()));
    BtVideo->setVisible(shown.videoVisible);
    switch (shown.material) {
    case TQuestionMaterial::Help:
        SpImgHelp->setCaption(sessionText(Txt::FotoAiuto));
        DisplayFoto(shown.materialFoto);
        SpTxtHelp->setCaption(sessionText(Txt::TestoAiuto));
        mostraCommento(shown.materialTesto);
        // Must come after the general setting above the switch, which it overrides.
        BtVideo->setVisible(shown.materialVideo); // the help clip, in place of the lesson
        break;
    case TQuestionMaterial::ExamReview:
        DisplayFoto(shown.materialFoto);
        SpImgHelp->setColors(Qt::white, kCommentPhotoFill);
        SpImgHelp->setCaption(sessionText(Txt::FotoCommentoErrore));
        SpTxtHelp->setColors(Qt::white, kCommentTextFill);
        SpTxtHelp->setCaption(sessionText(Txt::TestoCommentoErrore));
        mostraCommento(shown.materialTesto);
        // Asked of the marks themselves: the answer panel around them may be hidden for a moment.
        if (!SpNoVF->isHidden()) {
            // The cross goes on the wrong answer: where true is right, the mark over F shows.
            NoFalso->setVisible(shown.rispostaGiusta);
            NoVero->setVisible(!shown.rispostaGiusta);
        }
        break;
    case TQuestionMaterial::None:
        SpTxtHelp->setCaption(sessionText(Txt::TestoCommentoErrore));
        SpImgHelp->setCaption(sessionText(Txt::FotoCommentoErrore));
        break;
    }
}

void TFormSimVr::showCorrection(const TCorrection& correction) {
    NoFalso->setVisible(correction.rispostaGiusta);
    NoVero->setVisible(!correction.rispostaGiusta);
    SpNoVF->show();
    SpNoVF->raise();
    DisplayFoto(correction.foto1);
    SpImgHelp->setColors(Qt::white, kCommentPhotoFill);
    SpImgHelp->setCaption(sessionText(Txt::FotoCommentoErrore));
    if (correction.fillCommentPanel)
        SpTxtHelp->setColors(Qt::white, kCommentTextFill);
    SpTxtHelp->setCaption(sessionText(Txt::TestoCommentoErrore));
    // Without a comment the box is overwritten with blank characters, so the previous comment does
    // not remain.
    if (correction.commento.isEmpty())
        MemoHelp->setPlainText(QStringLiteral("\r\r\r\t"));
    else
        mostraCommento(correction.commento);
    BtOkCommento->show();
    BtOkCommento->raise();
    BtVideo->setVisible(correction.videoVisible || crossroadsClipOf(correction.figura));
}

bool TFormSimVr::crossroadsClipOf(const QString& figura) const {
    int start = 0;
    int end = 0;
    // The tests run left to right, so an empty figure or an unset hook answers false without a
    // call. The hook fills start and end, but here its yes or no is enough.
    return !figura.isEmpty() && hooks.tabellaIncroci && hooks.tabellaIncroci(figura, start, end);
}

void TFormSimVr::playCommentAudio() {
    m_audio.AudioDomanda(mpPlay, QStringLiteral("Commento"), studentSession().InfoCustomAllievo.LinguaCommnt);
}

void TFormSimVr::stopAudio() {
    // The wait goes first: left running, its next tick could start the comment after the stop.
    m_attesaCommento->stop();
    m_audio.AudioDomanda(mpStop, QString(), LiNoAudio);
}

// In the error review the comment follows the spoken question once it has ended; the wait runs on
// a timer so the form stays usable meanwhile.
void TFormSimVr::playReviewComment() {
    if (!BassAvviato || (liveForm<TFormSchedaEsame>() && liveForm<TFormSchedaEsame>()->isVisible()) || !isVisible())
        return;
    // A repeated call starts the count and the timer over, so the wait is measured from the latest
    // call.
    m_controlliCommento = 0;
    m_attesaCommento->start();
}

void TFormSimVr::attendiCommentoRevisione() {
    if (!isVisible()) {
        stopAudio();
        return;
    }
    // The count rises only while sound is playing. Silence ends the wait at the next check; if the
    // sound goes on, checks 1 to 149 return and the 150th goes through, after about 15 seconds.
    if (m_audio.isPlaying() && ++m_controlliCommento < kReviewCommentChecks)
        return;
    m_attesaCommento->stop();
    if (!m_audio.AudioDomanda(mpPlay, QStringLiteral("Commento"), studentSession().InfoCustomAllievo.LinguaCommnt))
        m_audio.AudioDomanda(mpStop, QString(), LiNoAudio);
}

// --- answers ---

void TFormSimVr::RispostaAllaDomandaCorrente(bool InputRisposta, bool Dubbia) {
    // dubbiaClick and eseguiTasti set the toggles before they call this, so an answer that is not
    // recorded has to be taken back on the buttons as well.
    const TAnswerOutcome outcome = m_exercise.RispostaAllaDomandaCorrente(InputRisposta, Dubbia);
    // The toggles of a reviewed sheet keep showing the answer it was scored with.
    if (outcome == TAnswerOutcome::NotRecorded)
        mostraRispostaData();
}

void TFormSimVr::dubbiaClick(bool vero) {
    // Without a value the click has no effect in this sequence. Further down, setChecked raises no
    // click, so the answer goes out once, through the last call.
    const std::optional<TGivenAnswer> answer = TAnswerKeys::doubtMarkClick(vero, studentSession().TipoSequenza);
    if (!answer)
        return;
    (vero ? TbRispostaV : TbRispostaF)->setChecked(true);
    (vero ? TbRispostaF : TbRispostaV)->setChecked(false);
    RispostaAllaDomandaCorrente(answer->risposta, answer->dubbia);
}

void TFormSimVr::ClickUnlockCommento() {
    if (!m_exercise.BloccoCommento)
        return;
    // A control with a click of its own decides for itself what the click does to the correction;
    // moving on here as well would hand its click to the next question.
    QObject* target = childAt(mapFromGlobal(QCursor::pos()));
    // The three crossed-out marks are in m_clickable, but clic does nothing for them, so a click
    // on them moves on from here.
    if (target && m_clickable.contains(target) && target != SpNoVF && target != NoVero && target != NoFalso)
        return;
    m_exercise.ProssimaDomanda();
}

void TFormSimVr::BtAudioClick() {
    m_audio.AudioDomanda(mpPlay, QString(), studentSession().InfoCustomAllievo.LinguaCommnt);
}

void TFormSimVr::MDomandaClick() {
    if (m_exercise.BloccoCommento) {
        m_exercise.ProssimaDomanda();
        return;
    }
    // LiNoAudio in either of the two settings keeps the question silent.
    if (studentSession().InfoCustomAllievo.LinguaTxtDom != LiNoAudio &&
        studentSession().InfoCustomAllievo.LinguaCommnt != LiNoAudio)
        m_audio.AudioDomanda(mpPlay, QString(), studentSession().InfoCustomAllievo.LinguaTxtDom);
}

void TFormSimVr::SpTxtHelpClick() {
    if (m_exercise.BloccoCommento || SpDomEsame->isVisible())
        playCommentAudio();
}

// --- the per-block check ---

void TFormSimVr::VerificaFineScheda(const TBlockCheck& check) {
    const QDateTime now = platform::clock().now();
    switch (check.type) {
    case mesNone:
        return;
    case mesDialogMsg: {
        const TBlockCheckDialog dialog = blockCheckDialog(check, now);
        messages().DialogQuery(this, pmaCont, {dialog.caption, dialog.first, dialog.second, QString()});
        // The dialog had the keyboard; it is taken back so that the next key reaches
        // keyPressEvent.
        takeKeyboard(this);
        setFocus();
        return;
    }
    case mesModalPopup:
    case mesTimePopup:
        SpPopupFineSk->mostra(blockCheckPopup(check, now), check.type);
        return;
    }
}

// Toggles the popup. Reopening builds its content again from the exercise's present figures and
// the present time; the other check types have no popup to bring back.
void TFormSimVr::SpAddQuizClick() {
    if (m_exercise.TypeVerifyEndSk != mesModalPopup && m_exercise.TypeVerifyEndSk != mesTimePopup)
        return;
    if (SpPopupFineSk->slidIn())
        SpPopupFineSk->MostraPopupFineSk(false);
    else
        VerificaFineScheda({m_exercise.TypeVerifyEndSk, m_exercise.ErroriPerScheda, m_exercise.ErroriInTotale,
                            m_exercise.ProgressivoScheda, m_exercise.TempoPerScheda});
}

// --- keys ---

TKeyState TFormSimVr::statoTasti() const {
    // A copy of the state at this moment. keyPressEvent takes a new one for each of its steps,
    // because the actions of the first may have changed the question or the correction.
    TKeyState state;
    state.bloccoCommento = m_exercise.BloccoCommento;
    // isVisibleTo leaves the form's own visibility out of the answer; isVisible would be false
    // whenever the form is not on screen.
    state.answerMarksVisible = SpNoVF->isVisibleTo(this);
    state.statoDebug = StatoDebug;
    state.optionsReachable = OperateMode == omVtScServer || MenuProgram->isVisible();
    state.newSheetAvailable = BtNuovaSchedaEsame->isVisible() && BtNuovaSchedaEsame->isEnabled();
    state.statisticsVisible = BtStatistiche->isVisible();
    state.reviewPanelVisible = SpDomEsame->isVisible();
    state.nextErrorVisible = BtErrorSimPost->isVisible();
    state.nextErrorEnabled = BtErrorSimPost->isEnabled();
    state.previousErrorAvailable = BtErrorSimPre->isVisible() && BtErrorSimPre->isEnabled();
    state.innerMenuEnabled =
        Opzioni.Param_EDisplay.GetParameter(QStringLiteral("PEnableMenuInterno")) == QLatin1String("Abilitata");
    return state;
}

void TFormSimVr::keyPressEvent(QKeyEvent* event) {
    // A stroke is handled in two steps: keyDown by key code, then keyPress by character. The
    // second is skipped for keys without text, such as Shift, and while KeyDelay runs, so a held
    // key does not flood the exercise with characters.
    eseguiTasti(m_keys.keyDown(event->key(), statoTasti()));
    if (!event->text().isEmpty() && !KeyDelay->isActive()) {
        const QList<TKeyAction> actions =
            m_keys.keyPress(event->text().front(), statoTasti(), platform::clock().tickCount());
        KeyDelay->start();
        // Noted before the actions run; keyReleaseEvent then swallows the release of this key
        // once.
        if (actions.contains(TKeyAction{TKeyCommand::NextQuestion}))
            m_tastoUscitaCorrezione = event->key();
        eseguiTasti(actions);
    }
    event->accept();
}

void TFormSimVr::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A held key sends releases of its own while it repeats; the real one comes when it is let go.
    if (event->isAutoRepeat())
        return;
    // The key that left a correction has done its work: coming up it must not answer ("S", "N") or
    // act on the question the student has not seen yet.
    if (event->key() == m_tastoUscitaCorrezione) {
        m_tastoUscitaCorrezione = 0;
        return;
    }
    eseguiTasti(m_keys.keyUp(event->key(), statoTasti()));
}

void TFormSimVr::KeyDelayTimer() {
    // Stopped by hand, so the delay runs out once for a character let through, and keyPressEvent
    // then takes characters again.
    KeyDelay->stop();
    m_keys.KeyDelayTimer();
}

void TFormSimVr::eseguiTasti(const QList<TKeyAction>& actions) {
    using C = TKeyCommand;
    ClientDataSet& master = m_session.CdsMaster();
    for (const TKeyAction& action : actions) {
        switch (action.command) {
        // This case returns where the others break: whatever follows in the list is dropped,
        // whether the student leaves or stays.
        case C::AskReturnToMenu:
            if (TAnswerKeys::confermaRitornoMenu()) {
                BtMenuClick();
            } else {
                takeKeyboard(this);
                setFocus();
            }
            return;
        case C::ToggleAutoAnswer:
            TmAutoRsp->isActive() ? TmAutoRsp->stop() : TmAutoRsp->start();
            break;
        case C::PressTrue:
        case C::PressFalse: {
            const bool vero = action.command == C::PressTrue;
            (vero ? TbRispostaV : TbRispostaF)->setChecked(true);
            (vero ? TbRispostaF : TbRispostaV)->setChecked(false);
            break;
        }
        case C::GiveRightAnswer: {
            // Active is tested first, so the field is not read from a closed dataset; the answer
            // given is then false.
            const bool right = master.Active() && master.FieldByName(QStringLiteral("Risposta")).AsBoolean();
            TbRispostaV->setChecked(right);
            TbRispostaF->setChecked(!right);
            RispostaAllaDomandaCorrente(right, false);
            break;
        }
        case C::NextQuestion:
            m_exercise.ProssimaDomanda();
            break;
        case C::AnswerTrue:
            TbRispostaVClick();
            break;
        case C::AnswerFalse:
            TbRispostaFClick();
            break;
        case C::RepeatComment:
            playCommentAudio();
            break;
        case C::PlayQuestion:
            BtAudioClick();
            break;
        case C::OpenOptions:
            MenuProgramItemClick(0);
            break;
        case C::SpeakTextLanguage:
            MDomandaClick();
            break;
        case C::SwitchLanguage:
            MDomandaDblClick();
            break;
        case C::MenuItem:
            MenuGeneraleItemChange(MenuGenerale->property("item").toInt(), action.item);
            break;
        case C::DoubtfulTrue:
            LbDubbVClick();
            break;
        case C::DoubtfulFalse:
            LbDubbFClick();
            break;
        case C::NewSheet:
            BtNuovaSchedaEsameClick();
            break;
        case C::Statistics:
            // click() goes through the button, so a disabled one does nothing and whatever is
            // connected to it runs as for the mouse.
            BtStatistiche->click();
            break;
        case C::Book:
            BtLibro->click();
            break;
        case C::SkipQuestion:
            m_exercise.SaltaDomanda();
            break;
        case C::OrderByTopic:
            // 0 is ARGOMENTO and 1 is ORDINE MISTO, by the order buildMenus gives the items of
            // MenuOrdinamento.
            MenuOrdinamentoItemClick(0);
            break;
        case C::OrderMixed:
            MenuOrdinamentoItemClick(1);
            break;
        case C::ClearKey:
            break;
        case C::NextError:
            BtErrorSimPostClick();
            break;
        case C::PreviousError:
            BtErrorSimPreClick();
            break;
        case C::ShowDebug:
            ShowDebugForm();
            break;
        }
    }
}

void TFormSimVr::TmAutoRspTimer() {
    // The timer ends itself at the first tick that finds StatoDebug at 0.
    if (StatoDebug == 0) {
        TmAutoRsp->stop();
        return;
    }
    // autoAnswer gets the correction state, a random number from 0 up to but not including 1, and
    // the Shift key. The action it returns runs through eseguiTasti like one from the keyboard.
    const bool shift = platform::input().keyboardModifiers().testFlag(Qt::ShiftModifier);
    eseguiTasti(
        {TAnswerKeys::autoAnswer(m_exercise.BloccoCommento, QRandomGenerator::global()->generateDouble(), shift)});
}
