/*
 * Checks how registry-style calls are shared between two fakes: the current user's autorun key
 * goes to the desktop autostart, other keys to a plain store of values. Each test calls rkTools
 * and then compares the returned text with what the fakes recorded. Reads return the value itself,
 * while write, add and remove return an empty text on success and an Italian message naming the
 * key on failure.
 */
#include "ToolboxFixture.h"

#include "support/FakeAutostart.h"
#include "support/FakeRegistry.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"

class RegistryAccess : public ToolboxTest {
protected:
    // Members of the fixture, so gtest builds a fresh pair for each test and values left in one
    // cannot reach the next.
    ScopedFake<FakeRegistry, platform::setRegistry> store;
    ScopedFake<FakeAutostart, platform::setAutostart> autostart;
    const QString runKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
};

TEST_F(RegistryAccess, TheAutorunValueIsTheDesktopAutostartEntry) {
    const QString program = tmp.programDir() + "Vantorigo";
    // Hive 0 without a key or a name means this program's own autorun entry. The value passed is
    // dropped: the request carries the program's path.
    EXPECT_EQ(rkTools.AccessToRegistry(ramAdd, 0, "", "", "ignorato"), "");
    EXPECT_EQ(autostart.fake.requests, QStringList({"install Vantorigo " + program}));
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, HKEY_CURRENT_USER, runKey, "Vantorigo", ""), program);
    // The key matches in any case, and with or without the outer backslashes.
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, 0, "software\\microsoft\\windows\\currentversion\\run\\", "", ""),
              program);
    EXPECT_EQ(rkTools.AccessToRegistry(ramRemove, 0, "", "", ""), "");
    // The first removal took the entry away, so a second one fails with the key in its message,
    // while a read just comes back empty.
    EXPECT_EQ(rkTools.AccessToRegistry(ramRemove, 0, "", "", ""), "Accesso negato (Delete) alla chiave: " + runKey);
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, 0, "", "", ""), "");
    EXPECT_TRUE(store.fake.values.isEmpty());
}

TEST_F(RegistryAccess, AnInstalledProgramStartsWithTheSessionThroughItsLauncher) {
    const QString launcher = makeFile("usr/bin/vantorigo", "#!/bin/sh\n");
    // The execute bit matters: the case with the plain file below expects a file without it to be
    // passed over.
    QFile::setPermissions(launcher, QFile::permissions(launcher) | QFileDevice::ExeOwner);
    const QString plain = makeFile("usr/bin/non-eseguibile");
    const QString program = tmp.programDir() + "Vantorigo";
    struct Case {
        QString named; // VANTORIGO_LAUNCHER
        QString entry;
    };
    const Case cases[] = {
        {launcher, launcher},
        {{}, program},                          // started some other way
        {"usr/bin/vantorigo", program},         // not an absolute path
        {tmp.path() + "root/manca", program},   // no such file
        {plain, program},                       // not a program
        {tmp.path() + "root/usr/bin", program}, // a folder
    };
    for (const Case& c : cases) {
        // Cleared so that each case is compared with its own single request, not with a growing
        // list.
        autostart.fake.requests.clear();
        qputenv("VANTORIGO_LAUNCHER", c.named.toUtf8());
        EXPECT_EQ(rkTools.AccessToRegistry(ramAdd, 0, "", "", ""), "");
        EXPECT_EQ(autostart.fake.requests, QStringList({"install Vantorigo " + c.entry})) << c.named.toStdString();
    }
    qputenv("VANTORIGO_LAUNCHER", launcher.toUtf8());
    const QString key = "\\Software\\Vudedeza ULMO\\Prova";
    EXPECT_EQ(rkTools.AccessToRegistry(ramAdd, 0, key, "Programma", ""), "");
    EXPECT_EQ(store.fake.values.values(), QVariantList({program})) << "only the autostart entry runs the launcher";
    // The environment belongs to the whole process, so a launcher left set would change the entry
    // that other tests expect.
    qunsetenv("VANTORIGO_LAUNCHER");
}

TEST_F(RegistryAccess, OtherKeysLiveInTheProgramsStore) {
    const QString key = "\\Software\\Vudedeza ULMO\\Contenuti Vantorigo USB";
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, HKEY_CURRENT_USER, key, "cntMarker", ""), "");
    EXPECT_EQ(rkTools.AccessToRegistry(ramWrite, HKEY_CURRENT_USER, key, "cntMarker", "2026-03"), "");
    // Upper case finds the value written above, and hive 0 is the same place as HKEY_CURRENT_USER.
    // The local machine hive is a separate place, so the same key and name are still empty there.
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, 0, key.toUpper(), "CNTMARKER", ""), "2026-03");
    EXPECT_EQ(rkTools.AccessToRegistry(ramRead, HKEY_LOCAL_MACHINE, key, "cntMarker", ""), "");
    EXPECT_EQ(rkTools.AccessToRegistry(ramWrite, HKEY_LOCAL_MACHINE, runKey, "Altro", "/usr/bin/altro"), "");
    EXPECT_TRUE(autostart.fake.requests.isEmpty()) << "only the current user's autorun key is the desktop's";

    store.fake.failWrites = true;
    EXPECT_EQ(rkTools.AccessToRegistry(ramWrite, 0, key, "cntMarker", "x"),
              "Accesso negato (write) alla chiave: " + key);
    EXPECT_EQ(rkTools.AccessToRegistry(ramAdd, 0, key, "cntMarker", ""), "Accesso negato (add) alla chiave: " + key);
    EXPECT_EQ(rkTools.AccessToRegistry(ramRemove, 0, key, "cntMarker", ""),
              "Accesso negato (Delete) alla chiave: " + key);
    EXPECT_EQ(rkTools.AccessToRegistry(ramWrite, 12345, key, "x", "y"), "Accesso negato (write) alla chiave: " + key);
}

TEST_F(RegistryAccess, DriveAutorunPolicyIsAFourByteValue) {
    const QString key =
        FakeRegistry::path(platform::Registry::Hive::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", "NoDriveTypeAutoRun");
    rkTools.SetKeyDrivesAutoRun(true);
    // The explicit length keeps the three zero bytes, which would otherwise end the text after its
    // first byte. The low byte comes first.
    EXPECT_EQ(store.fake.values.value(key).toByteArray(), QByteArray("\x91\0\0\0", 4));
    rkTools.SetKeyDrivesAutoRun(false);
    EXPECT_EQ(store.fake.values.value(key).toByteArray(), QByteArray("\x95\0\0\0", 4));
}
