/*
 * Imports a configuration package of the earlier product and checks what it leaves in the paths,
 * the operating mode, the log and the settings file. Each test first puts a complete, broken or
 * partial package in the program folder, or none, and then calls CaricaConfigVr(). The results
 * land in globals, so tests set a known starting value wherever they need to see a change. Only a
 * complete import may write the settings file.
 */
#include "OptionsFixture.h"

#include "core/InstallPaths.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgVars.h"
#include "platform/Cp1252.h"
#include "settings/ConfigVr.h"
#include "toolbox/TrkTools.h"

using platform::PathMap;

namespace {

// The scrambling works on bytes, so the text passes through code page 1252, where "à" is a single
// byte, and comes back as a string that WriteString() can take.
QString scrambled(const QString& text) {
    return platform::cp1252::decode(rkTools.Crypto(platform::cp1252::encode(text), true));
}

class ConfigVrTest : public OptionsTest {
protected:
    // The package path is built from this folder, so it has to be set before any test writes or
    // imports the file.
    ConfigVrTest() { installPaths().PathVrp = PathMap::folder("C:\\Varisten\\Program\\"); }

    // "Vrw.rkc" in the shared program folder, as the earlier product wrote it.
    void writeConfig(bool home, bool client) {
        TJfPkgVars vars;
        const std::pair<const char*, const char*> texts[] = {
            {"VR_DIR/D1", "F:\\Vecchio\\"},
            {"VR_DIR/D3", "F:\\Dati\\Master\\"},
            {"VR_DIR/D6", "F:\\Dati\\Segnali\\"},
            {"VR_DIR/D7", "F:\\Dati\\Foto\\"},
            {"VR_DIR/D8", "F:\\Dati\\Libro\\"},
            {"VR_DIR/D11", "F:\\Dati\\Incroci\\"},
            {"VR_DIR/D12", "F:\\Dati\\Video\\"},
            {"VR_DIR/D13", "F:\\Dati\\Html\\"},
            {"VR_DIR/D14", "F:\\Dati\\Audio\\"},
            {"VR_NFO/N1", "Autoscuola Città"},
            {"VR_NFO/N4", "ZUV123"},
            {"VR_PRG/P1", "PROF"},
        };
        for (const auto& [path, text] : texts)
            ASSERT_TRUE(vars.WriteString(path, scrambled(QString::fromUtf8(text))));
        // The two flags are stored as plain booleans; only the texts are scrambled.
        ASSERT_TRUE(vars.WriteBool("VR_VRH/F0", home));
        ASSERT_TRUE(vars.WriteBool("VR_PRG/P6", client));
        QDir().mkpath(installPaths().PathVrp);
        ASSERT_TRUE(vars.SaveToFile(configFile()));
    }
    // Follows the current PathVrp, which a successful import moves to F/Vecchio/Program/. After
    // one, this no longer names the package that was read.
    QString configFile() const { return installPaths().PathVrp + "Vrw.rkc"; }
    QString settingsFile() const { return tmp.programDir() + "Vantorigo.xml"; }

    JfPkgHost host;
};

} // namespace

