/*
 * Exercises the rules behind the options without any window: a change is made as the user would
 * make it, and the test reads back the stored words, the restart request, the global mode and the
 * resolved install paths. What the handlers need from a window (switches, password, folder choice,
 * file check) goes through hooks that the tests replace with recorders. The handlers are bound to
 * the options first and startShowing() then takes the starting state, against which later changes
 * are compared. changeByUser() runs the handlers, while SetParameter() only stores the word.
 */
#include "OptionsFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "platform/AppDirs.h"
#include "platform/SafeMode.h"
#include "settings/LoginAccess.h"
#include "settings/OptionHandlers.h"
#include "support/FakeAutostart.h"
#include "support/ScopedFake.h"
#include "toolbox/TrkTools.h"

#include <QProcess>
#include <QStandardPaths>

using platform::PathMap;

namespace {

// Leaves each test with bound handlers and a fresh starting state. The handlers refer to the
// options of the base fixture, which is built before them and destroyed after them.
class OptionHandlersTest : public OptionsTest {
protected:
    OptionHandlersTest() {
        handlers.bind();
        handlers.startShowing();
    }

    void choosePreset(const QString& word) {
        // The old word has to be read before it is overwritten, since the handler is told both.
        // Storing first and calling second is the order that the handler finds after a choice in
        // the tree.
        const QString old = handlers.PathTipePreset;
        handlers.PathTipePreset = word;
        handlers.Param_EPathParamChanged(folderconfig::PresetItem, old, word);
    }
    QString path(const char* name) const { return opz.Param_EPath.GetParameter(QLatin1String(name)); }
    // The order is database root, contents root, program root, the same as in the expected values
    // of the tests.
    TRootFolders roots() const { return {path("PathRdbFolder"), path("PathRdtFolder"), path("PathRprFolder")}; }

    TOptionHandlers handlers{opz};
};

// An autostart facility that refuses every change.
class RefusingAutostart final : public platform::Autostart {
public:
    QString command(const QString&) override { return {}; }
    // False means that the platform refused the change; the handler answers by putting the old
    // word back.
    bool install(const QString&, const QString&) override { return false; }
    bool remove(const QString&) override { return false; }
};

} // namespace

TEST_F(OptionHandlersTest, EachRestartOptionComparesWithItsOwnWordFromTheStart) {
    const std::pair<const char*, const char*> options[] = {
        {"PImgsFormsFade", "Disabilitata"},
        {"PEnableMenuInterno", "Disabilitata"},
        {"PForzaAspectRatio4terzi", "4:3 forzato"},
    };
    for (const auto& [name, other] : options) {
        // The word in force at the start is the one compared with. Moving away from it raises the
        // request, and returning to it lowers the request again.
        const QString saved = opz.Param_EDisplay.GetParameter(name);
        opz.Param_EDisplay.changeByUser(name, other);
        EXPECT_TRUE(opz.RestartRequest) << name;
        opz.Param_EDisplay.changeByUser(name, saved);
        EXPECT_FALSE(opz.RestartRequest) << name;
    }

    // Two pending changes: taking one back leaves the other's request.
    opz.Param_EDisplay.changeByUser("PImgsFormsFade", "Disabilitata");
    opz.Param_EDisplay.changeByUser("PForzaAspectRatio4terzi", "4:3 forzato");
    // The fade is back on its starting word, but the aspect ratio still differs, so the request
    // must hold.
    opz.Param_EDisplay.changeByUser("PImgsFormsFade", "Abilitata");
    EXPECT_TRUE(opz.RestartRequest);
    // Leaving the group and coming back does not forget the pending change.
    handlers.Param_EDisplayEnter();
    // This option needs no restart itself. Changing it makes the handler work the request out
    // again, and the pending aspect ratio must still count.
    opz.Param_EDisplay.changeByUser("PHintsEnabled", "Disabilitate");
    EXPECT_TRUE(opz.RestartRequest);
    // The last difference disappears with this word, and the request goes with it.
    opz.Param_EDisplay.changeByUser("PForzaAspectRatio4terzi", "Rapporto in uso");
    EXPECT_FALSE(opz.RestartRequest);
}

TEST_F(OptionHandlersTest, GammaAppliesAtOnceWithoutRestart) {
    int applied = 0;
    handlers.hooks.gammaCorrection = [&] { ++applied; };
    // The word is given with blanks around the digit, and the hook must still be called exactly
    // once.
    opz.Param_EDisplay.changeByUser("PGammaCorrection", " 9 ");
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(opz.RestartRequest);
}

