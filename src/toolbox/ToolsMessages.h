#pragma once

#include "core/MessageService.h"

#include <QByteArray>
#include <QPointer>

class QWidget;

// The toolbox's message boxes, notices and the scrambling of option values.
//
// The boxes are the program's message service (installed at start): a failure to show one sounds
// the error cue and returns (0 for DialogQuery).
class TrkToolsMessages : public MessageService {
public:
    void vTShowMessage(QObject* sender, const QStringList& righeMsg) override;
    int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg) override;
    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>& pulsanti) override;
    // The notice frees itself when closed.
    QPointer<QObject> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool top) override;
    void ChiudiAvviso(const QPointer<QObject>& avviso) override;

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
