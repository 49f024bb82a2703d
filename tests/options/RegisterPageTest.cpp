/*
 * These tests drive the options window TFormOpzioni over a student register kept in a temporary
 * folder, sending it key and mouse events and then checking widgets, log lines and files. Most of
 * them write the students, save the settings for an operating mode, set Situazione.InitServer and
 * only then show the window, because the page it opens on and its visible tabs depend on these.
 * Hooks on the window and on the global backup object stand in for the parts that would open
 * further windows or load master files. The operating mode, install paths and backup and update
 * objects are globals, so a test changes them for the whole process while it runs.
 */
#include "register/model/RegisterFixture.h"

#include "core/InstallPaths.h"
#include "maintenance/model/Backup.h"
#include "maintenance/model/InfoBakUpd.h"
#include "maintenance/model/Update.h"
#include "options/BackupLinks.h"
#include "options/FormOpzioni.h"
#include "options/ParameterTree.h"
#include "settings/Opzioni.h"
#include "shell/CheckFilesNeedful.h"
#include "shell/CheckFilesReport.h"
#include "support/DemoTreeFixture.h"
#include "support/FakeInput.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeSystemFacts.h"
#include "support/FileTimes.h"
#include "support/ScopedFake.h"
#include "widgets/FileDialogs.h"
#include "widgets/SmoothPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The options window over a school server's register.
class RegisterPageTest : public RegisterTest {
protected:
    // The two student folders are set after the settings are read and before the window is built,
    // so the window is constructed with the fixture's paths in place. The hooks capture this,
    // which is sound because the window is a member and goes away with the fixture.
    RegisterPageTest() {
        Opzioni.RW_Opzioni(ofmRead, "test");
        installPaths().PathStu = folder.path() + QStringLiteral("Allievi/");
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        window = std::make_unique<TFormOpzioni>();
        // The result comes from the mastersLoad flag, so a test needs no master files for the
        // register to start; the next hook just counts how often results would be shown.
        window->Situazione.hooks.initMasterFiles = [this](TModalitaQuiz) { return mastersLoad; };
        window->Situazione.hooks.mostraRisultati = [this](ClientDataSet*, ClientDataSet*) { ++resultsShown; };
    }

    // The settings the window reads at each showing: the mode and the fixture's folders.
    void saveSettings(TOperateModes mode) {
        // The values go into the parameter trees first and RW_Opzioni then writes them out. Call
        // this before show(): a window already open has done its reading.
        OperateMode = mode;
        Opzioni.Param_EBase.SetParameter("PAppFileLogging", "Completo");
        Opzioni.Param_EPath.SetParameter("PathStuFolder", folder.path() + QStringLiteral("Allievi/"));
        Opzioni.Param_EPath.SetParameter("PathAllFolder", folder.path() + QStringLiteral("Schede/"));
        Opzioni.RW_Opzioni(ofmWrite, "test");
    }
    // The pending events are handled before returning, so focus, layout and selection changes
    // queued by the showing are done when a test starts checking.
    void show() {
        window->show();
        QCoreApplication::processEvents();
    }
    // A key pressed and released on the widget with the focus, as a person types it.
    void type(Qt::Key key, const QString& text = {}) {
        // The target is chosen once, so the release reaches the widget that got the press even
        // when the press moves the focus. With no focused widget the window itself gets both
        // events. The text matters for keys that an edit field would insert, such as digits and
        // the space.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    // The three fakes are declared before the window and members are destroyed in reverse order,
    // so the window is gone before the real services are put back. Keep that order when adding
    // members.
    ScopedFake<FakeInput, platform::setInput> input;
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> audio;
    std::unique_ptr<TFormOpzioni> window;
    int resultsShown = 0;
};

} // namespace

