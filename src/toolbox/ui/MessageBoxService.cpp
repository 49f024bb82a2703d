/*
 * Builds the message boxes and timed notices on MessageDialog. In vTShowMessage and DialogQuery
 * the last of several lines is a technical one, revealed only when Ctrl was held as the box
 * closed. Boxes run nested event loops, so an owner can be destroyed, and its box with it, before
 * run() returns; guarded pointers cover that. Owners come from the registered login and options
 * windows or from the sender itself, and exceptions end in a beep.
 */
#include "toolbox/ui/MessageBoxService.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "toolbox/ToolsText.h"
#include "widgets/MessageDialog.h"

#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <limits>

namespace {

// Used as the size attribute of an HTML font tag, not as a point size.
constexpr int kBodyPoints = 11;

QString bodyHtml(const QString& text) {
    // The text is added as HTML after arg() has run, so its tags take effect and a "%1" inside it
    // is left alone.
    return QStringLiteral("<font size=\"%1\">").arg(kBodyPoints) + text + QStringLiteral("</font>");
}

QString alignmentWord(TTypeMsg typeMsg) {
    switch (typeMsg) {
    case pmaLeft:
        return QStringLiteral("left");
    case pmaRight:
    case pmaPower:
        return QStringLiteral("right");
    default:
        return QStringLiteral("center");
    }
}

QList<MessageButton> buttonsFor(TTypeMsg typeMsg, bool neverAllowed) {
    using T = MessageBoxService;
    // A result has meaning only together with its kind: mrCancel is "Annulla" for pmaPower but
    // "Sempre" for pmaRes, so callers must not read the codes alone.
    switch (typeMsg) {
    case pmaOk:
        return {{QStringLiteral("Ok"), T::mrOk}};
    case pmaPower:
        return {{QStringLiteral("Annulla"), T::mrCancel},
                {QStringLiteral("Solo clients"), T::mrYes},
                {QStringLiteral("Tutti"), T::mrOk}};
    case pmaCont:
        return {{tableText(Txt::Continua, studentSession().IdLingua), T::mrOk}};
    case pmaRes:
        return {{QStringLiteral("Adesso"), T::mrOk},
                {QStringLiteral("Sempre"), T::mrCancel},
                {QStringLiteral("Mai"), T::mrIgnore, neverAllowed}};
    case pmaOkNo:
        return {{QStringLiteral("Ok"), T::mrOk}, {QStringLiteral("No"), T::mrCancel}};
    // These kinds choose only the alignment and get the Si/No pair below.
    case pmaCenter:
    case pmaLeft:
    case pmaRight:
        break;
    }
    return {{QStringLiteral("Si"), T::mrOk}, {QStringLiteral("No"), T::mrCancel}};
}

// The plain box behind vTShowMessage: no caption, one "Ok" button. Returns whether Ctrl was held
// when it closed.
bool MostraMessaggio(QWidget* owner, const QString& text) {
    QPointer<MessageDialog> box = new MessageDialog(owner, QString(), bodyHtml(text), Qt::AlignCenter,
                                                    {{QStringLiteral("Ok"), MessageBoxService::mrOk}});
    box->centreOver(nullptr);
    box->run();
    // The owner may have gone, and the box with it, while the box waited.
    const bool ctrlHeld = box && box->ctrlHeldAtClose();
    // Read the Ctrl state before this line. If the box is already gone the pointer is null and the
    // delete does nothing.
    delete box;
    return ctrlHeld;
}

} // namespace

void MessageBoxService::vTShowMessage(QObject* sender, const QStringList& righeMsg) {
    try {
        if (righeMsg.isEmpty()) {
            PlayBeep(1);
            return;
        }
        // A single line is the user's line; its technical line is then empty.
        const QStringList userLines = righeMsg.size() == 1 ? righeMsg : righeMsg.mid(0, righeMsg.size() - 1);
        // With lines A, B and T, the box shows A and B; T appears in a second box, below a repeat
        // of A and B, only after a Ctrl close.
        const QString technical = righeMsg.size() == 1 ? QString() : righeMsg.last();
        const QString text = userLines.join(QStringLiteral("<br>"));
        if (MostraMessaggio(ownerFor(sender), text))
            MostraMessaggio(m_loginWindow, text + QStringLiteral("<br><hr><br>") + technical);
    } catch (...) {
        PlayBeep(1);
    }
}

