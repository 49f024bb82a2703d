/*
 * Checks how TOpzioni::RW_Opzioni carries options between the settings file and the program's
 * state. ofmRead fills the option groups, the school values and globals such as OperateMode and
 * installPaths(); ofmWrite saves them again. Many tests prepare a small file with writeSettings,
 * read it and compare the state, while others write, change or replace the object, and read back.
 * A second TOpzioni is used where a value has to come from the file and not from memory. The
 * settings file is found through the program folder, so moving the pretend executable makes the
 * same code act as another station.
 */
#include "SettingsFixture.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "platform/AppDirs.h"
#include "platform/Cp1252.h"
#include "platform/PathMap.h"
#include "settings/CommandLine.h"
#include "settings/XmlIni.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

using platform::PathMap;

namespace {

// Collects every name standing before =" in document order. It counts on the XML declaration
// holding exactly two such names, since the first two are dropped.
QStringList attributeNames(const QByteArray& xml) {
    QStringList names;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral(R"(([\w-]+)=")")).globalMatch(xml);
    while (it.hasNext())
        names << it.next().captured(1);
    return names.mid(2); // version and encoding of the declaration
}

// The reader also reports its end after an error, so the loop stops on broken input and hasError
// gives the verdict. Empty input counts as an error too.
bool wellFormed(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// A settings file holding only the given keys.
void writeSettings(const QString& file, const QList<std::pair<QString, QString>>& keys) {
    TXmlIni ini(file);
    for (const auto& [key, value] : keys)
        ini.WriteString(QStringLiteral("Opzioni"), key, value);
}

} // namespace

TEST_F(SettingsTest, LayoutWordsHoldUntilTheFirstRead) {
    EXPECT_EQ(opz.Param_EDisplay.GetParameter("PEnableMenuInterno"), "Abilitata");
    // The layout word still has its blanks here; after a read the same option gives "6" without
    // them.
    EXPECT_EQ(opz.Param_EDisplay.GetParameter("PGammaCorrection"), " 6 ");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PAppFileLogging"), "Completo");
    EXPECT_EQ(opz.Param_EBakUpd.GetParameter("PConfermaBackup"), "Abilitato");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PPostBaseDomSimEs"), " 0 ");
    for (const TOptionItem& item : opz.Param_EBase.items()) {
        if (item.name == QLatin1String("PPostBaseDomSimEs")) {
            EXPECT_EQ(item.choices.last(), " 6375"); // no trailing blank
        }
    }
    // A name is found only in its own group, and the summary option of the exam windows in none.
    EXPECT_EQ(opz.Param_EDisplay.GetParameter("PAppFileLogging"), "");
    // An unknown name gives an empty text, not an error.
    EXPECT_EQ(opz.Param_EBase.GetParameter("PRiepilogo7rSimEs"), "");
}

TEST_F(SettingsTest, NoSettingsFileGivesTheDefaults) {
    // A mode other than the default, so that omStandAlone below must have been set by the read.
    OperateMode = omVtHome;
    opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");
    // Reading must not create the file; the first write does that.
    EXPECT_FALSE(QFile::exists(settingsFile()));

    // The defaults are taken from the key table itself, so a word key added there is covered
    // without a change here.
    for (const TSettingKey& k : settingKeys()) {
        if (k.value == TSettingValue::Word) {
            EXPECT_EQ(opz.group(k.group).GetParameter(k.parameter), k.defaultText) << k.key.toStdString();
        }
    }
    EXPECT_EQ(opz.Param_EDisplay.GetParameter("PGammaCorrection"), "6");
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_TRUE(displayState().AutoResumeResolution);
    EXPECT_EQ(opz.NumberStartApp, 1);
    EXPECT_EQ(opz.NomeAutoscuola, "");
    EXPECT_EQ(opz.CodiceAutoscuola, "");
    EXPECT_EQ(opz.CodiceInsegnante, "VT");
    EXPECT_EQ(opz.DataLastBackup, DataNulla);
    EXPECT_EQ(opz.DataLastUpdate, DataNulla);
    EXPECT_EQ(installPaths().PathAll, PathMap::root() + "C/Varisten/Schede/");
    EXPECT_EQ(installPaths().PathVrp, PathMap::root() + "C/Varisten/Program/");
    // The temporary copies of the paths must agree with the live ones after a read.
    EXPECT_EQ(opz.tmp_PathVrz, installPaths().PathRdb);
    EXPECT_EQ(opz.tmp_PathBak, installPaths().PathBak);
    EXPECT_EQ(StatoDebug, 0);
    EXPECT_EQ(ModoLogging, 0);
    EXPECT_EQ(ModoBeep, 0);
    EXPECT_TRUE(opz.AlphaBlendVideo);
    EXPECT_TRUE(opz.Param_EBase.isEnabled("PLoginSrvPopup"));
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(SettingsTest, FirstStartWritesEveryKeyInOrderAndARewriteChangesNothing) {
    opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");
    // The read gives the default count 1, and this makes it the 2 that the file must hold.
    ++opz.NumberStartApp;
    opz.RW_Opzioni(ofmWrite, "TFormLogin.FormShow");

    const QByteArray written = readAll(settingsFile());
    // Empty values are not written to keys that do not exist yet: the school name and code.
    QStringList expected;
    // The expected names are built in table order, so the comparison below fails on a wrong order
    // as well as on a missing or extra key.
    for (const TSettingKey& k : settingKeys())
        if (k.value != TSettingValue::NomeAutoscuola && k.value != TSettingValue::CodiceAutoscuola)
            expected << k.key;
    EXPECT_EQ(attributeNames(written), expected);
    EXPECT_EQ(expected.first(), "Abilita_Menu_Interno");
    EXPECT_EQ(expected.last(), "Numero_Ore_Tra_AutoUpdates");
    // Pieces that span two keys also pin down their neighbours. Paths are stored in Windows form,
    // C:\Varisten\Schede\, although in memory they lie under PathMap::root().
    for (const char* text :
         {"Correzione_Gamma=\"6\" Auto_Resume_Resolution=\"1\" Ignora_errori",
          "PathAllFolder=\"C:\\Varisten\\Schede\\\"", "OperateMode=\"1\" DataLastBackup=\"01/01/00 12:00:00\"",
          "NumberStartApp=\"2\" Abilitazione_AutoBackup=\"Abilitato\""})
        EXPECT_TRUE(written.contains(text)) << text;
    EXPECT_FALSE(QFile::exists(tmp.programDir() + "Vantorigo.xmb"));

    // Equal bytes alone would not show a needless rewrite; the unchanged modification time does.
    const QDateTime time = ageFile(settingsFile());
    // A new object, so the values it writes are those it has just read from the file.
    TOpzioni again;
    again.RW_Opzioni(ofmRead, "TFormOpzioni.FormShow");
    again.RW_Opzioni(ofmWrite, "TFormOpzioni.BtOpzioniOkClick");
    EXPECT_EQ(readAll(settingsFile()), written);
    EXPECT_EQ(QFileInfo(settingsFile()).lastModified(), time);
    EXPECT_EQ(again.NumberStartApp, 2);
}

TEST_F(SettingsTest, AnOperatingModeOutsideTheKnownOnesIsUndefined) {
    // One number above the known modes and one below them; the 8 tried afterwards is still a known
    // mode.
    for (const char* stored : {"99", "-1"}) {
        writeSettings(settingsFile(), {{"OperateMode", stored}});
        opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");
        EXPECT_EQ(OperateMode, omUdefined) << stored;
    }
    writeSettings(settingsFile(), {{"OperateMode", "8"}});
    opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");
    EXPECT_EQ(OperateMode, omNoMessage);
}

TEST_F(SettingsTest, AKeyThatDoesNotReadTakesItsDefaultAloneAndTheStartKeepsTheOthers) {
    // Two of these values cannot be read: "sì" as a flag and "x" as a number. The other four must
    // survive the read and the write, including the blanks around the 3.
    writeSettings(settingsFile(), {{"ModoDebug", "Avanzata"},
                                   {"Auto_Resume_Resolution", "sì"},
                                   {"OperateMode", "x"},
                                   {"NumberStartApp", "41"},
                                   {"Conferma_pre_Backup", "Disabilitato"},
                                   {"Numero_Backup_per_ciclo", " 3 "}});
    // The start: read, count this start, write back.
    opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");
    // Proves that the stored 41 was kept: had one bad key reset them all, the count written would
    // be 2 and not 42.
    ++opz.NumberStartApp;
    opz.RW_Opzioni(ofmWrite, "TFormLogin.FormShow");

    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_TRUE(displayState().AutoResumeResolution);
    EXPECT_EQ(StatoDebug, 2); // the derived values are refreshed
    EXPECT_FALSE(installPaths().PathAll.isEmpty());
    const TXmlIni written(settingsFile());
    // The fallback text tells a missing key from one stored with an empty value.
    const auto stored = [&](const char* key) { return written.ReadString("Opzioni", key, "(manca)"); };
    EXPECT_EQ(stored("NumberStartApp"), "42");
    EXPECT_EQ(stored("Conferma_pre_Backup"), "Disabilitato");
    EXPECT_EQ(stored("Numero_Backup_per_ciclo"), " 3 ");
    EXPECT_EQ(stored("ModoDebug"), "Avanzata");
    // The write replaces the unreadable text by the default, so the log entry checked below is
    // where the "x" can still be found.
    EXPECT_EQ(stored("OperateMode"), "1");
    EXPECT_EQ(stored("Auto_Resume_Resolution"), "1");
    EXPECT_TRUE(script.shownTexts().isEmpty());
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.RW_Opzioni > Chiave OperateMode non leggibile, vale il predefinito "
                                    "1 - Valore messo da parte: \"x\" - Eccezione: 'x' non è un valore intero "
                                    "valido"));
    // One entry for each unreadable key, and none for the four that were read.
    EXPECT_EQ(logTexts().filter("non leggibile, vale il predefinito").size(), 2);
}

