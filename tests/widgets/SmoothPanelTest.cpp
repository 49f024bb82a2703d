#include "widgets/SmoothPanel.h"
#include "platform/Compositing.h"

#include <QWidget>

#include <gtest/gtest.h>

// A round window shows no corners of another colour: where the desktop cannot show see-through
// windows it is cut to the panel's outline; where it can, it stays whole and clear at the corners.
TEST(SmoothPanel, ShapesItsWindowOnlyWhereWindowsCannotBeSeeThrough) {
    for (const int translucency : {0, 1}) {
        platform::setWindowTranslucencyForTesting(translucency);
        QWidget window;
        window.setAttribute(Qt::WA_TranslucentBackground);
        auto* panel = new SmoothPanel(&window);
        panel->setShapesWindow(true);
        window.resize(400, 300);
        window.show();
        panel->setGeometry(0, 0, 400, 300);
        if (translucency == 1) {
            EXPECT_TRUE(window.mask().isEmpty());
            continue;
        }
        const QRegion mask = window.mask();
        EXPECT_FALSE(mask.contains(QPoint(1, 1))) << "the corner is cut away";
        EXPECT_FALSE(mask.contains(QPoint(398, 298)));
        EXPECT_TRUE(mask.contains(QPoint(200, 150)));
        EXPECT_TRUE(mask.contains(QPoint(200, 8)));
        window.resize(600, 300);
        panel->setGeometry(0, 0, 600, 300);
        EXPECT_TRUE(window.mask().contains(QPoint(550, 150))) << "the shape follows the panel";
    }
    platform::setWindowTranslucencyForTesting(-1);
}
