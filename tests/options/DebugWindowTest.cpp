/*
 * Checks the debug window from its parts upward: the log loader and the count formatter are called
 * directly, the table model works on a small in-memory archive, and the window is driven by
 * clicking its buttons. What the window knows of the quiz form comes through debugSources(), a
 * shared set of callbacks that tests fill before ShowDebugForm() and the fixture clears
 * afterwards. The log is looked up by the date of the test clock, so it has to be written before
 * the window is shown.
 */
#include "OptionsFixture.h"

#include "dataset/ClientDataSet.h"
#include "shell/DataSetTableModel.h"
#include "shell/FrmDebug.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

namespace {

// One line for each tag and a second STATUS line, six in all. The tests count on this: a loaded
// log has three leading lines more than the text, and leaving out STATUS takes away two.
const char* const FixtureLog = "08:00:00 >START:  Vantorigo\r\n"
                               "08:00:01 >STATUS: TFormOpzioni.RW_Opzioni > Begin\r\n"
                               "08:00:02 >ERRORE: TrkTools.sFileCopy() > Errore\r\n"
                               "08:00:03 >ALERTS: TFormOpzioni.CaricaConfigVr() > non avvenuta\r\n"
                               "08:00:04 >EXCEPT: AppException\r\n"
                               "08:00:05 >STATUS: TFormOpzioni.RW_Opzioni > End\r\n";

class DebugWindowTest : public OptionsTest {
protected:
    DebugWindowTest() { ModoLogging = 0; }
    // The window goes first because it may still be showing the archive. This body runs before the
    // archive member is destroyed, and clearing the sources drops the callback that points to it.
    ~DebugWindowTest() override {
        delete liveForm<TFrmDebug>();
        debugSources() = {};
    }

    QString logFile() const { return logwriter::logFileFor(time.clock.now().date()); }
    // The file closes when the function ends, so its bytes are on disk before a window reads them.
    // A failed ASSERT here returns only from this helper, not from the calling test.
    void writeLog() const {
        QDir().mkpath(logwriter::logFolder());
        QFile f(logFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FixtureLog);
    }
    // A small archive: IdMaster 10, 20, 30.
    void openArchive() {
        archive.AddFieldDef("IdMaster", FieldKind::Integer);
        archive.AddFieldDef("Domanda", FieldKind::String, 20);
        ASSERT_TRUE(archive.CreateDataSet());
        for (int id : {10, 20, 30}) {
            archive.Append();
            archive.FieldByName("IdMaster").SetAsInteger(id);
            archive.FieldByName("Domanda").SetAsString(QStringLiteral("Domanda %1").arg(id));
            archive.Post();
        }
        // The appends leave the cursor on 30. Going back to 10 gives the tests a known start, row
        // 0.
        archive.First();
        // The window receives a pointer to the fixture's own dataset, not a copy, so moves and
        // edits made in the window can be checked on the archive itself.
        debugSources().archive = [this] { return &archive; };
    }

    ClientDataSet archive;
};

} // namespace

TEST(DebugLog, TagsColourTheLinesAndStartLinesAreSetOff) {
    TestFolder tmp;
    const QString file = tmp.file("log.log");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(FixtureLog);
    // Closing flushes the text; the loader opens the same file by name and would otherwise find it
    // short.
    f.close();

    const TDebugLog all = loadDebugLog(file, false);
    EXPECT_EQ(all.caption, "file: " + file);
    // Three leading lines, the last a rule of 120 dashes, come before the six of the text. START
    // is therefore at index 3, STATUS at 4, ERRORE at 5, ALERTS at 6 and EXCEPT at 7. An invalid
    // colour means that the line keeps the default one.
    ASSERT_EQ(all.lines.size(), 9);
    EXPECT_EQ(all.lines.at(0).text, "");
    EXPECT_EQ(all.lines.at(2).text, QString(120, '-'));
    EXPECT_FALSE(all.lines.at(3).colour.isValid());
    EXPECT_EQ(all.lines.at(4).colour, QColor(0x07, 0x4E, 0x07));
    EXPECT_EQ(all.lines.at(5).colour, QColor(0x95, 0x00, 0x00));
    EXPECT_EQ(all.lines.at(6).colour, QColor(0x18, 0x18, 0x52));
    EXPECT_FALSE(all.lines.at(7).colour.isValid());

    const TDebugLog quiet = loadDebugLog(file, true);
    // Nine lines less the two STATUS ones. START comes before both of them, so it stays at index
    // 3.
    ASSERT_EQ(quiet.lines.size(), 7);
    for (const TDebugLogLine& line : quiet.lines)
        EXPECT_FALSE(line.text.contains(">STATUS:"));
    EXPECT_TRUE(quiet.lines.at(3).text.endsWith(">START:  Vantorigo"));

    const TDebugLog missing = loadDebugLog(tmp.file("nessuno.log"), false);
    EXPECT_EQ(missing.caption, "Il file \"" + tmp.file("nessuno.log") + "\" non esiste");
}