// Each row gives the mode, whether the register started, the expected opening page and whether
// tabs 3 and 4 exist. The client row has InitServer true and still expects no register tabs: only
// the server mode with a started register has them. A server whose register did not start opens on
// page 2 with the warning shown.
TEST_F(RegisterPageTest, PagesAndOpeningPageFollowTheOperatingMode) {
    const struct {
        TOperateModes mode;
        bool initServer;
        int opening;
        bool registerTabs;
    } cases[] = {
        {omStandAlone, false, 0, false},
        {omVtScClient, true, 0, false},
        {omVtScServer, false, 2, false},
        {omVtScServer, true, 4, true},
    };
    for (const auto& c : cases) {
        saveSettings(c.mode);
        // Set before show(), since the expected page and tabs follow from it.
        window->Situazione.InitServer = c.initServer;
        show();
        const QTabWidget* pager = window->Pager_Impostazioni;
        EXPECT_EQ(pager->currentIndex(), c.opening) << enumName(c.mode).toStdString();
        EXPECT_EQ(pager->isTabVisible(3), c.registerTabs);
        EXPECT_EQ(pager->isTabVisible(4), c.registerTabs);
        EXPECT_EQ(window->LabelWarning->isVisible(), c.mode == omVtScServer && !c.initServer);
        // "4" and "5" reach the pages only where they exist.
        window->Pager_Impostazioni->setCurrentIndex(0);
        // The focus goes to a button so that the digits act as page keys and are not taken as
        // typed text. A digit selects the index one below it: "4" gives page 3, and where that tab
        // is hidden the pager stays on 0.
        window->BtOpzioniOk->setFocus();
        type(Qt::Key_4, "4");
        EXPECT_EQ(pager->currentIndex(), c.registerTabs ? 3 : 0);
        type(Qt::Key_5, "5");
        EXPECT_EQ(pager->currentIndex(), c.registerTabs ? 4 : 0);
        // One window serves all the rows, so it is left here before the next row changes the mode
        // and shows it again.
        window->BtOpzioniAnnulla->click();
    }
}

