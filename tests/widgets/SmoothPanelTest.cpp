#include "widgets/SmoothPanel.h"
#include "platform/Compositing.h"
#include "widgets/PanelFrame.h"

#include <QPainter>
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

// The panel draws its frame narrow and lays the middle across: what it shows, at any width, is the
// frame drawn whole at its size (the caption's words aside).
TEST(SmoothPanel, ShowsItsFrameAsIfDrawnWhole) {
    const QColor top(0xFA, 0xFD, 0xFB);
    const QColor bottom(0x80, 0xA0, 0x90);
    for (const QSize size : {QSize(70, 120), QSize(88, 90), QSize(89, 90), QSize(400, 300), QSize(1366, 700)}) {
        for (const bool caption : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << (caption ? " caption" : ""));
            SmoothPanel panel;
            panel.setColors(top, bottom);
            panel.resize(size);
            if (caption)
                panel.setCaption(QStringLiteral("Elenco allievi"));
            QImage shown(size, QImage::Format_ARGB32_Premultiplied);
            shown.fill(Qt::transparent);
            panel.render(&shown, {}, {}, QWidget::DrawChildren);
            QImage whole(size, QImage::Format_ARGB32_Premultiplied);
            whole.fill(Qt::transparent);
            QPainter painter(&whole);
            panelframe::draw(painter, QRectF(QPointF(), size), top, bottom, caption);
            painter.end();
            for (QImage* picture : {&shown, &whole}) {
                QPainter words(picture);
                words.setCompositionMode(QPainter::CompositionMode_Source);
                words.fillRect(panel.captionTextRect(), Qt::transparent);
            }
            EXPECT_EQ(shown, whole);
        }
    }
}
