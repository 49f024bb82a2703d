/*
 * Runs opz.LeggiParam against a pretend executable placed in different folders and checks what
 * comes back: the result, OperateMode, the four texts it fills, the folders, the dialogs and the
 * log. The outcome depends on the folder, the mode held before the call and the arguments, so a
 * test places the executable and sets the mode it needs before calling run. Drive E: is mapped to
 * a folder under the temporary directory, which lets a stick be simulated without hardware. Dialog
 * answers are queued in the script before the call that shows the dialog.
 */
#include "SettingsFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "platform/AppDirs.h"
#include "platform/PathMap.h"
#include "settings/CommandLine.h"

#include <QDir>

using platform::PathMap;

namespace {

// Where the pretend executable sits for one case.
enum class Place { Program, ProgramCapital, OtherFolder, StickRoot, StickFolder };

class CommandLineTest : public SettingsTest {
protected:
    // The base fixture is built first, so its temporary folder already exists when stick() is used
    // here.
    CommandLineTest() { PathMap::setDriveFolder('E', stick()); }
    // The drive table is static and outlives the fixture; without this a later test would still
    // see E: pointing at this test's folder.
    ~CommandLineTest() override { PathMap::setDriveFolder('E', {}); }

    // Ends with a slash because callers append file names directly.
    QString stick() const { return tmp.path() + "media/STICK/"; }

    void placeExecutable(Place place) {
        // Program and ProgramCapital differ in the case of the folder name alone, and the launch
        // table expects both to be accepted.
        const QString folder = place == Place::Program          ? tmp.programDir()
                               : place == Place::ProgramCapital ? tmp.path() + "Program/"
                               : place == Place::OtherFolder    ? tmp.path() + "Vantorigo 2/"
                               : place == Place::StickRoot      ? stick()
                                                                : stick() + "program/";
        // The folder is created for real, but the executable is just a path handed to the platform
        // layer; no file of that name is written here.
        QDir().mkpath(folder);
        platform::setExecutablePathForTesting(folder + "Vantorigo");
    }

    // The hook copies the argument list, so it stays valid after the caller's temporary list is
    // gone. LeggiParam fills the four members, which the tests compare afterwards.
    bool run(const QStringList& args) {
        opz.hooks.arguments = [args] { return args; };
        return opz.LeggiParam(code, surname, name, licence, liItaliano);
    }

    // They start as "x" so that a text emptied by the call can be told from one left untouched.
    QString code = "x", surname = "x", name = "x", licence = "x";
};

} // namespace

