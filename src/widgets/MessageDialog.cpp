/*
 * Builds a frameless dialog from a caption, an HTML body and a list of buttons. Button clicks,
 * reject() and the hiding of the owner window all end it through done(). run() blocks in exec(),
 * while showNotice() returns at once; both describe the box to an active DialogScript, but only
 * run() uses the answer, which applyAnswer() plays as a key or a click. For a box with buttons,
 * showEvent() notes which window had the keyboard and done() passes it on.
 */
#include "widgets/MessageDialog.h"

#include "widgets/BgrColor.h"
#include "widgets/DialogPlacement.h"
#include "widgets/HtmlFontSizes.h"
#include "widgets/KeyboardHandOver.h"
#include "widgets/ProgramLook.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDialogMargin = 25;
constexpr int kCaptionHeight = 40;
constexpr int kMinBodyWidth = 260;
constexpr int kMaxBodyWidth = 760;

constexpr quint32 kCaptionColour = 0x3C5744;

// The program's button colours; the box's own are the font and the size.
QString buttonStyle() {
    // Appended after the program's sheet, so these values win over earlier ones for the same
    // selector.
    return programButtonStyleSheet() +
           QStringLiteral("QPushButton { font: bold 11pt \"Arial\"; padding: 6px 18px; min-width: 70px; }");
}

// Wide enough for the longest line up to a limit, beyond which the body wraps.
int bodyWidthFor(const QString& html, const QFont& font) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(html);
    // The cast cuts the fraction and the 2 makes up for it: an ideal width of 300.7 gives 302. A
    // width of 100 becomes 260, and one of 900 becomes 760 and wraps.
    return std::clamp(static_cast<int>(document.idealWidth()) + 2, kMinBodyWidth, kMaxBodyWidth);
}

} // namespace

MessageDialog::MessageDialog(QWidget* parent, const QString& caption, const QString& bodyHtml,
                             Qt::Alignment bodyAlignment, const QList<MessageButton>& buttons)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("MessageDialog"));
    setStyleSheet(QStringLiteral("#MessageDialog { background: white; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
    // Keeps the box at its layout's size hint, so it follows its content and cannot be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (!caption.isEmpty()) {
        // The box's window is known by its caption, as the program's windows are by their titles.
        setWindowTitle(caption);
        m_caption = new QLabel(caption, this);
        m_caption->setTextFormat(Qt::PlainText);
        m_caption->setFixedHeight(kCaptionHeight);
        m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_caption->setStyleSheet(
            QStringLiteral("font: bold 13pt \"Arial\"; color: %1;").arg(colorFromBgr(kCaptionColour).name()));
        layout->addWidget(m_caption);
    }

    const QString html = htmlWithPointSizes(bodyHtml);
    m_body = new QLabel(this);
    m_body->setTextFormat(Qt::RichText);
    m_body->setFont(QFont(QStringLiteral("Tahoma")));
    m_body->setAlignment(bodyAlignment);
    m_body->setWordWrap(true);
    m_body->setText(html);
    // Measured with the same converted HTML and font the label shows; with other input the lines
    // could wrap early. Fixing the width lets the wrapped text settle its height.
    m_body->setFixedWidth(bodyWidthFor(html, m_body->font()));
    layout->addWidget(m_body);

    if (!buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, kDialogMargin / 2, 0, 0);
        row->addStretch();
        for (const MessageButton& wanted : buttons) {
            auto* pushButton = new QPushButton(wanted.caption, this);
            pushButton->setStyleSheet(buttonStyle());
            pushButton->setEnabled(wanted.enabled);
            // Copied for the lambda, since the caller's list may be gone by the time of the click.
            const int result = wanted.result;
            connect(pushButton, &QPushButton::clicked, this, [this, result] { done(result); });
            row->addWidget(pushButton);
            m_buttons << pushButton;
        }
        // Return presses the button named the default, also when the focus is on another.
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i].isDefault) {
                // Buttons in a QDialog are auto-default, and a focused one would otherwise take
                // Return for itself.
                for (QPushButton* other : std::as_const(m_buttons))
                    other->setAutoDefault(false);
                // The index serves both lists because the loop above adds one push button for each
                // wanted one, in order.
                m_buttons[i]->setDefault(true);
                m_buttons[i]->setFocus();
            }
        row->addStretch();
        layout->addLayout(row);
    }
}

int MessageDialog::run() {
    setModal(true);
    if (DialogScript* script = DialogScript::active()) {
        const std::optional<DialogAnswer> answer = script->dialogShown(description(true));
        // Fires only once exec() runs its event loop. Answering right here would close the box
        // before it was shown.
        QTimer::singleShot(0, this, [this, answer] { applyAnswer(answer); });
    }
    return exec();
}

