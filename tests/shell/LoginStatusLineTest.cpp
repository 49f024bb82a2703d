#include "LoginFixture.h"

#include <QLabel>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

// The text of the status line as it was last painted: what stands on the screen.
class ShownText : public QObject {
public:
    explicit ShownText(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    QString text;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            text = m_label->text().remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return false;
    }

private:
    QLabel* m_label;
};

struct Message {
    QString text;
    int delayMs;
    qint64 stepAfterMs; // the work that follows it, without the event loop
};

struct Sequence {
    const char* name;
    std::vector<Message> messages;
    // On the screen during the work after each message: for a delayed message, as its wait begins.
    QStringList shownDuring;
    QString shownAtTheEnd; // once the event loop runs again
};

const QString kUsers = QStringLiteral("  Rilevazione utenti...");
const QString kSearch = QStringLiteral("  Ricerca allievo...");
const QString kLoading = QStringLiteral("  Caricamento allievo...");
const QString kNotFound = QStringLiteral("  Allievo non trovato.");

} // namespace

class LoginStatusLineTest : public LoginTest {};

// The steps of a login run without the event loop: what a person sees during each is what was
// painted before it began. Messages within a frame of the last one painted at once wait for the
// next paint; a message after a long step, and one that stands for a while, are painted at once.
TEST_F(LoginStatusLineTest, WhatStandsOnTheScreenDuringEachStep) {
    const std::vector<Sequence> sequences = {
        {"a quick login (the first message ever painted at once)",
         {{kUsers, 0, 2}, {kSearch, 0, 2}, {kLoading, 0, 5}, {QString(), 0, 0}},
         {kUsers, kUsers, kUsers, kUsers},
         QString()},
        {"a long step between",
         {{kUsers, 0, 2}, {kSearch, 0, 900}, {kLoading, 0, 3}},
         {kUsers, kUsers, kLoading},
         kLoading},
        {"exactly a frame later", {{kUsers, 0, 16}, {kSearch, 0, 0}}, {kUsers, kSearch}, kSearch},
        {"a delayed message within a frame", {{kSearch, 0, 2}, {kNotFound, -20, 0}}, {kSearch, kNotFound}, QString()},
        // Clearing paints nothing at once, so it does not hold back the message after it.
        {"cleared, then a message",
         {{kLoading, 0, 900}, {QString(), 0, 2}, {kSearch, 0, 0}},
         {kLoading, kLoading, kSearch},
         kSearch},
    };
    saveSettings();
    startLogin();
    ASSERT_TRUE(login && login->isStarted());
    ShownText shown(login->LabelOperation);
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        QStringList during;
        QList<bool> seen;
        // What stands on the screen during the step after message `index`, noted once.
        const auto note = [&](qsizetype index) {
            if (!std::exchange(seen[index], true))
                during[index] = shown.text;
        };
        for (const Message& message : sequence.messages) {
            const qsizetype index = during.size();
            during.append(QString());
            seen.append(false);
            // At the first turn of the event loop: inside the wait of a delayed message.
            QMetaObject::invokeMethod(
                login, [&note, index] { note(index); }, Qt::QueuedConnection);
            login->WiewOperation(message.text, message.delayMs, 2);
            note(index);
            time.clock.advanceMs(message.stepAfterMs);
        }
        const QString separator = QStringLiteral(" | ");
        EXPECT_EQ(during.join(separator).toStdString(), sequence.shownDuring.join(separator).toStdString());
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.text.toStdString(), sequence.shownAtTheEnd.toStdString());
        time.clock.advanceMs(1000); // the next operation, later
    }
}
