/*
 * Draws page tabs down the left side with captions that read across: every tab has the same fixed
 * size, and the bar paints the text itself.
 */
#include "options/SidePager.h"

#include <QStyleOptionTab>
#include <QStylePainter>

namespace {
constexpr int kTabWidth = 150;
constexpr int kTabHeight = 64;
constexpr int kTextMargin = 10;
} // namespace

SideTabBar::SideTabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setUsesScrollButtons(false);
}

QSize SideTabBar::tabSizeHint(int) const {
    return {kTabWidth, kTabHeight};
}

void SideTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        const QString caption = tab.text;
        // The style is asked for the tab's shape alone. For a bar on the west side it would turn
        // the caption, so the text is drawn separately below, wrapped within the margins.
        tab.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        painter.setPen(palette().color(i == currentIndex() ? QPalette::WindowText : QPalette::PlaceholderText));
        painter.drawText(tab.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, caption);
    }
}

SidePager::SidePager(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new SideTabBar(this));
    setTabPosition(QTabWidget::West);
}
