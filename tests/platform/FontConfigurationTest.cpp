#include "platform/FontConfiguration.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

// The configuration read ahead on another thread is the one the windows then find: the system's
// fonts, the program's own among them.
TEST(FontConfigurationTest, TheConfigurationReadAheadIsTheOneTheWindowsUse) {
    platform::waitForFontConfiguration(); // none started: nothing to wait for
    platform::startReadingFontConfiguration();
    platform::startReadingFontConfiguration();
    platform::waitForFontConfiguration();
    platform::waitForFontConfiguration();

    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    bold.setPixelSize(18);
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(QFontInfo(bold).bold());
}
