/*
 * Checks how the student list, the exam-sheet histories and the student archives turn into cells
 * of the register grid, and which judgement word an error ratio gets. Loading the list sets the
 * number of rows; averages and languages are written into a row the caller names, each read from a
 * file of its own whose stamp is handed back. Row 0 holds the headings, so students start at row
 * 1. A missing file gives default cells and no box, a damaged history gives a box.
 */
#include "StudentsFixture.h"

#include "core/Giudizio.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "settings/Opzioni.h"
#include "students/Allievi.h"
#include "students/AllieviGrid.h"
#include "students/QuizFiles.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace {

// Starts from the fake service's archive and overwrites the Data field of record 3 with the text
// language and of record 4 with the audio one. The values are strings, so a test can also store
// one that is no number.
void writeLanguages(int codice, const QString& testi, const QString& audio) {
    ASSERT_TRUE(FakeStudentArchiveService::writeArchive(GetNameArkAllievo(codice)));
    ClientDataSet archive;
    ASSERT_TRUE(archive.LoadFromFile(GetNameArkAllievo(codice)));
    for (const auto& [nRec, value] : {qMakePair(3, testi), qMakePair(4, audio)}) {
        ASSERT_TRUE(archive.Locate(QStringLiteral("nRec"), nRec));
        archive.FieldByName(QStringLiteral("Data")).SetAsString(value);
        ASSERT_TRUE(archive.Post());
    }
    ASSERT_TRUE(archive.SaveToFile(GetNameArkAllievo(codice)));
}

} // namespace

using StudentsGrid = StudentsTest;

TEST_F(StudentsGrid, LoadShowsActiveStudentsInFileOrder) {
    REC_ALL verdi = student("0003", 's', QStringLiteral("  Verdi "), QStringLiteral("Giò"), QStringLiteral("Qx"));
    verdi.ScadFr = QStringLiteral("30/06/26");
    verdi.Note = QStringLiteral("  note  ");
    // Of the six records two are shown. Those marked C, c or X and the code -5 are skipped, and
    // the 200 stray bytes at the end add no row.
    writeFile(listFile(), bytesOf({student("0001", 'C'), student("0002"), student("0004", 'c'), verdi, student("-5"),
                                   student("0006", 'X')}) +
                              QByteArray(200, 'Z'));
    AllieviGrid grid;
    grid.SetCell(0, AllieviGrid::ColCodice, QStringLiteral("CODICE"));
    grid.SetRowCount(5); // left over from an earlier load

    EXPECT_EQ(rkAllievi.CaricaAllieviInGriglia(grid), 2);
    // RowCount includes the heading row, rowCount does not: 3 and 2 for two students. In the same
    // way Cell(1, ...) is index(0, ...).
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(AllieviGrid::ColCodice, Qt::Horizontal).toString(), QStringLiteral("CODICE"));
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColRecord), QStringLiteral("1"));
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColCodice), QStringLiteral("0002"));
    const QStringList row2 = [&] {
        QStringList cells;
        for (int c = 0; c < AllieviGrid::NumColonne; ++c)
            cells << grid.index(1, c).data().toString();
        return cells;
    }();
    // The record's place in the file, counted from 0 with the skipped ones included: Verdi is the
    // fourth record, so 3.
    EXPECT_EQ(row2[AllieviGrid::ColRecord], QStringLiteral("3"));
    EXPECT_EQ(row2[AllieviGrid::ColCognomeNome], QStringLiteral("VERDI GIÒ"));
    EXPECT_EQ(row2[AllieviGrid::ColCatPat], QStringLiteral("QM"));
    EXPECT_EQ(row2[AllieviGrid::ColScadFr], QStringLiteral("30/06/26"));
    EXPECT_EQ(row2[AllieviGrid::ColNote], QStringLiteral("note"));
    EXPECT_EQ(row2[AllieviGrid::ColCognome], QStringLiteral("VERDI"));
    EXPECT_EQ(row2[AllieviGrid::ColSchede], QString());

    // Without a list there is nothing to show and the grid stays as it is.
    QFile::remove(listFile());
    EXPECT_EQ(rkAllievi.CaricaAllieviInGriglia(grid), 0);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