TEST_F(SettingsTest, ModeWordsSetDebugLogAndSoundState) {
    struct Case {
        const char *debug, *logging, *beep;
        int stato, modoLogging, modoBeep;
    };
    // The debug word is compared with its case: "Avanzata" gives 2 but "avanzata" gives 0. The
    // logging and beep words ignore case, so "completo" still gives 2 and "speaker" 1.
    const Case cases[] = {
        {"Abilitata", "Completo", "Speaker", 1, 2, 1},
        {"Avanzata", "Disattivato", "Disattivati", 2, 0, 0},
        {"Disabilitata", "Solo errori", "Scheda audio", 0, 1, 2},
        {"avanzata", "completo", "speaker", 0, 1, 2},
    };
    for (const Case& c : cases) {
        writeSettings(
            settingsFile(),
            {{"ModoDebug", c.debug}, {"Application_File_Logging", c.logging}, {"Application_Beep_options", c.beep}});
        opz.RW_Opzioni(ofmRead, "test");
        EXPECT_EQ(StatoDebug, c.stato) << c.debug;
        EXPECT_EQ(ModoLogging, c.modoLogging) << c.logging;
        EXPECT_EQ(ModoBeep, c.modoBeep) << c.beep;
        EXPECT_EQ(opz.Param_EBase.GetParameter("PAppBeepSounds"), c.beep); // any word is kept as it stands
    }
}