void MessageDialog::showNotice(bool onTop) {
    // Must come before setWindowModality(), as it resets the modality to none.
    setModal(false);
    if (!m_buttons.isEmpty() && ownerWindow())
        setWindowModality(Qt::WindowModal);
    // Changing a window flag hides a visible window, so this has to precede show().
    if (onTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (DialogScript* script = DialogScript::active())
        script->dialogShown(description(false));
    show();
}

void MessageDialog::centreOver(const QWidget* area) {
    // Settles the size first, because the middle is worked out from it.
    adjustSize();
    centreDialog(this, area);
}

void MessageDialog::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

QString MessageDialog::caption() const {
    return m_caption ? m_caption->text() : QString();
}

QString MessageDialog::plainText() const {
    // Parsing the label's HTML again drops the tags and decodes the entities.
    QTextDocument document;
    document.setHtml(m_body->text());
    return document.toPlainText().trimmed();
}

// Gives the first button whose text matches exactly, or null.
QPushButton* MessageDialog::button(const QString& caption) const {
    const auto found =
        std::find_if(m_buttons.begin(), m_buttons.end(), [&](QPushButton* b) { return b->text() == caption; });
    return found == m_buttons.end() ? nullptr : *found;
}

void MessageDialog::done(int result) {
    // Asks the platform for the keys held now, not at the last event handled. A scripted answer
    // counts as held without a real key.
    m_ctrlHeldAtClose = m_scriptedCtrl || QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    // Read before QDialog::done() hides the box, after which it is no longer the active window. A
    // box that was not active leaves the keyboard where it is.
    const bool hadKeyboard = isActiveWindow();
    QDialog::done(result);
    if (hadKeyboard)
        handKeyboardOn(m_keyboardBefore);
}

// Escape and a closed window arrive here; the result is 2, not the 0 of QDialog::Rejected.
void MessageDialog::reject() {
    done(CancelResult);
}

// Without a window frame the box needs an edge of its own to stand out from what lies below.
void MessageDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // An invalid colour leaves the style sheet's white. The fill covers the whole box, so the edge
    // has to be drawn after it.
    if (m_fill.isValid())
        painter.fillRect(rect(), m_fill);
    painter.setPen(colorFromBgr(kCaptionColour));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the -1 to
    // keep the right and bottom edges inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the box again is harmless: Qt keeps a filter object once per watched object.
    if (QWidget* owner = ownerWindow())
        owner->installEventFilter(this);
    if (!m_buttons.isEmpty()) {
        // Has to be read before activateWindow() moves the keyboard here.
        m_keyboardBefore = QApplication::activeWindow();
        raise();
        activateWindow();
    }
}

bool MessageDialog::eventFilter(QObject* watched, QEvent* event) {
    // The visibility check keeps a box that has already closed from being finished a second time.
    if (watched == ownerWindow() && event->type() == QEvent::Hide && isVisible())
        done(CancelResult);
    return QDialog::eventFilter(watched, event);
}

QWidget* MessageDialog::ownerWindow() const {
    return parentWidget() ? parentWidget()->window() : nullptr;
}

ShownDialog MessageDialog::description(bool modal) const {
    ShownDialog shown;
    shown.caption = caption();
    shown.text = plainText();
    shown.modal = modal;
    for (const QPushButton* b : m_buttons) {
        shown.buttons << b->text();
        if (!b->isEnabled())
            shown.disabledButtons << b->text();
    }
    return shown;
}

// Each path closes the box, so a script without a usable answer cannot leave run() waiting. A key
// takes precedence over a button named in the same answer.
void MessageDialog::applyAnswer(const std::optional<DialogAnswer>& answer) {
    if (!answer) {
        reject();
        return;
    }
    // Set before anything can close the box, since done() reads it.
    m_scriptedCtrl = answer->ctrlHeld;
    if (answer->key != 0) {
        // Where a person's key would go: the focused button, then the box.
        QWidget* target = focusWidget() ? focusWidget() : this;
        QKeyEvent press(QEvent::KeyPress, answer->key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, answer->key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
        // Checked only after the release, because a button answers Space on the release and not on
        // the press.
        if (isVisible()) {
            if (DialogScript* script = DialogScript::active())
                script->reportProblem(
                    QStringLiteral("the key %1 left the box \"%2\" open").arg(answer->key).arg(plainText()));
            reject();
        }
        return;
    }
    if (answer->button.isEmpty()) {
        reject();
        return;
    }
    QPushButton* target = button(answer->button);
    if (!target || !target->isEnabled()) {
        if (DialogScript* script = DialogScript::active())
            script->reportProblem(
                QStringLiteral("the box \"%1\" has no enabled button \"%2\"").arg(plainText(), answer->button));
        reject();
        return;
    }
    target->click();
}
