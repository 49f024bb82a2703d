/*
 * Checks the decisions behind an update that need no download: which installer the page names for
 * the running build, which build a file name carries, whether a build is newer, whether an
 * automatic check is due, and which site and key apply. Most tests feed a table of literal inputs
 * to one free function and print the failing row. The last one works on environment variables and
 * the real-mode override, which belong to the whole process, so it clears them before it ends.
 */
#include "maintenance/model/UpdatePage.h"
#include "maintenance/model/UpdateSite.h"
#include "platform/InstallerPackage.h"
#include "platform/SafeMode.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(UpdatePage, TheInstallerNameIsTakenOnlyInItsOwnShape) {
    const QString B = QStringLiteral("1.99.015");
    // The installer is the program's package for this machine's architecture.
    const QString arch = platform::packageArchitecture();
    // Chosen relative to the running machine, so the row with another machine's package holds on
    // arm64 as well as elsewhere.
    const QString other = arch == QLatin1String("arm64") ? QStringLiteral("amd64") : QStringLiteral("arm64");
    struct Case {
        QString page;
        QString installer; // empty: no update
    };
    // P is one build above B, so a row that yields nothing does so for the shape of the page and
    // not for an old version.
    const QString P = QStringLiteral("vantorigo_1.99.016_") + arch + QStringLiteral(".deb");
    const Case cases[] = {
        {"<p>Vantorigo_1.99.015 " + P + "</p>", P},
        {"Vantorigo_1.99.015;" + P, P},                 // at the start, any separator
        {"Vantorigo_1.99.015 " + P + "|2026-12-01", P}, // fields after it
        {"Vantorigo_1.99.015 vantorigo_1.99.1000_" + arch + ".deb",
         "vantorigo_1.99.1000_" + arch + ".deb"}, // builds from 1000 on
        {"Vantorigo_1.99.015 " + P + " Vantorigo_1.99.015 vantorigo_1.99.017_" + arch + ".deb", P},
        {"Vantorigo_1.99.015 ../../../../evil.deb", {}},
        {"Vantorigo_1.99.015 " + P + "/../x", P}, // the name stops at ".deb"
        {"Vantorigo_1.99.015 vantorigo_../1.016_" + arch + ".deb", {}},
        {"Vantorigo_1.99.015 vantorigo_1.99.16_" + arch + ".deb", {}},
        {"Vantorigo_1.99.015 vantorigo_1.99.016_" + other + ".deb", {}}, // another machine's package
        {"Vantorigo_1.99.015 vantorigo_1.99.016_" + arch + ".de", {}},   // short page
        {"Vantorigo_1.99.015 UPDM_1.99.016.exe", {}},                    // a Windows installer
        {"Vantorigo_1.99.015 Vantorigo_1.99.016_" + arch + ".deb", {}},  // the package's name is lower case
        {"Vantorigo_1.99.015 ", {}},
        {"Vantorigo_1.99.015", {}},
        {"Vantorigo_1.99.015" + P, {}},                                 // no separator
        {"Vantorigo_1.99.0150 " + P, {}},                               // another build
        {"Vantorigo_1.99.014 " + P, {}},                                // no entry
        {"Vantorigo_1.99.015 ../evil.deb Vantorigo_1.99.015 " + P, {}}, // the first entry counts
    };
    for (const Case& c : cases) {
        // A missing result is compared as an empty string, which lets rows with and without an
        // update share one check.
        const auto voce = CercaAggiornamento(c.page, B);
        EXPECT_EQ(voce ? voce->file : QString(), c.installer) << c.page.toStdString();
        if (voce) {
            EXPECT_EQ(voce->buildPagina, B);
            // Split at the underscores, vantorigo_1.99.016_amd64.deb has 1.99.016 as its field 1.
            EXPECT_EQ(voce->versione, voce->file.section(QLatin1Char('_'), 1, 1));
        }
    }
    // The prefix followed directly by a space is just what an entry for an empty build would look
    // like, so an unknown running build must give no result here.
    EXPECT_FALSE(CercaAggiornamento("Vantorigo_ " + P, QString()));
}

TEST(UpdatePage, AnInstallersNameGivesBackItsBuildOnlyWhenWhole) {
    EXPECT_EQ(platform::installerBuild(platform::installerFileName("1.00.016")), "1.00.016");
    const QString P = platform::installerFileName("1.00.016");
    // Each string adds something before or after the name, is empty or changes its case, so the
    // match has to cover the whole name and respect case.
    for (const QString& bad : {"x" + P, P + ".sig", P + "/", "/tmp/" + P, QString(), P.toUpper()})
        EXPECT_EQ(platform::installerBuild(bad), QString()) << bad.toStdString();
    EXPECT_TRUE(platform::installerFileMask().startsWith("vantorigo_*_"));
    // QDir::match ignores case, so the mask is a looser filter than installerBuild, which refused
    // the upper-case name above.
    EXPECT_TRUE(QDir::match(platform::installerFileMask(), P));
}

