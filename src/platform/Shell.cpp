/*
 * Starts an update installer through one Shell that setShell() can replace. runInstaller() first
 * looks at the mode: outside real mode it records the request and starts nothing. In real mode a
 * missing file is refused, then the choice runs from package to executable to the desktop's
 * handler.
 */
#include "platform/Shell.h"

#include "platform/AppDirs.h"
#include "platform/FacilitySlot.h"
#include "platform/InstallerPackage.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

class DesktopShell final : public Shell {
public:
    bool runInstaller(const QString& fileName) override {
        const QFileInfo info(fileName);
        // suffix() is the part after the last dot, so "prog_1.2.deb" gives "deb".
        const bool package = info.suffix() == QLatin1String("deb");
        if (!isRealMode()) {
            recordSafeModeRequest(
                QStringLiteral("Shell"),
                package ? QStringLiteral("installazione pacchetto %1 con vantorigo-update").arg(info.absoluteFilePath())
                        : QStringLiteral("avvio installazione %1").arg(fileName));
            // Success is reported before the file is looked at, so a recorded request succeeds
            // even for a missing file.
            return true;
        }
        if (!info.isFile())
            return false;
        if (package) {
            const QStringList command =
                packageInstallCommand(info.absoluteFilePath(), QCoreApplication::applicationPid(), launcherPath());
            // The first item is the program and the rest its arguments, so the list must not be
            // empty.
            return QProcess::startDetached(command.first(), command.mid(1), info.absolutePath());
        }
        if (info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
};

FacilitySlot<Shell, DesktopShell> g_shellSlot;

} // namespace

Shell& shell() {
    return g_shellSlot.get();
}

void setShell(Shell* s) {
    g_shellSlot.install(s);
}

} // namespace platform
