/*
 * Resets a student's answers by kind of sequence, by topic or for the whole archive, and checks
 * what is left. The fixture creates the archive of student 1; the tests mostly write answers
 * straight into its file, call ResetArkAllievo and read the file again, so they see what was
 * really saved. The topic chooser is a hook that returns whatever the test has put in
 * chooserAnswer. Exam resets also concern the sheet history, which is a file of its own.
 */
#include "SelectionFixture.h"

#include "core/InstallPaths.h"
#include "core/StudentSession.h"
#include "engine/ArchiveReset.h"
#include "support/FakeSoundCue.h"

#include <QFile>

namespace {

class ArchiveResetTest : public SelectionTest {
protected:
    void SetUp() override {
        // The base fixture comes first, since the lines below work on the session it provides.
        SelectionTest::SetUp();
        ASSERT_TRUE(writeModeFiles(mqAuto, 6));
        session.hooks.commandLineParameters = [] { return QStringList(); };
        ASSERT_TRUE(session.CreaNuovoAllievo(1, mqAuto));
        hooks.sceltaArgomenti = [this](ClientDataSet& archive, TTipoSequenza kind) {
            // Notes the order kind at the moment of the call, because the reset puts the former
            // one back before it returns.
            chooserSaw = QStringLiteral("%1 %2 %3")
                             .arg(archive.RecordCount())
                             .arg(enumName(kind), enumName(studentSession().TipoOrdineSq));
            return chooserAnswer;
        };
    }

    // Reads the file afresh on each call, so a copy loaded before a reset does not show its
    // effect.
    static std::unique_ptr<ClientDataSet> load(int code = 1) {
        auto archive = std::make_unique<ClientDataSet>();
        EXPECT_TRUE(archive->LoadFromFile(GetNameArkAllievo(code)));
        return archive;
    }

    // Changes the student's archive file record by record.
    template <typename Change> static void answer(Change change) {
        // The callback only sets fields; the record is posted here and the file saved once at the
        // end.
        auto archive = load();
        for (archive->First(); !archive->Eof(); archive->Next()) {
            change(*archive, archive->FieldByName("nRec").AsInteger());
            archive->Post();
        }
        ASSERT_TRUE(archive->SaveToFile(GetNameArkAllievo(1)));
    }

    // A wrong answer also leaves a date and a result in the Errori fields. A right one does not
    // touch them, so marks from another kind remain.
    static void setAnswer(ClientDataSet& record, const QString& kind, bool right) {
        record.FieldByName("dt" + kind).SetAsDateTime(someDay());
        record.FieldByName("rs" + kind).SetAsBoolean(right);
        if (!right) {
            record.FieldByName("dtErrori").SetAsDateTime(someDay());
            record.FieldByName("rsErrori").SetAsBoolean(false);
        }
    }

    // The records of the archive file with a date in the field.
    static QList<int> dated(const QString& field) {
        // Only looks for a value that is not null, so it serves the rs fields as well as the
        // dates.
        auto archive = load();
        QList<int> records;
        for (archive->First(); !archive->Eof(); archive->Next())
            if (!archive->FieldByName(field).IsNull())
                records << archive->FieldByName("nRec").AsInteger();
        return records;
    }

    static QList<int> range(int from, int to) {
        QList<int> list;
        for (int n = from; n <= to; ++n)
            list << n;
        return list;
    }

    // Saves a single sheet, so historySheets gives 1 until a reset empties the history.
    void writeHistoryWithOneSheet() {
        ASSERT_TRUE(session.OpenArchivioStorico(1));
        ClientDataSet& history = *session.CdsStoricoSchede();
        history.Append();
        history.FieldByName("NumScheda").SetAsInteger(1);
        history.Post();
        ASSERT_TRUE(session.SaveDatabaseStorico());
    }

    static int historySheets() {
        ClientDataSet history;
        EXPECT_TRUE(history.LoadFromFile(GetNameArkStorico(1)));
        return history.RecordCount();
    }

