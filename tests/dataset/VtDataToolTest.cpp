/*
 * Runs the data tool as a separate process and judges it by its exit code, its output and the
 * files it leaves. The fixture saves a small binary archive in a temporary folder; the tests dump
 * it, convert it, take its statistics, or build other files from CSV. Exit code 0 stands for
 * success, 1 for trouble with a file or its content, 2 for a command or an output name the tool
 * does not take. Where a QString cannot carry a file name, POSIX calls and a shell do the work.
 */
#include "DataSetFixtures.h"

#include "support/SmallFileSystem.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// The arguments reach the tool as they are, with no shell between. waitForFinished gathers both
// outputs while it waits, so a long dump does not block on a full pipe.
ToolRun vtData(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VT_DATA_TOOL), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VtDataTool : public testing::Test {
protected:
    void SetUp() override {
        ClientDataSet ds;
        defineArchive(ds);
        fillArchive(ds, {{101, "1", "A1", at(3, 9), true, "E"}, {102, "12", "B7", {}, {}, ""}});
        ds.Locate("IdMaster", 102);
        ds.FieldByName("TagSk").Clear(); // null, where "" above was an empty text
        ds.Post();
        ASSERT_TRUE(ds.SaveToFile(archive));
    }

    TestFolder folder;
    // Initialised from folder, which must therefore stay declared before it.
    QString archive = folder.file("A0001.RKD");
};

