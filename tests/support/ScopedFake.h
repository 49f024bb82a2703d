#pragma once

// Installs a fake platform facility for the lifetime of the object:
//   ScopedFake<FakePower, platform::setPower> power;   ...   power.fake.requests
template <class Fake, auto install> class ScopedFake {
public:
    ScopedFake() { install(&fake); }
    ~ScopedFake() { install(nullptr); }
    ScopedFake(const ScopedFake&) = delete;
    ScopedFake& operator=(const ScopedFake&) = delete;

    Fake fake;
};
