#include "widgets/ExpanderPanel.h"

#include <QImage>
#include <QList>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

struct PanelLook {
    const char* name;
    int width;
    bool expanded;
    bool enabled;
    bool locked;
    QColor from;
    QString caption;
};

void apply(ExpanderPanel& panel, const PanelLook& look) {
    panel.setCaption(look.caption);
    panel.setCaptionColors(look.from, QColor(0x68, 0x84, 0x5B));
    panel.setEnabled(look.enabled);
    panel.setLocked(look.locked);
    panel.setExpanded(look.expanded);
    panel.resize(look.width, panel.height());
}

} // namespace

// Panels keep their pictures per look and share them: whatever looks a panel went through
// before, it shows what a panel drawn anew in the same state shows.
TEST(ExpanderPanel, ShowsEveryStateAsAPanelDrawnAnew) {
    const QColor brown(0xA4, 0x5A, 0x3C);
    const QString caption = QStringLiteral("Esercitazioni di base");
    const PanelLook looks[] = {
        {"closed", 400, false, true, false, brown, caption},
        {"open", 400, true, true, false, brown, caption},
        {"greyed", 400, false, false, false, brown, caption},
        {"locked", 400, false, true, true, brown, caption},
        {"other colours", 400, false, true, false, QColor(0x3C, 0x5A, 0xA4), caption},
        {"another caption", 400, false, true, false, brown, QStringLiteral("Simulazione esame")},
        {"wider", 460, false, true, false, brown, caption},
    };
    // Without entries, so that opening it does not change its height.
    const auto made = [] { return std::make_unique<ExpanderPanel>(QString()); };
    QList<QImage> drawnAnew;
    for (const PanelLook& look : looks) {
        QPixmapCache::clear();
        const auto fresh = made();
        apply(*fresh, look);
        drawnAnew << fresh->grab().toImage();
        EXPECT_EQ(drawnAnew.indexOf(drawnAnew.last()), drawnAnew.size() - 1) << look.name << " shows as another look";
    }
    // Twice round: the second time every look is kept.
    QPixmapCache::clear();
    const auto kept = made();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < int(std::size(looks)); ++i) {
            apply(*kept, looks[i]);
            EXPECT_EQ(kept->grab().toImage(), drawnAnew[i]) << looks[i].name << ", round " << round + 1;
        }
    }
}