TEST(DebugLog, CountLines) {
    // Some results are differences: Normali 60 fits 100 less 40, Difficili 20 fits 30 less 10, and
    // Tipo esame 40 fits 100 less 60, with that 60 shown as svolte. The values 5, 7 and "12"
    // appear as given.
    const TDebugCounts counts{100, 40, 30, 10, 5, 7, 100, 60, "12"};
    EXPECT_EQ(debugCountLines(counts),
              QStringList({"", "Conteggio domande nel db Allievo:", "", "Normali: 60", "Difficili: 20", "Dubbie: 5",
                           "Per errori: 7", "Tipo esame: 40  (svolte: 60)", "Schede esame: 12", "", ""}));
    // An empty optional stands for a failed count and must end in the error line, not in zeros.
    EXPECT_EQ(debugCountLines(std::nullopt).last(), "Errore durante il conteggio!");
}

TEST_F(DebugWindowTest, GridShowsTheArchiveAndWritesBackOnlyWhileEditing) {
    openArchive();
    DataSetTableModel model([this] { return &archive; });
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole), "Domanda");
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole), "30");
    EXPECT_EQ(model.currentRow(), 0);

    // The row and column exist; the refusal comes only from the model not being editable yet.
    EXPECT_FALSE(model.setData(model.index(1, 1), "Cambiata", Qt::EditRole));
    model.setEditable(true);
    EXPECT_TRUE(model.setData(model.index(1, 1), "Cambiata", Qt::EditRole));
    // Lookup finds the record by its key, which proves that the edit reached record 20 although
    // the cursor was on 10.
    EXPECT_EQ(archive.Lookup("IdMaster", {20}, "Domanda"), "Cambiata");

    // Navigation moves the dataset's own cursor, so the field read afterwards is that of the last
    // record.
    model.navigate(DataSetTableModel::Move::Last);
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(archive.FieldByName("IdMaster").AsInteger(), 30);

    archive.Close(); // the quiz form closes its archive while the window shows it
    QCoreApplication::processEvents();
    // The callback still returns the dataset, now closed. The model has to look at its state, not
    // only at the pointer, to come to zero rows.
    model.reload();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DebugWindowTest, ShowsTodaysLogAndNoStatusHidesStatusLines) {
    writeLog();
    ShowDebugForm();
    ASSERT_NE(liveForm<TFrmDebug>(), nullptr);
    EXPECT_EQ(liveForm<TFrmDebug>()->windowTitle(), "file: " + logFile());
    // Each loaded line becomes one text block, so the figures are those of the loader: 9, and 7
    // once STATUS is hidden.
    EXPECT_EQ(liveForm<TFrmDebug>()->MemoDebug->document()->blockCount(), 9);
    // No archive was lent in this test, so there is nothing to edit.
    EXPECT_FALSE(liveForm<TFrmDebug>()->CkEditDb->isEnabled());

    liveForm<TFrmDebug>()->CkNoStatus->click();
    EXPECT_EQ(liveForm<TFrmDebug>()->MemoDebug->document()->blockCount(), 7);
    EXPECT_FALSE(liveForm<TFrmDebug>()->MemoDebug->toPlainText().contains(">STATUS:"));
    EXPECT_TRUE(liveForm<TFrmDebug>()->MemoDebug->toPlainText().contains(">ERRORE:"));
}

TEST_F(DebugWindowTest, MissingLogFolderIsNamedAndClosingFreesTheWindow) {
    ShowDebugForm();
    QString folder = logwriter::logFolder();
    // The message names the folder without its closing separator.
    folder.chop(1);
    EXPECT_EQ(liveForm<TFrmDebug>()->windowTitle(), "La directory \"" + folder + "\" non esiste");
    EXPECT_EQ(liveForm<TFrmDebug>()->MemoDebug->toPlainText(),
              "Attenzione! La directory \"" + folder + "\" non esiste.");

    QPointer<TFrmDebug> window = liveForm<TFrmDebug>();
    liveForm<TFrmDebug>()->BtExit->click();
    // The window is released through a deferred delete, which is delivered here explicitly because
    // no event loop is running to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QPointer turns null only when the object is really destroyed, so a window that was merely
    // hidden would fail here.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(liveForm<TFrmDebug>(), nullptr);

    ShowDebugForm(); // made again on the next use
    EXPECT_NE(liveForm<TFrmDebug>(), nullptr);
}

