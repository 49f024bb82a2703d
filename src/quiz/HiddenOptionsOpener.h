#pragma once

#include <QObject>

class QWidget;

// The teacher's hidden way into the options window from the main menu of the home and stick
// editions (in the stick edition the only one): the right mouse button released on the menu's
// "Opzioni" button while Ctrl and Alt are held opens the options window modally. Anywhere else,
// and with any other button or key, the button behaves as usual.
class HiddenOptionsOpener : public QObject {
public:
    // Watches `button`, which owns the opener.
    explicit HiddenOptionsOpener(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the options window and returns once it is closed; a failure is logged and shown.
    static void ApriOpzioni();
};
