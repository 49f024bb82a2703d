#include "core/InstallPaths.h"

InstallPaths& installPaths() {
    // Made on first use, so that a window built during static initialisation finds it too.
    static InstallPaths instance;
    return instance;
}
