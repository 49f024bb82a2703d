/*
 * Calls the platform facilities that would power off, end a process, install, eject or change the
 * display, and checks that each call reports success while the journal holds exactly the expected
 * lines. The fixture empties that journal before each test, so the whole list is compared, in call
 * order. Where an effect would be visible from outside, such as a dead child process, a witness
 * file or a changed palette, its absence is checked too. The last test stands outside the fixture:
 * it turns real mode on to write a real autostart entry and has to end the override itself.
 */
#include "platform/SafeMode.h"
#include "platform/Autostart.h"
#include "platform/Display.h"
#include "platform/Drives.h"
#include "platform/InstallerPackage.h"
#include "platform/Power.h"
#include "platform/Processes.h"
#include "platform/SafeModeJournal.h"
#include "platform/Shell.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

// The real facilities, as the tests and the demo run them: every request that would change or
// stop the machine is recorded, and nothing else happens.
class SafeMode : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so under real mode no test of
        // this fixture reaches its power off or eject call.
        ASSERT_FALSE(platform::isRealMode());
        platform::clearSafeModeRequests();
    }
    static QStringList requests() { return platform::safeModeRequests(); }
};

TEST_F(SafeMode, PowerOffIsRecorded) {
    EXPECT_TRUE(platform::power().powerOff());
    EXPECT_EQ(requests(), QStringList({"Power: spegnimento"}));
}

TEST_F(SafeMode, EndingAProcessLeavesItRunning) {
    QProcess child;
    // Sleeping 30 seconds, the child cannot end by itself within the 300 ms waited below, where a
    // timeout (false) is the wanted answer.
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(platform::processes().terminate(child.processId()));
    EXPECT_FALSE(child.waitForFinished(300));
    EXPECT_EQ(requests(), QStringList({QStringLiteral("Processes: fine del processo %1").arg(child.processId())}));
    // The real end of the child comes after the journal check, because processId() turns 0 once
    // the process has finished.
    child.kill();
    child.waitForFinished();
}

TEST_F(SafeMode, InstallerDoesNotStart) {
    TestFolder tmp;
    const QString installer = tmp.file("UPDM_1.99.015.sh");
    const QString witness = tmp.file("installed");
    QFile script(installer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A working script: had it run, the witness file would exist. The single quotes keep a path
    // with spaces in one piece for the shell.
    script.write("#!/bin/sh\ntouch '" + witness.toUtf8() + "'\n");
    script.close();
    // Without the execute bit the script might fail to start for that reason alone, and the
    // missing witness would prove nothing.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    EXPECT_TRUE(platform::shell().runInstaller(installer));
    // A started installer would run beside the test, so it gets time to touch the witness before
    // anyone looks.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(witness));
    EXPECT_EQ(requests(), QStringList({"Shell: avvio installazione " + installer}));
}

TEST_F(SafeMode, APackageIsOnlyLoggedWithItsPath) {
    TestFolder tmp;
    QDir().mkpath(tmp.path() + "Backup");
    const QString package = tmp.path() + "Backup/" + platform::installerFileName("1.00.016");
    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The path goes in with a detour through "..", but the journal line must show the plain one.
    // An empty file is enough to get the package wording instead of the one for the script above.
    EXPECT_TRUE(platform::shell().runInstaller(tmp.path() + "Backup/../Backup/" + QFileInfo(package).fileName()));
    EXPECT_EQ(requests(), QStringList({"Shell: installazione pacchetto " + package + " con vantorigo-update"}));
}

TEST_F(SafeMode, AutostartEntriesAreNotWritten) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
    EXPECT_TRUE(platform::autostart().install("Vantorigo", "/opt/vantorigo/Vantorigo"));
    EXPECT_TRUE(platform::autostart().remove("Vantorigo"));
    EXPECT_FALSE(QFile::exists(folder + "/Vantorigo.desktop"));
    // The removal is logged and succeeds although no entry was ever written; in real mode removing
    // a missing entry returns false, as the last test shows.
    EXPECT_EQ(requests(), QStringList({"Autostart: voce Vantorigo = /opt/vantorigo/Vantorigo",
                                       "Autostart: rimozione voce Vantorigo"}));
}

TEST_F(SafeMode, EjectIsRecorded) {
    EXPECT_TRUE(platform::drives().eject("/media/stick"));
    EXPECT_EQ(requests(), QStringList({"Drives: espulsione /media/stick"}));
}

TEST_F(SafeMode, DisplayChangesAreRecorded) {
    auto& display = platform::display();
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    platform::GammaRamp ramp;
    // One entry is enough: 128 * 256 = 32768 is the red value the journal line quotes for the
    // middle of the scale.
    ramp.red[128] = 128 * 256;
    EXPECT_TRUE(display.setMode({1366, 768, 32}, platform::Display::ModeChange::Persistent));
    EXPECT_TRUE(display.setGammaRamp(ramp));
    EXPECT_TRUE(display.setTaskBarVisible(false));
    EXPECT_TRUE(display.setHighlightColor(QColor(0, 128, 0)));
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Highlight), highlight);
    EXPECT_EQ(requests(), QStringList({"Display: risoluzione 1366x768x32", "Display: gamma, rosso 32768 a metà scala",
                                       "Display: nascondi barra", "Display: colore evidenziazione #008000"}));
}

TEST(RealMode, AutostartEntryRoundTripsAProgramPath) {
    // Only the sandboxed config folder of the tests is written.
    platform::overrideRealMode(1);
    // A space, double quotes, a dollar, a backslash and a percent sign: characters with a meaning
    // of their own in an Exec line.
    const QString program = "/opt/scuola guida/Vantorigo \"v2\" $HOME\\x%u";
    EXPECT_TRUE(platform::autostart().install("Vantorigo", program));
    EXPECT_EQ(platform::autostart().command("Vantorigo"), program);
    QFile entry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                "/autostart/Vantorigo.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // Two layers of escaping: quoting puts a backslash before a quote, dollar or backslash, then
    // every backslash is doubled for the desktop file. So one quote gets two backslashes before
    // it, one backslash becomes four, and % becomes %%.
    EXPECT_TRUE(entry.readAll().contains("Exec=\"/opt/scuola guida/Vantorigo \\\\\"v2\\\\\" \\\\$HOME\\\\\\\\x%%u\""));
    entry.close();
    EXPECT_TRUE(platform::autostart().remove("Vantorigo"));
    EXPECT_FALSE(platform::autostart().remove("Vantorigo"));
    EXPECT_EQ(platform::autostart().command("Vantorigo"), "");
    // Left at 1, the override would make the fixture's SetUp fail for any of its tests run later
    // in this process.
    platform::overrideRealMode(-1);
}
