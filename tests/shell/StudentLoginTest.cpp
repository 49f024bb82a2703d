/*
 * Calls vTLogin() with what a user would type in the code and key fields and follows a student's
 * login through its stages: the lookup in the list, the check of paths and files, the opening of
 * the archive and the menu. The fixture records the menu calls, status lines, message boxes and a
 * request to end the program, and the tests compare these with the return value and the student
 * session. At school a test prepares the students list before the login. In the home modes the
 * student comes from the session instead, and a failed login ends the program.
 */
#include "LoginShellFixture.h"
#include "core/InstallPaths.h"
#include "core/StudentSession.h"

#include <QFileInfo>
#include <QProcess>

namespace {

struct LoginCase {
    const char* user;
    const char* key;
    // Doubles as the expected result of the login, the code in the session and the name of the
    // archive.
    int code; // 0: refused
    // Not read for a refused row, where mqAuto just fills the place.
    TModalitaQuiz mode;
};

// The rows rely on the list written by the test below. "7" becomes 0007, "12345" is cut to 2345,
// and " chiave9 " matches no code but is the key of 0009.
const LoginCase kCases[] = {
    {"7", "", 7, mqAuto},        // a short code is completed with zeros
    {"12345", "", 2345, mqAuto}, // only the last four digits count
    {" chiave9 ", "", 9, mqAm},  // a key in the code field, any case and blanks
    {"9", "chiave9", 9, mqAm},   // code and key together
    {"9", "", 0, mqAuto},        // code only for a student with a key
    {"10", "", 0, mqAuto},       // deleted
    {"11", "", 11, mqCqc1M},     // stored as QX
    {"99", "", 0, mqAuto},       // nobody
    {"CHIAVE10", "", 0, mqAuto}, // the key of a deleted student
};

} // namespace

TEST_F(LoginShellTest, LooksStudentsUpByCodeOrKeyAndOpensTheirFiles) {
    // The key of 0009 is stored with a blank inside and must still match "chiave9", so blanks are
    // ignored on the stored side too. The letter C marks 0010 as deleted.
    writeStudents({{"0007", "", "B", 'S'},
                   {"2345", "", "AB", 'S'},
                   {"0009", "CHI AVE9", "AM", 'S'},
                   {"0010", "CHIAVE10", "AB", 'C'},
                   {"0011", "", "QX", 'S'}});
    for (const LoginCase& c : kCases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.key);
        // The records pile up and the session outlives a login, so without this reset a refused
        // row would see the menu and the open archive of the row before.
        menuFor.clear();
        statuses.clear();
        studentSession().ArchivioAllievoAperto = false;
        const bool in = shell.vTLogin(QLatin1String(c.user), QLatin1String(c.key));
        EXPECT_EQ(in, c.code != 0);
        if (c.code != 0) {
            // The whole list is compared, so opening the menu twice would fail as well.
            EXPECT_EQ(menuFor, QList<int>{c.code});
            EXPECT_EQ(studentSession().CodiceAllievo, c.code);
            EXPECT_EQ(studentSession().ModoQuiz, c.mode);
            EXPECT_TRUE(studentSession().ArchivioAllievoAperto);
            // The archive did not exist: the login built it.
            EXPECT_TRUE(QFileInfo::exists(GetNameArkAllievo(c.code)));
            // The check of the files gets code and mode; last() is used because this record is not
            // cleared between rows.
            EXPECT_EQ(checked.last(), QStringLiteral("%1 %2 1").arg(c.code).arg(enumName(c.mode)));
            // The code is padded to four digits: 7 gives "Cognome0007".
            EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo,
                      QStringLiteral("Cognome%1").arg(c.code, 4, 10, QLatin1Char('0')));
        } else {
            EXPECT_TRUE(menuFor.isEmpty());
            EXPECT_TRUE(statuses.contains(QStringLiteral("  Allievo non trovato.")));
            EXPECT_TRUE(panelVisible);
            // A refusal at school leaves the program running for another try, unlike the failed
            // home login further down.
            EXPECT_FALSE(terminated);
        }
    }
    EXPECT_TRUE(boxes.problems().isEmpty()) << boxes.problems().join('|').toStdString();
}