TEST_F(StudentsGrid, AveragesOfTheExamSheets) {
    QList<int> twenty(5, 30);    // five old bad sheets ...
    // The last 15 average 0.0, all 20 give 5 * 30 / 20 = 7.5. The sheet count shown is 20 either
    // way.
    twenty += QList<int>(15, 0); // ... then fifteen newer perfect ones
    struct Case {
        const char* what;
        const char* categoria;
        std::optional<QList<int>> sheets; // none: no history file
        bool onlyLast15;
        bool letto;
        QString schede, media, giudizio;
    };
    const QLocale locale;
    const Case cases[] = {
        {"no history", "B", std::nullopt, true, false, "-", "-", "Non valutabile"},
        {"empty history", "B", QList<int>{}, true, false, "-", "-", "Non valutabile"},
        {"category C, 4 and 6 errors", "C", QList<int>{4, 6}, true, true, "2", locale.toString(5.0, 'f', 1),
         "INSUFFICIENTE"},
        {"20 sheets, newest 15", "B", twenty, true, true, "20", locale.toString(0.0, 'f', 1), "OTTIMO"},
        {"20 sheets, all of them", "B", twenty, false, true, "20", locale.toString(7.5, 'f', 1), "INSUFFICIENTE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(GetNameArkStorico(5));
        if (c.sheets) {
            ASSERT_TRUE(FakeStudentArchiveService::writeHistory(GetNameArkStorico(5), *c.sheets));
        }
        AllieviGrid grid;
        grid.SetRowCount(2);
        platform::FileStamp letto;
        EXPECT_EQ(rkAllievi.LeggiMediaErrori(QStringLiteral("0005"), 1, QString::fromLatin1(c.categoria),
                                             c.onlyLast15, grid, &letto),
                  c.letto);
        // The register keeps the cells while the history keeps this stamp.
        EXPECT_EQ(letto.matches(platform::FileStamp::of(GetNameArkStorico(5))), c.sheets.has_value());
        // The path is filled in even without a file, while the stamp then does not match.
        EXPECT_EQ(letto.path, GetNameArkStorico(5));
        EXPECT_EQ(grid.Cell(1, AllieviGrid::ColSchede), c.schede);
        EXPECT_EQ(grid.Cell(1, AllieviGrid::ColMedia), c.media);
        EXPECT_EQ(grid.Cell(1, AllieviGrid::ColGiudizio), c.giudizio);
    }
    EXPECT_TRUE(script.shownTexts().isEmpty());
}

TEST_F(StudentsGrid, SheetsAveragedFollowTheChartOption) {
    ASSERT_TRUE(FakeStudentArchiveService::writeHistory(GetNameArkStorico(5), {10, 10, 0, 0}));
    AllieviGrid grid;
    grid.SetRowCount(2);
    const QLocale locale;
    // A page size that is no number, zero or negative averages over 15: every sheet here.
    for (const char* option : {"2", "tutte", "0", "-3"}) {
        SCOPED_TRACE(option);
        Opzioni.Param_EBase.SetParameter(QStringLiteral("PResultDomXpagGrph"), QString::fromLatin1(option));
        ASSERT_TRUE(rkAllievi.LeggiMediaErrori(QStringLiteral("0005"), 1, QStringLiteral("B"), true, grid));
        // 10, 10, 0, 0 from old to new: the newest two average 0.0; with 15 in force all four
        // count, 20 / 4 = 5.0.
        const double expected = QByteArray(option) == "2" ? 0.0 : 5.0;
        EXPECT_EQ(grid.Cell(1, AllieviGrid::ColMedia), locale.toString(expected, 'f', 1));
    }
    // Opzioni is shared by the whole test program, so 15 is put back for the tests that follow.
    Opzioni.Param_EBase.SetParameter(QStringLiteral("PResultDomXpagGrph"), QStringLiteral("15"));
}

TEST_F(StudentsGrid, DamagedHistoryIsReported) {
    writeFile(GetNameArkStorico(5), QByteArray(300, 'x'));
    AllieviGrid grid;
    grid.SetRowCount(2);
    // The row gets the same word as a student without a history; the box is what tells damage from
    // absence.
    EXPECT_FALSE(rkAllievi.LeggiMediaErrori(QStringLiteral("0005"), 1, QStringLiteral("B"), true, grid));
    EXPECT_EQ(grid.Cell(1, AllieviGrid::ColGiudizio), QStringLiteral("Non valutabile"));
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].startsWith(
        QStringLiteral("Errore durante l'apertura del database storico schede esame.")));
}

