/*
 * Drives the options window as a user would, with clicks, keys and edits in its trees, and then
 * looks at three places: the widgets, the global options and mode, and the settings file on disk.
 * The window reads that file at each showing, so a test calls saveSettings() first and show()
 * after it; options set in memory only would be replaced. OK writes the file, while Annulla leaves
 * it alone and puts the folders back. Input, system facts and sound are replaced by fakes for the
 * life of the fixture.
 */
#include "OptionsFixture.h"

#include "core/InstallPaths.h"
#include "options/FormOpzioni.h"
#include "options/ParameterTree.h"
#include "shell/CheckFilesReport.h"
#include "support/FakeInput.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeSystemFacts.h"
#include "support/ScopedFake.h"
#include "widgets/MessageDialog.h"
#include "widgets/ModeSlider.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using platform::PathMap;

namespace {

// The fakes are members, so they are in place before the constructor body creates the window, and
// the destructor body deletes the window before they are taken away.
class FormOpzioniTest : public OptionsTest {
protected:
    FormOpzioniTest() {
        // The program's options start from the defaults, with every log line kept.
        Opzioni.RW_Opzioni(ofmRead, "test");
        window = new TFormOpzioni;
    }
    ~FormOpzioniTest() override { delete window; }

    // The settings file the window reads at each showing: the operating mode and the options as they
    // are now, with every log line kept.
    void saveSettings(TOperateModes mode) {
        OperateMode = mode;
        Opzioni.Param_EBase.SetParameter("PAppFileLogging", "Completo");
        Opzioni.RW_Opzioni(ofmWrite, "test");
    }
    // Shows the window and lets its fade-in run.
    void show() {
        window->show();
        QCoreApplication::processEvents();
    }
    // Delivers the key straight to the target and returns once it is handled, so no focus is
    // needed. Tests in which focus decides who gets the key use QTest::keyClick instead.
    void press(QWidget* target, Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &event);
    }
    QString settingsFile() const { return tmp.programDir() + "Vantorigo.xml"; }
    // A file that cannot be opened gives an empty text, so a search for a stored word fails as an
    // ordinary expectation.
    QString settingsText() const {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    ScopedFake<FakeInput, platform::setInput> input;
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> audio;
    TFormOpzioni* window = nullptr;
};

} // namespace

TEST_F(FormOpzioniTest, ClientOpensOnTheFirstPageWithThreePages) {
    // With this folder present the client opens on page 0.
    QDir().mkpath(PathMap::folder("C:\\Varisten\\Program\\"));
    saveSettings(omVtScClient);
    show();
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 0);
    // Indexes count from 0, so the three pages of a client are 0, 1 and 2.
    EXPECT_TRUE(window->Pager_Impostazioni->isTabVisible(2));
    EXPECT_FALSE(window->Pager_Impostazioni->isTabVisible(3));
    EXPECT_FALSE(window->Pager_Impostazioni->isTabVisible(4));
    // The two sliders stand for different pairs of modes, server and client or home and
    // stand-alone, and just one is shown at a time.
    EXPECT_FALSE(window->SlModoOperativo->isHidden());
    EXPECT_TRUE(window->SlModoAlternativo->isHidden());
    EXPECT_EQ(window->SlModoOperativo->stateCaption(), "CLIENT");
    EXPECT_FALSE(window->EdCodiceIns->isHidden());
    EXPECT_EQ(window->Param_EPath->menuWord("PathTipePreset"), "Seleziona...");
    EXPECT_EQ(window->InfoFields.value("Info_ModOp")->text(), "omVtScClient");
    EXPECT_EQ(window->windowOpacity(), 1.0);

    // The page keys reach the pages that exist.
    press(window, Qt::Key_3, "3");
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 2);
    // Key 5 means index 4, which is hidden for a client, so the pager stays on 2.
    press(window, Qt::Key_5, "5");
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 2);
    // Digits typed into a text field are text.
    window->Pager_Impostazioni->setCurrentIndex(0);
    window->EdAutoscuola->setFocus();
    // Key 2 would go to index 1 if the window took it; the focused field has to keep it.
    QTest::keyClick(window->EdAutoscuola, Qt::Key_2, Qt::NoModifier);
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 0);
}

