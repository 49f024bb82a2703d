/*
 * Shows the program's boxes and notices through MessageDialog, and scrambles option values with a
 * fixed key table. In vTShowMessage and DialogQuery the last entry of the message list is
 * technical text, kept back unless Ctrl is held as the box closes. Owners come from the login and
 * options windows registered beforehand; they are held as QPointer, so a destroyed window simply
 * leaves a box without an owner. Exceptions raised while showing a box end in a beep instead of
 * reaching the caller.
 */
#include "toolbox/ToolsMessages.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "toolbox/ToolsText.h"
#include "widgets/MessageDialog.h"

#include <QScreen>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <limits>

namespace {

// Scrambled option values are stored in the settings files: this table must never change,
// or every school name, school code and teacher code saved before would read back as garbage.
constexpr std::array<quint8, 60> kCryptoKey = {
    0xCF, 0x3B, 0xDF, 0x92, 0xE5, 0xC2, 0xF5, 0x67, 0x97, 0xE0, 0x93, 0xA1, 0xBB, 0xA2, 0x4E,
    0x25, 0x1B, 0x7A, 0x02, 0x08, 0xC1, 0x8E, 0x11, 0xC0, 0x08, 0x52, 0xD2, 0x1E, 0xF7, 0x27,
    0xED, 0x16, 0x46, 0x06, 0xB5, 0xC4, 0x23, 0x54, 0xFA, 0x43, 0x29, 0x0A, 0xDF, 0x09, 0xF9,
    0xD4, 0x08, 0x8A, 0xDE, 0xDC, 0x3E, 0x97, 0x4D, 0x0F, 0xB9, 0x4F, 0x7A, 0xB6, 0xBA, 0x47,
};

constexpr int kBodyPoints = 11;

// The text goes in as markup, not escaped, which is what lets callers join lines with break tags.
QString bodyHtml(const QString& text) {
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

// The result codes belong to the position in the choice, not to the wording: "Tutti" answers mrOk
// and "Sempre" answers mrCancel. Callers must read a result together with the type they asked for.
QList<MessageButton> buttonsFor(TTypeMsg typeMsg, bool neverAllowed) {
    using T = TrkToolsMessages;
    switch (typeMsg) {
    case pmaOk:
        return {{QStringLiteral("Ok"), T::mrOk}};
    case pmaPower:
        return {{QStringLiteral("Annulla"), T::mrCancel},
                {QStringLiteral("Solo clients"), T::mrYes},
                {QStringLiteral("Tutti"), T::mrOk}};
    case pmaCont:
        return {{tableText(Txt::Continua, IdLingua), T::mrOk}};
    case pmaRes:
        return {{QStringLiteral("Adesso"), T::mrOk},
                {QStringLiteral("Sempre"), T::mrCancel},
                {QStringLiteral("Mai"), T::mrIgnore, neverAllowed}};
    case pmaOkNo:
        return {{QStringLiteral("Ok"), T::mrOk}, {QStringLiteral("No"), T::mrCancel}};
    // These types differ only in text alignment and share the Si/No pair after the switch, as
    // would a type without a case.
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
    // Allocated on the heap and watched by a QPointer because an owner deletes its child widgets;
    // a box on the stack would then be destroyed twice.
    QPointer<MessageDialog> box = new MessageDialog(owner, QString(), bodyHtml(text), Qt::AlignCenter,
                                                    {{QStringLiteral("Ok"), TrkToolsMessages::mrOk}});
    box->centreOver(nullptr);
    box->run();
    // The owner may have gone, and the box with it, while the box waited.
    const bool ctrlHeld = box && box->ctrlHeldAtClose();
    // Harmless if the owner already deleted the box, since the QPointer is then null.
    delete box;
    return ctrlHeld;
}

} // namespace

// Each byte is shifted by the key at its own position, so a value must be unscrambled whole and
// from its first byte. Empty input gives empty output.
QByteArray TrkToolsMessages::Crypto(const QByteArray& input, bool mode) const {
    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < input.size(); ++i) {
        // Longer inputs reuse the table from its start instead of reading past it.
        const quint8 key = kCryptoKey[static_cast<std::size_t>(i) % kCryptoKey.size()];
        const auto byte = static_cast<quint8>(input[i]);
        // The cast keeps the low eight bits, which makes the two directions exact inverses. With a
        // key of 200, byte 100 becomes 300, stored as 44; going back, 44 - 200 = -156, which is
        // stored as 100.
        output[i] = static_cast<char>(mode ? byte + key : byte - key);
    }
    return output;
}

// With entries a, b and c, the box shows a and b, and c is the technical line.
void TrkToolsMessages::vTShowMessage(QObject* sender, const QStringList& righeMsg) {
    try {
        if (righeMsg.isEmpty()) {
            PlayBeep(1);
            return;
        }
        // A single line is the user's line; its technical line is then empty.
        const QStringList userLines = righeMsg.size() == 1 ? righeMsg : righeMsg.mid(0, righeMsg.size() - 1);
        const QString technical = righeMsg.size() == 1 ? QString() : righeMsg.last();
        const QString text = userLines.join(QStringLiteral("<br>"));
        // The second box repeats the user's text above the technical line. It always belongs to
        // the login window, even if the first one belonged to the options window.
        if (MostraMessaggio(ownerFor(sender), text))
            MostraMessaggio(m_loginWindow, text + QStringLiteral("<br><hr><br>") + technical);
    } catch (...) {
        PlayBeep(1);
    }
}

// The first entry is the caption, the last the technical line, and those between are the body. A
// single entry serves as all three.
int TrkToolsMessages::DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg) {
    try {
        if (righeMsg.isEmpty()) {
            PlayBeep(1);
            return mrNone;
        }
        const QString caption = righeMsg.first();
        // With only a caption and a technical line there is no body: the caption stands in for it.
        const QString body =
            righeMsg.size() <= 2 ? caption : righeMsg.mid(1, righeMsg.size() - 2).join(QStringLiteral("<br>"));
        // The placeholders are filled before the body is appended, so a "%1" inside a message is
        // left as it is.
        const QString html = QStringLiteral("<font size=\"1\"><hr><br></font><p align=\"%1\"><font size=\"%2\">")
                                 .arg(alignmentWord(typeMsg))
                                 .arg(kBodyPoints) +
                             body + QStringLiteral("</font></p>");

        // The sender itself is the owner here, unlike in vTShowMessage; a sender that is null or
        // not a widget gives a box without an owner.
        QPointer<MessageDialog> box = new MessageDialog(qobject_cast<QWidget*>(sender), caption, html, Qt::AlignCenter,
                                                        buttonsFor(typeMsg, neverButtonAllowed()));
        box->centreOver(nullptr);
        const int result = box->run();
        const bool ctrlHeld = box && box->ctrlHeldAtClose();
        delete box;
        // The negative delay makes the notice close itself after the wait, so the caller gets its
        // result only once that wait is over.
        if (ctrlHeld)
            MessaggioAvviso(pmaCenter, righeMsg.last(), -4000, false);
        return result;
    } catch (...) {
        PlayBeep(1);
        return mrNone;
    }
}

