/*
 * Checks the two student data files that TOpzioni writes and reads: one for the USB stick, one for
 * a home installation. A case puts bytes on disk, directly or through a Scrivi method, and reads
 * them through the matching Leggi method. It then compares the returned values, the shared student
 * session, the log, the message boxes and the counted terminations. The session and OperateMode
 * are global, so a test sets what its call depends on first. Files live in the fixture's private
 * folder, and the fake clock fixes the date that is written.
 */
#include "SettingsFixture.h"
#include "core/StudentSession.h"

#include <QDir>

namespace {

// The outputs of LeggiDatAllKey, with a topic set that shows whether it was touched.
struct StickRead {
    // The numbers start at -1, a value no case expects back, so a field the reader leaves alone
    // shows up as a failure.
    QString code, surname, name, licence, riga3, riga10, riga11;
    int lingua = -1;
    int questions = -1;
    TTopicSet topics{0b100};
};

class StudentFilesTest : public SettingsTest {
protected:
    QString file(const QString& name) const { return tmp.programDir() + name; }

    // The result of LeggiDatAllKey is dropped here. A test that cares about success or failure has
    // to call the reader itself, as the one for the missing file does.
    StickRead readStick(const QString& fileName) {
        StickRead r;
        opz.LeggiDatAllKey(fileName, r.code, r.surname, r.name, r.licence, r.lingua, r.topics, r.questions, r.riga3,
                           r.riga10, r.riga11);
        return r;
    }
};

} // namespace

TEST_F(StudentFilesTest, StickFileIsWrittenByteForByteAndReadBack) {
    studentSession().ArrArgomenti.resize(3);
    opz.NomeAutoscuola = "Autoscuola Né";
    ASSERT_TRUE(
        opz.ScriviDatAllKey(file("Allievo.dat"), "0012", "Cittadella", "Niccolò", "KB", 1, 2, 400, {}, "AbCd1234"));
    // The code "0012" loses its leading zeros, the empty topic set becomes "*", and the date comes
    // from the fake clock. Accented letters and the separator between surname and name (0xA7) take
    // one byte each, so a change to UTF-8 would break this comparison.
    EXPECT_EQ(readAll(file("Allievo.dat")), QByteArray("12\r\n"
                                                       "Cittadella\xa7Niccol\xf2\r\n"
                                                       "2  {2: tsCustom}\r\n"
                                                       "15/03/26\r\n"
                                                       "*\r\n"
                                                       "     400      13\r\n"
                                                       "29\r\n"
                                                       "1\r\n"
                                                       "0\r\n"
                                                       "Autoscuola N\xe9\r\n"
                                                       "AbCd1234\r\n"));

    const StickRead r = readStick(file("Allievo.dat"));
    // The file keeps the names as typed; the capitals are made on reading, accented letters
    // included.
    EXPECT_EQ(r.code, "12");
    EXPECT_EQ(r.surname, "CITTADELLA");
    EXPECT_EQ(r.name, "NICCOLÒ");
    EXPECT_EQ(r.licence, "KB");
    EXPECT_EQ(r.lingua, 1);
    // The sixth line holds two numbers, 400 and 13, and the reader returns the second. The 400
    // passed to the writer therefore does not come back.
    EXPECT_EQ(r.questions, 13);
    EXPECT_EQ(r.topics, TTopicSet(0b100)); // the builder's "*" leaves the holder alone
    EXPECT_EQ(r.riga3, "2  {2: tsCustom}");
    EXPECT_EQ(r.riga10, "Autoscuola Né");
    EXPECT_EQ(r.riga11, "AbCd1234");
    // Reading also fills the shared student record, beyond the values it hands back. Language 1
    // becomes liFrancese for the text, while the comment language is a separate field and is
    // Italian here.
    EXPECT_EQ(studentSession().InfoCustomAllievo.Cogn_Allievo, "CITTADELLA");
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqCapB);
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaTxtDom, liFrancese);
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaCommnt, liItaliano);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeAuQuiz, 80);
    EXPECT_EQ(studentSession().InfoCustomAllievo.VolumeMMedia, 2400);
    // The date on the fourth line of the file goes into neither of these two fields.
    EXPECT_EQ(studentSession().InfoCustomAllievo.LastAppLogin, DataNulla);
    EXPECT_EQ(studentSession().InfoCustomAllievo.DtScadenzaFR, DataNulla);
}