TEST_F(SettingsTest, DatesReadInTheItalianFormat) {
    // One date that reads and one that does not; the bad one becomes the empty date without
    // harming its neighbour.
    writeSettings(settingsFile(), {{"DataLastBackup", "15/03/26 10:20:30"}, {"DataLastUpdate", "ieri"}});
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.DataLastBackup, QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30)));
    EXPECT_EQ(opz.DataLastUpdate, DataNulla);
    opz.DataLastUpdate = QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9));
    opz.RW_Opzioni(ofmWrite, "test");
    // Day, month and hour are padded to two digits and the year is cut to two: 1 December 2026,
    // 8:05:09, becomes 01/12/26 08:05:09.
    EXPECT_TRUE(readAll(settingsFile()).contains("DataLastUpdate=\"01/12/26 08:05:09\""));
}

TEST_F(SettingsTest, AnEmptyDateStaysEmptyThroughTheFile) {
    // The two-digit year of the file must not turn the empty date into 1 January 2000.
    const struct {
        const char* stored;
        QDateTime read;
    } cases[] = {
        {"", DataNulla},
        {"  ", DataNulla},
        {"01/01/00 12:00:00", DataNulla}, // the empty date as every earlier save wrote it
        {"01/01/00 12:00:01", QDateTime(QDate(2000, 1, 1), QTime(12, 0, 1))},
        {"31/02/26 10:00:00", DataNulla},
    };
    for (const auto& c : cases) {
        writeSettings(settingsFile(), {{"DataLastBackup", c.stored}});
        opz.RW_Opzioni(ofmRead, "test");
        EXPECT_EQ(opz.DataLastBackup, c.read) << c.stored;
    }

    opz.DataLastBackup = DataNulla;
    opz.DataLastUpdate = QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9));
    opz.RW_Opzioni(ofmWrite, "test");
    // Changed in memory after the write, so the December date found below can only come from the
    // file.
    opz.DataLastUpdate = DataNulla;
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.DataLastBackup, DataNulla);
    EXPECT_EQ(opz.DataLastUpdate, QDateTime(QDate(2026, 12, 1), QTime(8, 5, 9)));
    // The separate writer of this one date must keep the empty date empty as well.
    opz.WriteDataLastBackup(DataNulla);
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.DataLastBackup, DataNulla);
}

