/*
 * Runs FcInit() on another thread and lets a caller wait for it through one shared future.
 */
#include "platform/FontConfiguration.h"

#include <future>

#ifdef VT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

namespace {

std::future<void>& reading() {
    static std::future<void> pending;
    return pending;
}

} // namespace

void startReadingFontConfiguration() {
#ifdef VT_HAVE_FONTCONFIG
    if (!reading().valid())
        reading() = std::async(std::launch::async, [] { FcInit(); });
#endif
}

void waitForFontConfiguration() {
    // get() empties the future, so a second wait returns at once.
    if (reading().valid())
        reading().get();
}

} // namespace platform
