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

// The panel keeps its drawn frame between paints, so what it shows must follow every change of
// size, caption and colours, and equal a fresh panel drawn with the same settings.
TEST(SmoothPanel, ShowsEveryChangeOfSizeCaptionAndColours) {
    const auto picture = [](SmoothPanel& panel) { return panel.grab().toImage(); };
    const auto fresh = [&](QSize size, const QString& caption, QColor top) {
        SmoothPanel panel;
        panel.resize(size);
        panel.setCaption(caption);
        panel.setColors(top, QColor(0xD5, 0xE6, 0xDA));
        return picture(panel);
    };
    SmoothPanel panel;
    panel.resize(300, 200);
    panel.setCaption(QStringLiteral("Menu"));
    const QImage first = picture(panel);
    EXPECT_EQ(picture(panel), first);
    EXPECT_EQ(first, fresh({300, 200}, QStringLiteral("Menu"), QColor(0xFA, 0xFD, 0xFB)));

    panel.setCaption(QStringLiteral("Risultati"));
    EXPECT_EQ(picture(panel), fresh({300, 200}, QStringLiteral("Risultati"), QColor(0xFA, 0xFD, 0xFB)));
    panel.resize(320, 180);
    EXPECT_EQ(picture(panel), fresh({320, 180}, QStringLiteral("Risultati"), QColor(0xFA, 0xFD, 0xFB)));
    panel.setColors(Qt::yellow, QColor(0xD5, 0xE6, 0xDA));
    EXPECT_EQ(picture(panel), fresh({320, 180}, QStringLiteral("Risultati"), Qt::yellow));
    EXPECT_NE(picture(panel), first);
}

// A compositing manager may be started or stopped while the program runs: each showing of a
// window cuts it to the panel's outline or leaves it whole as the desktop is at that moment.
TEST(SmoothPanel, ItsWindowsShapeFollowsACompositorThatComesOrGoesBetweenShowings) {
    QWidget window;
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* panel = new SmoothPanel(&window);
    panel->setShapesWindow(true);
    window.resize(400, 300);
    panel->setGeometry(0, 0, 400, 300);
    for (const int translucency : {1, 0, 1, 0}) {
        SCOPED_TRACE(translucency ? "with a compositor" : "without one");
        platform::setWindowTranslucencyForTesting(translucency);
        window.show();
        EXPECT_EQ(window.mask().isEmpty(), translucency == 1);
        EXPECT_EQ(window.mask().contains(QPoint(200, 150)), translucency == 0);
        window.hide();
    }
    platform::setWindowTranslucencyForTesting(-1);
}
