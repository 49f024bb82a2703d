#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>

// The login window's pictures and the program's cursors, compiled into the program.
// ":/login/<name>.svg" and ":/cursors/<name>.svg" after the first call of either function.
void InitLoginArtwork();
// The picture of that name ("ErrorCircle", "Background" ...) drawn at the size; null when unknown.
QPixmap LoginPicture(const QString& name, const QSize& size);
// The picture of that name drawn whole at the size and pixel ratio, on a transparent ground, or
// on `ground` where that is opaque: then the picture is opaque too, and is laid without blending.
QImage DrawnLoginPicture(const QString& name, const QSize& size, qreal ratio, const QColor& ground = Qt::transparent);

// A picture drawn on another thread while its window is still being built: the login window's
// artwork is its costliest part, and the window needs it only at its first paint.
class LoginPictureInAdvance {
public:
    LoginPictureInAdvance() = default;
    LoginPictureInAdvance(const LoginPictureInAdvance&) = delete;
    LoginPictureInAdvance& operator=(const LoginPictureInAdvance&) = delete;
    ~LoginPictureInAdvance();

    void start(const QString& name, const QSize& size, qreal ratio, const QColor& ground = Qt::transparent);
    // Waits for the drawing; null when none was started, or at another size or ratio. Once.
    QImage take(const QSize& size, qreal ratio);

private:
    std::future<QImage> m_drawing;
    QSize m_size;
    qreal m_ratio = 1;
};
