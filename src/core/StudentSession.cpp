#include "core/StudentSession.h"

StudentSession& studentSession() {
    // Made on first use, so that a window built during static initialisation finds it too.
    static StudentSession instance;
    return instance;
}
