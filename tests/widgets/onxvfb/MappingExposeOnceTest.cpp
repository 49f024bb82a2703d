#include "widgets/MappingExposeOnce.h"

#include <QExposeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The exposes that reach a window past the filters installed after it, which run first.
class ExposeCount : public QObject {
public:
    int exposes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        exposes += event->type() == QEvent::Expose;
        return false;
    }
};

struct Shown {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ExposeCount count;

    explicit Shown(bool once) {
        window->setGeometry(100, 100, 400, 300);
        window->winId(); // the native window, to be watched before it is mapped
        window->windowHandle()->installEventFilter(&count);
        if (once)
            new MappingExposeOnce(window->windowHandle());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(300);
    }
};

} // namespace

// What the filter stands against: the display itself tells of a mapping twice.
TEST(MappingExposeOnceTest, AMappedWindowHearsOfItTwiceFromTheDisplay) {
    Shown shown(false);
    EXPECT_EQ(shown.count.exposes, 2);
}

TEST(MappingExposeOnceTest, TheWindowPaintsItsMappingOnceAndEveryLaterExposeStill) {
    Shown shown(true);
    EXPECT_EQ(shown.count.exposes, 1) << "the second notice of the mapping went through";

    // A part uncovered later is drawn again.
    QWidget cover;
    cover.setWindowFlag(Qt::FramelessWindowHint);
    cover.setGeometry(150, 150, 100, 100);
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count.exposes >= 2; }, 2000)) << "the uncovered part was dropped";

    // Shown again, the window is mapped anew: once again.
    shown.window->hide();
    QTest::qWait(100);
    const int before = shown.count.exposes;
    shown.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
    QTest::qWait(300);
    EXPECT_EQ(shown.count.exposes - before, 1);
}
