/*
 * Lets the student pick topics and leaves the choice in ArgomentiScelti and TempNumrDom. The
 * window is kept between uses: CaricaBottoni sets one button and bar per topic, and each showing
 * runs FormShow, which sizes the window, clears the last result and has the session count the
 * questions. The model holds states, focus and sums, and paintButtons carries them to the buttons.
 * TipoOrdineSq decides the use: practice counts the student's archive, while the other uses count
 * TempDataset with TempTipoSeq, which must be set before ShowModal.
 */
#include "quiz/FormArgomenti.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "quiz/FormSimVr.h"
#include "settings/Opzioni.h"
#include "shell/FormBlend.h"
#include "shell/FormLogin.h"
#include "widgets/BadgeButton.h"
#include "widgets/ModalShow.h"
#include "widgets/SmoothPanel.h"
#include "widgets/WindowFade.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kTopicsWidth = 810;
constexpr int kRowHeight = 39;
const QColor kFocusBevel(225, 242, 208);
const QColor kFocusText(255, 190, 125);

QString displayOption(const char* name) {
    return Opzioni.Param_EDisplay.GetParameter(QLatin1String(name));
}

} // namespace

TFormArgomenti::TFormArgomenti() : RegisteredForm() {
    setObjectName(QStringLiteral("FormArgomenti"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Starts fully transparent; FormActivate brings the window up once it is on the display.
    setWindowOpacity(0);
    resize(kTopicsWidth, TopicChooserModel::kMaxHeight);

    SpArgomenti = new SmoothPanel(this);
    SpArgomenti->setObjectName(QStringLiteral("SpArgomenti"));
    SpArgomenti->setShapesWindow(true);
    SpArgomenti->setCaption(tableText(Txt::SelezioneArgomenti, studentSession().IdLingua));
    LbTotale = new QLabel(SpArgomenti);
    LbTotale->setObjectName(QStringLiteral("LbTotale"));
    LbDomSelect = new QLabel(SpArgomenti);
    LbDomSelect->setObjectName(QStringLiteral("LbDomSelect"));
    for (QLabel* label : {LbTotale, LbDomSelect})
        label->setStyleSheet(QStringLiteral("font: bold 12pt 'Arial'; color: rgb(53, 86, 41);"));
    ArkOK = new QPushButton(tableText(Txt::Ok, studentSession().IdLingua), SpArgomenti);
    ArkOK->setObjectName(QStringLiteral("ArkOK"));
    ArkAnnulla = new QPushButton(tableText(Txt::Annulla, studentSession().IdLingua), SpArgomenti);
    ArkAnnulla->setObjectName(QStringLiteral("ArkAnnulla"));
    for (QPushButton* button : {ArkOK, ArkAnnulla}) {
        // The two buttons never take the keyboard, so Return and Space are left to the form's
        // keyReleaseEvent.
        button->setFocusPolicy(Qt::NoFocus);
        button->resize(100, 34);
    }
    connect(ArkOK, &QPushButton::clicked, this, &TFormArgomenti::ArkOKClick);
    connect(ArkAnnulla, &QPushButton::clicked, this, &TFormArgomenti::ArkAnnullaClick);

    TimerClose = new QTimer(this);
    TimerClose->setInterval(300);
    TimerClose->setSingleShot(true);
    connect(TimerClose, &QTimer::timeout, this, &QWidget::close);
    TimerLbLamp = new QTimer(this);
    TimerLbLamp->setInterval(400);
    connect(TimerLbLamp, &QTimer::timeout, this, &TFormArgomenti::TimerLbLampTimer);

    CaricaBottoni();
    publishForm();
}

void TFormArgomenti::CaricaBottoni() {
    const int count = int(studentSession().ArrArgomenti.size());
    // Every login loads the topic list again, mostly one of as many topics: its buttons and bars
    // are taken over and set as new ones would be.
    if (topicButtons.size() != count)
        makeButtons(count);
    // Model, buttons and bars must hold the same number of entries, since paintButtons and
    // AggiornaConteggi use one index for all of them.
    m_model.reset(count);
    for (int i = 0; i < count; ++i) {
        topicButtons[i]->setText(TopicButtonCaption(studentSession().ArrArgomenti[i].Testo).trimmed());
        topicButtons[i]->setToolTip(studentSession().ArrArgomenti[i].Testo);
        topicButtons[i]->setBadge(QStringLiteral("0"));
        bars[i]->setRange(0, 0);
        bars[i]->reset();
    }
    paintButtons();
}

// Deletes the old widgets at once and not on a later event loop pass, so it must not run from
// within a topic button's own click.
void TFormArgomenti::makeButtons(int count) {
    qDeleteAll(topicButtons);
    qDeleteAll(bars);
    topicButtons.clear();
    bars.clear();
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(15);
    captionFont.setBold(true);
    for (int i = 0; i < count; ++i) {
        auto* button = new BadgeButton(SpArgomenti);
        button->setObjectName(QStringLiteral("BtArgomento%1").arg(i));
        button->setFont(captionFont);
        // The index is captured by value because the click comes long after the loop has ended.
        connect(button, &BadgeButton::clicked, this, [this, i] { TopicClick(i); });
        topicButtons.append(button);
        auto* bar = new QProgressBar(SpArgomenti);
        // Bar names count from 1 and button names from 0: the first topic has BtArgomento0 and
        // Bar1.
        bar->setObjectName(QStringLiteral("Bar%1").arg(i + 1));
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        bars.append(bar);
    }
}

// Fills two columns row by row: index 5 goes to the right column of the third row, 78 pixels below
// the top. Each button is 33 pixels high and its bar lies directly under it, within the 39 pixels
// of the row.
void TFormArgomenti::layoutButtons(int panelHeight) {
    const QRect area = SpArgomenti->bodyRect();
    const int columnWidth = (area.width() - 30) / 2;
    const int top = area.top() + 6;
    for (int i = 0; i < topicButtons.size(); ++i) {
        const int x = area.left() + 10 + (i % 2) * (columnWidth + 10);
        const int y = top + (i / 2) * kRowHeight;
        topicButtons[i]->setGeometry(x, y, columnWidth, kRowHeight - 6);
        bars[i]->setGeometry(x + 4, y + kRowHeight - 6, columnWidth - 8, 3);
    }
    ArkOK->move(area.right() - 110, panelHeight - 52);
    ArkAnnulla->move(area.right() - 220, panelHeight - 52);
}

void TFormArgomenti::ShowModal() {
    // The cover goes on before the chooser shows: laid on afterwards it would cover the chooser too.
    ShowBackForm(true);
    showModal(this);
}

void TFormArgomenti::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
    // Left to the next event loop pass, so that the window is already shown when its fade begins.
    QTimer::singleShot(0, this, &TFormArgomenti::FormActivate);
}

void TFormArgomenti::FormShow() {
    WriteLog({}, 5, QStringLiteral("TFormArgomenti.FormShow() > Show form scelta argomenti"));
    // The same window serves several uses; this value decides its height, whether it can be
    // cancelled and what is counted.
    const TopicUse use = topicUseFor(studentSession().TipoOrdineSq);
    const int height = TopicChooserModel::windowHeight(int(topicButtons.size()), use);
    resize(kTopicsWidth, height);
    SpArgomenti->setGeometry(0, 0, kTopicsWidth, height);
    // Centred across the login window and within 768 pixels down from its top: a chooser 568 high
    // sits 100 pixels below the login's top edge. Without a login window it goes to the middle of
    // the primary screen.
    if (liveForm<TFormLogin>())
        move(liveForm<TFormLogin>()->x() + (liveForm<TFormLogin>()->width() - kTopicsWidth) / 2,
             liveForm<TFormLogin>()->y() + (768 - height) / 2);
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(kTopicsWidth / 2, height / 2));
    // Comes after the panel has its new geometry, since the columns are measured from the panel's
    // body.
    layoutButtons(height);

    LbTotale->hide();
    LbDomSelect->hide();
    SpArgomenti->setCaption(tableText(Txt::SelezioneArgomenti, studentSession().IdLingua));
    // The last result is dropped at each showing, so a window closed without OK or cancel leaves
    // an empty set and not the earlier choice.
    ArgomentiScelti.clear();
    TempNumrDom = 0;
    m_model.clearFocus();

    const bool practice = use == TopicUse::Practice;
    ArkAnnulla->setVisible(!practice);
    // The total moves 96 pixels to the left when the cancel button is shown, to leave room for it:
    // it starts at 300 instead of 396.
    LbTotale->move(kTopicsWidth - (practice ? 414 : 510), height - 46);
    LbDomSelect->move(LbTotale->x() + 227, LbTotale->y());
    // Without a live quiz form there is no session to count with, and the counts the buttons
    // already show stay.
    QuizSession* session = liveForm<TFormSimVr>() ? &liveForm<TFormSimVr>()->Session() : nullptr;
    if (practice) {
        if (session)
            session->GetNumDomandePerArg(session->CdsAllievo(), studentSession().TipoSequenza, true);
    } else {
        if (session)
            session->GetNumDomandePerArg(TempDataset, TempTipoSeq, use == TopicUse::Stick);
        // Only the reset and stick uses take over the caller's preselection.
        SelBtnByTempStartSetArg();
    }
    ContaDomSelezionate();
}

