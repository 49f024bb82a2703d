#include "shell/LoginArtwork.h"

#include "widgets/SvgPicture.h"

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

void DrawLoginPicture(QPainter& painter, const QString& name, const QRect& bounds) {
    InitLoginArtwork();
    QSvgRenderer renderer(QStringLiteral(":/login/") + name + QStringLiteral(".svg"));
    if (renderer.isValid())
        renderer.render(&painter, bounds);
}