TEST_F(CommandLineTest, LaunchSwitchesAndTheProgramFolder) {
    // The § splits the -n: value into surname and name, and both come back in upper case. Without
    // a § the whole value is the name: "-n:verdi" gives an empty surname and "VERDI".
    const QStringList launch = {"-rk2010", "-c:0042", "-n:rossi§Mario Luigi", "-m:omCustomScool"};
    struct Case {
        const char* what;
        QStringList args;
        Place place;
        bool result;
        TOperateModes mode;
        QString code, surname, name;
        bool box;
    };
    // Two refusals differ here: another folder ends in omUdefined without a dialog, the stick root
    // in omNoMessage with one, and both still report the code and names they parsed. Mode names
    // are case-sensitive, so "-m:omcustomscool" leaves omStandAlone. With "-c:5" ahead of
    // "-rk2010" nothing is parsed and the code stays empty.
    const Case cases[] = {
        {"launch", launch, Place::ProgramCapital, true, omCustomScool, "0042", "ROSSI", "MARIO LUIGI", false},
        {"lower-case folder", launch, Place::Program, true, omCustomScool, "0042", "ROSSI", "MARIO LUIGI", false},
        {"other folder", launch, Place::OtherFolder, false, omUdefined, "0042", "ROSSI", "MARIO LUIGI", false},
        {"other folder on a stick", launch, Place::StickFolder, true, omCustomScool, "0042", "ROSSI", "MARIO LUIGI",
         false},
        {"stick root", launch, Place::StickRoot, false, omNoMessage, "0042", "ROSSI", "MARIO LUIGI", true},
        {"name only",
         {"-rk2010", "-n:verdi", "-m:omcustomscool", "-x:1"},
         Place::Program,
         true,
         omStandAlone,
         "",
         "",
         "VERDI",
         false},
        {"last switch wins",
         {"-rk2010", "-c:1", "-c:2", "-m:omCustomHome"},
         Place::Program,
         true,
         omCustomHome,
         "2",
         "",
         "",
         false},
        {"no parameters", {}, Place::Program, false, omStandAlone, "", "", "", false},
        {"unknown first parameter", {"-c:5", "-rk2010"}, Place::Program, false, omStandAlone, "", "", "", false},
        {"no parameters elsewhere", {}, Place::OtherFolder, false, omUdefined, "", "", "", false},
    };
    for (const Case& c : cases) {
        // The previous case may have left another mode, and several cases expect this one to
        // survive the call.
        OperateMode = omStandAlone;
        placeExecutable(c.place);
        if (c.box)
            script.pushAnswer("Ok");
        // The script keeps its dialogs over all cases, so each case is judged by the difference.
        const qsizetype boxes = script.shownDialogs().size();
        EXPECT_EQ(run(c.args), c.result) << c.what;
        EXPECT_EQ(OperateMode, c.mode) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(surname, c.surname) << c.what;
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(licence, "") << c.what;
        EXPECT_EQ(script.shownDialogs().size() - boxes, c.box ? 1 : 0) << c.what;
    }
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST_F(CommandLineTest, RefusedFoldersAreLoggedAndExplained) {
    placeExecutable(Place::StickRoot);
    script.pushAnswer("Ok");
    run({"-rk2010", "-c:7"});
    EXPECT_EQ(exeDrive(), "E:");
    EXPECT_EQ(exeFolderName(), "");
    // The entry names the mode held before the refusal replaced it. The list is searched for a
    // whole entry, so the blank after the empty folder name counts too.
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.LeggiParam() > Path di esecuzione non conforme. - OperateMode: "
                                    "omStandAlone - Parametri: -rk2010 -c:7  - Exe drive: E: - Exe folder: "));
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_EQ(script.shownTexts()[0], "Cliccare sul programma \"Vantorigo\" nella directory radice\ndella chiavetta "
                                      "(E:), non questo dentro una sottocartella.");

    placeExecutable(Place::OtherFolder);
    OperateMode = omVtScServer;
    run({});
    EXPECT_EQ(exeDrive(), "C:");
    // The blanks fit three parameter places joined by single blanks: with no arguments two remain,
    // and the " - " that follows makes four characters before the word Exe's dash complete.
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.LeggiParam() > Path di esecuzione non conforme. - OperateMode: "
                                    "omVtScServer - Parametri:    - Exe drive: C: - Exe folder: Vantorigo 2"));
    // Still the one dialog from the stick root: a refusal elsewhere goes to the log alone.
    EXPECT_EQ(script.shownTexts().size(), 1);
}

TEST_F(CommandLineTest, ImportSwitchPointsAtTheEarlierProgramFolder) {
    placeExecutable(Place::Program);
    int imports = 0;
    opz.hooks.importEarlierConfig = [&imports] { ++imports; };
    // The result is false although the import ran, so false does not by itself mean a refused
    // start.
    EXPECT_FALSE(run({"-importVr"}));
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(installPaths().PathVrp, PathMap::root() + "C/Varisten/program/");
}