void TFormArgomenti::FormActivate() {
    if (displayOption("PImgsFormsFade") == QLatin1String("Abilitata")) {
        const bool minimal = displayOption("PGraphPerform") == QLatin1String("Minime");
        fadeWindow(this, 0, 255, minimal ? 35 : 15, minimal ? 0 : 2);
    }
    // Runs with or without a fade, so the window ends fully opaque even when fading is switched
    // off.
    setWindowOpacity(1.0);
}

void TFormArgomenti::closeEvent(QCloseEvent* event) {
    // Back to transparent, so that the next showing does not flash at full opacity before its
    // fade.
    setWindowOpacity(0);
    TimerLbLamp->stop();
    WriteLog({}, 5, QStringLiteral("TFormArgomenti.FormClose() > Close form scelta argomenti"));
    QWidget::closeEvent(event);
}

// Expects the session to have renewed the counts in ArrArgomenti first; the model turns them into
// states, totals and badges, which are then copied to the widgets.
void TFormArgomenti::AggiornaConteggi(TTipoSequenza kind, bool disableFull) {
    m_model.refresh(studentSession().ArrArgomenti, kind, disableFull);
    for (int i = 0; i < m_model.count(); ++i) {
        const TopicChooserModel::Topic& topic = m_model.topic(i);
        // The range goes first because a progress bar ignores a value outside its range: 50 done
        // of 60 would be dropped by a bar still set to 0..40.
        bars[i]->setRange(0, topic.total);
        bars[i]->setValue(topic.done);
        topicButtons[i]->setBadge(QString::number(topic.badge));
    }
    paintButtons();
}

