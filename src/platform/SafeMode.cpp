/*
 * Chooses real or safe mode from the override when it is not negative, otherwise from the
 * environment, read on each call.
 */
#include "platform/SafeMode.h"

#include <QString>
#include <QtGlobal>

namespace platform {

namespace {
int g_override = -1;
}

bool isRealMode() {
    if (g_override >= 0)
        return g_override == 1;
    return qEnvironmentVariable("VANTORIGO_MODE").compare(QLatin1String("real"), Qt::CaseInsensitive) == 0;
}

void overrideRealMode(int value) { g_override = value; }

} // namespace platform
