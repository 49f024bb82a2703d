#pragma once

#include "widgets/DialogScript.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;

struct MessageButton {
    QString caption;
    int result = 0;
    bool enabled = true;
    bool isDefault = false; // the one Return presses, whichever button has the focus
};

// The program's message box: frameless, an optional caption bar, a rich-text body and a row of
// buttons, each closing the box with its own result. Closing it any other way gives
// MessageDialog::CancelResult. A box without buttons is a notice, shown without waiting.
// Font sizes in the body are written <FONT size="N"> in points.
// A box with buttons takes the keyboard when it shows (a kiosk desktop may have no window manager
// to give it) and hands it on when it closes, keeps the window it belongs to from taking input
// meanwhile, and closes when that window goes, so it is never left behind out of reach.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int CancelResult = 2;

    MessageDialog(QWidget* parent, const QString& caption, const QString& bodyHtml, Qt::Alignment bodyAlignment,
                  const QList<MessageButton>& buttons);

    // Shows the box modally and returns the result of the button pressed. While a
    // DialogScript lives, the box is answered by it instead of a person.
    int run();
    // Shows the box without waiting, above every other window when onTop. With buttons it is modal
    // to the window it belongs to.
    void showNotice(bool onTop);
    // Moves the box to the middle of the widget, or of its screen when there is none.
    void centreOver(const QWidget* area);
    // The colour behind the caption, the body and the buttons (white unless set).
    void setFill(const QColor& fill);

    // Whether Ctrl was held when the box closed (the person's wish to see the technical line).
    bool ctrlHeldAtClose() const { return m_ctrlHeldAtClose; }
    QString caption() const;
    QString plainText() const;
    QPushButton* button(const QString& caption) const;

    void done(int result) override;
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShownDialog description(bool modal) const;
    void applyAnswer(const std::optional<DialogAnswer>& answer);
    QWidget* ownerWindow() const;

    QLabel* m_caption = nullptr;
    QLabel* m_body = nullptr;
    QList<QPushButton*> m_buttons;
    bool m_ctrlHeldAtClose = false;
    bool m_scriptedCtrl = false;
    QPointer<QWidget> m_keyboardBefore; // where the keyboard was when the box took it
    QColor m_fill;
};
