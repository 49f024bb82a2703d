#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun vtStudents(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(VT_STUDENTS_TOOL), args);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(VtStudentsTool, AddsTwoStudentsToAnEmptyTreeAndListsThem) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));

    const ToolRun first = vtStudents({"add", tree, "--cognome", "Rossi", "--nome", "Mario", "--categoria", "B"});
    EXPECT_EQ(first.exitCode, 0) << qPrintable(first.err);
    EXPECT_EQ(first.out, QStringLiteral("0001\n"));
    const ToolRun second = vtStudents({"add", tree, "--cognome=Ferrari", "--nome=Giulia", "--categoria=am"});
    EXPECT_EQ(second.exitCode, 0) << qPrintable(second.err);
    EXPECT_EQ(second.out, QStringLiteral("0002\n"));

    const ToolRun list = vtStudents({"list", tree + QStringLiteral("/Allievi/Allievi.rec")});
    EXPECT_EQ(list.exitCode, 0) << qPrintable(list.err);
    EXPECT_EQ(list.out, QStringLiteral("0001\tS\tRossi\tMario\tB\n0002\tS\tFerrari\tGiulia\tAM\n"));
}

TEST(VtStudentsTool, EditsAndDeletesByCode) {
    TestFolder folder;
    const QString tree = folder.file(QStringLiteral("dati"));
    const QString listFile = tree + QStringLiteral("/Allievi/Allievi.rec");
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Rossi", "--categoria", "B"}).exitCode, 0);
    ASSERT_EQ(vtStudents({"add", tree, "--cognome", "Bruno", "--categoria", "C"}).exitCode, 0);

    const ToolRun edit = vtStudents({"edit", tree, "1", "--nome", "Paolo", "--categoria", "KB"});
    EXPECT_EQ(edit.exitCode, 0) << qPrintable(edit.err);
    const ToolRun removal = vtStudents({"delete", tree, "2"});
    EXPECT_EQ(removal.exitCode, 0) << qPrintable(removal.err);
    EXPECT_EQ(vtStudents({"list", listFile}).out, QStringLiteral("0001\tS\tRossi\tPaolo\tKB\n"));

    struct Refused {
        QStringList args;
        int exitCode;
    };
    const Refused refused[] = {
        {{"add", tree, "--nome", "Senza"}, 2},                        // no surname
        {{"add", tree, "--cognome", "Neri", "--categoria", "ZZ"}, 2}, // unknown category
        {{"add", tree, "--cognome", "Neri", "--colore", "blu"}, 2},   // unknown option
        {{"delete", tree, "7"}, 1},                                   // nobody with that code
        // Codes that once reached another student: 10001 meant 0001, x1y meant 0001.
        {{"delete", tree, "10001"}, 2},
        {{"delete", tree, "x1y"}, 2},
        {{"delete", tree, "1.4"}, 2},
        {{"delete", tree, "-1"}, 2},
        {{"delete", tree, "0"}, 2},
        {{"edit", tree, " 1", "--nome", "Ugo"}, 2},
        {{"list", folder.file(QStringLiteral("manca.rec"))}, 1},
        {{"rename", tree}, 2},
    };
    for (const Refused& r : refused) {
        const ToolRun run = vtStudents(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << qPrintable(r.args.join(' '));
        EXPECT_FALSE(run.err.isEmpty()) << qPrintable(r.args.join(' '));
    }
    EXPECT_EQ(vtStudents({"list", listFile}).out, QStringLiteral("0001\tS\tRossi\tPaolo\tKB\n"));
}

TEST(VtStudentsTool, AListThatIsNoRegularFileIsRefusedAtOnce) {
    TestFolder folder;
    const QString fifo = folder.file(QStringLiteral("Allievi.rec"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        const ToolRun run = vtStudents({"list", file});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(file);
        EXPECT_TRUE(run.err.contains(QStringLiteral("non è un file ordinario"))) << qPrintable(run.err);
    }
}