void TFormArgomenti::SelBtnByTempStartSetArg() {
    m_model.selectFrom(TempStartSetArg);
    paintButtons();
}

// Adds up the questions of the selected topics, shows the sum and returns it. Any blinking from an
// earlier selection is stopped first, so each change of the selection starts from a steady label.
int TFormArgomenti::ContaDomSelezionate() {
    // Stays 0 while the student is still choosing; finish writes the final number.
    TempNumrDom = 0;
    TimerLbLamp->stop();
    m_lampTicks = 0;
    const int sum = m_model.selectedSum();
    if (sum < 1) {
        LbTotale->hide();
        LbDomSelect->hide();
        return 0;
    }
    LbDomSelect->setText(QString::number(sum));
    LbDomSelect->adjustSize();
    LbTotale->show();
    LbDomSelect->show();
    // With a limit of 30 and 45 questions selected the text changes, a beep sounds and the number
    // blinks. The selection itself is left as it is, and a limit of 0 switches this check off.
    if (topicUseFor(studentSession().TipoOrdineSq) == TopicUse::Stick && TempDNflash > 0 && sum > TempDNflash) {
        LbTotale->setText(QStringLiteral("Numero di domande eccessivo:"));
        PlayBeep(7);
        TimerLbLamp->start();
    } else {
        LbTotale->setText(tableText(Txt::DomandeSelezionateConteggio, studentSession().IdLingua));
    }
    LbTotale->adjustSize();
    return sum;
}

