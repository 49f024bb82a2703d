#include "support/TestRun.h"

#include "support/FakeDebuggerProbe.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeSoundCue.h"

#include "platform/Drives.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdio>

FakeSoundCue& testSoundCue() {
    static FakeSoundCue cue;
    return cue;
}

// A test run under a debugger must not shorten exams or open developer aids.
FakeDebuggerProbe& testDebuggerProbe() {
    static FakeDebuggerProbe probe;
    return probe;
}

namespace {
// Listing or opening audio devices would reach the machine's sound server.
FakeMediaVolume& testMediaVolume() {
    static FakeMediaVolume volume;
    return volume;
}
} // namespace

namespace {

// Every test starts with no cues recorded.
class ResetListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        testSoundCue().played.clear();
        testDebuggerProbe().debugger = false;
    }
};

// Nothing a test does may reach the real home folder, display settings or sound devices.
void isolateEnvironment(const QString& base) {
    auto setDefault = [](const char* name, const QByteArray& value) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, value);
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    // No sound server unless one is named (scripts/media-soak names one): clips play silent.
    setDefault("PULSE_SERVER", "unix:/nonexistent/vantorigo-no-sound");
    qunsetenv("VANTORIGO_MODE");
    const QStringList dirs = {"home", "config", "data", "cache", "runtime", "root"};
    for (const QString& d : dirs)
        QDir().mkpath(base + d);
    QFile::setPermissions(base + "runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (base + "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (base + "config").toUtf8());
    qputenv("XDG_DATA_HOME", (base + "data").toUtf8());
    qputenv("XDG_CACHE_HOME", (base + "cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (base + "runtime").toUtf8());
    qputenv("VANTORIGO_ROOT", (base + "root").toUtf8());
    // Without a fake installed, the drive facility lists these folders (none exists) and never
    // the machine's own sticks.
    qputenv("VANTORIGO_STICKS", (base + "no-sticks").toUtf8());
}

} // namespace

TestSandbox::TestSandbox() {
    isolateEnvironment(m_dir.path() + QLatin1Char('/'));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

int runAllTests(int argc, char** argv) {
    platform::setSoundCue(&testSoundCue());
    platform::setMediaVolume(&testMediaVolume());
    platform::setDebuggerProbe(&testDebuggerProbe());

    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ResetListener);
    const int failed = RUN_ALL_TESTS();
    if (platform::machineDrivesBuilt()) {
        fprintf(stderr, "A test reached the machine's own drives.\n");
        return 1;
    }
    return failed;
}