TEST_F(VtDataTool, DumpShowsFieldsAndOneLinePerRecordWithNullsApart) {
    const ToolRun r = vtData({"dump", archive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("(binario)"));
    EXPECT_TRUE(r.out.contains("  Blocco string(7)\n"));
    EXPECT_TRUE(r.out.contains("  dtEsame datetime\n"));
    EXPECT_TRUE(r.out.contains("[1] nRec=1 | IdMaster=101 | Capitolo=\"1\" | Blocco=\"A1\" | "
                               "dtEsame=2024-01-03 09:00:00 | rsEsame=True | TagSk=\"E\"\n"));
    // The newline ties the expected text to the end of the line, so a further field would be
    // noticed. NULL without quotes keeps a null apart from a text that says NULL.
    EXPECT_TRUE(r.out.contains("[2] nRec=2 | IdMaster=102 | Capitolo=\"12\" | Blocco=\"B7\" | "
                               "dtEsame=NULL | rsEsame=NULL | TagSk=NULL\n"));
}

TEST_F(VtDataTool, ConvertsBothWaysWithoutLoss) {
    const QString xml = folder.file("A0001.XML");
    const QString back = folder.file("ritorno.RKD");
    // The same command goes both ways: it writes XML for the .XML target and the binary form for
    // the .RKD one.
    ASSERT_EQ(vtData({"convert", archive, xml}).exitCode, 0);
    ASSERT_EQ(vtData({"convert", xml, back}).exitCode, 0);
    EXPECT_TRUE(bytesOf(xml).startsWith("<?xml"));
    EXPECT_EQ(bytesOf(back), bytesOf(archive));

    // Only the first line, left out here, may differ between the two forms; fields and records
    // must match.
    const QString fromBinary = vtData({"dump", archive}).out.section('\n', 1);
    EXPECT_EQ(vtData({"dump", xml}).out.section('\n', 1), fromBinary);
}

TEST_F(VtDataTool, CreatesFromCsvAndReportsTheFaultyLine) {
    const QString csv = folder.file("domande.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header gives name:kind, with a width for the text. An empty autoinc cell is numbered by
    // the data set, a doubled quote stands for one, and "" is an empty text, while a bare empty
    // Boolean or date cell is null.
    f.write("Id:autoinc;Testo:string:40;Vero:boolean;Quando:datetime\n"
            ";\"Il segnale; \"\"stop\"\"\";V;15/02/2024\n"
            ";\"\";;\n");
    f.close();
    const QString out = folder.file("domande.xml");
    const ToolRun created = vtData({"create", csv, out});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const ToolRun dump = vtData({"dump", out});
    EXPECT_TRUE(
        dump.out.contains("[1] Id=1 | Testo=\"Il segnale; \\\"stop\\\"\" | Vero=True | Quando=2024-02-15 00:00:00"));
    EXPECT_TRUE(dump.out.contains("[2] Id=2 | Testo=\"\" | Vero=NULL | Quando=NULL"));

    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(";x;forse;\n");
    f.close();
    const ToolRun bad = vtData({"create", csv, folder.file("no.RKD")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("riga 4")) << bad.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.file("no.RKD")));
}

TEST_F(VtDataTool, StatsAndErrors) {
    const ToolRun stats = vtData({"stats", archive});
    EXPECT_TRUE(stats.out.contains("Record: 2\n"));
    EXPECT_TRUE(stats.out.contains("  dtEsame datetime: 1 valori, 1 vuoti\n"));

    const ToolRun missing = vtData({"dump", folder.file("assente.RKD")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("assente.RKD"));
    EXPECT_EQ(vtData({"boh"}).exitCode, 2);
}

} // namespace

TEST_F(VtDataTool, SpecialFilesAreRefusedAtOnceAndNamesInAnotherEncodingAreUsedAsGiven) {
    const QString fifo = folder.file("coda.RKD");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A FIFO without a writer blocks whoever opens it to read, and /dev/zero has no end, so the
    // tool has to refuse both before reading.
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        const ToolRun run = vtData({"dump", file});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(file);
        EXPECT_TRUE(run.err.contains("non è un file ordinario")) << run.err.toStdString();
    }

    // "archivio\xE8.RKD": a Latin-1 name, not UTF-8. The shell hands the tool the bytes as they are.
    const QByteArray latin1Name = QFile::encodeName(folder.path()) + "archivio\xE8.RKD";
    ASSERT_TRUE(QFile::copy(archive, archive + ".copia"));
    // In UTF-8 a QString cannot stand for the lone byte E8, so the copy is made under a plain name
    // and then renamed by its bytes.
    ASSERT_EQ(::rename((QFile::encodeName(archive) + ".copia").constData(), latin1Name.constData()), 0);
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // In the script $0 is the tool and $1 the start of the path; printf turns \350, octal for E8,
    // into the byte. exec replaces the shell, so the exit code is the tool's own.
    p.start(QStringLiteral("/bin/sh"), {"-c", "exec \"$0\" dump \"$(printf '%s\\350.RKD' \"$1\")\"",
                                        QStringLiteral(VT_DATA_TOOL), folder.path() + "archivio"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("IdMaster=102"));
    ::unlink(latin1Name.constData()); // the temporary folder cannot name it to remove it
}

TEST_F(VtDataTool, AnOutputNameInAnotherEncodingIsWrittenUnderItsOwnBytesOrRefused) {
    // The shell hands the tool "\350" (a Latin-1 "è") as the byte it is.
    const QByteArray folderBytes = QFile::encodeName(folder.path());
    ASSERT_EQ(::mkdir((folderBytes + "cartell\xE8").constData(), 0700), 0);
    // arg() fills %3 and leaves %s to printf: the tail nuov\350.RKD gives printf '%snuov\350.RKD'
    // "$2", where $2 is the folder.
    const auto convert = [&](const char* printfTail) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"),
                {"-c", QStringLiteral("exec \"$0\" convert \"$1\" \"$(printf '%s%3' \"$2\")\"").arg(printfTail),
                 QStringLiteral(VT_DATA_TOOL), archive, folder.path()});
        EXPECT_TRUE(p.waitForFinished(30000));
        return ToolRun{p.exitCode(), {}, QString::fromUtf8(p.readAllStandardError())};
    };

    // Here the file's own name is not UTF-8 and the tool refuses it; further down only the
    // folder's name is not, and the file is written.
    const ToolRun refused = convert("nuov\\350.RKD");
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains("UTF-8")) << refused.err.toStdString();
    EXPECT_EQ(QDir(folder.path()).entryList({"nuov*"}), QStringList()) << "nothing under another name";

    const ToolRun written = convert("cartell\\350/nuovo.RKD");
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    const QByteArray target = folderBytes + "cartell\xE8/nuovo.RKD";
    struct stat info {};
    EXPECT_EQ(::stat(target.constData(), &info), 0) << "written under the very name given";

    // The temporary folder cannot name these to remove them.
    ::unlink(target.constData());
    ::rmdir((folderBytes + "cartell\xE8").constData());
}