TEST_F(SettingsTest, SchoolValuesAreStoredScrambledAndAlwaysWellFormed) {
    // The accented letters and the dash lie outside ASCII, so the name also tests the cp1252
    // encoding used before the scramble. The padding to 60 characters gives the scramble more
    // bytes to work on.
    QString name = QStringLiteral("Autoscuola Città di Castello – à");
    name = name.leftJustified(60, QChar(u'à'));
    // The scramble of this name has bytes below 0x20, which XML cannot hold as they are.
    const QByteArray scrambled = rkTools.Crypto(platform::cp1252::encode(name), true);
    // A precondition of the test: without such a byte the checks on the XML below would prove
    // nothing about control characters.
    ASSERT_TRUE(std::any_of(scrambled.begin(), scrambled.end(), [](char b) { return quint8(b) < 0x20; }));

    opz.NomeAutoscuola = name;
    opz.CodiceAutoscuola = "AB1234";
    opz.CodiceInsegnante = "prof";
    opz.RW_Opzioni(ofmWrite, "test");
    EXPECT_EQ(opz.CodiceInsegnante, "PROF"); // upper-cased after the pass: the file keeps what was typed

    const QByteArray xml = readAll(settingsFile());
    EXPECT_TRUE(wellFormed(xml));
    // The school code must not stand in the file as typed, and the awkward bytes must not appear
    // as numeric character references either.
    EXPECT_FALSE(xml.contains("AB1234"));
    EXPECT_FALSE(xml.contains("&#"));

    // A fresh object has no school values of its own, so what it holds afterwards was unscrambled
    // from the file.
    TOpzioni reader;
    reader.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(reader.NomeAutoscuola, name);
    EXPECT_EQ(reader.CodiceAutoscuola, "AB1234");
    EXPECT_EQ(reader.CodiceInsegnante, "PROF");
}