TEST_F(FormOpzioniTest, UnpreparedServerOpensOnTheFoldersWithItsWarning) {
    saveSettings(omVtScServer);
    // Set between the construction and the showing, because the showing is what picks the first
    // page from it.
    window->Situazione.InitServer = false;
    show();
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 2);
    EXPECT_FALSE(window->LabelWarning->isHidden());
    EXPECT_FALSE(window->Pager_Impostazioni->isTabVisible(4));
    // Keys 4 and 5 mean indexes 3 and 4. An unprepared server must stay on the folders page, index
    // 2, whichever is pressed.
    press(window, Qt::Key_4, "4");
    press(window, Qt::Key_5, "5");
    EXPECT_EQ(window->Pager_Impostazioni->currentIndex(), 2);
    EXPECT_EQ(window->SlModoOperativo->stateCaption(), "SERVER");
    EXPECT_FALSE(window->btUscitaApp->isHidden());
}

TEST_F(FormOpzioniTest, StandAloneShowsTheHomeSwitchDisabled) {
    saveSettings(omStandAlone);
    // Has to be queued before ShowModal(), which blocks: the timer fires inside the modal loop and
    // closes the window from there.
    QTimer::singleShot(0, window, [this] { window->BtOpzioniAnnulla->click(); });
    window->ShowModal(); // returns once the window is closed
    EXPECT_FALSE(window->isVisible());
    // The same window is shown a second time, so the checks below also cover reopening after a
    // modal run.
    show();
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_TRUE(window->SlModoOperativo->isHidden());
    EXPECT_FALSE(window->SlModoAlternativo->isHidden());
    EXPECT_FALSE(window->SlModoAlternativo->isEnabled());
    EXPECT_EQ(window->SlModoAlternativo->stateCaption(), "StandAlone");
    EXPECT_TRUE(window->EdCodiceIns->isHidden());
    EXPECT_TRUE(window->btUscitaApp->isHidden());
    // The hidden slider takes the stand-alone word as well, so its caption would be wrong if it
    // were shown without being set again.
    EXPECT_EQ(window->SlModoOperativo->offCaption(), "StandAlone");

    // A network preset speaks of server and client again.
    window->Param_EPath->pick(window->Param_EPath->row("PathTipePreset"), "Varisten client");
    // The choice takes effect at once, without OK: the sliders change places and the caption
    // returns to CLIENT.
    EXPECT_FALSE(window->SlModoOperativo->isHidden());
    EXPECT_EQ(window->SlModoOperativo->stateCaption(), "CLIENT");
}

TEST_F(FormOpzioniTest, ChangedOptionIsFoundInTheSettingsFileAfterOk) {
    saveSettings(omStandAlone);
    show();
    ParameterTree* base = window->Param_EBase;
    base->activate(base->row("PCommentoSuDubbie")); // a toggle: "Abilitata" -> "Disabilitata"
    window->EdAutoscuola->setText("Autoscuola Prova");
    window->BtOpzioniOk->click();

    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(settingsText().contains("Visualizza_commento_su_dubbie=\"Disabilitata\""));
    EXPECT_EQ(Opzioni.NomeAutoscuola, "Autoscuola Prova");
    EXPECT_TRUE(script.shownDialogs().isEmpty()); // nothing needs a restart
    // Depends on the full logging stored by saveSettings(); a lower level could drop STATUS lines.
    EXPECT_TRUE(logTexts(">STATUS:").contains("TFormOpzioni.BtOpzioniOkClick() > Click OK su opzioni - Save: True"));

    // The next showing starts from the file.
    show();
    // Closing only hides the window, so the tree pointer is still good; the row is looked up again
    // after the reload.
    EXPECT_EQ(base->row("PCommentoSuDubbie")->text(1), "Disabilitata");
}