TEST_F(OptionHandlersTest, FolderChangeKeepsItsRestartWhenADisplayOptionGoesBack) {
    // A request raised by a folder does not depend on the display words: undoing the fade leaves
    // it standing, and only a new showing clears it here.
    opz.Param_EPath.changeByUser("PathRdbFolder", "D:\\Dati\\");
    opz.Param_EDisplay.changeByUser("PImgsFormsFade", "Disabilitata");
    opz.Param_EDisplay.changeByUser("PImgsFormsFade", "Abilitata");
    EXPECT_TRUE(opz.RestartRequest);
    handlers.startShowing();
    EXPECT_FALSE(opz.RestartRequest);
}

TEST_F(OptionHandlersTest, PresetSetsRootsModeAndSwitches) {
    using Shown = TModeSwitches::Shown;
    // Stand-alone and home keep database and program under the user's local data and the contents
    // under the shared documents. These roots are native paths with forward slashes, unlike the
    // drive and server words of the other presets.
    const QString local = rkTools.GetNoRoamLocalAppDataPath() + "/Vudedeza ULMO/";
    const QString documents = rkTools.GetAllUsersComDocDataPath() + "/Vudedeza ULMO/";
    struct Case {
        QString word;
        TRootFolders roots;
        TOperateModes mode;
        Shown shown;
        // True puts the slider on server or on home, false on client or on stand-alone; no value
        // means that its position is not to be touched.
        std::optional<bool> on;
    };
    const Case cases[] = {
        {"Varisten server",
         {"C:\\Varisten\\", "C:\\Varisten\\", "C:\\Varisten\\"},
         omVtScServer,
         Shown::ServerClient,
         true},
        {"Varisten client",
         {"\\\\SERVER\\Varisten\\", "C:\\Varisten\\", "\\\\SERVER\\Varisten\\"},
         omVtScClient,
         Shown::ServerClient,
         false},
        {"Vantorigo client",
         {"\\\\SERVER\\Public\\Vantorigo\\", "C:\\Users\\Public\\Vantorigo\\", "\\\\SERVER\\Public\\Vantorigo\\"},
         omVtScClient,
         Shown::ServerClient,
         false},
        {"Vantorigo stand-alone",
         {local + "Vantorigo/", documents + "Vantorigo/", local + "Vantorigo/"},
         omStandAlone,
         Shown::HomeStandAlone,
         false},
        {"Vantorigo Home",
         {local + "Vantorigo home/", documents + "Vantorigo home/", local + "Vantorigo home/"},
         omVtHome,
         Shown::HomeStandAlone,
         true},
        // A custom choice goes back to the default roots and keeps the mode.
        {"personalizzati",
         {"C:\\Varisten\\", "C:\\Varisten\\", "C:\\Varisten\\"},
         omVtHome,
         Shown::ServerClient,
         std::nullopt},
    };
    std::optional<TModeSwitches> switches;
    handlers.hooks.setModeSwitches = [&](const TModeSwitches& s) { switches = s; };
    // The order of the cases matters: the custom one expects omVtHome because the case before it
    // set that mode.
    for (const Case& c : cases) {
        // Forgets the previous case, so a preset that fails to call the hook cannot pass on an old
        // value. The restart request is lowered for the same reason.
        switches.reset();
        opz.RestartRequest = false;
        choosePreset(c.word);
        EXPECT_EQ(roots(), c.roots) << c.word.toStdString();
        EXPECT_EQ(OperateMode, c.mode) << c.word.toStdString();
        // Stops here if the hook was not called, since the next lines read through the optional.
        ASSERT_TRUE(switches) << c.word.toStdString();
        EXPECT_EQ(switches->shown, c.shown) << c.word.toStdString();
        EXPECT_EQ(switches->on, c.on) << c.word.toStdString();
        EXPECT_TRUE(opz.RestartRequest) << c.word.toStdString();
    }
}

