#pragma once

namespace platform {

// Switching the computer off. On Linux the request goes to the login manager
// ("systemctl poweroff", which asks logind), ignoring inhibitors as the forced Windows shutdown
// did; applications get the usual end-of-session signal. Real mode only; recorded in safe mode.
class Power {
public:
    virtual ~Power() = default;
    // True when the request was handed over.
    virtual bool powerOff() = 0;
};

Power& power();
void setPower(Power* power); // nullptr: the real one again

} // namespace platform
