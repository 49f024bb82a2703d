#pragma once

class QPainter;

#include "widgets/PanelFrame.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QWidget>

// A rounded panel with a soft vertical gradient, a drop shadow and an optional caption bar.
// Children are laid out below the caption (contentsRect()).
class SmoothPanel : public QWidget {
    Q_OBJECT
public:
    explicit SmoothPanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setColors(const QColor& top, const QColor& bottom);
    // The area below the caption strip, whether or not a caption is set at the moment: a layout
    // made while the panel has no caption stays right once it gets one, and the other way round.
    QRect bodyRect() const;
    // Where the caption is written and in which font.
    QRect captionTextRect() const;
    static QFont captionFont();
    // For a panel that fills a see-through window: where the desktop cannot show see-through
    // windows, the window is cut to the panel's rounded outline, so no dark corners show.
    void setShapesWindow(bool shapes);
    // What of its window the panel cuts the window to (window coordinates): its rounded outline.
    QRegion windowShape() const;
    // Whether the drawn frame outlives a hide: for a window shown again and again, whose first
    // picture must come quickly.
    void setFrameKeptWhenHidden(bool kept);
    // The drawn frame goes, kept or not; the next painting draws it again.
    void dropPictures();

    static constexpr int kCaptionHeight = panelframe::kCaptionHeight;
    static constexpr int kShadow = panelframe::kShadow;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void shapeWindow();
    void paintFrame(QPainter& painter) const;

    QString m_caption;
    bool m_shapesWindow = false;
    bool m_frameKeptWhenHidden = false;
    bool m_cutsWindow = false; // the desktop could not show see-through windows at the last showing
    QColor m_top{0xFA, 0xFD, 0xFB};
    QColor m_bottom{0xD5, 0xE6, 0xDA};
    QPixmap m_frame;       // the drawn frame, its middle narrowed; null until drawn at the present size and colours
    QPixmap m_captionText; // the caption written on the frame's strip below it; null until written
};
