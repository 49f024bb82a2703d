#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

// The program's message boxes and notices as code without windows sees them: it says what the
// person at the screen is told and gets the button pressed back. The windows' toolbox shows the
// real boxes (toolbox/ui/MessageBoxService.h) and is installed at start; a test installs a recording
// fake. The accessor and setter follow the platform facilities.
//
// Message lines come as a list whose last entry is the technical line (class, method, failure):
// the boxes keep it hidden unless Ctrl is held while they close. No operation lets a failure
// escape.
class MessageService {
public:
    // Results of the boxes' buttons; a box closed without a button gives mrCancel.
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrIgnore = 5;
    static constexpr int mrYes = 6;

    virtual ~MessageService() = default;

    // Information box with one "Ok" button. All lines but the last are shown, joined by line
    // breaks; the last is the technical line. A single line is shown as the user line. sender is
    // the window that reports, or null: the options window keeps its boxes in front of itself.
    virtual void vTShowMessage(QObject* sender, const QStringList& righeMsg) = 0;

    // Question box: line 0 is the caption, the middle lines the body, the last the technical
    // line. Returns the result of the button pressed (mrNone when the box could not be shown).
    // `predefinito`, when given, is the result of the button that Return presses: a question whose
    // "Si" cannot be undone names its "No" (mrCancel).
    virtual int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg,
                            int predefinito = mrNone) = 0;

    // Question box with the caller's own buttons, each a caption and the result it gives.
    virtual int DialogScelta(const QString& caption, const QString& html,
                             const QList<QPair<QString, int>>& pulsanti) = 0;

    // Notice without buttons. tDelay > 0: returns after tDelay ms with the notice open;
    // tDelay < 0: closes it after -tDelay ms; 0: returns at once. Meanwhile events are processed.
    // The pointer becomes null when the notice closes.
    virtual QPointer<QObject> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool top) = 0;

    // Closes a notice of MessaggioAvviso that may already have closed itself.
    virtual void ChiudiAvviso(const QPointer<QObject>& avviso) = 0;
};

// Without an installed service nobody is there to answer: every text goes to the log and every
// question counts as a box closed without a button.
MessageService& messages();
void setMessages(MessageService* service); // nullptr: the log again
