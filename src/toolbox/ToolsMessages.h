#pragma once

#include "core/Vocabulary.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QDialog;
class QObject;
class QWidget;

// The toolbox's message boxes, notices and the scrambling of option values.
//
// Message lines come as a list whose last entry is the technical line (class, method, failure):
// it stays hidden unless Ctrl is held while the box closes. No routine here lets a failure
// escape: it sounds the error cue and returns (0 for DialogQuery).
class TrkToolsMessages {
public:
    // Results of the boxes' buttons; a box closed without a button gives mrCancel.
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrIgnore = 5;
    static constexpr int mrYes = 6;

    // Information box with one "Ok" button. All lines but the last are shown, joined by line
    // breaks; the last is the technical line. A single line is shown as the user line.
    void vTShowMessage(QObject* sender, const QStringList& righeMsg);

    // Question box: line 0 is the caption, the middle lines the body, the last the technical
    // line. Returns the result of the button pressed.
    int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg);

    // Question box with the caller's own buttons, each a caption and the result it gives; a box
    // closed without a button gives mrCancel.
    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>& pulsanti);

    // Notice without buttons. tDelay > 0: returns after tDelay ms with the notice open;
    // tDelay < 0: closes it after -tDelay ms; 0: returns at once. Meanwhile events are processed.
    // The notice frees itself when closed, so the pointer becomes null then.
    QPointer<QDialog> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool top);

    // Closes a notice of MessaggioAvviso that may already have closed itself.
    void ChiudiAvviso(const QPointer<QDialog>& avviso);

    // Reversible scramble of short option values: mode true scrambles, false unscrambles.
    // The output has the input's length, and Crypto(Crypto(s, true), false) == s for any s.
    QByteArray Crypto(const QByteArray& input, bool mode) const;

    // The windows that own the boxes, registered by those windows when they are created.
    void setLoginWindow(QWidget* window);
    void setOptionsWindow(QWidget* window);

private:
    QWidget* ownerFor(QObject* sender) const;
    bool neverButtonAllowed() const;

    QPointer<QWidget> m_loginWindow;
    QPointer<QWidget> m_optionsWindow;
};
