/*
 * Takes the place of the message boxes for as long as the object lives, collecting their texts in
 * m_texts as plain text. Nothing waits for an answer.
 */
#include "core/MessageTranscript.h"

#include <QTextDocument>

MessageTranscript::MessageTranscript() {
    setMessages(this);
}

MessageTranscript::~MessageTranscript() {
    // The log takes over here, even if another service was installed before this one.
    setMessages(nullptr);
}

void MessageTranscript::vTShowMessage(QObject*, const QStringList& righeMsg) {
    if (righeMsg.isEmpty())
        return;
    // The technical line stays hidden, as on screen.
    const QStringList userLines = righeMsg.size() == 1 ? righeMsg : righeMsg.mid(0, righeMsg.size() - 1);
    takeDown(userLines.join(QStringLiteral("<br>")));
}

int MessageTranscript::DialogQuery(QObject*, TTypeMsg, const QStringList& righeMsg, int) {
    if (righeMsg.isEmpty())
        return mrNone;
    // Three lines A, B, C keep only B, the body; with one or two there is no body, so the caption
    // is kept.
    takeDown(righeMsg.size() <= 2 ? righeMsg.first()
                                  : righeMsg.mid(1, righeMsg.size() - 2).join(QStringLiteral("<br>")));
    return mrCancel;
}

int MessageTranscript::DialogScelta(const QString&, const QString& html, const QList<QPair<QString, int>>&) {
    takeDown(html);
    return mrCancel;
}

QPointer<QObject> MessageTranscript::MessaggioAvviso(TTypeMsg, const QString& str, int, bool) {
    takeDown(str);
    return nullptr;
}

void MessageTranscript::ChiudiAvviso(const QPointer<QObject>&) {}

void MessageTranscript::takeDown(const QString& html) {
    // Parsing as HTML drops the tags and turns the joined breaks into newlines.
    QTextDocument document;
    document.setHtml(html);
    m_texts << document.toPlainText().trimmed();
}