    TResetHooks hooks;
    // An empty set means that nothing was chosen. The topics in it count from 1, while
    // ArrArgomenti counts from 0.
    TTopicSet chooserAnswer;
    QString chooserSaw;
};

TEST_F(ArchiveResetTest, NormalSequenceAndItsErrorMarks) {
    // Records 1 to 15 are wrong and so carry error marks, 16 to 100 are right, and 140 is wrong in
    // another kind. Resetting the normal sequence must clear the first 15 marks and leave the one
    // on 140.
    answer([](ClientDataSet& r, int n) {
        if (n <= 100)
            setAnswer(r, "Normali", n > 15);
        if (n == 140)
            setAnswer(r, "Difficili", false);
    });
    ModoBeep = 1;
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsNormale, false, mqAuto, hooks));
    EXPECT_TRUE(dated("dtNormali").isEmpty());
    EXPECT_TRUE(dated("rsNormali").isEmpty());
    EXPECT_EQ(dated("dtErrori"), QList<int>{140}) << "error marks of other kinds stay";
    EXPECT_EQ(dated("dtDifficili"), QList<int>{140});
    EXPECT_TRUE(testSoundCue().played.contains("tone 1760 5"));
}

TEST_F(ArchiveResetTest, ExamSequenceAlsoEmptiesTheHistory) {
    // Every fourth record up to 28 is wrong, which gives error marks to clear. Record 1 also holds
    // a sheet counter of 3.
    answer([](ClientDataSet& r, int n) {
        if (n <= 30)
            setAnswer(r, "Esame", n % 4 != 0);
        if (n == 1)
            r.FieldByName("Data").SetAsString("3");
    });
    writeHistoryWithOneSheet();
    // The current student differs from the code being reset, which shows that the reset leaves the
    // session's own code alone.
    studentSession().CodiceAllievo = 9;
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsEsame, false, mqAuto, hooks));
    EXPECT_EQ(studentSession().CodiceAllievo, 9);
    EXPECT_TRUE(dated("dtEsame").isEmpty());
    EXPECT_TRUE(dated("dtErrori").isEmpty());
    auto archive = load();
    archive->Locate("nRec", 1);
    // The counter goes back to "0" and is not left empty.
    EXPECT_EQ(archive->FieldByName("Data").AsString(), "0");
    EXPECT_EQ(historySheets(), 0);
}

TEST_F(ArchiveResetTest, ByTopicAsTheChooserAnswers) {
    answer([](ClientDataSet& r, int) { setAnswer(r, "Esame", true); });
    writeHistoryWithOneSheet();
    // Every record has an exam answer here, so this list also gives the number of records the
    // chooser must see.
    const QList<int> all = dated("dtEsame");
    studentSession().TipoOrdineSq = toMista;

    chooserAnswer = TTopicSet(); // "OK" with nothing chosen
    // Choosing nothing still counts as success, unlike the cancelled choice below, which returns
    // false. Neither touches the answers or the sheets.
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsEsame, true, mqAuto, hooks));
    EXPECT_EQ(chooserSaw, QStringLiteral("%1 tsEsame toArgReset").arg(all.size()));
    EXPECT_EQ(studentSession().TipoOrdineSq, toMista);
    EXPECT_EQ(dated("dtEsame"), all);
    EXPECT_EQ(historySheets(), 1) << "nothing was reset, so the sheets stay";

    chooserAnswer = TTopicSet(1); // "Annulla"
    EXPECT_FALSE(ResetArkAllievo(session, "1", tsEsame, true, mqAuto, hooks));
    EXPECT_EQ(dated("dtEsame"), all);
    EXPECT_EQ(historySheets(), 1);

    ASSERT_GE(studentSession().ArrArgomenti.size(), 25);
    chooserAnswer = TTopicSet();
    // Topics 3 and 7 correspond to entries 2 and 6 of ArrArgomenti. Exactly the records with those
    // two Indice values must lose their exam date.
    chooserAnswer.include(3);
    chooserAnswer.include(7);
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsEsame, true, mqAuto, hooks));
    auto archive = load();
    for (archive->First(); !archive->Eof(); archive->Next()) {
        const QString indice = archive->FieldByName("Indice").AsString();
        const bool chosen =
            indice == studentSession().ArrArgomenti[2].Indice || indice == studentSession().ArrArgomenti[6].Indice;
        EXPECT_EQ(archive->FieldByName("dtEsame").IsNull(), chosen) << indice.toStdString();
    }
    // The whole history goes even though only two topics were reset.
    EXPECT_EQ(historySheets(), 0);
}