// The settings file keeps the keys and words schools' files hold; the window speaks of what a Linux
// PC has.
TEST_F(FormOpzioniTest, TreesNameNoWindowsThingWhileTheFileKeepsItsWords) {
    saveSettings(omStandAlone);
    show();
    ParameterTree* base = window->Param_EBase;
    QTreeWidgetItem* player = base->row("PVideoEngineCross");
    ASSERT_NE(player, nullptr);
    // The tree shows its own wording for a stored word. After the toggle, "Nel pannello" on screen
    // is "VFW" in the options and in the file.
    EXPECT_EQ(player->text(1), "Sovrapposta");
    base->activate(player);
    EXPECT_EQ(player->text(1), "Nel pannello");
    // Goes through every item of three trees, in both the name and the value column. The
    // comparison is case-sensitive, which is why DShow and Dshow are both listed.
    for (ParameterTree* tree : {window->Param_EDisplay, base, window->Param_EBakUpd})
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (const char* foreign : {"Windows", "DShow", "Dshow", "VFW", "exe"})
                for (int column : {0, 1})
                    EXPECT_FALSE((*it)->text(column).contains(QLatin1String(foreign)))
                        << (*it)->text(column).toStdString();
    EXPECT_FALSE(window->btUscitaApp->toolTip().contains("Windows"));

    window->BtOpzioniOk->click();
    EXPECT_EQ(Opzioni.Param_EBase.GetParameter("PVideoEngineCross"), "VFW");
    EXPECT_TRUE(settingsText().contains("Tipo_VideoPlayer_incroci=\"VFW\"")) << "the stored word stays";
    EXPECT_TRUE(settingsText().contains("Autorun_ad_avvio_di_Windows=")) << "and so does the key";
}

