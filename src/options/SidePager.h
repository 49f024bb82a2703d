#pragma once

#include <QTabBar>
#include <QTabWidget>

// Page tabs down the left side whose captions read across, wrapped to the tab's width: the
// options window's captions are written to break into two lines there.
class SideTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit SideTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

// A page control with a SideTabBar.
class SidePager : public QTabWidget {
    Q_OBJECT
public:
    explicit SidePager(QWidget* parent = nullptr);
};
