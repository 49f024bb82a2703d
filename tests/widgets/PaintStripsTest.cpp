#include "widgets/PaintStrips.h"

#include <QList>

#include <gtest/gtest.h>

// Every pixel of what is painted is handed over once, in strips no taller than the limit and
// each within one rectangle of the region, whatever the region's shape.
TEST(PaintStrips, CoverTheRegionOnceInShortStrips) {
    QRegion rounded(QRect(10, 10, 300, 200), QRegion::Ellipse);
    const QRegion cases[] = {
        QRegion(),
        QRegion(0, 0, 5, 1),
        QRegion(0, 0, 1366, 768),
        QRegion(0, 0, 40, kPaintStripRows),
        QRegion(0, 0, 40, kPaintStripRows + 1),
        rounded,
        QRegion(0, 0, 700, 600) - QRegion(6, 6, 688, 588),
    };
    for (const QRegion& region : cases) {
        QList<QRect> strips;
        forEachPaintStrip(region, [&](const QRect& strip) { strips << strip; });
        QRegion covered;
        qint64 area = 0;
        for (const QRect& strip : strips) {
            EXPECT_LE(strip.height(), kPaintStripRows);
            EXPECT_FALSE(strip.isEmpty());
            EXPECT_TRUE((QRegion(strip) - region).isEmpty()) << "within what is painted";
            covered += strip;
            area += qint64(strip.width()) * strip.height();
        }
        qint64 regionArea = 0;
        for (const QRect& r : region)
            regionArea += qint64(r.width()) * r.height();
        EXPECT_TRUE(covered.xored(region).isEmpty()) << region.boundingRect().width() << "x" << region.boundingRect().height();
        EXPECT_EQ(area, regionArea) << "no pixel twice";
    }
}
