#pragma once

#include "core/MessageService.h"

// Where nobody is there to answer the message boxes (the command-line tools): installed for its
// lifetime, it takes down as plain text what each box or notice would have shown, and every
// question counts as a box closed without a button. Needs a QGuiApplication (the texts are HTML).
class MessageTranscript final : public MessageService {
public:
    MessageTranscript();
    ~MessageTranscript() override;
    MessageTranscript(const MessageTranscript&) = delete;
    MessageTranscript& operator=(const MessageTranscript&) = delete;

    // One entry per box or notice, line breaks as "\n".
    const QStringList& texts() const { return m_texts; }

    void vTShowMessage(QObject* sender, const QStringList& righeMsg) override;
    int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg, int predefinito = mrNone) override;
    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>& pulsanti) override;
    QPointer<QObject> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool top) override;
    void ChiudiAvviso(const QPointer<QObject>& avviso) override;

private:
    void takeDown(const QString& html);

    QStringList m_texts;
};
