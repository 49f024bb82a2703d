#include "simulators/SkinColours.h"

#include <QHash>

namespace skin {

QColor colore(const QString& nome) {
    static const QHash<QString, QColor> colori{
        {QStringLiteral("NumSelect"), QColor(0xF2, 0xB6, 0x32)}, // the position shown
        {QStringLiteral("Verde_SIM"), QColor(0xB9, 0xDC, 0xA8)}, // answered, group complete
        {QStringLiteral("Bianco"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("SelectCol"), QColor(0xC0, 0x1E, 0x1E)}, // current group and number
        {QStringLiteral("VerdeTxt"), QColor(0x2E, 0x4A, 0x26)},
        {QStringLiteral("Blu"), QColor(0x1D, 0x4F, 0xA0)},     // the answer given in the summary
        {QStringLiteral("sbSimC"), QColor(0x0B, 0x6E, 0x4F)},  // the answer given in the moped summary
        {QStringLiteral("RosaCig"), QColor(0xF6, 0xE6, 0xE4)}, // four-row summary background
        {QStringLiteral("Fondo"), QColor(0xE4, 0xEE, 0xDD)},   // the window
    };
    return colori.value(nome, QColor(Qt::black));
}

QString sfondo(const QString& nome) {
    return QStringLiteral("background:%1;").arg(colore(nome).name());
}

} // namespace skin