TTopicSet TFormArgomenti::SceltaPerReset(ClientDataSet& archive, TTipoSequenza kind) {
    const TTipoOrdineSq order = studentSession().TipoOrdineSq;
    // The chooser finds its use from the session's order, so the order is switched for the time of
    // the dialog and put back after it. This relies on ShowModal returning only when the window
    // has closed.
    studentSession().TipoOrdineSq = toArgReset;
    TempDataset = &archive;
    TempTipoSeq = kind;
    // Emptied so that topics preselected for an earlier use do not come up selected here.
    TempStartSetArg.clear();
    ShowModal();
    TempDataset = nullptr;
    TempTipoSeq = tsNulla;
    studentSession().TipoOrdineSq = order;
    return ArgomentiScelti;
}

void TFormArgomenti::TimerLbLampTimer() {
    ++m_lampTicks;
    LbDomSelect->setVisible(!LbDomSelect->isVisible());
    // Eight ticks of 400 ms make 3.2 seconds. An even number of switches leaves the label visible,
    // as it was at the start.
    if (m_lampTicks >= 8)
        TimerLbLamp->stop();
}

void TFormArgomenti::TopicClick(int index) {
    m_model.toggle(index);
    paintButtons();
    ContaDomSelezionate();
}

// Both ways out end here. The result is stored before close, because the caller reads it as soon
// as the modal showing returns.
void TFormArgomenti::finish(TTopicSet result, int count) {
    m_model.clearFocus();
    paintButtons();
    ArgomentiScelti = result;
    TempNumrDom = count;
    ShowBackForm(false);
    close();
    TimerClose->start();
}

void TFormArgomenti::ArkOKClick() {
    finish(m_model.selectedSet(), m_model.selectedSum());
}

void TFormArgomenti::ArkAnnullaClick() {
    TTopicSet cancelled;
    // Topic numbers start at 1, so a set holding only 0 cannot be mistaken for a real choice. An
    // empty set differs from it: that is OK with nothing selected.
    cancelled.include(0);
    finish(cancelled, 0);
}

void TFormArgomenti::paintButtons() {
    for (int i = 0; i < topicButtons.size(); ++i) {
        const TopicChooserModel::State state = m_model.topic(i).state;
        BadgeButton* button = topicButtons[i];
        button->setColor(TopicChooserModel::buttonColor(state));
        const bool focused = i == m_model.focusIndex();
        button->setBevelColor(focused ? kFocusBevel : QColor());
        // A focused topic that is unavailable keeps its usual text colour and shows the focus by
        // its bevel alone.
        button->setTextColor(focused && state != TopicChooserModel::State::Unavailable
                                 ? kFocusText
                                 : TopicChooserModel::textColor(state));
    }
}

// Takes the model's move as a member pointer, so the arrow keys and Tab share one repaint.
void TFormArgomenti::moveFocus(void (TopicChooserModel::*move)()) {
    (m_model.*move)();
    paintButtons();
}

void TFormArgomenti::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Escape confirms the selection just as Return does; cancelling is done with the button alone.
    case Qt::Key_Escape:
        ArkOKClick();
        break;
    case Qt::Key_Space:
        // The focus index is negative while no topic has the keyboard focus, and Space then does
        // nothing.
        if (m_model.focusIndex() >= 0)
            TopicClick(m_model.focusIndex());
        break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        moveFocus(&TopicChooserModel::focusNext);
        break;
    case Qt::Key_Left:
        moveFocus(&TopicChooserModel::focusPrevious);
        break;
    case Qt::Key_Up:
        moveFocus(&TopicChooserModel::focusRowAbove);
        break;
    case Qt::Key_Down:
        moveFocus(&TopicChooserModel::focusRowBelow);
        break;
    default:
        QWidget::keyReleaseEvent(event);
    }
}