TEST_F(OptionHandlersTest, PresetDerivesEveryFolderFromItsRoots) {
    choosePreset("Varisten client");
    // Students list and archives follow the database root on the server, the rest the local contents.
    const std::pair<const char*, QString> expected[] = {
        {"PathMstFolder", "C:\\Varisten\\"},
        {"PathAllFolder", "\\\\SERVER\\Varisten\\Schede\\"},
        {"PathStuFolder", "\\\\SERVER\\Varisten\\Allievi\\"},
        {"PathVrpFolder", "\\\\SERVER\\Varisten\\Program\\"},
        {"PathSgnFolder", "C:\\Varisten\\Signal\\"},
        {"PathFotFolder", "C:\\Varisten\\Photo\\"},
        {"PathLibFolder", "C:\\Varisten\\Book\\"},
        {"PathCrsFolder", "C:\\Varisten\\Cross\\"},
        {"PathVidFolder", "C:\\Varisten\\Video\\"},
        {"PathAudFolder", "C:\\Varisten\\Audio\\"},
        {"PathHtmFolder", "C:\\Varisten\\Html\\"},
        {"PathBakFolder", "C:\\Varisten\\Backup\\"},
    };
    for (const auto& [name, word] : expected)
        EXPECT_EQ(path(name), word) << name;
    EXPECT_EQ(installPaths().PathRdb, PathMap::root() + "net/SERVER/Varisten/");
    EXPECT_EQ(installPaths().PathAll, PathMap::root() + "net/SERVER/Varisten/Schede/");
    EXPECT_EQ(installPaths().PathVrp, PathMap::root() + "net/SERVER/Varisten/Program/");
    EXPECT_EQ(installPaths().PathBak, PathMap::root() + "C/Varisten/Backup/");
    EXPECT_EQ(installPaths().PathMst, PathMap::root() + "C/Varisten/");
    // The preset writes the roots itself, and this must not count as typing, which would turn its
    // name into "personalizzati".
    EXPECT_EQ(handlers.PathTipePreset, "Varisten client");
}

TEST_F(OptionHandlersTest, TypedRootIsCustomUntilSyncPathAddsTheSeparator) {
    opz.Param_EPath.changeByUser("PathRdbFolder", "D:\\Dati");
    // A native path is accepted as a root beside a drive path; the two are mixed here on purpose
    // of the separator check below.
    opz.Param_EPath.changeByUser("PathRdtFolder", "/srv/contenuti");
    EXPECT_EQ(handlers.PathTipePreset, "personalizzati");
    EXPECT_TRUE(opz.RestartRequest);
    // Typing a root leaves the derived folders as they were. They follow only when SyncPath is
    // clicked.
    EXPECT_EQ(path("PathAllFolder"), "C:\\Varisten\\Schede\\");

    handlers.Param_EPathParamClick("SyncPath");
    // The added separator matches the style of the root: D:\Dati gets a backslash, /srv/contenuti
    // a slash.
    EXPECT_EQ(path("PathAllFolder"), "D:\\Dati\\Schede\\");
    EXPECT_EQ(path("PathStuFolder"), "D:\\Dati\\Allievi\\");
    EXPECT_EQ(path("PathMstFolder"), "/srv/contenuti/");
    EXPECT_EQ(path("PathSgnFolder"), "/srv/contenuti/Signal/");
    EXPECT_EQ(installPaths().PathRdb, PathMap::root() + "D/Dati/");
    EXPECT_EQ(installPaths().PathAll, PathMap::root() + "D/Dati/Schede/");
    EXPECT_EQ(installPaths().PathSgn, "/srv/contenuti/Signal/");
    EXPECT_TRUE(logTexts(">STATUS:")
                    .contains("TFormOpzioni.Param_EPathParamClick() > SyncPath: Make folder name by root names"));
}

TEST_F(OptionHandlersTest, PrecedentiPutsBackTheRootsOfTheMomentTheGroupWasEntered) {
    opz.Param_EPath.SetParameter("PathRdbFolder", "E:\\Scuola");
    // Entering the group is what records the roots, so the word has to be stored before this call.
    handlers.Param_EPathEnter();
    choosePreset("Vantorigo server");
    EXPECT_EQ(path("PathAllFolder"), "C:\\Users\\Public\\Vantorigo\\Schede\\");
    choosePreset("precedenti");
    // The roots come from the recorded state, not from the preset chosen in between. E:\Scuola was
    // stored without its separator and returns with it.
    EXPECT_EQ(roots(), (TRootFolders{"E:\\Scuola\\", "C:\\Varisten\\", "C:\\Varisten\\"}));
    EXPECT_EQ(path("PathAllFolder"), "E:\\Scuola\\Schede\\");
    EXPECT_EQ(path("PathBakFolder"), "C:\\Varisten\\Backup\\");
    EXPECT_EQ(OperateMode, omVtScServer); // "precedenti" keeps the mode the other preset set
}

