#include "shell/LoginArtwork.h"

#include "widgets/SvgPicture.h"

#include <QSvgRenderer>

#include <map>
#include <memory>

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
    // Read once: the window's artwork is drawn again for every status text and panel change,
    // where parsing the whole document each time cost more than drawing it.
    static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    std::unique_ptr<QSvgRenderer>& renderer = renderers[name];
    if (!renderer)
        renderer = std::make_unique<QSvgRenderer>(QStringLiteral(":/login/") + name + QStringLiteral(".svg"));
    if (renderer->isValid())
        renderer->render(&painter, bounds);
}