TEST_F(FormOpzioniTest, RestartQuestionAnsweredNoSavesAndGoesOn) {
    show();
    ParameterTree* display = window->Param_EDisplay;
    display->activate(display->row("PForzaAspectRatio4terzi"));
    // The request is raised by the change itself, before OK; the click below only asks about it.
    EXPECT_TRUE(Opzioni.RestartRequest);
    // The answer must be waiting before the click, because the question is asked and answered
    // within it.
    script.pushAnswer("No");
    window->BtOpzioniOk->click();
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_EQ(script.shownDialogs().first().caption, "Riavvio di Vantorigo");
    // "No" refuses the restart, not the saving: the new word is in the file.
    EXPECT_TRUE(settingsText().contains("Forza_AspectRatio4_3=\"4:3 forzato\""));
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST_F(FormOpzioniTest, AnnullaRestoresTheFoldersButKeepsTheSlidersMode) {
    saveSettings(omVtScServer);
    // Taken before the window is shown, so the last check covers everything that happened in
    // between.
    const QString before = settingsText();
    window->Situazione.InitServer = true;
    show();
    // A copy of the text, needed because the click below rewrites the shared paths at once.
    const QString pathAll = installPaths().PathAll;

    window->SlModoOperativo->click(); // SERVER -> CLIENT
    EXPECT_EQ(OperateMode, omVtScClient);
    EXPECT_FALSE(window->LabelWarning->isHidden());
    EXPECT_TRUE(window->LabelWarning->text().startsWith("Attenzione! cambiando"));
    // The client's database root moves to the server's share as soon as the slider changes, and
    // the derived folders move with it.
    EXPECT_EQ(Opzioni.Param_EPath.GetParameter("PathRdbFolder"), "\\\\SERVER\\Varisten\\");
    EXPECT_NE(installPaths().PathAll, pathAll);

    window->BtOpzioniAnnulla->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(installPaths().PathAll, pathAll);
    // Folders and mode part here: the paths are those of the server again, while the mode in
    // memory stays client. The file was not written and still holds what it held before.
    EXPECT_EQ(OperateMode, omVtScClient);
    EXPECT_EQ(settingsText(), before);
}

TEST_F(FormOpzioniTest, EscCancelsAndCtrlAltEscAsksForThePowerOff) {
    saveSettings(omVtHome);
    int powerOffs = 0;
    // Takes the place of the real order, so the test counts power-offs instead of causing one.
    window->powerOffOrder = [&] { ++powerOffs; };
    show();
    // The window asks the input fake for the modifiers. The key event sent below carries none, so
    // this assignment is what tells Ctrl+Alt+Esc from plain Esc.
    input.fake.modifiers = Qt::ControlModifier | Qt::AltModifier;
    press(window, Qt::Key_Escape);
    EXPECT_EQ(powerOffs, 1);
    // The combination must not be taken for a cancel as well.
    EXPECT_TRUE(window->isVisible());
    input.fake.modifiers = Qt::NoModifier;
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(logTexts(">STATUS:").contains("TFormOpzioni.BtOpzioniAnnullaClick() > Click Annulla su opzioni"));
}

// Keys come from the platform to the window that has the keyboard, as on a desktop without a
// window manager: the report of "Check files" must take it and never be left behind.
TEST_F(FormOpzioniTest, EscWithTheCheckReportOpenClosesOnlyTheReport) {
    saveSettings(omStandAlone);
    show();
    window->activateWindow();
    QCoreApplication::processEvents();
    // Searches again at each call, because the report may have been deleted since the last one.
    const auto report = [this] { return window->findChild<CheckFilesReport*>(); };

    window->CheckFilesNeedful(1, mqAuto, false);
    QCoreApplication::processEvents();
    ASSERT_NE(report(), nullptr);
    // The key below goes to whichever window has the keyboard, so the test means nothing unless
    // that is the report.
    ASSERT_EQ(QGuiApplication::focusWindow(), report()->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    // Hidden or already deleted both count as closed, since the deletion may still be pending.
    EXPECT_TRUE(report() == nullptr || !report()->isVisible());

    // Clears away the first report, so that the next search cannot find it in place of the new
    // one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->CheckFilesNeedful(1, mqAuto, false);
    QCoreApplication::processEvents();
    ASSERT_NE(report(), nullptr);
    window->BtOpzioniAnnullaClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(report() == nullptr || !report()->isVisible()) << "the report goes with its window";
}

TEST_F(FormOpzioniTest, DoubleClickOnTheLabelShowsAndHidesTheTeacherCode) {
    saveSettings(omVtScClient);
    show();
    EXPECT_EQ(window->EdCodiceIns->echoMode(), QLineEdit::Password);
    QTest::mouseDClick(window->LabelCodiceIns, Qt::LeftButton);
    EXPECT_EQ(window->EdCodiceIns->echoMode(), QLineEdit::Normal);
    QTest::mouseDClick(window->LabelCodiceIns, Qt::LeftButton);
    EXPECT_EQ(window->EdCodiceIns->echoMode(), QLineEdit::Password);
}

TEST_F(FormOpzioniTest, FadeRunsOnlyWhenEnabled) {
    // Comes before saveSettings(), so the word is in the file when the showing reads it.
    Opzioni.Param_EDisplay.SetParameter("PImgsFormsFade", "Disabilitata");
    saveSettings(omStandAlone);
    window->show();
    // Called directly and with no events processed: without the fade, full opacity must be there
    // at once.
    window->FormActivate();
    EXPECT_EQ(window->windowOpacity(), 1.0);
    window->close();
    // Closing leaves the window fully transparent even with the fade switched off.
    EXPECT_EQ(window->windowOpacity(), 0.0);
}

// Pictures of the first three pages for a person to look at:
// <build folder>/tests/options/screenshots/opzioni_page0.png .. opzioni_page2.png
TEST_F(FormOpzioniTest, ScreenshotsOfThePages) {
    saveSettings(omVtScClient);
    show();
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int page = 0; page < 3; ++page) {
        window->Pager_Impostazioni->setCurrentIndex(page);
        // Lets the page just chosen lay itself out and paint before it is grabbed.
        QCoreApplication::processEvents();
        const QPixmap picture = window->grab();
        // A pixmap's size is in device pixels, so this expects a screen scale of 1.
        EXPECT_EQ(picture.size(), QSize(986, 720));
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/opzioni_page%1.png").arg(page)));
    }
}

TEST_F(FormOpzioniTest, FolderTreeFollowsPresetsAndTypedRoots) {
    saveSettings(omStandAlone);
    show();
    ParameterTree* paths = window->Param_EPath;
    paths->pick(paths->row("PathTipePreset"), "Vantorigo server");
    EXPECT_EQ(paths->row("PathAllFolder")->text(1), "C:\\Users\\Public\\Vantorigo\\Schede\\");
    // The preset sets the mode too, here from stand-alone to server, and the slider follows.
    EXPECT_EQ(OperateMode, omVtScServer);
    EXPECT_FALSE(window->SlModoOperativo->isHidden());
    EXPECT_TRUE(window->SlModoOperativo->isOn());

    // Writes into the value column, as an edit in the cell would. The preset turns to
    // "personalizzati", but the folders derived from the root wait for SyncPath.
    paths->row("PathRdbFolder")->setText(1, "D:\\Dati"); // typed in place
    EXPECT_EQ(paths->menuWord("PathTipePreset"), "personalizzati");
    EXPECT_EQ(paths->row("PathAllFolder")->text(1), "C:\\Users\\Public\\Vantorigo\\Schede\\");
    paths->activate(paths->row("SyncPath"));
    EXPECT_EQ(paths->row("PathAllFolder")->text(1), "D:\\Dati\\Schede\\");
    EXPECT_TRUE(Opzioni.RestartRequest);
}