TEST(UpdatePage, ABuildIsNewerOnlyNumberByNumber) {
    // Compared as text, 1.100.000 would sort before 1.99.000 and 1.00.1000 before 1.00.999. A
    // build with a part missing, a letter or digits outside ASCII is never newer, not even than
    // 0.00.000, and an empty string on either side gives false.
    const struct {
        const char* candidate;
        const char* running;
        bool newer;
    } cases[] = {
        {"1.00.001", "1.00.000", true},  {"1.01.000", "1.00.999", true},  {"2.00.000", "1.99.999", true},
        {"1.100.000", "1.99.000", true}, {"1.00.1000", "1.00.999", true}, {"1.00.000", "1.00.000", false},
        {"0.99.999", "1.00.000", false}, {"1.00.000", "1.00.001", false}, {"1.00", "0.00.000", false},
        {"1.00.00a", "0.00.000", false}, {"1.00.001", "", false},         {"", "1.00.000", false},
        {"1.00.٠٠١", "1.00.000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNewerBuild(c.candidate, c.running), c.newer) << c.candidate << " / " << c.running;
}

TEST(UpdatePage, AutomaticCheckIsDueByHoursOncePerRunAndNotRightAfterAStop) {
    const QDateTime now(QDate(2026, 12, 10), QTime(18, 0));
    struct Case {
        bool enabled;
        bool firstOk;
        int hours;
        bool waiting; // a stop or a postponed installation
        int minutesAgo;
        bool due;
    };
    // With 0 hours only firstOk decides: false is due at once, true is not due even after 100000
    // minutes. With 24 hours, 1380 minutes are too few and 1440 are enough, whatever firstOk says.
    // A waiting state holds the check back at 29 minutes and releases it at 30.
    const Case cases[] = {
        {false, false, 0, false, 100000, false}, {true, false, 0, false, 0, true},
        {true, true, 0, false, 100000, false},   {true, true, 24, false, 23 * 60, false},
        {true, true, 24, false, 24 * 60, true},  {true, false, 24, false, 23 * 60, false},
        {true, true, -5, false, 100000, false},  {true, false, 0, true, 29, false},
        {true, false, 0, true, 30, true},        {true, true, 24, true, 24 * 60, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AggiornamentoDovuto(c.enabled, c.firstOk, c.hours, c.waiting, now.addSecs(-60 * c.minutesAgo), now),
                  c.due)
            << c.enabled << c.firstOk << " hours " << c.hours << " waiting " << c.waiting << " " << c.minutesAgo;
}

TEST(UpdateSite, OtherSiteAndKeyOnlyOutsideRealMode) {
    const QByteArray compiled = updatesite::chiavePubblica();
    // Fatal while nothing has been changed yet; the later checks are all EXPECT, so a failure
    // among them still reaches the cleanup at the end.
    ASSERT_EQ(compiled.size(), 32);
    // 64 hex digits decode to 32 bytes of 0xaa, the size of the compiled key.
    const QString other(64, QLatin1Char('a'));
    qputenv("VANTORIGO_UPDATE_URL", "https://127.0.0.1:4443/");
    qputenv("VANTORIGO_UPDATE_KEY", other.toLatin1());
    EXPECT_EQ(updatesite::paginaAggiornamenti(), "https://127.0.0.1:4443/files/SoftwareUpd.htm");
    EXPECT_EQ(updatesite::chiavePubblica(), QByteArray(32, char(0xaa)));
    // The text has the right length but one character is no hex digit. QByteArray::fromHex skips
    // such characters, and the remaining 63 digits still decode to 32 bytes, so a check of the
    // decoded size alone would accept it.
    qputenv("VANTORIGO_UPDATE_KEY", QByteArray(63, 'a') + "g");
    EXPECT_EQ(updatesite::chiavePubblica(), compiled) << "a mistyped key is not another key";

    // A well-formed key must be back in place first; with the mistyped one the compiled key would
    // be returned anyway and prove nothing about real mode.
    qputenv("VANTORIGO_UPDATE_KEY", other.toLatin1());
    platform::overrideRealMode(1);
    EXPECT_EQ(updatesite::chiavePubblica(), compiled);
    EXPECT_FALSE(updatesite::paginaAggiornamenti().contains("127.0.0.1"));
    platform::overrideRealMode(-1);
    qunsetenv("VANTORIGO_UPDATE_URL");
    qunsetenv("VANTORIGO_UPDATE_KEY");
}