TEST_F(StudentFilesTest, StickFileLinesAndTheirDefaults) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString code, surname, name, licence, riga3, riga11;
        int lingua, questions;
        TTopicSet topics;
    };
    // One character per topic, 31 in all. A letter selects the topic at its place and "*" leaves
    // it out: A, C and E stand at places 1, 3 and 5, which gives bits 1, 3 and 5, or 0b101010. Bit
    // 2, set beforehand in StickRead, is gone, so a real topic line replaces the set instead of
    // adding to it.
    const QByteArray topics31 = "A*C*E" + QByteArray(26, '*');
    // Lines missing at the end take defaults: "0" for riga3, eight dashes for riga11, language 0
    // and 400 questions. A second line without the separator counts as the name and leaves the
    // surname empty. A code that is not a number gives the built-in student 0001, and the surname
    // in the file is ignored. With language 9 the code and names stay, but the rest falls back:
    // riga3 is "0" though the file says 2, and questions is 400 though the file says 1.
    const Case cases[] = {
        {"two lines", "7\r\nBianchi\r\n", "7", "", "BIANCHI", "B", "0", "--------", 0, 400, TTopicSet(0b100)},
        {"licence AB",
         "8\r\nA\xa7"
         "B\r\n2\r\n\r\n*\r\n30 1\r\n1\r\n3\r\n",
         "8", "A", "B", "B", "2", "--------", 3, 1, TTopicSet(0b100)},
        {"topic line", "9\r\nX\xa7Y\r\n2\r\n\r\n" + topics31 + "\r\n", "9", "X", "Y", "B", "2", "--------", 0, 400,
         TTopicSet(0b101010)},
        {"line ends LF only", "10\nVerdi\xa7Ugo\n1\n", "10", "VERDI", "UGO", "B", "1", "--------", 0, 400,
         TTopicSet(0b100)},
        {"code not a number", "abc\r\nRossi\r\n2\r\n", "0001", "Vudedeza", "ULMO", "B", "0", "--------", 0, 400,
         TTopicSet(0b100)},
        {"language out of range",
         "11\r\nRossi\xa7"
         "Eva\r\n2\r\n\r\n*\r\n 30 1\r\n3\r\n9\r\n",
         "11", "ROSSI", "EVA", "B", "0", "--------", 0, 400, TTopicSet(0b100)},
        {"binary junk", QByteArray("\x00\xff\r\n\x01", 5), "0001", "Vudedeza", "ULMO", "B", "0", "--------", 0, 400,
         TTopicSet(0b100)},
    };
    studentSession().ArrArgomenti.resize(5);
    for (const Case& c : cases) {
        // Opening with WriteOnly empties the file first, so nothing of a longer earlier row is
        // left behind.
        writeAll(file("Allievo.dat"), c.bytes);
        const StickRead r = readStick(file("Allievo.dat"));
        // These are EXPECT checks tagged with the row's name, so one bad row does not hide the
        // results of the others.
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.surname, c.surname) << c.what;
        EXPECT_EQ(r.name, c.name) << c.what;
        EXPECT_EQ(r.licence, c.licence) << c.what;
        EXPECT_EQ(r.riga3, c.riga3) << c.what;
        EXPECT_EQ(r.riga11, c.riga11) << c.what;
        EXPECT_EQ(r.lingua, c.lingua) << c.what;
        EXPECT_EQ(r.questions, c.questions) << c.what;
        EXPECT_EQ(r.topics.bits(), c.topics.bits()) << c.what;
    }
    // The list is searched for a whole line, so this text has to match the log entry exactly after
    // time and tag.
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.LeggiDatAllKey() > Errore durante l'accesso ai dati - Eccezione: "
                                    "'abc' non è un valore intero valido"));
    // Bad contents are only logged. Ending the program is kept for a missing file, as the next
    // test shows.
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST_F(StudentFilesTest, MissingStickFileEndsTheStickStartButOnlyTheStickWindowsWorkAtSchool) {
    struct Case {
        TOperateModes mode;
        int terminations;
        const char* logLine;
    };
    const Case cases[] = {
        {omCustomKey, 1, "TFormOpzioni.LeggiDatAllKey() > File DatAllKey insesistente. Application.Terminate"},
        {omVtScServer, 0, "TFormOpzioni.LeggiDatAllKey() > File DatAllKey insesistente: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.mode).toStdString());
        OperateMode = c.mode;
        // The hooks only count upwards, so both counters go back to zero for each mode.
        terminations = hidden = 0;
        // The script keeps the texts of every box so far, so the new ones are found by difference.
        // The stick start expects 1 - 1 = 0 new boxes, the school mode 1 - 0 = 1.
        const qsizetype boxesBefore = script.shownTexts().size();
        StickRead r;
        EXPECT_FALSE(opz.LeggiDatAllKey(file("Allievo.dat"), r.code, r.surname, r.name, r.licence, r.lingua, r.topics,
                                        r.questions, r.riga3, r.riga10, r.riga11));
        // The outputs are filled with defaults even when the call returns false.
        EXPECT_EQ(r.code, "0001");
        EXPECT_EQ(r.riga3, "0");
        EXPECT_EQ(r.questions, 400);
        EXPECT_EQ(terminations, c.terminations);
        // The window is hidden once for each termination, and not at all when the program goes on.
        EXPECT_EQ(hidden, c.terminations);
        // The stick's start reports an unusable stick itself; the school's window is told here.
        ASSERT_EQ(script.shownTexts().size(), boxesBefore + 1 - c.terminations);
        if (c.terminations == 0) {
            EXPECT_TRUE(script.shownTexts().last().startsWith(
                "Impossibile identificare l'allievo della chiavetta USB: il file dei dati allievo non esiste."));
        }
        // A substring search, because the school mode's line may go on after the colon.
        EXPECT_FALSE(logTexts().filter(QString::fromUtf8(c.logLine)).isEmpty());
    }
}

TEST_F(StudentFilesTest, HomeFileIsWrittenByteForByteAndBindsTheInstallation) {
    // Unlike the stick writer, ScriviDatAllHome gets only the code as an argument. Names, licence
    // and languages come from the shared session, and the school's name and code from the options
    // object.
    studentSession().InfoCustomAllievo.Cogn_Allievo = "Rossi";
    studentSession().InfoCustomAllievo.Nome_Allievo = "Anna Maria";
    studentSession().InfoCustomAllievo.ModalitaQuiz = mqCig;
    studentSession().InfoCustomAllievo.LinguaTxtDom = liTedesco;
    studentSession().InfoCustomAllievo.LinguaCommnt = liFrancese;
    opz.NomeAutoscuola = "Guida Sicura à";
    opz.CodiceAutoscuola = "GS000199";
    ASSERT_TRUE(opz.ScriviDatAllHome(file("Home.dat"), "0015"));
    EXPECT_EQ(readAll(file("Home.dat")), QByteArray("15\r\n"
                                                    "Rossi\xa7"
                                                    "Anna Maria\r\n"
                                                    "2\r\n"
                                                    "2\r\n"
                                                    "1\r\n"
                                                    "Guida Sicura \xe0\r\n"
                                                    "GS000199\r\n"));

    // Session and school fields are emptied, so the values checked below can only have come from
    // Home.dat.
    studentSession().InfoCustomAllievo = {};
    SettingsTest::writeAll(settingsFile(), "<RK_XmlIni><Opzioni Application_File_Logging=\"Completo\"/></RK_XmlIni>");
    opz.NomeAutoscuola.clear();
    opz.CodiceAutoscuola.clear();
    OperateMode = omVtHome;
    QString code, surname, name;
    ASSERT_TRUE(opz.LeggiDatAllHome(file("Home.dat"), code, surname, name));
    EXPECT_EQ(code, "15");
    EXPECT_EQ(surname, "ROSSI");
    EXPECT_EQ(name, "ANNA MARIA");
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqAm); // the moped licence becomes AM
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaTxtDom, liTedesco);
    EXPECT_EQ(studentSession().InfoCustomAllievo.LinguaCommnt, liFrancese);
    EXPECT_EQ(opz.NomeAutoscuola, "Guida Sicura à");
    // The school code is cut to its first six characters: GS000199 becomes GS0001.
    EXPECT_EQ(opz.CodiceAutoscuola, "GS0001");
    // OperateMode was omVtHome before the call, but the log line already reports omStandAlone.
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.LeggiDatAllHome() > Modo Home: True - OperateMode: omStandAlone - "
                                    "Allievo: ANNA MARIA ROSSI - Cod. 15"));

    // The school values went into the settings file of the home installation.
    TOpzioni later;
    // A second options object knows nothing of the first, so what it reads must have been saved to
    // disk, the shortened code included.
    later.RW_Opzioni(ofmRead, "test");
    EXPECT_EQ(later.NomeAutoscuola, "Guida Sicura à");
    EXPECT_EQ(later.CodiceAutoscuola, "GS0001");
}

