#include "simulators/SimulatorArtwork.h"

#include "widgets/SvgPicture.h"

// Resources of a static library must be registered by hand, outside any namespace.
static void registerSimulatorArtwork() {
    Q_INIT_RESOURCE(SimulatorArtwork);
}

QPixmap SimulatorPicture(const QString& name, const QSize& size) {
    static const bool registered = (registerSimulatorArtwork(), true);
    Q_UNUSED(registered)
    const QString file = name.startsWith(QLatin1String("Back_Simulazione")) ? QStringLiteral("Back_Simulazione") : name;
    return svgPicture(QStringLiteral(":/simulators/") + file + QStringLiteral(".svg"), size);
}
