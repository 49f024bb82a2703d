/*
 * Draws the demo's figures, textbook pages and photos with QPainter and returns each as JPEG
 * bytes. Every drawing follows the same path: fill an image in memory, paint on it with sizes
 * derived from its width and height, end the painter, then encode. The content depends only on the
 * arguments, with no random values, so the same call draws the same scene again. Captions use a
 * font, so a QGuiApplication has to exist first.
 */
#include "demo/DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace demo {

namespace {

enum class Shape { WarningTriangle, ProhibitionRing, MandatoryDisc, GiveWay, Octagon, InfoPanel, WorksTriangle, Plate };

// Chooses the outline from the theme where it has a fixed one, and otherwise from the figure
// number.
Shape shapeOf(int figure, ThemeFamily family, int theme) {
    if (family == ThemeFamily::Professional)
        return theme == 11 ? Shape::Plate : (figure % 2 ? Shape::InfoPanel : Shape::Plate);
    switch (theme) {
    case 1:
        return Shape::WarningTriangle;
    case 2:
        return Shape::ProhibitionRing;
    case 3:
        return Shape::MandatoryDisc;
    case 4:
        // Theme 4 alternates: odd figures are octagons, even ones give-way triangles.
        return figure % 2 ? Shape::Octagon : Shape::GiveWay;
    case 8:
        return Shape::WorksTriangle;
    default:
        break;
    }
    // Other themes rotate through four shapes: figure 5 leaves remainder 1 and gets the ring. The
    // remainder is an index, so figure must not be negative.
    static const Shape cycle[] = {Shape::WarningTriangle, Shape::ProhibitionRing, Shape::MandatoryDisc,
                                  Shape::InfoPanel};
    return cycle[figure % 4];
}

// Places the corners evenly on a circle. As y grows downwards in an image, a start of -90 degrees
// puts the first corner at the top and 90 puts it at the bottom.
QPolygonF regularPolygon(QPointF centre, double radius, int sides, double startDegrees) {
    QPolygonF polygon;
    for (int i = 0; i < sides; ++i) {
        const double a = (startDegrees + 360.0 * i / sides) * M_PI / 180.0;
        polygon << QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
    }
    return polygon;
}

QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

} // namespace

// Draws the sign shape first and its number on top, in white where the shape is dark.
QByteArray drawFigure(int figure, ThemeFamily family, int theme, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    // A size of 100 gives a radius of 45, which leaves a margin of 5 on each side.
    const double r = size * 0.45;
    const QColor red(200, 30, 30), blue(20, 70, 170), yellow(250, 200, 30), orange(240, 130, 20);
    QColor text = Qt::black;
    switch (shapeOf(figure, family, theme)) {
    case Shape::WarningTriangle:
    case Shape::WorksTriangle: {
        // A triangle reaches r above its centre but only half of r below it, so it is moved down a
        // little to look centred; GiveWay, standing on its point, is moved up instead.
        const QPolygonF outer = regularPolygon(centre + QPointF(0, r * 0.15), r, 3, -90);
        const QPolygonF inner = regularPolygon(centre + QPointF(0, r * 0.15), r * 0.72, 3, -90);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawPolygon(outer);
        p.setBrush(shapeOf(figure, family, theme) == Shape::WorksTriangle ? yellow : QColor(Qt::white));
        p.drawPolygon(inner);
        break;
    }
    case Shape::GiveWay: {
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawPolygon(regularPolygon(centre - QPointF(0, r * 0.15), r, 3, 90));
        p.setBrush(Qt::white);
        p.drawPolygon(regularPolygon(centre - QPointF(0, r * 0.15), r * 0.72, 3, 90));
        break;
    }
    case Shape::ProhibitionRing:
        p.setPen(QPen(red, r * 0.2));
        // The pen straddles the outline: a radius of 0.9 r with a pen of 0.2 r covers 0.8 r to r,
        // so the ring ends at the same radius as the disc.
        p.setBrush(Qt::white);
        p.drawEllipse(centre, r * 0.9, r * 0.9);
        break;
    case Shape::MandatoryDisc:
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(centre, r, r);
        text = Qt::white;
        break;
    case Shape::Octagon:
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        // Starting at 22.5 degrees gives the octagon flat edges at the top, the bottom and the
        // sides.
        p.drawPolygon(regularPolygon(centre, r, 8, 22.5));
        text = Qt::white;
        break;
    case Shape::InfoPanel:
        p.setPen(QPen(Qt::white, size * 0.02));
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(centre.x() - r, centre.y() - r * 0.7, 2 * r, 1.4 * r), size * 0.05, size * 0.05);
        text = Qt::white;
        break;
    case Shape::Plate:
        p.setPen(QPen(Qt::black, size * 0.03));
        p.setBrush(orange);
        p.drawRect(QRectF(centre.x() - r, centre.y() - r * 0.6, 2 * r, 1.2 * r));
        break;
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A size of 100 gives 22 pixels; the lower limit of 8 keeps the number from vanishing on small
    // figures.
    font.setPixelSize(qMax(8, int(size * 0.22)));
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(0, size * 0.1, size, size * 0.85), Qt::AlignCenter, QString::number(figure));
    // The painter has to finish before the image is encoded.
    p.end();
    return jpeg(image);
}

