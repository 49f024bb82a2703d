/*
 * Switches the computer off through a detached systemctl process, or only records the request
 * outside real mode; callers reach it through a slot whose object setPower can replace.
 */
#include "platform/Power.h"

#include "platform/FacilitySlot.h"
#include "platform/SafeMode.h"
#include "platform/SafeModeJournal.h"

#include <QProcess>

namespace platform {

namespace {

class SystemdPower final : public Power {
public:
    bool powerOff() override {
        if (!isRealMode()) {
            recordSafeModeRequest(QStringLiteral("Power"), QStringLiteral("spegnimento"));
            return true;
        }
        // True means that systemctl was started, not that the shutdown succeeded.
        return QProcess::startDetached(QStringLiteral("systemctl"),
                                       {QStringLiteral("poweroff"), QStringLiteral("--ignore-inhibitors")});
    }
};

FacilitySlot<Power, SystemdPower> g_powerSlot;

} // namespace

Power& power() {
    return g_powerSlot.get();
}

void setPower(Power* p) {
    g_powerSlot.install(p);
}

} // namespace platform
