#include "platform/Shell.h"

#include "platform/FacilitySlot.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

class DesktopShell final : public Shell {
public:
    bool runInstaller(const QString& fileName) override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Shell"), QStringLiteral("avvio installazione %1").arg(fileName));
            return true;
        }
        const QFileInfo info(fileName);
        if (!info.isFile())
            return false;
        if (info.isExecutable())
            return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
};

FacilitySlot<Shell, DesktopShell> g_slot;

} // namespace

Shell& shell() {
    return g_slot.get();
}

void setShell(Shell* s) {
    g_slot.install(s);
}

} // namespace platform