int MessageBoxService::DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg, int predefinito) {
    try {
        if (righeMsg.isEmpty()) {
            PlayBeep(1);
            return mrNone;
        }
        // Lines C, A, B and T give the caption C, the body A and B (mid(1, 2)) and the technical
        // line T.
        const QString caption = righeMsg.first();
        // With only a caption and a technical line there is no body: the caption stands in for it.
        const QString body =
            righeMsg.size() <= 2 ? caption : righeMsg.mid(1, righeMsg.size() - 2).join(QStringLiteral("<br>"));
        // The placeholders are filled before the body is appended, so percent signs in the
        // caller's text survive.
        const QString html = QStringLiteral("<font size=\"1\"><hr><br></font><p align=\"%1\"><font size=\"%2\">")
                                 .arg(alignmentWord(typeMsg))
                                 .arg(kBodyPoints) +
                             body + QStringLiteral("</font></p>");

        QList<MessageButton> buttons = buttonsFor(typeMsg, neverButtonAllowed());
        // The button whose result equals predefinito becomes the default. No kind has a button
        // with mrNone, so leaving the argument out marks none.
        for (MessageButton& button : buttons)
            button.isDefault = button.result == predefinito;
        // A sender that is null or not a widget gives a box without an owner.
        QPointer<MessageDialog> box =
            new MessageDialog(qobject_cast<QWidget*>(sender), caption, html, Qt::AlignCenter, buttons);
        box->centreOver(nullptr);
        const int result = box->run();
        const bool ctrlHeld = box && box->ctrlHeldAtClose();
        delete box;
        // The negative time shows the technical line for 4 seconds and then closes it, so the
        // caller gets its answer only after that. With a single line, the caption itself is shown.
        if (ctrlHeld)
            MessaggioAvviso(pmaCenter, righeMsg.last(), -4000, false);
        return result;
    } catch (...) {
        PlayBeep(1);
        return mrNone;
    }
}

int MessageBoxService::DialogScelta(const QString& caption, const QString& html,
                                    const QList<QPair<QString, int>>& pulsanti) {
    try {
        QList<MessageButton> buttons;
        for (const auto& [text, result] : pulsanti)
            buttons.append({text, result});
        // With no owner, nothing else deletes this box, so it can live on the stack without a
        // guarded pointer. The html is passed on as given, with no font or alignment added.
        MessageDialog box(nullptr, caption, html, Qt::AlignCenter, buttons);
        box.centreOver(nullptr);
        return box.run();
    } catch (...) {
        PlayBeep(1);
        return mrNone;
    }
}

void MessageBoxService::ChiudiAvviso(const QPointer<QObject>& avviso) {
    // A notice already destroyed leaves a null pointer, and the call then does nothing.
    if (auto* notice = qobject_cast<QDialog*>(avviso.data()))
        notice->close();
}

QPointer<QObject> MessageBoxService::MessaggioAvviso(TTypeMsg, const QString& str, int tDelay, bool top) {
    try {
        const QString html =
            QStringLiteral("<font size=\"0\"><br><br><br></font><font size=\"13\">") + str + QStringLiteral("</font>");
        QPointer<MessageDialog> box = new MessageDialog(m_loginWindow, QString(), html, Qt::AlignCenter, {});
        // Closing is enough to free the notice, which is why ChiudiAvviso never deletes it.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->centreOver(m_loginWindow);
        box->showNotice(top);
        // The size of tDelay is the wait and its sign decides the end: 1000 waits a second and
        // leaves the notice open, -4000 waits four and closes it, 0 returns at once with it open.
        // The smallest int has no positive counterpart, so it is replaced before abs() could
        // overflow.
        if (tDelay != 0)
            TrkToolsText::Delay(tDelay == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                          : std::abs(tDelay));
        // Events handled during the wait may have closed and freed the notice already.
        if (tDelay < 0 && box)
            box->close();
        // After a close the pointer can still be set for a while, because Qt deletes such a widget
        // later, from the event loop; it then turns null by itself.
        return QPointer<QObject>(box.data());
    } catch (...) {
        PlayBeep(1);
        return nullptr;
    }
}

void MessageBoxService::setLoginWindow(QWidget* window) {
    m_loginWindow = window;
}

void MessageBoxService::setOptionsWindow(QWidget* window) {
    m_optionsWindow = window;
}

QWidget* MessageBoxService::ownerFor(QObject* sender) const {
    // The null test matters: a null sender would equal an options window that is unset or
    // destroyed, and null would be returned instead of the login window.
    if (sender && sender == m_optionsWindow)
        return m_optionsWindow;
    return m_loginWindow;
}

// "Mai" (never) only makes sense where the login window could be shown larger than it is.
bool MessageBoxService::neverButtonAllowed() const {
    if (!m_loginWindow)
        return false;
    const QScreen* screen = m_loginWindow->screen();
    if (!screen)
        return false;
    const QRect area = screen->geometry();
    // The height must exceed 768: a 1024x768 screen never qualifies, while a 1024-wide window on a
    // 1920x1080 screen does.
    return m_loginWindow->width() < area.width() && area.height() > 768;
}
