#include "simulators/FormSimCap.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The exam windows still to be built are shown modally by the dispatcher: each must let the
// student out, by its button and by Esc, or the program would be stuck behind it.
TEST(PlaceholderExamWindows, EveryWindowClosesByItsButtonAndByEsc) {
    const std::function<std::unique_ptr<QWidget>()> makers[] = {
        [] { return std::make_unique<TFormSimCap>(); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<QWidget> window = make();
        window->show();
        auto* exit = window->findChild<QPushButton*>(QStringLiteral("BtUscita"));
        ASSERT_NE(exit, nullptr) << window->objectName().toStdString();
        exit->click();
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();

        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get())) << window->objectName().toStdString();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

} // namespace