TEST_F(DebugWindowTest, AdvancedSwitchActsOnlyWhenDebugIsAllowed) {
    // With 2 the switch starts checked and the list is visible; one click brings the state to 1
    // and hides the list.
    StatoDebug = 2;
    ShowDebugForm();
    EXPECT_TRUE(liveForm<TFrmDebug>()->CkDebugAvanzato->isChecked());
    EXPECT_TRUE(liveForm<TFrmDebug>()->ListDebug->isVisible());
    liveForm<TFrmDebug>()->CkDebugAvanzato->click();
    EXPECT_EQ(StatoDebug, 1);
    EXPECT_FALSE(liveForm<TFrmDebug>()->ListDebug->isVisible());

    StatoDebug = 0;
    // The click itself checks the box, so the handler has to uncheck it again when the state is 0.
    liveForm<TFrmDebug>()->CkDebugAvanzato->click();
    EXPECT_EQ(StatoDebug, 0);
    EXPECT_FALSE(liveForm<TFrmDebug>()->CkDebugAvanzato->isChecked());

    liveForm<TFrmDebug>()->CkDbXml->click();
    EXPECT_TRUE(DbInXml);
}

TEST_F(DebugWindowTest, QuizFormButtonsUseTheLentSources) {
    openArchive();
    QDateTime endTime;
    QDateTime countedFrom;
    // The callbacks hold references to locals of this test, so they may be called only while its
    // body runs.
    debugSources().setSimEndTime = [&](const QDateTime& t) { endTime = t; };
    debugSources().countQuestions = [&](ClientDataSet&, const QDateTime& from) {
        countedFrom = from;
        return std::optional<TDebugCounts>(TDebugCounts{10, 4, 0, 0, 1, 2, 10, 3, "5"});
    };
    ShowDebugForm();
    EXPECT_TRUE(liveForm<TFrmDebug>()->CkEditDb->isEnabled());
    EXPECT_EQ(liveForm<TFrmDebug>()->DBGrid_Allievo->model()->rowCount(), 3);

    liveForm<TFrmDebug>()->BtTimeSim->click();
    // Five minutes from the test clock. The clock stands still between the click and this line, so
    // the times can be compared exactly.
    EXPECT_EQ(endTime, time.clock.now().addSecs(300));

    liveForm<TFrmDebug>()->BtCountDom->click();
    EXPECT_EQ(countedFrom, time.clock.now().addMonths(-6));
    // Items are in the order of the count lines, where index 3 is Normali: 10 less 4 gives 6.
    EXPECT_EQ(liveForm<TFrmDebug>()->ListDebug->item(3)->text(), "Normali: 6");

    liveForm<TFrmDebug>()->EdSearch->setText("30");
    liveForm<TFrmDebug>()->BtSearch->click();
    // The search moves the archive's cursor from 10, where openArchive() left it, to the record
    // found.
    EXPECT_EQ(archive.FieldByName("IdMaster").AsInteger(), 30);
}

TEST_F(DebugWindowTest, CountingWithoutAnOpenArchiveReportsNothing) {
    openArchive();
    // The source goes on returning a dataset, but a closed one, and the count callback must not be
    // reached with it.
    archive.Close();
    bool counted = false;
    debugSources().countQuestions = [&](ClientDataSet&, const QDateTime&) {
        counted = true;
        return std::optional<TDebugCounts>();
    };
    StatoDebug = 2;
    ShowDebugForm();
    liveForm<TFrmDebug>()->BtCountDom->click();
    EXPECT_FALSE(counted);
    EXPECT_EQ(liveForm<TFrmDebug>()->ListDebug->count(), 0);
}

TEST_F(DebugWindowTest, AStudentArchiveFileOpensInTheArchiveGrid) {
    openArchive();
    // The name ends in a timestamp after the usual extension, so the file has to open whatever its
    // last suffix is.
    const QString kept = tmp.file(QStringLiteral("NQA0012.RKD.bad-20260504-173005"));
    ASSERT_TRUE(archive.SaveToFile(kept));
    const QString damaged = tmp.file(QStringLiteral("NQA0013.RKD.bad-20260504-173005"));
    QFile broken(damaged);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("troncato");
    broken.close();
    debugSources() = {}; // no quiz form: only the file is shown
    ShowDebugForm();

    EXPECT_TRUE(liveForm<TFrmDebug>()->ApriDbAllievo(kept));
    EXPECT_EQ(liveForm<TFrmDebug>()->DBGrid_Allievo->model()->rowCount(), 3);
    // A file that cannot be read gives false and a message in the memo, and must not empty the
    // grid.
    EXPECT_FALSE(liveForm<TFrmDebug>()->ApriDbAllievo(damaged));
    EXPECT_TRUE(liveForm<TFrmDebug>()->MemoDebug->toPlainText().contains("Impossibile aprire \"" + damaged + "\""));
    EXPECT_EQ(liveForm<TFrmDebug>()->DBGrid_Allievo->model()->rowCount(), 3); // the file shown before stays
}