TEST_F(CommandLineTest, StickStartMovesEveryFolderToTheStick) {
    placeExecutable(Place::StickRoot);
    studentSession().ArrArgomenti.resize(3);
    opz.NomeAutoscuola = "Autoscuola Stella";
    ASSERT_TRUE(opz.ScriviDatAllKey(stick() + "Allievo.dat", "0031", "Neri", "Ada", "AM", 2, 2, 600, {}, "K1234567"));
    // Cleared after the student file is written, so the name expected in the first pass has to
    // come back out of that file.
    opz.NomeAutoscuola.clear();

    // The pass without the home folder must come first, because the second creates it and nothing
    // removes it in between.
    for (const bool homeContents : {false, true}) {
        const QString home = PathMap::root() + "C/Users/Public/Documents/Vudedeza ULMO/Vantorigo home/";
        if (homeContents)
            QDir().mkpath(home);
        const QString contents = homeContents ? home : stick();
        OperateMode = omCustomKey;
        // A value other than the expected 20, so each pass proves that the call sets it.
        studentSession().NumDomandeKey = 1;
        EXPECT_TRUE(run({"-rk2010"}));
        EXPECT_EQ(OperateMode, omCustomKey);
        // The student file's "0031" loses its leading zeros, whereas the -c: switch keeps "0042"
        // as typed.
        EXPECT_EQ(code, "31");
        EXPECT_EQ(surname, "NERI");
        EXPECT_EQ(name, "ADA");
        EXPECT_EQ(licence, "AM");
        EXPECT_EQ(studentSession().NumDomandeKey, 20);
        EXPECT_EQ(installPaths().PathPrg, stick());
        for (const QString* folder :
             {&installPaths().PathMst, &installPaths().PathAll, &installPaths().PathStu, &installPaths().PathRdb})
            EXPECT_EQ(*folder, stick());
        // Signal, Cross, Backup and PathRdtFolder follow the home folder when it exists; the
        // program and student folders stay on the stick in both passes.
        EXPECT_EQ(installPaths().PathSgn, contents + "Signal/");
        EXPECT_EQ(installPaths().PathCrs, contents + "Cross/");
        EXPECT_EQ(opz.Param_EPath.GetParameter("PathVrpFolder"), stick());
        EXPECT_EQ(opz.Param_EPath.GetParameter("PathRdtFolder"), contents);
        EXPECT_EQ(opz.Param_EPath.GetParameter("PathBakFolder"), contents + "Backup/");
        EXPECT_EQ(opz.Param_EBakUpd.GetParameter("PEnableAutoUpdate"), "Disabilitato");
        EXPECT_EQ(opz.Param_EDisplay.GetParameter("PEnableMenuInterno"), "Disabilitata");
        EXPECT_EQ(opz.NomeAutoscuola, "Autoscuola Stella");
        EXPECT_TRUE(readAll(stick() + "Vantorigo.xml").contains("OperateMode=\"7\""));
    }
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(CommandLineTest, StickStartRefusals) {
    // Not started by the stick's launcher: the student is told to use the program at the top.
    placeExecutable(Place::StickRoot);
    ASSERT_TRUE(opz.ScriviDatAllKey(stick() + "Allievo.dat", "5", "Neri", "Ada", "B", 0, 2, 400, {}, "--------"));
    OperateMode = omCustomKey;
    script.pushAnswer("Ok");
    EXPECT_FALSE(run({}));
    EXPECT_EQ(OperateMode, omNoMessage);
    ASSERT_EQ(script.shownDialogs().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].contains("della chiavetta (E:)"));

    // A stick program copied to the system disk.
    placeExecutable(Place::Program);
    // With a student file beside the program, the refusal must come from the place of the program
    // and not from a missing file.
    QFile::copy(stick() + "Allievo.dat", tmp.programDir() + "Allievo.dat");
    OperateMode = omCustomKey;
    EXPECT_FALSE(run({"-rk2010"}));
    EXPECT_EQ(OperateMode, omUdefined);
    EXPECT_TRUE(logTexts().contains(
        "TFormOpzioni.LeggiParam() > Modalità d'uso CustomKey non conforme. - OperateMode: omCustomKey - "
        "ResultDatAllKey: 2  {2: tsCustom} - Parametri: -rk2010   - PathMst: " +
        tmp.programDir() + " - Exe drive: C: - Exe folder: program"));

    // No student file beside the program: the program ends, the folders stay as they were.
    placeExecutable(Place::StickFolder);
    OperateMode = omCustomKey;
    // Emptied so that any folder set by the call would show in the check below.
    installPaths().PathMst.clear();
    // True does not mean the start goes on: the termination is counted as well, and the mode is
    // left as it was.
    EXPECT_TRUE(run({"-rk2010"}));
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(OperateMode, omCustomKey);
    EXPECT_EQ(installPaths().PathMst, "");
    EXPECT_EQ(script.shownDialogs().size(), 1);
    EXPECT_TRUE(script.problems().isEmpty());
}
