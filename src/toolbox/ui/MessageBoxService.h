#pragma once

#include "core/MessageService.h"

#include <QPointer>

class QWidget;

// The program's message boxes and notices: the message service the windows install at start. A
// failure to show a box sounds the error cue and returns (0 for DialogQuery).
class MessageBoxService : public MessageService {
public:
    void vTShowMessage(QObject* sender, const QStringList& righeMsg) override;
    int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg, int predefinito = mrNone) override;
    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>& pulsanti) override;
    // The notice frees itself when closed.
    QPointer<QObject> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool top) override;
    void ChiudiAvviso(const QPointer<QObject>& avviso) override;

    // The windows that own the boxes, registered by those windows when they are created.
    void setLoginWindow(QWidget* window);
    void setOptionsWindow(QWidget* window);

private:
    QWidget* ownerFor(QObject* sender) const;
    bool neverButtonAllowed() const;

    QPointer<QWidget> m_loginWindow;
    QPointer<QWidget> m_optionsWindow;
};
