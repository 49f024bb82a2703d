/*
 * Draws the login window's SVG artwork, either at once or ahead of time on another thread. Each
 * entry point registers the resources before using them; start() begins a drawing and take()
 * collects it.
 */
#include "shell/LoginArtwork.h"

#include "widgets/KeptPicture.h"
#include "widgets/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library must be registered by hand, outside any namespace.
static void registerLoginArtwork() {
    Q_INIT_RESOURCE(LoginArtwork);
}

void InitLoginArtwork() {
    static const bool registered = (registerLoginArtwork(), true);
    Q_UNUSED(registered)
}

QPixmap LoginPicture(const QString& name, const QSize& size) {
    InitLoginArtwork();
    return svgPicture(QStringLiteral(":/login/") + name + QStringLiteral(".svg"), size);
}

QImage DrawnLoginPicture(const QString& name, const QSize& size, qreal ratio, const QColor& ground) {
    InitLoginArtwork();
    QImage picture;
    if (ground.alpha() == 255) {
        // Sized in device pixels: 300 x 200 at ratio 1.5 gives 450 x 300, while painting stays in
        // logical units.
        picture = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(ground);
    } else {
        picture = transparentPicture(size, ratio);
    }
    // Each drawing reads the document anew: it may run on any thread, and a window draws its
    // artwork once.
    QSvgRenderer renderer(QStringLiteral(":/login/") + name + QStringLiteral(".svg"));
    // An unreadable drawing leaves just the ground.
    if (renderer.isValid()) {
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return picture;
}

LoginPictureInAdvance::~LoginPictureInAdvance() {
    // The future is invalid before start() and after take(), and must not be waited on then.
    if (m_drawing.valid())
        m_drawing.wait();
}

void LoginPictureInAdvance::start(const QString& name, const QSize& size, qreal ratio, const QColor& ground) {
    InitLoginArtwork();
    if (m_drawing.valid())
        m_drawing.wait();
    m_size = size;
    m_ratio = ratio;
    // Captured by value, so the thread touches neither members nor the caller's arguments.
    m_drawing = std::async(std::launch::async,
                           [name, size, ratio, ground] { return DrawnLoginPicture(name, size, ratio, ground); });
}

QImage LoginPictureInAdvance::take(const QSize& size, qreal ratio) {
    if (!m_drawing.valid())
        return {};
    // Blocks until the drawing is done and empties the future, so a second take() returns a null
    // image.
    QImage picture = m_drawing.get();
    if (size != m_size || !qFuzzyCompare(ratio, m_ratio))
        return {};
    return picture;
}
