/*
 * Checks that purging drops the key and mouse events already queued for a window and leaves later
 * ones alone, using a window that counts what reaches it.
 */
#include "platform/Input.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
class CountingWindow : public QWindow {
public:
    int inputs = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++inputs; }
    void mousePressEvent(QMouseEvent*) override { ++inputs; }
};

void postClickAndKey(QWindow& target) {
    // postEvent takes ownership of the event, so it must come from the heap.
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, "v"));
    QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}
} // namespace

TEST(Input, PurgeDropsTheInputWaitingAndNothingAfter) {
    CountingWindow answer;
    answer.show();
    postClickAndKey(answer);
    platform::input().purgePendingInput();
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.inputs, 0);

    // The same two events now arrive, which also proves that the zero above came from the purge
    // and not from a window that receives nothing.
    postClickAndKey(answer);
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.inputs, 2);
}