TEST_F(LoginShellTest, AStudentWithAKeyWhoTypesOnlyTheCodeIsAskedForIt) {
    writeStudents({{"0009", "CHIAVE9", "AM", 'S'}});
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("9"), QString()));
    // The user reads the same answer as for an unknown code; that a key is needed stands in the
    // log alone.
    EXPECT_EQ(statuses, QStringList({"  Rilevazione utenti...", "  Ricerca allievo...", "  Allievo non trovato."}));
    EXPECT_TRUE(logContains(QStringLiteral("È necessaria la password, immettere la chiave di accesso: nessuna "
                                           "chiave immessa")));
    EXPECT_TRUE(logContains(QStringLiteral("Test validità credenziali = ccNeedKey")));
    EXPECT_TRUE(logContains(QStringLiteral("TFormLogin.vTLogin() > Login fallito: allievo non trovato.")));
    // A refused login must not leave a new archive behind.
    EXPECT_FALSE(QFileInfo::exists(GetNameArkAllievo(9)));
}

TEST_F(LoginShellTest, NoKeyReachesTheLog) {
    writeStudents({{"0002", "GIULIA22", "B", 'S'}, {"0009", "CHIAVE9", "AM", 'S'}});
    const std::pair<const char*, const char*> attempts[] = {
        {"9", "GIULIA22"},   // another student's key
        {"2", "giulia2x"},   // a wrong key
        {"2", ""},           // the key is needed
        {"GIULIA23", ""},    // a key in the code field that nobody has
        {" giulia22 ", "x"}, // the right key in the code field: this one gets in
    };
    for (const auto& [user, key] : attempts)
        shell.vTLogin(QLatin1String(user), QLatin1String(key));
    // Five attempts, one menu: just the last gets in, although its key field holds a wrong "x".
    EXPECT_EQ(menuFor, QList<int>{2});
    EXPECT_TRUE(logContains(QStringLiteral("TFormLogin.vTLogin() > Login fallito: allievo non trovato. - User: \"2\" "
                                           "- Key: (la chiave non corrisponde)")));
    // The log is put in upper case so that one search per key finds it however it was written,
    // such as "giulia2x" as typed. CHIAVE9 is typed by nobody here and could reach the log from
    // the list.
    const QString log = logLines().join(QLatin1Char('\n')).toUpper();
    for (const char* secret : {"GIULIA22", "GIULIA2X", "GIULIA23", "CHIAVE9"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
}

TEST_F(LoginShellTest, AKeyAddedByTheStudentsToolInLowerCaseLogsTheStudentIn) {
    // The demo tree's own 0002 holds GIULIA22 already: a key lookup finds the first holder.
    QProcess tool;
    // Runs the real tool on the folder the login reads, so both programs must agree on how a key
    // is stored.
    tool.start(QStringLiteral(VT_STUDENTS_TOOL),
               {"add", installPaths().PathRdb, "--cognome", "Ferrari", "--nome", "Marta", "--chiave", "marta31"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const int code = QString::fromUtf8(tool.readAllStandardOutput()).trimmed().toInt();
    // toInt() gives 0 for output that is not a number, so this also catches a message printed in
    // place of the new code.
    ASSERT_GT(code, 0);

    // The key was added in lower case and is typed in capitals, first alone in the code field and
    // then together with the code.
    EXPECT_TRUE(shell.vTLogin(QStringLiteral("MARTA31"), QString()));
    EXPECT_TRUE(shell.vTLogin(QString::number(code), QStringLiteral("MARTA31")));
    EXPECT_EQ(menuFor, QList<int>({code, code}));
}

TEST_F(LoginShellTest, FailedFileCheckRefusesTheStudent) {
    writeStudents({{"0007", "", "B", 'S'}});
    // The student is in the list, so the refusal comes from the file check, before the archive is
    // opened.
    filesOk = false;
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("7"), QString()));
    EXPECT_TRUE(statuses.contains(QStringLiteral("  Errore su files o percorsi...")));
    EXPECT_FALSE(studentSession().ArchivioAllievoAperto);
    EXPECT_TRUE(menuFor.isEmpty());
}

TEST_F(LoginShellTest, MissingStudentsListIsReportedAndRefused) {
    QFile::remove(studentsList());
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("1"), QString()));
    ASSERT_EQ(boxes.shownTexts().size(), 1);
    // Just the beginning is compared, as the text may go on after it.
    EXPECT_TRUE(boxes.shownTexts().first().startsWith(QStringLiteral(
        "Errore, l'archivio degli allievi non è stato trovato, verificare i percorsi e/o la rete locale.")));
    EXPECT_TRUE(panelVisible);
}

