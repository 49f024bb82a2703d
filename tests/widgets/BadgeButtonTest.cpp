/*
 * Compares pictures of a reused button with pictures of new ones to catch stale drawing. Each look
 * is first drawn by a new button with an empty pixmap cache, which gives the reference image. One
 * button then goes through all the looks twice and must match the reference each time.
 */
#include "widgets/BadgeButton.h"

#include <QImage>
#include <QList>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// An empty badge string stands for no badge, and a default-made bevel is an invalid QColor, which
// means no bevel colour is given.
struct ButtonLook {
    const char* name;
    QSize size;
    QColor color;
    bool enabled;
    bool down;
    QString badge;
    QColor bevel;
    QString caption;
};

// Sets every property, even unchanged ones, so nothing of the previous look stays behind when the
// same button is reused.
void apply(BadgeButton& button, const ButtonLook& look) {
    button.resize(look.size);
    button.setColor(look.color);
    button.setEnabled(look.enabled);
    button.setDown(look.down);
    button.setBadge(look.badge);
    button.setBevelColor(look.bevel);
    button.setText(look.caption);
}

} // namespace

// Buttons keep their bodies per look and share them, and keep the fitted caption: whatever looks a
// button went through before, it shows what a button drawn anew in the same state shows.
TEST(BadgeButton, ShowsEveryStateAsAButtonDrawnAnew) {
    const QColor green(53, 86, 41);
    const QString caption = QStringLiteral("Domande normali");
    const QString longCaption = QStringLiteral("Domande ordinate per argomenti, una dopo l'altra, fino all'ultima");
    const ButtonLook looks[] = {
        {"at rest", {300, 36}, green, true, false, QStringLiteral("12"), {}, caption},
        {"greyed", {300, 36}, green, false, false, QStringLiteral("12"), {}, caption},
        {"pressed", {300, 36}, green, true, true, QStringLiteral("12"), {}, caption},
        {"no questions left", {300, 36}, green, true, false, QStringLiteral("0"), {}, caption},
        {"a longer count", {300, 36}, green, true, false, QStringLiteral("1234"), {}, caption},
        {"no badge", {300, 36}, green, true, false, QString(), {}, caption},
        {"chosen", {300, 36}, QColor(255, 88, 6), true, false, QStringLiteral("12"), {}, caption},
        {"with the focus", {300, 36}, green, true, false, QStringLiteral("12"), Qt::yellow, caption},
        {"wider", {360, 36}, green, true, false, QStringLiteral("12"), {}, caption},
        {"a caption that must shrink", {300, 36}, green, true, false, QStringLiteral("1234"), {}, longCaption},
        {"the same caption with more room", {360, 36}, green, true, false, QStringLiteral("1234"), {}, longCaption},
    };
    QList<QImage> drawnAnew;
    for (const ButtonLook& look : looks) {
        // Without this, a new button could pick up a picture kept from an earlier look, and the
        // reference would not be drawn anew.
        QPixmapCache::clear();
        BadgeButton fresh;
        apply(fresh, look);
        drawnAnew << fresh.grab().toImage();
        // indexOf finds the first equal image, so a look must not repeat an earlier one. If
        // "greyed" at index 1 looked like "at rest", the result would be 0 instead of 1.
        EXPECT_EQ(drawnAnew.indexOf(drawnAnew.last()), drawnAnew.size() - 1) << look.name << " shows as another look";
    }
    // Twice round: the second time every look is kept.
    QPixmapCache::clear();
    BadgeButton kept;
    // The second round also covers the step from the last look back to the first.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < int(std::size(looks)); ++i) {
            apply(kept, looks[i]);
            EXPECT_EQ(kept.grab().toImage(), drawnAnew[i]) << looks[i].name << ", round " << round + 1;
        }
    }
}