// Follows one session through the keys of the register page. Bianchi is the student selected at
// the opening, and the expected texts for F4 and the detail panel rely on that.
TEST_F(RegisterPageTest, ServerOpensOnTheRegisterAndItsKeysWork) {
    writeStudents({{"0002", "Bianchi", "Luca", "B", {1, 2}}, {"0001", "Rossi", "Mario", "AM", {}}});
    saveSettings(omVtScServer);
    window->Situazione.InitServer = true;
    show();
    EXPECT_EQ(window->EpSituazione->caption(), "Elenco allievi: 2 allievi in totale");
    EXPECT_EQ(QApplication::focusWidget(), window->GrAllievi);
    EXPECT_TRUE(window->GrAllievi->isColumnHidden(AllieviGrid::ColRecord));
    EXPECT_TRUE(window->GrAllievi->isColumnHidden(AllieviGrid::ColNote));
    EXPECT_EQ(window->TbGraph->toolTip(), "Visualizza i risultati dell'allievo selezionato [Spazio]");
    EXPECT_TRUE(window->TbMod->isEnabled());
    EXPECT_TRUE(window->BtKey->isEnabled());
    EXPECT_TRUE(window->EpDettaglio->text().contains("BIANCHI LUCA - 0002"));

    // F4 opens the stick window for the selected student.
    QStringList sticks;
    // The four texts are joined with blanks, so one F4 must leave exactly one entry of code,
    // surname, name and category. The lambda refers to the local list, so the hook must not run
    // after this test body ends.
    window->Situazione.hooks.mostraChiavette = [&](const QString& k, const QString& c, const QString& n,
                                                   const QString& p, TLinguaggioId) {
        sticks << k + ' ' + c + ' ' + n + ' ' + p;
        return false;
    };
    type(Qt::Key_F4);
    EXPECT_EQ(sticks, QStringList({"0002 BIANCHI LUCA B"}));

    type(Qt::Key_Space, " ");
    EXPECT_EQ(resultsShown, 1);
    // F3 opens the search; what is typed there is text, and the digits select no page.
    type(Qt::Key_F3);
    ASSERT_TRUE(window->PnRicerca->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->Ed_Ricerca);
    // The lower-case text has to find the name shown as ROSSI, so the search ignores case. The
    // current row is then 1, counted from zero, which is the second student.
    window->Ed_Ricerca->setText("rossi");
    window->BtRicercaAvanti->click();
    EXPECT_EQ(window->GrAllievi->currentIndex().row(), 1);
    // click() does not move the focus, so both keys still go to the search field. The counter
    // therefore stays at 1, and the pager stays on 4 where "3" would otherwise select page 2.
    type(Qt::Key_Space, " ");
    type(Qt::Key_3, "3");
    EXPECT_EQ(resultsShown, 1);
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 4);
    type(Qt::Key_F3);
    EXPECT_FALSE(window->PnRicerca->isVisible());

    // F5 shows a student added meanwhile; Esc leaves like "Annulla".
    writeStudents({{"0002", "Bianchi", "Luca", "B", {1, 2}},
                   {"0001", "Rossi", "Mario", "AM", {}},
                   {"0003", "Verdi", "Anna", "B", {}}});
    // type() sends to the focused widget, so the list is given the focus explicitly before F5 and
    // Esc are tried.
    window->GrAllievi->setFocus();
    type(Qt::Key_F5);
    EXPECT_EQ(window->EpSituazione->caption(), "Elenco allievi: 3 allievi in totale");
    type(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(RegisterPageTest, BackupPageHasItsTreeAndNarrowerBars) {
    saveSettings(omVtScServer);
    window->Situazione.InitServer = true;
    show();
    EXPECT_NE(window->Param_EBakUpd->row("PEnableAutoBackup"), nullptr);
    // The widths are compared with the live panels, so the check holds at any window size: a panel
    // 400 wide needs a bar of 353.
    EXPECT_EQ(window->PBarBackup->width(), window->PnBackup->width() - 47);
    EXPECT_EQ(window->PBarUpdate->width(), window->PnUpdate->width() - 47);
}

TEST_F(RegisterPageTest, UpdatePanelFollowsTheConnectionAndItsLabelLiftsAPostponement) {
    saveSettings(omVtScServer);
    window->Situazione.InitServer = true;
    show();
    // The panel is brought up to date by AggiornaInfoBakUpd(), so each change of the fake
    // connection is followed by a call before the label and button are checked.
    facts.fake.connected = false;
    window->AggiornaInfoBakUpd();
    EXPECT_EQ(window->LbInternet->text(), "Connessione a internet non disponibile");
    EXPECT_FALSE(window->BtTestUpgrades->isEnabled());
    facts.fake.connected = true;
    window->AggiornaInfoBakUpd();
    EXPECT_EQ(window->LbInternet->text(), "Ultimo download: " + TestoDataBakUpd(Opzioni.DataLastUpdate));
    EXPECT_TRUE(window->BtTestUpgrades->isEnabled());

    rkUpdate.StatusDownld = sdRimandato;
    const QPointF inside(5, 5);
    // The event is built by hand and sent straight to the label, with the same point given in
    // label and in screen coordinates. The postponed status must return to the one still to be
    // done.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, inside, window->LbInternet->mapToGlobal(inside),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->LbInternet, &doubleClick);
    EXPECT_EQ(rkUpdate.StatusDownld, sdDafare);
}

// Starts from a server whose register is not running, with both register tabs hidden, and expects
// the file check itself to start the register and bring the tabs back. The window is never shown
// by show() here; the check is called directly.
TEST_F(RegisterPageTest, CheckFilesOnAServerWhoseRegisterFailedPreparesItNow) {
    DemoTreeFixture tree(folder);
    ASSERT_TRUE(tree.built()) << tree.error().toStdString();
    ASSERT_TRUE(tree.rewriteMaster(mqAuto, 7144)) << tree.error().toStdString();
    saveSettings(omVtScServer); // the local settings file the check looks for
    installPaths().PathMst = tree.root();
    // The code 0001 is the student number 1 used both for the archive name and for the check
    // below, so the three must change together.
    writeStudents({{"0001", "Rossi", "Mario", "B", {2}}});
    ASSERT_TRUE(FakeStudentArchiveService::writeArchive(GetNameArkAllievo(1), 7144));
    // The loop writes through pointers to the install paths, giving each a folder that exists. The
    // name comes from the address of the field modulo 97, so a remainder of 12 gives
    // "optional12/". It can differ between runs and nothing should depend on it; two equal
    // remainders would share a folder, which mkpath accepts.
    for (QString* path : {&installPaths().PathFot, &installPaths().PathCrs, &installPaths().PathVid,
                          &installPaths().PathAud, &installPaths().PathBak, &installPaths().PathLib}) {
        *path = folder.path() + QStringLiteral("optional%1/").arg(quintptr(path) % 97);
        ASSERT_TRUE(QDir().mkpath(*path));
    }
    // This has to follow the loop, which has just replaced PathLib and created its folder.
    ASSERT_TRUE(QFile::copy(tree.root() + "Book/BKM2013.PIM", installPaths().PathLib + "BKM2013.PIM"));
    window->Situazione.InitServer = false;
    window->Pager_Impostazioni->setTabVisible(3, false);
    window->Pager_Impostazioni->setTabVisible(4, false);

    EXPECT_TRUE(window->CheckFilesNeedful(1, mqAuto, false));
    // The report is still open when the check returns and belongs to the window, so it can be
    // found among its children. It is closed through its own button at the end.
    auto* report = window->findChild<CheckFilesReport*>();
    ASSERT_NE(report, nullptr);
    const QString text = report->plainText();
    for (const char* row : {"Db.Master [", "Argomenti [", "Lista.All [", "DbAllievo [", "Lc.Option [", "Dir.Photo [",
                            "File.Book [", "Dir.Backp ["})
        EXPECT_TRUE(text.contains(QLatin1String(row))) << row;
    EXPECT_TRUE(text.contains("Files e percorsi OK, esecuzione di Vantorigo consentita.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Test situazione allievi [Elenco allievi: un allievo in totale]")) << text.toStdString();
    EXPECT_TRUE(report->BtOk->isVisible());
    EXPECT_TRUE(window->Situazione.InitServer);
    EXPECT_TRUE(window->Pager_Impostazioni->isTabVisible(3));
    EXPECT_TRUE(window->Pager_Impostazioni->isTabVisible(4));
    // The tag is exactly eight characters long, so logTexts cuts right after the blank behind it.
    // contains() on a list compares whole entries, so the complete text must match.
    EXPECT_TRUE(
        logTexts(">STATUS:")
            .contains("TFormOpzioni.CheckFilesNeedfulAN() > Test files allievo necessari = True - Cod.Allievo: 1"));
    report->BtOk->click();
}

// Runs the check on its own object, without the window. The verdict is ignored because only the
// count matters: ten rows, each with one image, and two further calls make 12.
TEST_F(RegisterPageTest, ReportGetsOneProgressCallPerRow) {
    TCheckFiles check;
    int calls = 0;
    check.hooks.progress = [&](const QString&) { ++calls; };
    OperateMode = omStandAlone;
    check.CheckFilesNeedful(1, mqAuto, false);
    // The waiting text, each of the ten rows, and the verdict.
    EXPECT_EQ(check.html().count("<IMG src="), 10);
    EXPECT_EQ(calls, 10 + 2);
}

TEST_F(RegisterPageTest, EnterEditsTheStudentFieldByFieldAndEscCancels) {
    writeStudents({{"0001", "Rossi", "Mario", "CG", {}}, {"0002", "Bianchi", "Luca", "B", {}}});
    saveSettings(omVtScServer);
    window->Situazione.InitServer = true;
    show();
    window->GrAllievi->setFocus();
    // Cell() counts rows from 1 below the heading while selectRow() counts from 0, hence the
    // subtraction. Looking the code up keeps the test independent of how the list is sorted.
    const int rossi = window->Situazione.GrAllievi.Cell(1, AllieviGrid::ColCodice) == "0001" ? 1 : 2;
    window->GrAllievi->selectRow(rossi - 1);
    ASSERT_EQ(window->Situazione.RigaSelezionata, rossi);

    type(Qt::Key_Return);
    ASSERT_TRUE(window->PnCampi->isVisible());
    EXPECT_EQ(window->Situazione.DetailStatus, dtmEditing);
    EXPECT_EQ(QApplication::focusWidget(), window->Ed_Cognome);
    EXPECT_EQ(window->Ed_Cognome->text(), "ROSSI");
    EXPECT_EQ(window->Ed_CatPat->currentData().toString(), "CG") << "a category no longer offered is kept";
    EXPECT_FALSE(window->Cb_LinguaQuiz->isEnabled());
    // While the fields are open, neither the window's OK nor the deletion may be used; OK comes
    // back once the editing is cancelled below.
    EXPECT_FALSE(window->BtOpzioniOk->isEnabled());
    EXPECT_FALSE(window->TbDel->isEnabled());

    // Characters the list cannot store are refused while typing.
    window->Ed_Cognome->end(false);
    // The caret stands at the end with nothing selected, so an accepted letter would lengthen the
    // name and a refused one leaves it unchanged.
    QKeyEvent polish(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ł"));
    QApplication::sendEvent(window->Ed_Cognome, &polish);
    EXPECT_EQ(window->Ed_Cognome->text(), "ROSSI");

    type(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->Ed_Nome) << "Enter moves to the next field";
    window->Ed_Nome->setText("Paolo");
    // Only the press is sent, without a release, so that Esc counts as still held for the repeat
    // sent further down. type() would send both.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &esc);
    EXPECT_FALSE(window->PnCampi->isVisible());
    EXPECT_EQ(window->Situazione.DetailStatus, dtmDetail);
    EXPECT_TRUE(window->BtOpzioniOk->isEnabled());
    // The name typed into the field was never saved, so the list still holds the old one.
    EXPECT_EQ(window->Situazione.GrAllievi.Cell(rossi, AllieviGrid::ColNome), "MARIO");
    // Esc still held: its repeats do not close the window as the list's Esc would.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, {}, true);
    QApplication::sendEvent(window->GrAllievi, &held);
    EXPECT_TRUE(window->isVisible());
    // The release ends the held Esc, after which the keyboard is back to normal for the next
    // Enter.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window->GrAllievi, &release);

    type(Qt::Key_Return);
    ASSERT_TRUE(window->PnCampi->isVisible());
    window->Ed_Telefono->setText("0612345");
    window->TbOk->click();
    EXPECT_FALSE(window->PnCampi->isVisible());
    // The selected row is read again after saving instead of reusing the earlier number, so the
    // checks hold even if the student has moved in the list. The old category CG must survive a
    // save that changed only the telephone.
    const int dopo = window->Situazione.RigaSelezionata;
    EXPECT_EQ(window->Situazione.GrAllievi.Cell(dopo, AllieviGrid::ColCodice), "0001");
    EXPECT_EQ(window->Situazione.GrAllievi.Cell(dopo, AllieviGrid::ColTelefono), "0612345");
    EXPECT_EQ(window->Situazione.GrAllievi.Cell(dopo, AllieviGrid::ColCatPat), "CG");
    window->BtOpzioniAnnulla->click();
}

TEST_F(RegisterPageTest, BackupPageMakesABackupAndRestoresItIntoTheRegister) {
    writeStudents({{"0001", "Rossi", "Mario", "B", {2}}, {"0002", "Bianchi", "Luca", "B", {}}});
    saveSettings(omVtScServer);
    installPaths().PathBak = folder.path() + QStringLiteral("Backup/");
    window->Situazione.InitServer = true;
    show();
    QList<FileDialogRequest> asked;
    QString answer;
    // The handler stores each request and returns whatever answer holds at that moment, since it
    // captures the variable by reference; setting answer later changes the next reply. It stays
    // installed beyond this test body unless it is reset, as is done at the end.
    setFileDialogAnswer([&](const FileDialogRequest& r) {
        asked << r;
        return answer;
    });

    // Cancelled: nothing written.
    window->BtMakeBackup->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Digitare il nome del backup da creare...");
    EXPECT_EQ(asked[0].proposedName, TrkBackup::NomeBackupManuale(time.clock.now()));
    EXPECT_TRUE(QDir(installPaths().PathBak).entryList(QDir::Files).isEmpty());

    // The proposed name from the cancelled request is reused, so the file lands in the backup
    // folder under the name the window itself suggested.
    answer = installPaths().PathBak + asked[0].proposedName;
    window->BtMakeBackup->click();
    EXPECT_TRUE(QFileInfo::exists(answer));
    EXPECT_EQ(window->lbBackup->text(), "Ultimo backup: " + TestoDataBakUpd(time.clock.now()));
    EXPECT_EQ(AppOperation, opNone);

    // The list changes; the restore brings it back and the register shows it.
    const QByteArray list = readFile(listFile());
    writeStudents({{"0003", "Verdi", "Sara", "B", {}}});
    window->Pager_Impostazioni->setCurrentIndex(TFormOpzioni::kRegisterPage);
    // The list file was changed behind the window's back, so the register has to be reloaded
    // before its caption can show the single student.
    window->ReloadSituazione(-1);
    EXPECT_EQ(window->EpSituazione->caption(), "Elenco allievi: un allievo in totale");
    // Both replies are queued before the click, because the messages appear while the click is
    // being handled, and they are used in this order.
    script.pushAnswer("Si");
    script.pushAnswer("Ok");
    window->BtRestoreBackup->click();
    // Request 0 was the cancelled backup, 1 the one written and 2 the restore.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_FALSE(asked[2].save);
    EXPECT_EQ(asked[2].title, "Selezionare il backup da ripristinare...");
    EXPECT_EQ(readFile(listFile()), list);
    EXPECT_EQ(window->EpSituazione->caption(), "Elenco allievi: 2 allievi in totale");
    EXPECT_EQ(AppOperation, opNone);
    setFileDialogAnswer({});
    window->BtOpzioniAnnulla->click();
}

TEST_F(RegisterPageTest, AnAutomaticBackupShowsItsDateAndTheRestoreProposesTheNewestWritten) {
    writeStudents({{"0001", "Rossi", "Mario", "B", {}}});
    saveSettings(omVtScServer);
    installPaths().PathBak = folder.path() + QStringLiteral("Backup/");
    window->Situazione.InitServer = true;
    show();
    // No button of the window is clicked for this backup, so the label can change only through
    // this link to the global backup object.
    linkBackupToWindows(window.get());
    rkBackup.hooks.loginWindowVisible = [] { return true; };
    rkBackup.PrimoBackupOk = false;
    script.pushAnswer("Si");
    ASSERT_TRUE(rkBackup.AutoBackup());
    EXPECT_EQ(window->lbBackup->text(), "Ultimo backup: " + TestoDataBakUpd(time.clock.now()));

    // Three automatic backups written an hour apart, "02" last; then a look into the folder
    // reads them all, "01" last of all.
    const QDateTime now = time.clock.now();
    for (const auto& [name, hoursAgo] : {std::pair{"01", 3}, std::pair{"02", 1}, std::pair{"03", 2}}) {
        const QString file = installPaths().PathBak + name + QStringLiteral("-Vantorigo.vtb");
        // For "01" source and target are the same file; QFile::copy refuses an existing target, so
        // the automatic backup stays as it is. The other two become copies of it, and only their
        // times differ.
        QFile::copy(installPaths().PathBak + "01-Vantorigo.vtb", file);
        ASSERT_TRUE(setFileTimes(file, now, now.addSecs(-3600 * hoursAgo)));
    }
    // File 01 now has the latest access, a minute ahead, but the oldest writing, three hours ago.
    // Choosing by access would propose 01 and by highest name 03; only the time of writing gives
    // 02, written one hour ago.
    ASSERT_TRUE(setFileTimes(installPaths().PathBak + "01-Vantorigo.vtb", now.addSecs(60), now.addSecs(-3 * 3600)));
    QList<FileDialogRequest> asked;
    setFileDialogAnswer([&](const FileDialogRequest& r) {
        asked << r;
        return QString();
    });
    window->BtRestoreBackup->click();
    // The handler and the hooks are cleared before the assertions, because a failed ASSERT leaves
    // the test at once and would otherwise keep references to its local variables in global state.
    setFileDialogAnswer({});
    rkBackup.hooks = {};
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].proposedName, "02-Vantorigo.vtb");
    window->BtOpzioniAnnulla->click();
}