TEST_F(LoginShellTest, DamagedStudentsListIsReportedAndRefused) {
    QFile list(studentsList());
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The file exists but its bytes are no students list. Unlike a missing file, this ends in the
    // ordinary "not found" status.
    list.write(QByteArray(100, '\xff'));
    list.close();
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("1"), QString()));
    EXPECT_TRUE(statuses.contains(QStringLiteral("  Allievo non trovato.")));
}

TEST_F(LoginShellTest, MissingMastersFolderGivesInvalidPaths) {
    writeStudents({{"0007", "", "B", 'S'}});
    // Set after the list is written: the student could be found, and the masters folder alone is
    // wrong.
    installPaths().PathMst = folder.path() + QStringLiteral("nowhere/");
    EXPECT_FALSE(shell.vTLogin(QStringLiteral("7"), QString()));
    EXPECT_TRUE(statuses.contains(QStringLiteral("  Percorsi non validi.")));
    EXPECT_TRUE(logContains(QStringLiteral("Login fallito: percorsi non validi.")));
    EXPECT_TRUE(panelVisible);
}

TEST_F(LoginShellTest, DebugSwitchOnTheCommandLineTurnsDebugOnAtLogin) {
    writeStudents({{"0007", "", "B", 'S'}});
    arguments = {QStringLiteral("-vtdebugon")};
    EXPECT_TRUE(shell.vTLogin(QStringLiteral("7"), QString()));
    EXPECT_EQ(StatoDebug, 2);
}

TEST_F(LoginShellTest, FailedHomeLoginEndsTheProgram) {
    for (const TOperateModes mode : {omVtHome, omCustomKey}) {
        SCOPED_TRACE(enumName(mode).toStdString());
        OperateMode = mode;
        studentSession().CodiceAllievo = 3;
        studentSession().ModoQuiz = mqAuto;
        // Cleared for each mode, so that the second must ask for the end of the program itself.
        terminated = false;
        installPaths().PathMst = folder.path() + QStringLiteral("nowhere/");
        EXPECT_FALSE(shell.vTLogin(QString(), QString()));
        EXPECT_TRUE(terminated);
        EXPECT_TRUE(statuses.contains(QStringLiteral("  Errore di caricamento.")));
        EXPECT_TRUE(logContains(QStringLiteral("FormLogin.vTLogin() > Login fallito: archivi home non aperti. > "
                                               "Application.Terminate")));
    }
}

TEST_F(LoginShellTest, HomeLoginOpensTheStudentOfTheInstallation) {
    OperateMode = omVtHome;
    // No list is written and both fields are empty: code and mode set here are all the login has
    // to go by.
    studentSession().CodiceAllievo = 3;
    studentSession().ModoQuiz = mqAuto;
    EXPECT_TRUE(shell.vTLogin(QString(), QString()));
    EXPECT_EQ(menuFor, QList<int>{3});
    EXPECT_TRUE(QFileInfo::exists(GetNameArkAllievo(3)));
    EXPECT_FALSE(terminated);
}