TEST_F(OptionHandlersTest, StickLeavesTheFoldersAlone) {
    // In this mode folder actions must have no effect beyond the word typed: no derived folders,
    // no change of mode, no restart and no switches.
    OperateMode = omCustomKey;
    int switchesSet = 0;
    handlers.hooks.setModeSwitches = [&](const TModeSwitches&) { ++switchesSet; };
    opz.Param_EPath.SetParameter("PathRdbFolder", "E:\\");
    choosePreset("Vantorigo server");
    opz.Param_EPath.changeByUser("PathRdtFolder", "E:\\Contenuti\\");
    // Even the explicit request to derive the folders is ignored, so PathAllFolder still belongs
    // to the default root.
    handlers.Param_EPathParamClick("SyncPath");
    EXPECT_EQ(path("PathRdbFolder"), "E:\\");
    EXPECT_EQ(path("PathAllFolder"), "C:\\Varisten\\Schede\\");
    EXPECT_EQ(OperateMode, omCustomKey);
    EXPECT_FALSE(opz.RestartRequest);
    EXPECT_EQ(switchesSet, 0);
}

TEST_F(OptionHandlersTest, AutoSetupTakesTheFirstExistingInstallation) {
    // The mode decides which places are searched, so it is set before the setup runs.
    OperateMode = omVtScServer;
    makeFolder("D:\\Varisten\\");
    int warningsHidden = 0;
    handlers.hooks.hideWarning = [&] { ++warningsHidden; };
    choosePreset("AUTO SETUP...");
    // Only the folder on D: exists, and all three roots are taken from it. The derived folders
    // follow, as the backup folder shows.
    EXPECT_EQ(roots(), (TRootFolders{"D:\\Varisten\\", "D:\\Varisten\\", "D:\\Varisten\\"}));
    EXPECT_EQ(path("PathBakFolder"), "D:\\Varisten\\Backup\\");
    EXPECT_TRUE(opz.RestartRequest);
    // A setup that succeeds also takes down the window's warning, once.
    EXPECT_EQ(warningsHidden, 1);
    EXPECT_TRUE(logTexts(">STATUS:")
                    .contains("TFormOpzioni.AutoPathConfig() > End auto paths = True - OpMode: omVtScServer - "
                              "PathRdbFolder: D:\\Varisten\\ "
                              "- PathRdtFolder: D:\\Varisten\\ - PathRprFolder: D:\\Varisten\\"));

    // At home, the contents stay on the earlier product's folder when it is there.
    const QString home = rkTools.GetRoamingUserAppDataPath() + "/Vudedeza ULMO/Vantorigo home/";
    makeFolder(home);
    makeFolder("C:\\Varisten\\");
    // The mode to search for is the argument here; OperateMode is still the server's. Database and
    // program take the home folder, the contents C:\Varisten\.
    EXPECT_TRUE(handlers.AutoPathConfig(omVtHome));
    EXPECT_EQ(roots(), (TRootFolders{home, "C:\\Varisten\\", home}));
}

TEST_F(OptionHandlersTest, AutoSetupWithoutAnInstallationChangesNothing) {
    OperateMode = omVtScClient;
    choosePreset("AUTO SETUP...");
    // Nothing was created on disk, so the search ends with False, the default roots stay and no
    // restart is asked for.
    EXPECT_EQ(roots(), (TRootFolders{"C:\\Varisten\\", "C:\\Varisten\\", "C:\\Varisten\\"}));
    EXPECT_FALSE(opz.RestartRequest);
    EXPECT_TRUE(
        logTexts(">STATUS:")
            .contains("TFormOpzioni.AutoPathConfig() > End auto paths = False - OpMode: omVtScClient - PathRdbFolder: "
                      "C:\\Varisten\\ - PathRdtFolder: C:\\Varisten\\ - PathRprFolder: C:\\Varisten\\"));
    // This mode has no automatic setup and gets a plain refusal.
    EXPECT_FALSE(handlers.AutoPathConfig(omCustomKey));
}