int TrkToolsMessages::DialogScelta(const QString& caption, const QString& html,
                                   const QList<QPair<QString, int>>& pulsanti) {
    try {
        QList<MessageButton> buttons;
        for (const auto& [text, result] : pulsanti)
            buttons.append({text, result});
        // With no parent, nothing else can delete this box, so it can live on the stack. Ctrl is
        // not looked at here, as there is no technical line to show.
        MessageDialog box(nullptr, caption, html, Qt::AlignCenter, buttons);
        box.centreOver(nullptr);
        return box.run();
    } catch (...) {
        PlayBeep(1);
        return mrNone;
    }
}

void TrkToolsMessages::ChiudiAvviso(const QPointer<QObject>& avviso) {
    // A notice that is already gone leaves a null pointer, the cast gives null and nothing
    // happens, so closing twice is allowed.
    if (auto* notice = qobject_cast<QDialog*>(avviso.data()))
        notice->close();
}

// The sign of tDelay picks the behaviour: 0 returns at once with the notice open, a positive value
// waits and leaves it open, and a negative one waits and closes it. The type is ignored.
QPointer<QObject> TrkToolsMessages::MessaggioAvviso(TTypeMsg, const QString& str, int tDelay, bool top) {
    try {
        const QString html =
            QStringLiteral("<font size=\"0\"><br><br><br></font><font size=\"13\">") + str + QStringLiteral("</font>");
        QPointer<MessageDialog> box = new MessageDialog(m_loginWindow, QString(), html, Qt::AlignCenter, {});
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->centreOver(m_loginWindow);
        box->showNotice(top);
        // The smallest int has no positive counterpart, so std::abs would overflow on it; the
        // largest int is used instead.
        if (tDelay != 0)
            TrkToolsText::Delay(tDelay == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                          : std::abs(tDelay));
        // Checked again because the notice may have been closed and freed during the wait.
        if (tDelay < 0 && box)
            box->close();
        return QPointer<QObject>(box.data());
    } catch (...) {
        PlayBeep(1);
        return nullptr;
    }
}

void TrkToolsMessages::setLoginWindow(QWidget* window) {
    m_loginWindow = window;
}

void TrkToolsMessages::setOptionsWindow(QWidget* window) {
    m_optionsWindow = window;
}

QWidget* TrkToolsMessages::ownerFor(QObject* sender) const {
    // Without the null test, a null sender would match an options window that was never
    // registered, and the box would lose the login window as owner.
    if (sender && sender == m_optionsWindow)
        return m_optionsWindow;
    return m_loginWindow;
}

// "Mai" (never) only makes sense where the login window could be shown larger than it is.
bool TrkToolsMessages::neverButtonAllowed() const {
    if (!m_loginWindow)
        return false;
    const QScreen* screen = m_loginWindow->screen();
    if (!screen)
        return false;
    const QRect area = screen->geometry();
    // Both conditions are strict: a login window 1280 wide passes on a 1920 by 1080 screen, but on
    // 1366 by 768 the height fails.
    return m_loginWindow->width() < area.width() && area.height() > 768;
}
