/*
 * Runs the command line tools as child processes and judges them from outside, by exit code,
 * standard output and standard error. run() starts a tool, waits for it and packs the three
 * results into a ToolRun for the tests to inspect. One test asks for help, one feeds wrong input
 * and looks for the reason in the error text, and one compares a composed sheet with the master
 * file its questions come from. Input files and trees live in a temporary folder made by the test
 * that uses them.
 */
#include "dataset/ClientDataSet.h"
#include "support/DemoTreeFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun run(const char* tool, const QStringList& args) {
    QProcess process;
    process.start(QString::fromLocal8Bit(tool), args);
    process.waitForFinished(60000);
    // A crashed tool has no meaningful exit code, so it is reported as -1 and cannot pass for a
    // success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const char* const kTools[] = {VT_DATA_TOOL, VT_PKG_TOOL,    VT_STUDENTS_TOOL,     VT_COMPOSE_TOOL,
                              VT_DEMO_TOOL, VT_BACKUP_TOOL, VT_UPDATE_SERVER_TOOL};

} // namespace

TEST(CommandLine, HelpGoesToStandardOutputAndSucceeds) {
    for (const char* tool : kTools) {
        for (const char* option : {"--help", "-h"}) {
            const ToolRun help = run(tool, {QLatin1String(option)});
            EXPECT_EQ(help.exitCode, 0) << tool << ' ' << option;
            EXPECT_TRUE(help.out.startsWith(QLatin1String("Uso"))) << tool << ' ' << help.out.toStdString();
            EXPECT_TRUE(help.err.isEmpty()) << tool << ' ' << help.err.toStdString();
        }
    }
}

TEST(CommandLine, BadInputsAreRefusedWithAMessage) {
    TestFolder folder;
    const QString tree = folder.path() + QStringLiteral("scuola/");
    const QString csv = folder.path() + QStringLiteral("lungo.csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header allows Nome five characters and Giovanni has eight, so the first data row breaks
    // the limit.
    file.write("Nome:string:5;Eta:integer\nGiovanni;7\n");
    // Closing flushes the text to disk before another process reads it.
    file.close();
    // The cases below need this student: he becomes number 0001 and holds the key AULA7 that the
    // duplicate check must find.
    ASSERT_EQ(run(VT_STUDENTS_TOOL, {"add", tree, "--cognome", "Rossi", "--chiave", "AULA7"}).exitCode, 0);

    struct Case {
        const char* tool;
        QStringList args;
        const char* message;
    };
    // A message is a fragment naming the cause, so a refusal for some other reason does not pass.
    // The key aula7 differs from AULA7 by case alone and still counts as taken.
    const Case cases[] = {
        {VT_DATA_TOOL, {"create", csv, folder.path() + "lungo.rkd"}, "più lungo dei 5 caratteri del campo \"Nome\""},
        {VT_STUDENTS_TOOL, {"add", tree, "--cognome", "Verdi", "--nascita", "31/02/99"}, "non è una data valida"},
        {VT_STUDENTS_TOOL, {"add", tree, "--cognome", "Verdi", "--chiave", "aula7"}, "è già dell'allievo 0001"},
        {VT_STUDENTS_TOOL, {"edit", tree, "1", "--scadenza", "30/13/27"}, "non è una data valida"},
        {VT_COMPOSE_TOOL, {"--root", tree, "--mode", "B"}, "manca --seed"},
        {VT_COMPOSE_TOOL, {"--root", tree, "--mode", "B", "--seed", "sette"}, "--seed \"sette\" non è un numero"},
        {VT_COMPOSE_TOOL, {"--root", tree, "--mode", "B", "--seed", "-1"}, "non è un numero"},
        {VT_COMPOSE_TOOL, {"--root", tree, "--mode", "ZZ", "--seed", "1"}, "modalità ZZ sconosciuta"},
        // The program would never find an update under another name.
        {VT_UPDATE_SERVER_TOOL, {"Vantorigo", folder.path(), "0", csv}, "non ha il nome di un pacchetto del programma"},
    };
    for (const Case& c : cases) {
        const ToolRun bad = run(c.tool, c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_NE(bad.exitCode, 0) << what;
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.message))) << what << ": " << bad.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(folder.path() + "lungo.rkd")) << "nothing is written from a refused file";
    EXPECT_EQ(run(VT_STUDENTS_TOOL, {"edit", tree, "1", "--chiave", "AULA7", "--nascita", "29/02/00"}).exitCode, 0)
        << "a student keeps his own key; 29 February 2000 was a day";
}

TEST(CommandLine, ComposedSheetShowsEachStatementBesideItsNumber) {
    TestFolder folder;
    DemoTreeFixture demoTree(folder);
    ASSERT_TRUE(demoTree.built()) << demoTree.error().toStdString();
    const ToolRun sheet = run(VT_COMPOSE_TOOL, {"--root", demoTree.root(), "--mode", "B", "--seed", "11"});
    ASSERT_EQ(sheet.exitCode, 0) << sheet.err.toStdString();

    ClientDataSet master;
    ASSERT_TRUE(master.LoadFromFile(demoTree.masterFile(mqAuto)));
    const QStringList lines = sheet.out.split(QLatin1Char('\n'));
    // Splitting leaves an empty piece after a final newline, hence at least 30 lines and not
    // exactly 30.
    ASSERT_GE(lines.size(), 30);
    for (int q = 0; q < 30; ++q) {
        // Word 0 is the question number, word 2 the Id in the master, and the statement starts at
        // word 4.
        const QStringList words = lines[q].split(QLatin1Char(' '));
        ASSERT_GE(words.size(), 5) << lines[q].toStdString();
        EXPECT_EQ(words[0].toInt(), q + 1);
        ASSERT_TRUE(master.Locate(QStringLiteral("Id"), words[2].toInt()));
        // The statement was split at its own spaces, so it is joined again; simplified() brings
        // the master's white space to the same single spaces.
        EXPECT_EQ(words.mid(4).join(QLatin1Char(' ')),
                  master.FieldByName(QStringLiteral("Testo")).AsString().simplified());
    }
}