TEST_F(OptionHandlersTest, PasswordGuardsDebugAndLogging) {
    struct Case {
        const char* option;
        const char* newWord;
        const char* title;
    };
    const Case cases[] = {{"PModoDebug", "Abilitata", "Autenticazione ULMO"},
                          {"PAppFileLogging", "Solo errori", "AUtenticazione ULMO"}};
    for (const Case& c : cases) {
        const QString old = opz.Param_EBase.GetParameter(c.option);
        // Cancelled, wrong and right, in that order. The first two must leave the old word, so the
        // right one comes last, because it changes the word for good.
        const std::optional<QString> answers[] = {std::nullopt, QStringLiteral("ulmo1993"),
                                                  QString::fromLatin1(MasterKey)};
        for (const std::optional<QString>& answer : answers) {
            QStringList asked;
            // Set again on each round, because it refers to the list and the answer of that round.
            handlers.hooks.askPassword = [&](const QString& title, const QString& prompt) {
                asked << title + "|" + prompt;
                return answer;
            };
            opz.Param_EBase.changeByUser(c.option, c.newWord);
            // Exactly one question per change: putting the old word back must not run the guard a
            // second time.
            EXPECT_EQ(asked, QStringList{QString(c.title) + "|Password: "});
            EXPECT_EQ(opz.Param_EBase.GetParameter(c.option),
                      answer == QString::fromLatin1(MasterKey) ? c.newWord : old)
                << c.option << " " << answer.value_or("(annullata)").toStdString();
        }
    }
}

TEST_F(OptionHandlersTest, AutorunFollowsTheOption) {
    ScopedFake<FakeAutostart, platform::setAutostart> autostart;
    opz.Param_EBase.changeByUser("PStartAutorun", "Abilitata");
    // The entry is kept under the program's name and holds the path of the executable;
    // autorunValue() reads the same path back.
    EXPECT_EQ(autostart.fake.entries.value("Vantorigo"), platform::executablePath());
    EXPECT_EQ(TOptionHandlers::autorunValue(), platform::executablePath());
    opz.Param_EBase.changeByUser("PStartAutorun", "Disabilitata");
    EXPECT_TRUE(autostart.fake.entries.isEmpty());
    // With no entry left, switching off again is no failure.
    opz.Param_EBase.SetParameter("PStartAutorun", "Abilitata");
    // The option says on while no entry exists, because the word was only stored. Removing what is
    // not there must still count as success.
    opz.Param_EBase.changeByUser("PStartAutorun", "Disabilitata");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PStartAutorun"), "Disabilitata");
    // One line for each of the three changes by the user; the word stored directly writes none.
    EXPECT_EQ(logTexts(">STATUS:").filter("Impostatazione di autorun").size(), 3);
    EXPECT_TRUE(logTexts(">ERRORE:").isEmpty());
}

