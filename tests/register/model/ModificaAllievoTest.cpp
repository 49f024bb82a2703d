/*
 * Tests editing and inserting a student, from the field checks in dettaglio to the record and
 * archives on disk. An edit takes one path: a row is selected in the register, Inizia opens the
 * panel and claims the global operation, the test changes Campi in place of the user, and Conferma
 * or Annulla closes the panel and releases the operation. New archives come from a fake service
 * that records its requests, but the files are real, so a failed save can be compared byte for
 * byte with what stood before.
 */
#include "RegisterFixture.h"

#include "register/model/DettaglioControlli.h"
#include "register/model/ModificaAllievo.h"
#include "students/AllieviFile.h"
#include "support/ScopedFake.h"

TEST(DettaglioControlli, BirthDatesAgainstTodayAndTheCentury) {
    // Today is passed in, so the age limits don't move with the calendar.
    const QDate oggi(2026, 12, 12);
    struct Case {
        const char* testo;
        bool valida;
    };
    // A date has two digits in each part and must exist: 31/02 fails, 29/02/00 passes because 2000
    // was a leap year. Years up to 29 are read as 20xx and from 30 as 19xx. Born on 12/12/11, a
    // student turns 15 exactly today and is still refused; one day older passes. No text at all is
    // valid, but an empty mask is not.
    const Case cases[] = {
        {"", true},
        {"11/12/11", true}, // 15 years from the day after the birth
        {"12/12/11", false},
        {"13/12/11", false}, // on the 15th birthday and after: too young
        {"01/01/29", false}, // 2029
        {"01/01/30", true},  // 1930
        {"13/12/16", false},
        {"31/02/99", false},
        {"00/00/00", false},
        {"  /  /  ", false},
        {"__/__/__", false},
        {"1/1/99", false},
        {"01/13/99", false},
        {"29/02/00", true},
        {"ab/cd/99", true}, // letters read as 1:
                            // 01/01/1999
        {"12/12/16", false},
        {"13/12/16", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dettaglio::DataNascitaValida(QString::fromUtf8(c.testo), oggi), c.valida) << c.testo;
    // Below 110 years: 1930 is too old on 2040-01-02.
    EXPECT_FALSE(dettaglio::DataNascitaValida(QStringLiteral("01/01/30"), QDate(2040, 1, 2)));
    // The upper limit is inclusive: exactly 110 years pass, one day more does not.
    EXPECT_TRUE(dettaglio::DataNascitaValida(QStringLiteral("01/01/30"), QDate(2040, 1, 1)));
}

TEST(DettaglioControlli, RequiredFieldsLengthsAndLanguages) {
    // Surname and category are required. The date, the five-digit code and the two-letter province
    // may be empty but not half filled, so 0010 and R fail. A blank date mask counts as empty
    // here, though DataNascitaValida refuses it.
    EXPECT_TRUE(dettaglio::CampiObbligatoriValidi("Rossi", "", "B", "", ""));
    EXPECT_TRUE(dettaglio::CampiObbligatoriValidi("Rossi", "  /  /  ", "B", "00100", "RM"));
    EXPECT_FALSE(dettaglio::CampiObbligatoriValidi("", "", "B", "", ""));
    EXPECT_FALSE(dettaglio::CampiObbligatoriValidi("Rossi", "", "", "", ""));
    EXPECT_FALSE(dettaglio::CampiObbligatoriValidi("Rossi", "1/1/9", "B", "", ""));
    EXPECT_FALSE(dettaglio::CampiObbligatoriValidi("Rossi", "", "B", "0010", ""));
    EXPECT_FALSE(dettaglio::CampiObbligatoriValidi("Rossi", "", "B", "", "R"));

    // The two flags are separate: KB and CG allow Italian alone, AM and DX concern the audio, and
    // B has neither limit.
    EXPECT_TRUE(dettaglio::LinguePerCategoria("KB").soloItaliano);
    EXPECT_TRUE(dettaglio::LinguePerCategoria("CG").soloItaliano);
    EXPECT_TRUE(dettaglio::LinguePerCategoria("AM").audioItaliano);
    EXPECT_TRUE(dettaglio::LinguePerCategoria("DX").audioItaliano);
    EXPECT_FALSE(dettaglio::LinguePerCategoria("B").audioItaliano || dettaglio::LinguePerCategoria("B").soloItaliano);

    // The answers agree with Windows-1252, which has è and € but no ł. A tab could be encoded
    // there, yet it is refused.
    EXPECT_TRUE(dettaglio::CarattereMemorizzabile(QChar(u'è')));
    EXPECT_TRUE(dettaglio::CarattereMemorizzabile(QChar(u'€')));
    EXPECT_FALSE(dettaglio::CarattereMemorizzabile(QChar(u'ł')));
    EXPECT_FALSE(dettaglio::CarattereMemorizzabile(QChar(u'\t')));
}

TEST(DettaglioControlli, TheCaptionIsCutToThePanel) {
    // Ten units per character make a width read as a number of characters.
    const auto tenPerChar = [](const QString& t) { return int(t.size()) * 10; };
    const QString testo = QStringLiteral("Via Roma - Note: una nota molto lunga che non entra");
    struct Case {
        int larghezza;
        QString atteso;
    };
    // The text has 51 characters, 510 wide, and the notes start at 11. Width 300 cuts at 30
    // characters; width 50 would cut at 5, but 11 + 10 = 21 is the least kept. At 500 the whole
    // text returns. The dots are added after the cut and are not measured.
    const Case cases[] = {
        {1000, testo},                       // fits
        {300, testo.left(30) + "..."},       // cut where it reaches the width
        {50, testo.left(21) + "..."},        // never before the notes' start plus 10
        {int(testo.size() - 1) * 10, testo}, // one character short is the whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(dettaglio::TestoTagliato(testo, 11, c.larghezza, tenPerChar), c.atteso) << c.larghezza;
}

class ModificaAllievoTest : public RegisterTest {
protected:
    ModificaAllievoTest() {
        // The service is reached through a global pointer, so it must be in place before a test
        // saves anything. Row 2, student 0002, is the one that the edits below work on.
        setStudentArchiveService(&archives);
        writeStudents({{"0001", "Rossi", "Anna", "B", {}}, {"0002", "Bianchi", "Luca", "B", {}}});
        situa.LoadSituazione(AllieviGrid::ColCodice);
        situa.SelezionaRiga(2);
    }
    // The pointer is cleared while archives still exists; members are destroyed after this body.
    ~ModificaAllievoTest() override { setStudentArchiveService(nullptr); }

    // A code not in the list gives an empty record, so the comparison that follows fails with
    // readable values.
    REC_ALL recordOf(const QString& codice) const {
        FileAllievi lista;
        lista.carica(listFile());
        for (int i = 0; i < lista.count(); ++i)
            if (lista.record(i).Codice == codice)
                return lista.record(i);
        return {};
    }

    FakeStudentArchiveService archives;
    TModificaAllievo modifica{situa};
};

TEST_F(ModificaAllievoTest, ANewCategoryAnsweredSiReplacesTheArchivesAndSetsTheLanguages) {
    ASSERT_TRUE(modifica.Inizia(dtmEditing));
    EXPECT_EQ(modifica.Caption, "Modifica allievo: 0002");
    EXPECT_EQ(AppOperation, opArkedit);
    EXPECT_FALSE(situa.Comandi.BottoniFinestra);
    modifica.Campi.CatPat = QStringLiteral("KB");
    modifica.Campi.LinguaQuiz = 1;
    modifica.Campi.Telefono = QStringLiteral("0612345");
    // Two sheets go into the old history, so the "-" expected at the end proves that it was
    // replaced.
    FakeStudentArchiveService::writeHistory(GetNameArkStorico(2), {3, 4});

    script.pushAnswer(QStringLiteral("Si"));
    EXPECT_TRUE(modifica.Conferma());

    EXPECT_EQ(script.shownDialogs().first().caption, "Sostituzione archivi incompatibili");
    ASSERT_EQ(archives.requests.size(), 1);
    // The request carries the student's number and the quiz mode that belongs to KB.
    EXPECT_EQ(archives.requests[0], qMakePair(2, mqCapB));
    const REC_ALL rec = recordOf("0002");
    EXPECT_EQ(rec.CatPat, "KB");
    EXPECT_EQ(rec.Telefono, "0612345");
    // KB is Italian alone, so the language 1 chosen above is not kept: the quiz goes back to 0 and
    // the audio to 3.
    EXPECT_EQ(modifica.Campi.LinguaQuiz, 0);
    EXPECT_EQ(modifica.Campi.LinguaAudio, 3);
    EXPECT_EQ(situa.DetailStatus, dtmDetail);
    EXPECT_EQ(AppOperation, opNone);
    EXPECT_TRUE(situa.Comandi.BottoniFinestra);
    EXPECT_EQ(column(AllieviGrid::ColSchede).at(1), "-") << "the new archive has no sheets";
}

TEST_F(ModificaAllievoTest, ANewCategoryAnsweredNoKeepsItButSavesTheRest) {
    ASSERT_TRUE(modifica.Inizia(dtmEditing));
    modifica.Campi.CatPat = QStringLiteral("KB");
    modifica.Campi.Nome = QStringLiteral("Marco");
    script.pushAnswer(QStringLiteral("No"));
    EXPECT_TRUE(modifica.Conferma());
    // Answering No is not a cancel: the category returns to B, while the new name is saved with
    // the rest.
    const REC_ALL rec = recordOf("0002");
    EXPECT_EQ(rec.CatPat, "B");
    EXPECT_EQ(rec.Nome, "Marco");
    EXPECT_TRUE(QFile::exists(GetNameArkAllievo(2)));
    EXPECT_TRUE(archives.requests.isEmpty());
}

// A new category's archives and the record land together: when the save fails, whatever the step,
// the student keeps his old archives and record, byte for byte, and the teacher is told.
TEST_F(ModificaAllievoTest, ANewCategoryWhoseSaveFailsKeepsTheOldArchivesAndRecord) {
    // Either the student vanishes from the list while the panel is open, or a folder stands at
    // Allievi1.rec, where the safety copy should be written.
    enum class Failure { StudentMovedMeanwhile, SafetyCopyUnwritable };
    for (const Failure failure : {Failure::StudentMovedMeanwhile, Failure::SafetyCopyUnwritable}) {
        SCOPED_TRACE(int(failure));
        // Both rounds start from an archive and a history with two sheets, so an unwanted
        // replacement would change the bytes.
        ASSERT_TRUE(archives.creaArchiviAllievo(2, mqAuto));
        ASSERT_TRUE(FakeStudentArchiveService::writeHistory(GetNameArkStorico(2), {3, 4}));
        archives.requests.clear();
        ASSERT_TRUE(modifica.Inizia(dtmEditing));
        modifica.Campi.CatPat = QStringLiteral("KB");
        // This has to come after Inizia, so that the panel already holds a student that the list
        // no longer has.
        if (failure == Failure::StudentMovedMeanwhile)
            writeStudents({{"0001", "Rossi", "Anna", "B", {}}, {"0003", "Verdi", "Sara", "B", {}}});
        else
            ASSERT_TRUE(QDir().mkpath(installPaths().PathStu + QStringLiteral("Allievi1.rec")));
        // Taken after the failure is prepared, because the first kind rewrites the list itself,
        // and before Conferma. The folder listing catches temporary files left next to the
        // archives.
        const QByteArray list = readFile(listFile());
        const QByteArray archive = readFile(GetNameArkAllievo(2));
        const QByteArray history = readFile(GetNameArkStorico(2));
        const QStringList archivesFolder = QDir(installPaths().PathAll).entryList(QDir::Files | QDir::System);
        script.pushAnswer(QStringLiteral("Si"));

        EXPECT_FALSE(modifica.Conferma());

        EXPECT_TRUE(situa.ColoriErrore);
        EXPECT_EQ(readFile(listFile()), list);
        EXPECT_EQ(readFile(GetNameArkAllievo(2)), archive);
        EXPECT_EQ(readFile(GetNameArkStorico(2)), history);
        EXPECT_EQ(QDir(installPaths().PathAll).entryList(QDir::Files | QDir::System), archivesFolder)
            << "nothing left beside them";
        EXPECT_TRUE(script.shownTexts().last().startsWith("Errore durante ")) << qPrintable(script.shownTexts().last());
        // A failed save closes the panel as well and releases the operation; otherwise the next
        // round could not begin.
        EXPECT_EQ(situa.DetailStatus, dtmDetail);
        EXPECT_EQ(AppOperation, opNone);
        // Does nothing in the round that made no folder. List, grid and selected row are then
        // rebuilt as the constructor left them.
        QDir(installPaths().PathStu + QStringLiteral("Allievi1.rec")).removeRecursively();
        writeStudents({{"0001", "Rossi", "Anna", "B", {}}, {"0002", "Bianchi", "Luca", "B", {}}});
        situa.LoadSituazione(AllieviGrid::ColCodice);
        situa.SelezionaRiga(2);
    }
}

TEST_F(ModificaAllievoTest, InsertShowsTheCodeToComeAndAddsTheStudent) {
    ASSERT_TRUE(modifica.Inizia(dtmInsert));
    EXPECT_EQ(modifica.Caption, "Inserimento nuovo allievo");
    // Codes 0001 and 0002 are taken, so 0003 is next; it is shown at once but reserved by no file.
    EXPECT_EQ(modifica.Campi.Codice, "0003");
    EXPECT_FALSE(QFile::exists(GetNameArkAllievo(3))) << "nothing written before OK";
    modifica.Campi.Cognome = QStringLiteral("Azzurri");
    modifica.Campi.CatPat = QStringLiteral("AM");
    EXPECT_TRUE(modifica.Conferma());
    EXPECT_EQ(recordOf("0003").Cognome, "Azzurri");
    // The heading row plus three students.
    EXPECT_EQ(situa.GrAllievi.RowCount(), 4);
}

TEST_F(ModificaAllievoTest, CancelSavesNothingAndABackupKeepsThePanelShut) {
    const QByteArray before = readFile(listFile());
    ASSERT_TRUE(modifica.Inizia(dtmEditing));
    modifica.Campi.Cognome = QStringLiteral("Cambiato");
    modifica.Annulla();
    EXPECT_EQ(readFile(listFile()), before);
    EXPECT_EQ(situa.DetailStatus, dtmDetail);
    EXPECT_EQ(AppOperation, opNone);

    // Neither editing nor inserting may start while another operation runs, and the refusal must
    // leave the panel's state as it was.
    AppOperation = opBackup;
    EXPECT_FALSE(modifica.Inizia(dtmEditing));
    EXPECT_FALSE(modifica.Inizia(dtmInsert));
    EXPECT_EQ(situa.DetailStatus, dtmDetail);
    AppOperation = opNone;
}