TEST_F(ArchiveResetTest, ChooserThatCannotOpenChangesNothing) {
    answer([](ClientDataSet& r, int n) { setAnswer(r, "Dubbie", n % 2); });
    const QList<int> before = dated("dtDubbie");
    hooks.sceltaArgomenti = nullptr;
    // Without a chooser the call shows a message and still returns true, but the archive stays as
    // it was.
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsDubbia, true, mqAuto, hooks));
    EXPECT_EQ(dated("dtDubbie"), before);
    EXPECT_EQ(boxes.shownTexts(),
              QStringList{"È avvenuto un errore durante l'apertura della finestra scelta argomenti."});
}

TEST_F(ArchiveResetTest, WholeArchiveRebuiltForAValidCodeOnly) {
    answer([](ClientDataSet& r, int n) { setAnswer(r, "Normali", n % 3); });
    writeHistoryWithOneSheet();
    // Zero, a text that is no number and an empty code are all refused, as are the two kinds
    // below.
    for (const char* code : {"0", "abc", ""})
        EXPECT_FALSE(ResetArkAllievo(session, code, tsAll, false, mqAuto, hooks)) << code;
    for (TTipoSequenza kind : {tsNulla, tsCustom})
        EXPECT_FALSE(ResetArkAllievo(session, "1", kind, false, mqAuto, hooks));
    // The refused calls have left the answers in place, so the reset that follows has something to
    // remove.
    EXPECT_FALSE(dated("dtNormali").isEmpty());

    EXPECT_TRUE(ResetArkAllievo(session, "1", tsAll, false, mqAuto, hooks));
    EXPECT_TRUE(dated("dtNormali").isEmpty());
    EXPECT_EQ(historySheets(), 0);
    // After the rebuild the student's archive is open again and ready for use.
    EXPECT_TRUE(studentSession().ArchivioAllievoAperto);
    ASSERT_NE(session.CdsAllievo(), nullptr);
    EXPECT_TRUE(session.CdsAllievo()->Active());
}

TEST_F(ArchiveResetTest, HomeEditionKeepsUnsavedAnswersAndReopens) {
    OperateMode = omVtHome;
    // Creates the archive again, because SetUp made it before the mode was changed.
    ASSERT_TRUE(session.CreaNuovoAllievo(1, mqAuto));
    studentSession().CodiceAllievo = 1;
    ASSERT_TRUE(session.ApriArchivioAllievo(1, false, mqAuto));
    ClientDataSet& open = *session.CdsAllievo();
    open.Locate("nRec", 10);
    setAnswer(open, "Normali", true); // not saved yet
    open.Post();

    bool preselectionCleared = false;
    hooks.azzeraPreselezione = [&] { preselectionCleared = true; };
    EXPECT_TRUE(ResetArkAllievo(session, "1", tsDifficile, false, mqAuto, hooks));
    // The answer on record 10 was only in memory, so finding it in the file proves that the reset
    // saved the open archive first. It belongs to another kind than the one reset and therefore
    // stays.
    EXPECT_EQ(dated("dtNormali"), QList<int>{10});
    EXPECT_TRUE(preselectionCleared);
    ASSERT_TRUE(session.CdsAllievo() && session.CdsAllievo()->Active());
    // With the filter on, the normal sequence leaves out statements already answered. Only record
    // 10 is, hence one fewer than in the file.
    studentSession().TipoSequenza = tsNormale;
    session.CdsAllievo()->SetFiltered(true);
    EXPECT_EQ(session.CdsAllievo()->RecordCount(), load()->RecordCount() - 1) << "the filter is installed again";
}

TEST_F(ArchiveResetTest, MissingArchiveFile) {
    // Calls the inner function with a path, since no archive was created for this student.
    EXPECT_FALSE(ResetPerSequenze(session, installPaths().PathAll + "NQA0042.RKD", tsNormale, false, mqAuto, hooks));
    EXPECT_EQ(boxes.shownTexts(), QStringList{"Problemi di accesso agli archivi dell'allievo."});
}

} // namespace