TEST(InfoBakUpd, DatesInItalianWithACapitalFirstLetter) {
    EXPECT_EQ(TestoDataBakUpd(QDateTime(QDate(2026, 12, 12), QTime(18, 5))), "Sabato 12 Dicembre 2026, 18:05");
    // The program's null date and an invalid QDateTime both give an empty text, so a label built
    // from them ends after its prefix.
    EXPECT_EQ(TestoDataBakUpd(DataNulla), "");
    EXPECT_EQ(TestoDataBakUpd(QDateTime()), "");
}

// A new student entered with the mouse, as a teacher does it: the category picked from its list,
// then one click on "OK" saves; a birth date marked wrong stays wrong whatever is picked after it,
// and "OK" does not save it.
TEST_F(RegisterPageTest, OneClickOnOkSavesAndAWrongBirthDateIsCheckedAgainThere) {
    writeStudents({{"0001", "Rossi", "Mario", "B", {}}});
    saveSettings(omVtScServer);
    window->Situazione.InitServer = true;
    show();
    window->activateWindow();
    // Focus changes reach the fields only in an active window, and the date is checked when its
    // field loses the focus, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Opens the list with real mouse clicks and waits for it to show and to close. An ASSERT in
    // here leaves only the lambda and the test goes on, which is why the chosen category is
    // checked again after the first call.
    const auto pickCategory = [this](const QString& code) {
        window->Ed_CatPat->setFocus();
        QTest::mouseClick(window->Ed_CatPat, Qt::LeftButton);
        QAbstractItemView* list = window->Ed_CatPat->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
        const QModelIndex item = list->model()->index(window->Ed_CatPat->findData(code), 0);
        // The item is scrolled into view first, because the click position is taken from its
        // rectangle in the viewport.
        list->scrollTo(item);
        QTest::qWait(QApplication::doubleClickInterval() + 100); // a release sooner belongs to the opening click
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 5000));
    };

    window->TbAdd->click();
    ASSERT_TRUE(window->PnCampi->isVisible());
    QTest::keyClicks(window->Ed_Cognome, "Verdi");
    window->Ed_DataN->setFocus();
    // With the caret at the start and nothing selected, the six digits fill the field from its
    // beginning: day 31, month 02, year 90.
    window->Ed_DataN->home(false);
    QTest::keyClicks(window->Ed_DataN, "310290");
    window->Ed_Cognome->setFocus(); // leaving the date marks it
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->TbOk->isEnabled()) << "the 31st of February";
    pickCategory("A");
    ASSERT_EQ(window->Ed_CatPat->currentData().toString(), "A");
    // The category was picked after the date was marked wrong, so this click proves that a later
    // valid choice does not let the record through. The row count of 2 is the heading and Rossi.
    QTest::mouseClick(window->TbOk, Qt::LeftButton);
    EXPECT_TRUE(window->PnCampi->isVisible()) << "a wrong birth date was saved";
    EXPECT_EQ(window->Situazione.GrAllievi.RowCount(), 2);

    window->Ed_DataN->setFocus();
    window->Ed_DataN->home(false);
    // The valid date, day 15 of month 05, is typed over the wrong one from the start of the field,
    // and leaving the field has it checked again.
    QTest::keyClicks(window->Ed_DataN, "150590");
    window->Ed_Cognome->setFocus();
    QCoreApplication::processEvents();
    pickCategory("B");
    // This single click comes right after the list has closed and must already save, taking the
    // count from 2 to 3.
    QTest::mouseClick(window->TbOk, Qt::LeftButton);
    EXPECT_FALSE(window->PnCampi->isVisible()) << "the first click on OK after the category was lost";
    EXPECT_EQ(window->Situazione.GrAllievi.RowCount(), 3);
    window->BtOpzioniAnnulla->click();
}
