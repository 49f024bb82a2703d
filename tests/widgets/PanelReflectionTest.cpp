/*
 * Compares, pixel for pixel, what a PanelReflection shows with a picture made by hand from the
 * panel it mirrors. Scene lays out the panel with its reflection right below; expectedReflection()
 * grabs the panel, flips, fades and crops it, and shown() grabs the reflection. The window must be
 * exposed before the first comparison, and after each change of text the test waits for a repaint.
 */
#include "widgets/PanelReflection.h"
#include "widgets/SmoothPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A login-like panel: a caption, a label, a field and a button standing low in it, so that the
// reflection shows part of each.
struct Scene {
    // Declared first because the members below are built in this order and take it as their
    // parent.
    QWidget window;
    SmoothPanel* panel = new SmoothPanel(&window);
    QLabel* label = new QLabel(QStringLiteral("Codice utente:"), panel);
    QLineEdit* field = new QLineEdit(QStringLiteral("1234"), panel);
    QLabel* button = new QLabel(QStringLiteral("OK"), panel);
    PanelReflection* reflection = new PanelReflection(panel, &window);

    Scene() {
        window.resize(700, 200);
        panel->setCaption(QStringLiteral("Login utente"));
        panel->setGeometry(20, 40, 660, 100);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(field), static_cast<QWidget*>(button)})
            row->addWidget(w);
        // The reflection starts at the panel's bottom edge, 40 + 100 = 140. Its 34 rows show the
        // panel's rows 99 down to 66.
        reflection->setGeometry(20, 140, 660, 34);
    }
};

// What the reflection shows: the whole panel as it paints itself, upside down, fading downwards.
QImage expectedReflection(QWidget& panel, const QSize& size) {
    QImage mirrored = panel.grab().toImage().mirrored(false, true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter fade(&mirrored);
        // DestinationIn keeps the picture's colours and scales its opacity by the gradient's
        // alpha, from 90/255 at the top to nothing at the reflection's height, whatever the
        // panel's height is.
        fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient alpha(0, 0, 0, size.height());
        alpha.setColorAt(0, QColor(0, 0, 0, 90));
        alpha.setColorAt(1, QColor(0, 0, 0, 0));
        fade.fillRect(mirrored.rect(), alpha);
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    // Rows beyond a shorter panel stay clear; those of a taller one are cut off.
    picture.fill(Qt::transparent);
    QPainter(&picture).drawImage(QPointF(0, 0), mirrored);
    return picture;
}

QImage shown(QWidget& widget) {
    // Both pictures need the same format to be compared with ==.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The reflection is the panel upside down with everything on it, and follows its texts.
TEST(PanelReflection, MirrorsThePanelWithItsTextsAndFollowsThem) {
    Scene scene;
    scene.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window));
    const QImage first = shown(*scene.reflection);
    EXPECT_EQ(first, expectedReflection(*scene.panel, scene.reflection->size()));

    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++*count;
            // False lets the event go on, so the reflection still paints.
            return false;
        }
    } counter(&paints);
    scene.reflection->installEventFilter(&counter);

    scene.label->setText(QStringLiteral("Codice:"));
    scene.field->setText(QStringLiteral("WWWWWWWW"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; })) << "a change of the panel's texts repaints it";
    const QImage changed = shown(*scene.reflection);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed, expectedReflection(*scene.panel, scene.reflection->size()));

    // Grabbing the reflection paints it too, so the count starts again after the grab.
    paints = 0;
    scene.panel->setCaption(QStringLiteral("Accesso"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints > 0; })) << "a change of the caption repaints it";
    EXPECT_EQ(shown(*scene.reflection), expectedReflection(*scene.panel, scene.reflection->size()));
}

// A reflection taller than its panel shows the whole panel.
TEST(PanelReflection, TallerThanThePanelShowsItWhole) {
    Scene scene;
    // The panel's 100 rows fill the upper part, and the fade runs over all 150: at row 100 the
    // alpha is still 90 * 50 / 150 = 30.
    scene.reflection->resize(660, 150);
    scene.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.window));
    EXPECT_EQ(shown(*scene.reflection), expectedReflection(*scene.panel, scene.reflection->size()));
}