// Lays out a page from top to bottom: book name, numbered title, grey bars in place of text, page
// number in the bottom margin.
QByteArray drawBookPage(const QString& book, int page, const QString& title, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(252, 250, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int margin = width / 12;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(6, height / 40));
    p.setFont(font);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(margin, margin / 2, width - 2 * margin, height / 20), Qt::AlignLeft | Qt::AlignVCenter, book);
    font.setBold(true);
    font.setPixelSize(qMax(7, height / 24));
    p.setFont(font);
    p.setPen(QColor(40, 70, 40));
    const QRect titleBox(margin, height / 12, width - 2 * margin, height / 8);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("%1. %2").arg(page).arg(title));
    // Lines of "text": grey bars of varying length.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 190, 190));
    // The minimum of 2 also keeps the loop below moving: a height under 70 would give 0, and y
    // would never advance.
    const int lineHeight = qMax(2, height / 70);
    for (int y = titleBox.bottom() + lineHeight * 2, n = 0; y < height - margin; y += lineHeight * 2, ++n) {
        // Bars take 70 to 99 percent of the usable width, varying with line and page. On page 1
        // the first gets 70 + 13 = 83 percent and the second 70 + 50 % 30 = 90.
        const int length = (width - 2 * margin) * (70 + (n * 37 + page * 13) % 30) / 100;
        p.drawRect(margin, y, length, lineHeight);
    }
    font.setBold(false);
    font.setPixelSize(qMax(6, height / 45));
    p.setFont(font);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(0, height - margin, width, margin), Qt::AlignCenter, QString::number(page));
    p.end();
    return jpeg(image);
}

QByteArray drawPhoto(int number, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A road scene: sky, a grey road narrowing to the horizon, dashed centre line.
    QLinearGradient sky(0, 0, 0, height / 2.0);
    sky.setColorAt(0, QColor(110, 160, 215));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(0, 0, width, height / 2, sky);
    // Taking height minus the upper half covers the last row of odd heights too, which matters as
    // the image is not filled beforehand. The blue part varies with the number: photos 1, 2 and 3
    // get 90, 110 and 70.
    p.fillRect(0, height / 2, width, height - height / 2, QColor(95, 140, 70 + number * 20 % 60));
    const QPolygonF road({QPointF(width * 0.1, height), QPointF(width * 0.46, height / 2.0),
                          QPointF(width * 0.54, height / 2.0), QPointF(width * 0.9, height)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 80, 85));
    p.drawPolygon(road);
    p.setBrush(QColor(240, 240, 240));
    for (int step = 0; step < 4; ++step) {
        // Dashes start at 1/8, 3/8, 5/8 and 7/8 of the lower half; with a height of 300 the first
        // is at 168.75.
        const double y = height / 2.0 + height / 2.0 * (step * 2 + 1) / 8.0;
        // Dashes widen towards the viewer, from 1 to 4 percent of the width, but never below one
        // pixel, which matters in the small photos.
        const double w = qMax(1.0, width * 0.01 * (1 + step));
        p.drawRect(QRectF(width / 2.0 - w / 2, y, w, height / 20.0));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(6, height / 8));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, width, height / 3), Qt::AlignCenter, QStringLiteral("Foto %1").arg(number));
    p.end();
    return jpeg(image);
}

} // namespace demo
