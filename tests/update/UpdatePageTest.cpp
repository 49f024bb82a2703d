/*
 * Checks three decisions behind an update: which installer a downloaded page offers for the
 * running build, whether an automatic check is due, and which site and public key are in force.
 * The first two are plain functions driven by tables, with the page text or the clock passed in.
 * The third depends on environment variables and on the process-wide real mode setting, so that
 * test restores both at its end.
 */
#include "admin/UpdatePage.h"
#include "admin/UpdateSite.h"
#include "platform/SafeMode.h"

#include <gtest/gtest.h>

TEST(UpdatePage, TheInstallerNameIsTakenOnlyInItsOwnShape) {
    const QString B = QStringLiteral("1.99.015");
    struct Case {
        const char* page;
        const char* installer; // empty: no update
    };
    // An entry is the running build, one separator character and an installer name. The version in
    // that name needs three digits or more in its last part, so 016 and 1000 pass and 16 does not.
    const Case cases[] = {
        {"<p>Vantorigo_1.99.015 UPDM_1.99.016.exe</p>", "UPDM_1.99.016.exe"},
        {"Vantorigo_1.99.015;UPDM_1.99.016.exe", "UPDM_1.99.016.exe"},            // at the start, any separator
        {"Vantorigo_1.99.015 UPDM_1.99.016.exe|2026-12-01", "UPDM_1.99.016.exe"}, // fields after it
        {"Vantorigo_1.99.015 UPDM_1.99.1000.exe", "UPDM_1.99.1000.exe"},          // builds from 1000 on
        {"Vantorigo_1.99.015 UPDM_1.99.016.exe Vantorigo_1.99.015 UPDM_1.99.017.exe", "UPDM_1.99.016.exe"},
        {"Vantorigo_1.99.015 ..\\..\\..\\evil.exe", ""},
        {"Vantorigo_1.99.015 UPDM_1.99.016.exe/../x", "UPDM_1.99.016.exe"}, // the name stops at ".exe"
        {"Vantorigo_1.99.015 UPDM_../1.016.exe", ""},
        {"Vantorigo_1.99.015 UPDM_1.99.16.exe", ""},
        {"Vantorigo_1.99.015 UPDM_1.99.016.ex", ""}, // short page
        {"Vantorigo_1.99.015 ", ""},
        {"Vantorigo_1.99.015", ""},
        {"Vantorigo_1.99.015UPDM_1.99.016.exe", ""},                                  // no separator
        {"Vantorigo_1.99.0150 UPDM_1.99.016.exe", ""},                                // another build
        {"Vantorigo_1.99.014 UPDM_1.99.016.exe", ""},                                 // no entry
        {"Vantorigo_1.99.015 ..\\evil.exe Vantorigo_1.99.015 UPDM_1.99.016.exe", ""}, // the first entry counts
    };
    for (const Case& c : cases) {
        const auto voce = CercaAggiornamento(QString::fromLatin1(c.page), B);
        // No result is turned into an empty string, which lets the same comparison serve the cases
        // that expect no update.
        EXPECT_EQ(voce ? voce->file : QString(), QString::fromLatin1(c.installer)) << c.page;
        if (voce) {
            EXPECT_EQ(voce->buildPagina, B);
            // Five characters precede the version and four follow it, nine in all.
            // UPDM_1.99.016.exe has 17 characters, so mid(5, 8) gives 1.99.016; with build 1000 it
            // is mid(5, 9).
            EXPECT_EQ(voce->versione, voce->file.mid(5, voce->file.size() - 9));
        }
    }
    // With an empty build the bare prefix would match the page, so an unknown build must find
    // nothing.
    EXPECT_FALSE(CercaAggiornamento(QStringLiteral("Vantorigo_ UPDM_1.99.016.exe"), QString()));
    // The path in the table is exactly as long as a regular installer name, so that case shows
    // that length alone does not decide.
    EXPECT_EQ(QStringLiteral("..\\..\\..\\evil.exe").size(), 17);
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
    // Disabled never runs. With hours at 0 or below, a check is due until one has succeeded and
    // not again after that. With 24 hours the limit is inclusive: 23 hours is too early and 24 is
    // due. While something is waiting, at least 30 minutes must have passed: 29 is refused, 30
    // accepted.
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
    ASSERT_EQ(compiled.size(), 32);
    // Sixty-four hexadecimal digits make 32 bytes, and each pair aa becomes the byte 0xaa.
    const QString other(64, QLatin1Char('a'));
    qputenv("VANTORIGO_UPDATE_URL", "https://127.0.0.1:4443/");
    qputenv("VANTORIGO_UPDATE_KEY", other.toLatin1());
    EXPECT_EQ(updatesite::paginaAggiornamenti(), "https://127.0.0.1:4443/files/SoftwareUpd.htm");
    EXPECT_EQ(updatesite::chiavePubblica(), QByteArray(32, char(0xaa)));
    // The length is still 64, but g is no hexadecimal digit. The whole value is dropped and the
    // compiled key stays in force.
    qputenv("VANTORIGO_UPDATE_KEY", QByteArray(63, 'a') + "g");
    EXPECT_EQ(updatesite::chiavePubblica(), compiled) << "a mistyped key is not another key";

    // The valid override is set again first, so it is real mode that makes the compiled key return
    // and not a malformed value.
    qputenv("VANTORIGO_UPDATE_KEY", other.toLatin1());
    platform::overrideRealMode(1);
    EXPECT_EQ(updatesite::chiavePubblica(), compiled);
    EXPECT_FALSE(updatesite::paginaAggiornamenti().contains("127.0.0.1"));
    // -1 withdraws the override. This setting and the variables outlive the test, so leaving them
    // would change what later tests in the process see.
    platform::overrideRealMode(-1);
    qunsetenv("VANTORIGO_UPDATE_URL");
    qunsetenv("VANTORIGO_UPDATE_KEY");
}