TEST_F(StudentFilesTest, ShortHomeFileKeepsWhatItDoesNotSay) {
    writeAll(file("Home.dat"), "3\r\nBruno\r\n");
    opz.NomeAutoscuola = "Dal file delle opzioni";
    // The school name is saved as well as set in memory, so it is the same whether or not the read
    // loads the settings again.
    opz.RW_Opzioni(ofmWrite, "test");
    QString code, surname, name;
    ASSERT_TRUE(opz.LeggiDatAllHome(file("Home.dat"), code, surname, name));
    EXPECT_EQ(code, "3");
    EXPECT_EQ(surname, "");
    EXPECT_EQ(name, "BRUNO");
    // Without a third line the licence is mqAuto.
    EXPECT_EQ(studentSession().InfoCustomAllievo.ModalitaQuiz, mqAuto);
    EXPECT_EQ(opz.NomeAutoscuola, "Dal file delle opzioni");

    // A third line that names no known licence makes the read fail, but the program is not ended.
    writeAll(file("Home.dat"), "3\r\nBruno\r\n77\r\n");
    EXPECT_FALSE(opz.LeggiDatAllHome(file("Home.dat"), code, surname, name));
    EXPECT_EQ(terminations, 0);
}

TEST_F(StudentFilesTest, MissingOrUnwritableFilesAreReported) {
    // The folder "manca" is never created, so neither reading nor writing can open this path.
    const QString nowhere = tmp.path() + "manca/Home.dat";
    OperateMode = omVtHome;
    // Each expected message box needs its answer queued before the call that shows it.
    script.pushAnswer("Ok");
    QString code, surname, name;
    EXPECT_FALSE(opz.LeggiDatAllHome(nowhere, code, surname, name));
    EXPECT_EQ(code, "0001");
    EXPECT_EQ(surname, "Vudedeza");
    EXPECT_EQ(name, "ULMO");
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.LeggiDatAllHome() > Application.Terminate - file \"" + nowhere +
                                    "\" non valido - OperateMode: omVtHome"));

    script.pushAnswer("Ok");
    EXPECT_FALSE(opz.ScriviDatAllHome(nowhere, "1"));
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.ScriviDatAllHome() > Application.Terminate - file \"" + nowhere +
                                    "\" non valido - OperateMode: omVtHome"));
    // One termination from the failed read and one from the failed write.
    EXPECT_EQ(terminations, 2);
    EXPECT_EQ(hidden, 2);

    const QString stick = tmp.path() + "manca/Allievo.dat";
    script.pushAnswer("Ok");
    EXPECT_FALSE(opz.ScriviDatAllKey(stick, "1", "A", "B", "B", 0, 2, 30, {}, "--------"));
    EXPECT_TRUE(logTexts().contains("TFormOpzioni.ScriviDatAllKey() > Modo Custom-key: file \"" + stick +
                                    "\" non valido - OperateMode: omVtHome"));
    // Still two: a stick file that cannot be written is reported, but the program goes on.
    EXPECT_EQ(terminations, 2);

    // Something else in the way: nothing was written, so no success, though the name exists.
    QDir().mkpath(file("Allievo.dat"));
    // A folder now has the file's name, so opening it for writing fails. No answer is queued,
    // because this failure is only logged.
    EXPECT_FALSE(opz.ScriviDatAllKey(file("Allievo.dat"), "1", "A", "B", "B", 0, 2, 30, {}, "--------"));
    EXPECT_TRUE(logTexts()
                    .filter("TFormOpzioni.ScriviDatAllKey() > Modo Custom-key: false - file: " + file("Allievo.dat") +
                            " - Errore: ")
                    .size() == 1);

    // Three texts for four failures, in the order of the calls.
    EXPECT_EQ(script.shownTexts(), QStringList({"Impossibile identificare l'allievo: modalità Home non conforme.",
                                                "Impossibile salvare i dati allievo: modalità Home non conforme.",
                                                "Impossibile salvare i dati allievo per la modalità chiavetta USB."}));
    EXPECT_TRUE(script.problems().isEmpty());
}
