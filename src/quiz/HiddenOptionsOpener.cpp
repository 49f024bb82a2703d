/*
 * Filters a button's events for one combination: the right button released with Ctrl and Alt held,
 * in two of the operating modes. A match opens the options window through the login services, and
 * a failure ends in the log and in a message.
 */
#include "quiz/HiddenOptionsOpener.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/MessageService.h"
#include "shell/LoginShell.h"
#include "toolbox/TrkTools.h"

#include <QMouseEvent>
#include <QWidget>

#include <exception>
#include <stdexcept>

HiddenOptionsOpener::HiddenOptionsOpener(QWidget* button) : QObject(button) {
    button->installEventFilter(this);
}

bool HiddenOptionsOpener::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid for mouse events alone.
    if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return QObject::eventFilter(watched, event);
    if ((OperateMode != omVtHome && OperateMode != omCustomKey) || !rkTools.CtrlKeyPressed(VK_CONTROL) ||
        !rkTools.CtrlKeyPressed(VK_MENU))
        return QObject::eventFilter(watched, event);
    ApriOpzioni();
    // True consumes the release, so the button itself doesn't react to it.
    return true;
}

void HiddenOptionsOpener::ApriOpzioni() {
    WriteLog({}, 5,
             QStringLiteral("TFormMenu.BtOpzioniMouseUp() > Opzioni insegnante dal menu - OperateMode: ") +
                 enumName(OperateMode));
    try {
        // A missing service is thrown as an error so that it takes the same path to log and
        // message as a failure of the window.
        if (!loginServices().showOptions)
            throw std::runtime_error("la finestra delle opzioni non esiste");
        loginServices().showOptions();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        WriteLog({}, 2, QStringLiteral("TFormMenu.BtOpzioniMouseUp() > Errore su FormOpzioni.ShowModal - ") + message);
        messages().vTShowMessage(
            nullptr, {QStringLiteral("È avvenuto un errore durante l'apertura della finestra delle opzioni."),
                      QStringLiteral("TFormMenu.BtOpzioniMouseUp() - ") + message});
    }
}
