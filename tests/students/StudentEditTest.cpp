#include "StudentsFixture.h"

#include "dataset/ClientDataSet.h"
#include "students/Allievi.h"
#include "students/AllieviGrid.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "students/StudentFilesChange.h"
#include "support/SmallFileSystem.h"

#include <QFileInfo>

#include <iostream>
#include <memory>

namespace {

// Everything an edit may touch, byte for byte.
QMap<QString, QByteArray> snapshot() {
    QMap<QString, QByteArray> files;
    for (const QString& folder : {installPaths().PathStu, installPaths().PathAll})
        for (const QFileInfo& entry :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            QFile file(entry.filePath());
            files.insert(entry.filePath(), entry.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "<>");
        }
    return files;
}

class StudentEditTest : public StudentsTest {
protected:
    // A list with a deleted record and student 0002 with his archives, in the folders in use.
    void prepare() {
        writeList({student("0001", 'C'), student("0002", 'S', QStringLiteral("Neri"), QStringLiteral("Anna"))});
        ASSERT_TRUE(archives.fake.creaArchiviAllievo(2, mqAuto));
        archives.fake.requests.clear();
        grid = std::make_unique<AllieviGrid>();
        ASSERT_EQ(rkAllievi.CaricaAllieviInGriglia(*grid), 1);
        ASSERT_TRUE(rkAllievi.LeggiSlLinguaggi(QStringLiteral("0002"), 1, *grid));
        detail = DettaglioDaRiga(*grid, 1);
        detail.Cognome = QStringLiteral("Neri Rossi");
        detail.ScadFr = QStringLiteral("01/09/26");
        detail.LinguaQuiz = 1;
    }
    QStringList row() const {
        QStringList cells;
        for (int column = 0; column < AllieviGrid::NumColonne; ++column)
            cells << grid->Cell(1, column);
        return cells;
    }
    bool edit(bool newArchives = false) {
        return rkAllievi.editStudent(1, 1, QStringLiteral("0002"), newArchives ? mqCapB : mqAuto, newArchives, detail,
                                     *grid);
    }

    std::unique_ptr<AllieviGrid> grid;
    DettaglioAllievo detail;
};

} // namespace

TEST_F(StudentEditTest, AConfirmedEditChangesListCopiesAndArchiveTogether) {
    prepare();
    EXPECT_TRUE(edit());

    const QList<REC_ALL> list = readList();
    ASSERT_EQ(list.size(), 1) << "the deleted record is dropped by the save that follows";
    EXPECT_EQ(list[0].Cognome, QStringLiteral("Neri Rossi"));
    EXPECT_EQ(list[0].ScadFr, QStringLiteral("01/09/26"));
    EXPECT_EQ(readFile(installPaths().PathStu + "Allievi1.rec"), readFile(listFile()));
    EXPECT_EQ(readFile(installPaths().PathStu + "Allievi.xxx"), readFile(listFile()));
    const TInfoCustomAllievo info = customRecordOf(2);
    EXPECT_EQ(info.LinguaTxtDom, liFrancese);
    EXPECT_EQ(info.DtScadenzaFR.date(), QDate(2026, 9, 1));
    EXPECT_EQ(grid->Cell(1, AllieviGrid::ColCognome), QStringLiteral("Neri Rossi"));
    EXPECT_EQ(QDir(installPaths().PathStu).entryList(QDir::Files, QDir::Name),
              QStringList({"Allievi.rec", "Allievi.xxx", "Allievi1.rec"}));
    EXPECT_EQ(QDir(installPaths().PathAll).entryList(QDir::Files, QDir::Name),
              QStringList({GetNameArkAllievo(2).section('/', -1), GetNameArkStorico(2).section('/', -1)}));
    EXPECT_TRUE(script.shownTexts().isEmpty()) << qPrintable(script.shownTexts().join('\n'));
}

// The edit is one step: when any of its files cannot be written (a full disk, a name that is no
// file), the list, its copies, the student's archive and history and the register's row are all
// as they were, and the teacher reads that a write failed and why.
TEST_F(StudentEditTest, AnEditThatCannotBeWrittenWholeChangesNothing) {
    struct Case {
        const char* name;
        bool newArchives;
        bool fullDisk;
        const char* what;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", false, true, "scrittura", "spazio su disco esaurito"},
        // The engine reports why it could not build them.
        {"full disk, new category", true, true, "creazione dell'archivio", "la modifica non è stata salvata"},
        {"safety copy is a folder", false, false, "scrittura", "è una cartella"},
        {"safety copy is a folder, new category", true, false, "scrittura", "è una cartella"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallFileSystem disk(512);
        TestFolder tree;
        if (c.fullDisk && !disk.mounted()) {
            std::cout << "skipped: " << qPrintable(disk.skipReason()) << '\n';
            continue;
        }
        const QString root = c.fullDisk ? disk.path() : tree.path();
        installPaths().PathStu = root + QStringLiteral("Allievi/");
        installPaths().PathAll = root + QStringLiteral("Schede/");
        QDir().mkpath(installPaths().PathStu);
        QDir().mkpath(installPaths().PathAll);
        prepare();
        if (c.fullDisk)
            disk.fill(8192); // room for the locks of the list and of the student, not for the edit
        else
            ASSERT_TRUE(QDir().mkpath(installPaths().PathStu + QStringLiteral("Allievi1.rec")));
        const QMap<QString, QByteArray> before = snapshot();
        const QStringList rowBefore = row();
        const qsizetype shownBefore = script.shownTexts().size();

        EXPECT_FALSE(edit(c.newArchives));

        EXPECT_EQ(snapshot(), before) << "every file as it was, nothing left beside them";
        EXPECT_EQ(row(), rowBefore);
        ASSERT_EQ(script.shownTexts().size(), shownBefore + 1);
        const QString shown = script.shownTexts().last();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.what))) << qPrintable(shown);
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << qPrintable(shown);
        EXPECT_EQ(archives.fake.requests.size(), c.newArchives ? 1 : 0);
    }
}

// What a hostile or damaged tree may hold where a change keeps its journal and its files: nothing
// outside the two folders is touched, and a planted link is never taken for a student's file.
TEST_F(StudentEditTest, AJournalOrAFileMovedAsideThatIsNotOursIsDropped) {
    prepare();
    TestFolder elsewhere;
    const QString outside = elsewhere.file(QStringLiteral("Allievi.rec"));
    writeFile(outside, "di un altro");
    writeFile(outside + QStringLiteral(".vt-new"), "non va al suo posto");
    writeFile(StudentFilesChange::journalName(installPaths().PathStu),
              "vantorigo student files change 1\nnew " +
                  QDir(installPaths().PathStu).relativeFilePath(outside).toUtf8() + "\n");
    ASSERT_TRUE(QFile::link(outside, GetNameArkStorico(2) + QStringLiteral(".vt-old")));
    const QByteArray history = readFile(GetNameArkStorico(2));
    const QByteArray list = readFile(listFile());

    EXPECT_TRUE(finishInterruptedChange());

    EXPECT_EQ(readFile(outside), QByteArray("di un altro"));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral(".vt-new")));
    EXPECT_EQ(readFile(GetNameArkStorico(2)), history);
    EXPECT_FALSE(QFileInfo(GetNameArkStorico(2)).isSymLink());
    EXPECT_EQ(readFile(listFile()), list);
    EXPECT_FALSE(QFileInfo::exists(StudentFilesChange::journalName(installPaths().PathStu)));
    EXPECT_FALSE(QFileInfo(GetNameArkStorico(2) + QStringLiteral(".vt-old")).isSymLink());
}