// Whatever byte from 0x00 to 0x20 the scramble gives, at the end of the stored value where a
// trimmed or refused character would show, the school's name and code and the teacher code read
// back as typed: a teacher code that changed across a restart would lock the teacher out.
TEST_F(SettingsTest, ScrambledSchoolValuesReadBackForEveryByteUpToTheSpace) {
    // The search below treats the scramble as adding a byte to each position, modulo 256.
    // Scrambling twelve zero bytes therefore shows what is added at each of the first twelve
    // positions.
    const QByteArray key = rkTools.Crypto(QByteArray(12, '\0'), true);
    for (int byte = 0x00; byte <= 0x20; ++byte) {
        // The shortest value whose scramble ends in `byte`, typed with characters a teacher may type.
        QString typed;
        // Tries the positions in turn and stops at the first that gives a usable character; the
        // places before it are filled with K. If the added byte were 0x30 and the wanted one 0x05,
        // the plain byte would be 0xD5, the letter Õ, and 0xD5 plus 0x30 wraps back to 0x05.
        for (int at = 0; at < key.size() && typed.isEmpty(); ++at) {
            const QByteArray plain(1, char(quint8(byte - quint8(key[at]))));
            const QString c = platform::cp1252::decode(plain);
            // The character must equal its own upper case because the teacher code is upper-cased
            // and would otherwise not compare equal. Encoding it again rules out bytes that cp1252
            // does not map back to themselves.
            if (c.size() == 1 && c[0].isPrint() && c[0] != u' ' && c.toUpper() == c &&
                platform::cp1252::encode(c) == plain)
                typed = QString(at, u'K') + c;
        }
        ASSERT_FALSE(typed.isEmpty()) << byte;
        // Confirms the arithmetic with the real scramble, so that the round trip below really runs
        // with the wanted last byte.
        ASSERT_EQ(quint8(rkTools.Crypto(platform::cp1252::encode(typed), true).back()), byte);

        opz.NomeAutoscuola = typed;
        opz.CodiceAutoscuola = typed;
        opz.CodiceInsegnante = typed;
        opz.RW_Opzioni(ofmWrite, "test");
        ASSERT_TRUE(wellFormed(readAll(settingsFile()))) << byte;
        // Reading into a new object stands for the restart of the program.
        TOpzioni reader;
        reader.RW_Opzioni(ofmRead, "test");
        EXPECT_EQ(reader.NomeAutoscuola, typed) << byte;
        EXPECT_EQ(reader.CodiceAutoscuola, typed) << byte;
        EXPECT_EQ(reader.CodiceInsegnante, typed) << byte;
    }
}

TEST_F(SettingsTest, DamagedSettingsFileIsSetAsideAndReportedOnce) {
    // The tag is cut off before it closes. The mode 2 it names must not be used, and the read
    // falls back to the defaults.
    const QByteArray damaged = "<RK_XmlIni><Opzioni OperateMode=\"2\"";
    writeAll(settingsFile(), damaged);
    // One answer is queued for the whole test, as the second damaged read must not ask again.
    script.pushAnswer("Ok");
    opz.RW_Opzioni(ofmRead, "TFormLogin.FormShow");

    // The copy must hold the damaged bytes unchanged, so that nothing of the old settings is lost
    // when the next write replaces the file.
    EXPECT_EQ(readAll(settingsFile() + ".bad"), damaged);
    EXPECT_EQ(OperateMode, omStandAlone);
    EXPECT_EQ(installPaths().PathAll, PathMap::root() + "C/Varisten/Schede/");
    ASSERT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.shownTexts()[0].contains("Vantorigo.xml.bad"));

    opz.RW_Opzioni(ofmWrite, "TFormLogin.FormShow");
    EXPECT_TRUE(wellFormed(readAll(settingsFile())));
    writeAll(settingsFile(), damaged);
    // The same object meets a damaged file again; the number of texts shown stays at one.
    opz.RW_Opzioni(ofmRead, "TFormOpzioni.FormShow");
    EXPECT_EQ(script.shownTexts().size(), 1);
    EXPECT_TRUE(script.problems().isEmpty());
}