TEST_F(StudentsGrid, LanguagesOfTheStudentArchive) {
    writeLanguages(1, QStringLiteral("2"), QStringLiteral("1"));
    writeLanguages(2, QStringLiteral("x"), QStringLiteral("1"));
    AllieviGrid grid;
    grid.SetRowCount(4);
    // Row 2 gets its category before the archive is read: its stored audio 1 comes out as 4, while
    // row 1, without a category, keeps its 1.
    grid.SetCell(2, AllieviGrid::ColCatPat, QStringLiteral("CG"));

    // The second archive in the XML form, which is read whole, not by its head.
    ClientDataSet xml;
    ASSERT_TRUE(xml.LoadFromFile(GetNameArkAllievo(2)));
    ASSERT_TRUE(xml.SaveToFile(GetNameArkAllievo(2), ClientDataSet::PacketFormat::Xml));

    platform::FileStamp letti[3];
    EXPECT_TRUE(rkAllievi.LeggiSlLinguaggi(QStringLiteral("0001"), 1, grid, &letti[0]));
    EXPECT_TRUE(rkAllievi.LeggiSlLinguaggi(QStringLiteral("0002"), 2, grid, &letti[1]));
    EXPECT_FALSE(rkAllievi.LeggiSlLinguaggi(QStringLiteral("0003"), 3, grid, &letti[2])); // no archive
    // Rows 1 to 3, text then audio. The x that is no number becomes 0, and a student without an
    // archive gets 0 in both.
    const QStringList expected = {"2", "1", "0", "4", "0", "0"};
    EXPECT_EQ((QStringList{grid.Cell(1, 9), grid.Cell(1, 10), grid.Cell(2, 9), grid.Cell(2, 10), grid.Cell(3, 9),
                           grid.Cell(3, 10)}),
              expected);
    for (int codice = 1; codice <= 3; ++codice)
        EXPECT_EQ(letti[codice - 1].matches(platform::FileStamp::of(GetNameArkAllievo(codice))), codice < 3) << codice;
    EXPECT_TRUE(script.shownTexts().isEmpty()); // a missing archive is only logged
}

TEST(Giudizio, JudgementWordsByErrorRatio) {
    ResetGlobalsForTesting();
    const struct {
        double ratio;
        const char* word;
    } cases[] = {
        {0.0, "OTTIMO"},        {0.0249, "OTTIMO"},   {0.025, "BUONO"},          {0.05, "DISCRETO"},
        {0.075, "SUFFICIENTE"}, {0.1, "SUFFICIENTE"}, {0.1001, "INSUFFICIENTE"}, {std::nan(""), "INSUFFICIENTE"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetGiudizio(c.ratio, true), QString::fromLatin1(c.word)) << c.ratio;
    // The flag asks for the word in the session's language; false keeps the Italian one although
    // IdLingua has changed.
    studentSession().IdLingua = 2;
    EXPECT_EQ(GetGiudizio(0.0, false), QStringLiteral("OTTIMO")); // the register's Italian word
    EXPECT_NE(GetGiudizio(0.0, true), QStringLiteral("OTTIMO"));
    ResetGlobalsForTesting();
}