TEST_F(OptionHandlersTest, RefusedAutorunPutsTheOldWordBack) {
    ScopedFake<RefusingAutostart, platform::setAutostart> autostart;
    int shownAgain = 0;
    // Tells the view that a word has changed behind its back, so that it can show the old one
    // again.
    handlers.hooks.wordsChanged = [&] { ++shownAgain; };
    opz.Param_EBase.changeByUser("PStartAutorun", "Abilitata");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PStartAutorun"), "Disabilitata");
    EXPECT_EQ(shownAgain, 1);
    // The whole list is compared, so exactly one error is logged; the refusal is reported there
    // and not in a dialog.
    EXPECT_EQ(
        logTexts(">ERRORE:"),
        QStringList{"TFormOpzioni.Param_EBaseParamChanged() > Impossibile impostare l'applicazione in autorun - "
                    "Errore: Accesso negato (add) alla chiave: \\Software\\Microsoft\\Windows\\CurrentVersion\\Run"});
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(OptionHandlersTest, CheckItemsRunTheFileCheckOfTheirMode) {
    QList<std::tuple<int, TModalitaQuiz, bool>> checks;
    handlers.hooks.checkFilesNeedful = [&](int code, TModalitaQuiz mode, bool quiet) {
        checks.append({code, mode, quiet});
        return true;
    };
    const std::pair<const char*, TModalitaQuiz> items[] = {{"CheckPathAB", mqAuto},   {"CheckPathAM", mqAm},
                                                           {"CheckPathSS", mqSuperC}, {"CheckPathCQ", mqOld1M},
                                                           {"CheckPathQQ", mqCqc1M},  {"CheckPathKB", mqCapB}};
    // With no student selected the check gets code 1 instead of 0.
    studentSession().CodiceAllievo = 0;
    for (const auto& [item, mode] : items) {
        // Emptied on each round, so the size check proves that one click starts one check.
        checks.clear();
        handlers.Param_EPathParamClick(item);
        ASSERT_EQ(checks.size(), 1) << item;
        EXPECT_EQ(checks.first(), std::make_tuple(1, mode, false)) << item;
    }
    studentSession().CodiceAllievo = 42;
    handlers.Param_EPathParamClick("CheckPathQQ");
    // A selected student's code is handed on as it is, 42 here.
    EXPECT_EQ(std::get<0>(checks.last()), 42);
    EXPECT_TRUE(logTexts(">STATUS:")
                    .contains("TFormOpzioni.Param_EPathParamClick() > CheckPathQQ: Check files allievo CQC 2021"));
}

TEST_F(OptionHandlersTest, FolderEditorSetsOnlyTheChosenFolder) {
    QString offered;
    QString chosen = "/srv/foto/";
    // Returns the variable by reference to it, so changing chosen later changes the answer without
    // setting the hook again.
    handlers.hooks.chooseFolder = [&](const QString& title, const QString& start) {
        offered = title + "|" + start;
        return chosen;
    };
    handlers.Param_EPathParamCustomEdit("PathFotFolder");
    // The dialog starts from the folder now in the option.
    EXPECT_EQ(offered, "Select directory...|C:\\Varisten\\Photo\\");
    EXPECT_EQ(path("PathFotFolder"), "/srv/foto/");
    // One content folder is no root: it asks for no restart and leaves the preset name alone.
    EXPECT_FALSE(opz.RestartRequest);
    EXPECT_EQ(handlers.PathTipePreset, "Seleziona...");

    chosen.clear(); // cancelled
    // An empty answer means cancelled, and the folder chosen before must remain.
    handlers.Param_EPathParamCustomEdit("PathFotFolder");
    EXPECT_EQ(path("PathFotFolder"), "/srv/foto/");
}

// Outside safe mode, as the installed launcher runs the program: the option writes the desktop's
// autostart entry, which starts the launcher, and the option reads it back as on.
TEST_F(OptionHandlersTest, OutsideSafeModeTheAutorunOptionWritesAValidAutostartEntry) {
    // Kept for the end of the test. The variable is pointed at the temporary folder before the
    // real mode is switched on, so the entry is not written to the user's own desktop settings.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (tmp.path() + "config").toUtf8());
    // The blank in the folder name matters: the Exec line is correct only if it puts the path in
    // quotes.
    const QString launcher = tmp.path() + "usr bin/vantorigo";
    QDir().mkpath(QFileInfo(launcher).path());
    // Within this test the name means the launcher file and hides the fixture member that is also
    // called script.
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    // The launcher is made executable, as an installed one would be, before its path is handed
    // over.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    qputenv("VANTORIGO_LAUNCHER", launcher.toUtf8());
    platform::overrideRealMode(1);

    opz.Param_EBase.changeByUser("PStartAutorun", "Abilitata");
    const QString entry = tmp.path() + "config/autostart/Vantorigo.desktop";
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no autostart entry written";
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    file.close();
    EXPECT_EQ(lines.value(0), "[Desktop Entry]");
    EXPECT_TRUE(lines.contains("Type=Application"));
    EXPECT_TRUE(lines.contains("Exec=\"" + launcher + "\""));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // The outside check runs only where the tool is installed; the lines above have already
    // checked the entry's main keys.
    if (!validator.isEmpty()) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validator, {entry});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    }
    // Makes file and desktop disagree: the file is written with the option off while the entry
    // still exists. Reading must believe the entry and give "Abilitata".
    opz.Param_EBase.SetParameter("PStartAutorun", "Disabilitata");
    opz.RW_Opzioni(ofmWrite, "test");
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PStartAutorun"), "Abilitata") << "the entry names the launcher";

    opz.Param_EBase.changeByUser("PStartAutorun", "Disabilitata");
    // Switching off deletes the entry file itself instead of leaving a disabled one.
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_TRUE(logTexts(">ERRORE:").isEmpty());

    // Ends the override, which is global and would otherwise carry over into the tests that
    // follow.
    platform::overrideRealMode(-1);
    qunsetenv("VANTORIGO_LAUNCHER");
    qputenv("XDG_CONFIG_HOME", config);
}