TEST_F(SettingsTest, SchoolClientTakesTheSchoolValuesFromTheServer) {
    const QString server = tmp.path() + "server/Program/";
    QDir().mkpath(server);
    {
        // The settings file lies beside the executable, so moving the executable makes this object
        // write the server's file. It is moved back before the client's own file is prepared.
        platform::setExecutablePathForTesting(server + "Vantorigo");
        TOpzioni serverStation;
        serverStation.NomeAutoscuola = "Scuola Guida Àlfa";
        serverStation.CodiceAutoscuola = "SG0042";
        serverStation.CodiceInsegnante = "MAESTRO";
        serverStation.RW_Opzioni(ofmWrite, "test");
        platform::setExecutablePathForTesting(tmp.programDir() + "Vantorigo");
    }
    // The empty local name makes it visible that the school values come from the server's file.
    writeSettings(settingsFile(), {{"PathVrpFolder", server}, {"OperateMode", "3"}, {"Nome_autoscuola", ""}});

    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.NomeAutoscuola, "Scuola Guida Àlfa");
    EXPECT_EQ(opz.CodiceAutoscuola, "SG0042");
    EXPECT_EQ(opz.CodiceInsegnante, "MAESTRO");
    // On a client this option is both locked and set to its disabled word by the read.
    EXPECT_FALSE(opz.Param_EBase.isEnabled("PLoginSrvPopup"));
    EXPECT_EQ(opz.Param_EBase.GetParameter("PLoginSrvPopup"), "Disabilitato");

    // With rewriting allowed, the client's edit boxes go back to the server.
    opz.Param_EBase.SetParameter("PRewriteOptionSvr", "Abilitata");
    opz.hooks.windowShown = [] { return true; };
    opz.hooks.editBoxes = [] { return TSchoolTexts{"Nuovo nome", "NN0001", "capo"}; };
    opz.RW_Opzioni(ofmWrite, "test");
    // Moved once more to read the server's file directly, not through the client that wrote it.
    // The teacher code typed as "capo" comes back in upper case.
    platform::setExecutablePathForTesting(server + "Vantorigo");
    TOpzioni serverAgain;
    serverAgain.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(serverAgain.NomeAutoscuola, "Nuovo nome");
    EXPECT_EQ(serverAgain.CodiceInsegnante, "CAPO");
    platform::setExecutablePathForTesting(tmp.programDir() + "Vantorigo");
}

TEST_F(SettingsTest, SchoolClientWithoutItsServerKeepsTheLocalValues) {
    opz.NomeAutoscuola = "Locale";
    opz.RW_Opzioni(ofmWrite, "test");
    // Nothing answers for this network path, so the read must fall back on the local name and not
    // empty it.
    writeSettings(settingsFile(), {{"PathVrpFolder", "\\\\SERVER\\Varisten\\Program\\"}, {"OperateMode", "3"}});
    QStringList warning;
    opz.hooks.showWarning = [&warning](const QString& text, const QString& hint) { warning = {text, hint}; };

    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.NomeAutoscuola, "Locale");
    const QString vrp = PathMap::root() + "net/SERVER/Varisten/Program/";
    EXPECT_EQ(installPaths().PathVrp, vrp);
    EXPECT_EQ(warning, QStringList({"Attenzione! Server non accessibile oppure percorsi non corretti.",
                                    "Opzioni globali: path " + vrp + " non accessibile"}));
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.RW_Opzioni > Errore di accesso alla configurazione delle opzioni "
                                    "globali del client - PathVrp: " +
                                    vrp + " - Errore: Server non accessibile oppure percorsi non corretti."));
    // The trouble is reported through the warning hook and the log; no dialog may hold up the
    // start.
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(SettingsTest, AutorunEntryOfThisProgramSwitchesTheOptionOn) {
    writeSettings(settingsFile(), {{"Autorun_ad_avvio_di_Windows", "Disabilitata"}});
    // An entry that starts another program leaves the stored word alone.
    opz.hooks.autorunValue = [] { return QStringLiteral("/usr/bin/altro"); };
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PStartAutorun"), "Disabilitata");
    // An entry with this program's own path wins over the "Disabilitata" still in the file.
    opz.hooks.autorunValue = [] { return platform::executablePath(); };
    opz.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(opz.Param_EBase.GetParameter("PStartAutorun"), "Abilitata");
}

