#pragma once

#include "core/MessageService.h"

#include <QList>
#include <QStringList>

#include <functional>

// Installed for its lifetime (the service before it comes back after), records every box and
// notice instead of showing it and answers the questions from a script:
//     FakeMessages boxes;
//     boxes.answers << MessageService::mrOk;   // the next question's button
//     runTheFlow();
//     EXPECT_EQ(boxes.shown.first().lines.first(), "...");
// A question with no answer left counts as a box closed without a button.
class FakeMessages final : public MessageService {
public:
    FakeMessages() : m_previous(&messages()) { setMessages(this); }
    ~FakeMessages() override {
        setMessages(m_previous);
        qDeleteAll(m_notices);
    }
    FakeMessages(const FakeMessages&) = delete;
    FakeMessages& operator=(const FakeMessages&) = delete;

    struct Shown {
        QString kind; // "message", "query", "choice", "notice", "close"
        QObject* sender = nullptr;
        TTypeMsg type = pmaCenter;
        QStringList lines;        // as given; for a choice the caption, the html and the button captions
        int delay = 0;            // of a notice
        int predefinito = mrNone; // of a question: the result of the button Return presses
    };

    void vTShowMessage(QObject* sender, const QStringList& righeMsg) override {
        shown.append({QStringLiteral("message"), sender, pmaCenter, righeMsg, 0, mrNone});
    }
    int DialogQuery(QObject* sender, TTypeMsg typeMsg, const QStringList& righeMsg, int predefinito = mrNone) override {
        shown.append({QStringLiteral("query"), sender, typeMsg, righeMsg, 0, predefinito});
        if (whileAsking)
            whileAsking(shown.last());
        return nextAnswer();
    }
    int DialogScelta(const QString& caption, const QString& html, const QList<QPair<QString, int>>& pulsanti) override {
        QStringList lines{caption, html};
        for (const auto& button : pulsanti)
            lines << button.first;
        shown.append({QStringLiteral("choice"), nullptr, pmaCenter, lines, 0, mrNone});
        return nextAnswer();
    }
    QPointer<QObject> MessaggioAvviso(TTypeMsg typeMsg, const QString& str, int tDelay, bool) override {
        shown.append({QStringLiteral("notice"), nullptr, typeMsg, {str}, tDelay, mrNone});
        auto* notice = new QObject;
        m_notices.append(notice);
        return notice;
    }
    void ChiudiAvviso(const QPointer<QObject>& avviso) override {
        shown.append({QStringLiteral("close"), nullptr, pmaCenter, {}, 0, mrNone});
        delete avviso.data();
    }

    QList<Shown> shown;
    QList<int> answers;
    // Runs while a question is open, before it is answered: what may happen meanwhile.
    std::function<void(const Shown& question)> whileAsking;

private:
    int nextAnswer() { return answers.isEmpty() ? mrCancel : answers.takeFirst(); }

    MessageService* m_previous;
    QList<QPointer<QObject>> m_notices;
};
