/*
 * Covers the logins through vTLogin() that are not a school student's: the teacher's code and the
 * master pair open the options window, and the debug pair changes a switch without logging in. The
 * fixture records the options window, the cover and the panel. In home mode the same master pair
 * has no special meaning.
 */
#include "LoginShellFixture.h"

#include "core/StudentSession.h"
#include "settings/LoginAccess.h"

#include <QCoreApplication>

TEST_F(LoginShellTest, TeacherCodeAndMasterPairOpenTheOptionsWindow) {
    // Users and keys pair up by index. The teacher's code needs no key, and the blanks around it
    // are ignored.
    const QStringList users = {QStringLiteral(" DOCENTE "), QLatin1String(MasterUser)};
    const QStringList keys = {QString(), QLatin1String(MasterKey)};
    for (int i = 0; i < users.size(); ++i) {
        backForm.clear();
        optionsShown = 0;
        EXPECT_TRUE(shell.vTLogin(users[i], keys[i]));
        EXPECT_EQ(optionsShown, 1);
        // The cover goes up once and comes down once.
        EXPECT_EQ(backForm, QList<bool>({true, false}));
        EXPECT_TRUE(panelVisible);
        EXPECT_TRUE(menuFor.isEmpty());
    }
}

// The main menu readied for a student's login is let go while the options window stands (a big
// school's register needs the room) and readied again once the login is back, for the next one.
TEST_F(LoginShellTest, TheMenuReadiedForStudentsIsLetGoWhileTheOptionsWindowStands) {
    QCoreApplication::processEvents(); // what earlier logins left to do
    QStringList steps;
    loginLinks().releaseMenu = [&] { steps << QStringLiteral("release"); };
    loginLinks().prepareMenu = [&] { steps << QStringLiteral("prepare"); };
    // Copied before the replacement below; a wrapper that looked it up at call time would call
    // itself without end.
    const auto showOptions = loginServices().showOptions;
    loginServices().showOptions = [&, showOptions] {
        steps << QStringLiteral("options");
        showOptions();
    };
    for (const bool fails : {false, true}) {
        steps.clear();
        optionsFail = fails;
        EXPECT_EQ(shell.vTLogin(QStringLiteral("DOCENTE"), QString()), !fails);
        // On return the menu has been released but not readied again: that step is queued and runs
        // with the next processEvents(), after a failure too.
        EXPECT_EQ(steps, QStringList({"release", "options"}));
        QCoreApplication::processEvents();
        EXPECT_EQ(steps, QStringList({"release", "options", "prepare"})) << fails;
    }
}

TEST_F(LoginShellTest, OptionsWindowFailureIsReportedAndTheCoverLifted) {
    optionsFail = true;
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("DOCENTE"), QString()));
    // The cover must come down on failure as well, or it would stay over the login panel.
    EXPECT_EQ(backForm, QList<bool>({true, false}));
    ASSERT_EQ(boxes.shownTexts().size(), 1);
    EXPECT_TRUE(boxes.shownTexts().first().startsWith(
        QStringLiteral("È avvenuto un errore durante l'apertura della finestra delle opzioni.")));
    EXPECT_TRUE(panelVisible);
}

TEST_F(LoginShellTest, AtHomeTheTeacherPairIsAStudentLogin) {
    OperateMode = omVtHome;
    // The menu opens for this student: the pair typed is not looked at.
    studentSession().CodiceAllievo = 2;
    EXPECT_TRUE(shell.vTLogin(QLatin1String(MasterUser), QLatin1String(MasterKey)));
    EXPECT_EQ(optionsShown, 0);
    EXPECT_EQ(menuFor, QList<int>{2});
}

TEST_F(LoginShellTest, DebugPairSwitchesDebugOnWithoutLoggingIn) {
    // Returns false although the pair was accepted, since nobody is logged in; the fields are
    // cleared and the panel stays for a real login.
    EXPECT_FALSE(shell.vTLogin(QLatin1String(MasterUser), QLatin1String(DebugKey)));
    EXPECT_EQ(StatoDebug, 2);
    EXPECT_TRUE(editsCleared);
    EXPECT_EQ(optionsShown, 0);
    EXPECT_TRUE(menuFor.isEmpty());
    EXPECT_TRUE(panelVisible);
}