TEST_F(SettingsTest, AbandonedStickWritesNothing) {
    // The mode is the same for both writes, so the answer of the drive check alone decides whether
    // a file appears.
    OperateMode = omCustomKey;
    opz.hooks.checkDriveConnect = [] { return TOpzioni::mrAbort; };
    opz.RW_Opzioni(ofmWrite, "test");
    EXPECT_FALSE(QFile::exists(settingsFile()));
    opz.hooks.checkDriveConnect = [] { return 1; };
    opz.RW_Opzioni(ofmWrite, "test");
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

TEST_F(SettingsTest, UserChangesNotifyAfterTheWordIsInPlace) {
    QStringList heard;
    TOptionGroup& base = opz.Param_EBase;
    // The handler also reads the word back while it runs; that fourth text shows whether the new
    // word was already stored at the time of the call.
    base.setChangeHandler([&](const QString& name, const QString& oldWord, const QString& newWord) {
        heard << name << oldWord << newWord << base.GetParameter(name);
    });
    base.SetParameter("PModoDebug", "Avanzata"); // direct sets stay silent
    base.changeByUser("PModoDebug", "Abilitata");
    // A locked option refuses a change by the user: the word stays "Temporizzata" and the handler
    // hears nothing.
    base.setEnabled("PStopVerificaSk", false);
    base.changeByUser("PStopVerificaSk", "Finestra");
    EXPECT_EQ(heard, QStringList({"PModoDebug", "Avanzata", "Abilitata", "Abilitata"}));
    EXPECT_EQ(base.GetParameter("PStopVerificaSk"), "Temporizzata");
}

// An installed program runs from the package's read-only files; the launcher names the station's
// program folder, which keeps the settings, the log and the checks of the command line.
TEST_F(SettingsTest, TheStationFolderTheLauncherNamesKeepsSettingsAndLog) {
    platform::setExecutablePathForTesting(tmp.path() + "usr/lib/vantorigo/Vantorigo");
    const QString station = tmp.path() + "Varisten/Program/";
    struct Case {
        QByteArray named; // VANTORIGO_STATION
        QString folder;
    };
    // A path with "./" in it is cleaned up to the plain folder. A relative or empty name is
    // ignored, and the executable's own folder is used.
    const Case cases[] = {
        {station.toUtf8(), station},
        {(tmp.path() + "Varisten/./Program").toUtf8(), station},
        {"Varisten/Program", tmp.path() + "usr/lib/vantorigo/"}, // not an absolute folder
        {{}, tmp.path() + "usr/lib/vantorigo/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        qputenv("VANTORIGO_STATION", c.named);
        // Must follow the change of the variable, since the global paths are worked out anew here
        // and would otherwise keep the previous case's folder.
        ResetGlobalsForTesting();
        EXPECT_EQ(platform::programFolder(), c.folder);
        EXPECT_EQ(installPaths().PathPrg, c.folder);
        EXPECT_EQ(TOpzioni::settingsFileName(), c.folder + "Vantorigo.xml");
        EXPECT_EQ(logwriter::logFolder(), c.folder + "ErrorLog/");
        // The real place of the executable stays known, whatever folder the launcher names.
        EXPECT_EQ(platform::executableDir(), tmp.path() + "usr/lib/vantorigo/");
    }
    // The last case left the variable empty, so the station is named again before the folder name
    // is checked.
    qputenv("VANTORIGO_STATION", station.toUtf8());
    ResetGlobalsForTesting();
    EXPECT_EQ(exeFolderName(), "Program") << "the folder name the start checks is the station's";
    // The environment belongs to the whole process, so a value left behind would redirect the
    // tests that run later.
    qunsetenv("VANTORIGO_STATION");
}