TEST_F(ConfigVrTest, ImportSetsFoldersModeAndSchoolAndSavesThem) {
    writeConfig(false, false);
    // A starting mode other than the expected one, so that the server mode can only come from the
    // import. With both flags false the result is the server.
    OperateMode = omStandAlone;
    CaricaConfigVr(opz, true);

    EXPECT_EQ(OperateMode, omVtScServer);
    // D1 is the base for several folders: "F:\Vecchio\" becomes F/Vecchio/ under the test root,
    // and the Schede, Allievi and Program folders hang below it.
    EXPECT_EQ(installPaths().PathRdb, PathMap::root() + "F/Vecchio/");
    EXPECT_EQ(installPaths().PathAll, PathMap::root() + "F/Vecchio/Schede/");
    EXPECT_EQ(installPaths().PathStu, PathMap::root() + "F/Vecchio/Allievi/");
    EXPECT_EQ(installPaths().PathVrp, PathMap::root() + "F/Vecchio/Program/");
    // D3 names a sub-folder of the old data folder: masters and backups go to that folder.
    EXPECT_EQ(installPaths().PathMst, PathMap::root() + "F/Dati/");
    EXPECT_EQ(installPaths().PathBak, PathMap::root() + "F/Dati/Backup/");
    EXPECT_EQ(installPaths().PathCrs, PathMap::root() + "F/Dati/Incroci/");
    EXPECT_EQ(installPaths().PathAud, PathMap::root() + "F/Dati/Audio/");

    // Read back from the settings file by a fresh options object.
    TOpzioni saved;
    // The mode is a global that still holds the imported value. Clearing it shows that the read
    // brings it back from the file.
    OperateMode = omUdefined;
    saved.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(OperateMode, omVtScServer);
    // The settings keep the Windows form of a path, while the paths in memory hold the mapped one,
    // F/Dati/ under the test root.
    EXPECT_EQ(saved.Param_EPath.GetParameter("PathRdtFolder"), "F:\\Dati\\");
    EXPECT_EQ(saved.Param_EPath.GetParameter("PathRprFolder"), "F:\\Vecchio\\");
    EXPECT_EQ(saved.Param_EPath.GetParameter("PathSgnFolder"), "F:\\Dati\\Segnali\\");
    EXPECT_EQ(saved.NomeAutoscuola, QString::fromUtf8("Autoscuola Città"));
    EXPECT_EQ(saved.CodiceAutoscuola, "ZUV123");
    EXPECT_EQ(saved.CodiceInsegnante, "PROF");
    EXPECT_TRUE(logTexts(">STATUS:")
                    .filter("End import configurazione da Varisten = Ok")
                    .first()
                    .endsWith(" - CodiceInse: PROF - OperateMode: omVtScServer"));
    EXPECT_EQ(script.shownDialogs().size(), 1); // the notice of the import, which closes itself
}

TEST_F(ConfigVrTest, HomeAndClientTogetherMakeAClient) {
    // With both flags set the client flag decides the mode.
    writeConfig(true, true);
    CaricaConfigVr(opz, true);
    EXPECT_EQ(OperateMode, omVtScClient);
}

TEST_F(ConfigVrTest, MissingFileChangesNothing) {
    OperateMode = omStandAlone;
    // Kept from before the call, since the folder must be the same afterwards and not fall back as
    // it does for an unreadable file.
    const QString mst = installPaths().PathMst;
    CaricaConfigVr(opz, true);
    // Comparing the whole list also proves that there was just one alert.
    EXPECT_EQ(logTexts(">ALERTS:"),
              QStringList{"TFormOpzioni.CaricaConfigVr() > Import configurazione di Varisten non avvenuta. Il file \"" +
                          configFile() + "\" non esiste."});
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_EQ(installPaths().PathMst, mst);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(ConfigVrTest, UnreadableFileIsReportedAndFallsBackToTheEarlierTree) {
    QDir().mkpath(installPaths().PathVrp);
    QFile bad(configFile());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("non è un pacchetto");
    bad.close();

    CaricaConfigVr(opz, true);
    EXPECT_EQ(logTexts(">ERRORE:").size(), 1);
    EXPECT_TRUE(
        logTexts(">ERRORE:")
            .first()
            .startsWith("TFormOpzioni.CaricaConfigVr() > Errore di import configurazione di Varisten - FileConfig: " +
                        configFile()));
    EXPECT_TRUE(script.shownTexts().contains(
        QString::fromUtf8("È avvenuto un errore durante l'importazione della configurazione da Varisten.")));
    // A package that cannot be read still changes the paths: masters and students go to the
    // program's own folder, while archive and signs go to C/Varisten/, the folder above PathVrp.
    // None of this is saved.
    EXPECT_EQ(installPaths().PathMst, installPaths().PathPrg);
    EXPECT_EQ(installPaths().PathStu, installPaths().PathPrg);
    EXPECT_EQ(installPaths().PathRdb, PathMap::root() + "C/Varisten/");
    EXPECT_EQ(installPaths().PathSgn, PathMap::root() + "C/Varisten/Signal/");
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(ConfigVrTest, PackageWithoutItsFoldersIsRefused) {
    TJfPkgVars vars;
    // The package itself is readable and D1 is present, so the import gets as far as D3, and the
    // error has to name that entry as the missing one.
    ASSERT_TRUE(vars.WriteString("VR_DIR/D1", scrambled("F:\\Vecchio\\")));
    QDir().mkpath(installPaths().PathVrp);
    ASSERT_TRUE(vars.SaveToFile(configFile()));

    CaricaConfigVr(opz, true);
    EXPECT_TRUE(logTexts(">ERRORE:").first().endsWith("Eccezione: Percorso mancante: VR_DIR/D3"));
    EXPECT_FALSE(QFile::exists(settingsFile()));
}
