/*
 * Runs the restoring actions one by one through a wrapper that turns a false result or a standard
 * exception into a remembered failure.
 */
#include "toolbox/DesktopRestore.h"

#include "core/DisplayState.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "platform/Display.h"
#include "toolbox/TrkTools.h"

#include <QDir>

#include <exception>

namespace {

constexpr int kLogKeepDays = 5;

bool purgeOldLogs() {
    const QString folder = logwriter::logFolder();
    if (!QDir(folder).exists())
        return true;
    // A negative result counts as failure, while a missing log folder above counts as success.
    return rkTools.PurgeFiles(folder + QStringLiteral("*.log"), kLogKeepDays, false) >= 0;
}

} // namespace

bool RestoreDesktop(const QColor& oldHighlight) {
    bool allDone = true;
    auto step = [&allDone](auto&& action) {
        try {
            // action() stands left of && so that it runs even when allDone is already false.
            allDone = action() && allDone;
        } catch (const std::exception&) {
            allDone = false;
        }
    };
    auto& display = platform::display();
    // An invalid colour means there is none to put back, which counts as done.
    step([&] { return !oldHighlight.isValid() || display.setHighlightColor(oldHighlight); });
    step([&] {
        if (displayState().AutoResumeResolution)
            rkTools.RipristinaDisplay(displayState().ModoGrCorrente);
        return true;
    });
    step([&] {
        // A desktop whose panel cannot be hidden refuses to show it too; nothing is left changed.
        display.setTaskBarVisible(true);
        return true;
    });
    step(purgeOldLogs);
    return allDone;
}