// A full disk is named as such, never "Unknown error", and leaves no partial file behind.
TEST_F(VtDataTool, ConvertOntoAFullDiskSaysTheDiskIsFull) {
    SmallFileSystem disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.skipReason());
    // The 46 fixed characters in each name make 138 kB over 3000 records. Commas separate the
    // fields here, where the other CSV has semicolons.
    QByteArray csv = "id:integer,nome:string:200\n";
    for (int i = 0; i < 3000; ++i)
        csv += QByteArray::number(i) + ",un nome abbastanza lungo da riempire il disco " + QByteArray::number(i) + "\n";
    QFile source(folder.file("grande.csv"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(csv);
    source.close();
    // The XML source is made outside the small disk, so that in the loop only the writing meets
    // the lack of space.
    ASSERT_EQ(vtData({"create", folder.file("grande.csv"), folder.file("grande.xml")}).exitCode, 0);
    disk.fill();

    for (const char* target : {"grande.RKD", "grande.XML"}) {
        const ToolRun r = vtData({"convert", folder.file("grande.xml"), disk.path() + target});
        EXPECT_EQ(r.exitCode, 1) << target;
        EXPECT_TRUE(r.err.contains("spazio su disco esaurito")) << qPrintable(r.err);
        EXPECT_FALSE(r.err.contains("Unknown error")) << qPrintable(r.err);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList({"riempitivo"}));
    }
}

// An archive read from a data tree where a restore was cut short while it put its files in place:
// the restore is finished first, and the archive read is the restored one.
TEST_F(VtDataTool, AFileOfATreeWithARestoreCutShortIsReadOnceTheRestoreIsFinished) {
    const QString tree = folder.file("scuola/");
    ASSERT_TRUE(QDir().mkpath(tree + "Allievi") && QDir().mkpath(tree + "Schede"));
    const QString target = tree + "Schede/NQA0001.RKD";
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This text is no archive, so the dump can succeed only by reading the restored file.
    old.write("archivio di prima");
    old.close();
    ASSERT_TRUE(QFile::copy(archive, target + ".vtbrst"));
    // The journal names each file by its size and modification time, the new one's and the old one's.
    const auto identity = [](const QString& path) {
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        return QByteArray::number(qint64(info.st_size)) + ' ' +
               QByteArray::number(qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    };
    QFile journal(tree + "Allievi/Ripristino.vt-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // Both identities are taken once their files are written and closed, since a later write would
    // change the size or time and the journal would no longer match. The new file's comes first,
    // then the old one's.
    journal.write("vantorigo restore 2\nforward\nA 1 " + identity(target + ".vtbrst") + ' ' + identity(target) +
                  " NQA0001.RKD\n");
    journal.close();

    const ToolRun r = vtData({"dump", target});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("completato")) << qPrintable(r.err);
    EXPECT_EQ(bytesOf(target), bytesOf(archive));
    // The waiting .vtbrst file has taken the target's place and the journal is gone as well, so
    // nothing is left for a later run to finish.
    EXPECT_EQ(QDir(tree + "Schede").entryList(QDir::Files), QStringList({"NQA0001.RKD"}));
    EXPECT_EQ(QDir(tree + "Allievi").entryList(QDir::Files), QStringList());
}
