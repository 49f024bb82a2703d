/*
 * Checks how the session loads the master of statements and the list of topics, and how it counts
 * the statements of each topic. CaricaMaster comes first and CaricaArgomenti after it, because the
 * totals in ArrArgomenti are counted from the master then open. Both keep what they read while the
 * file is unchanged, so many tests rewrite a file under the same name and look at what the next
 * call gives. The last fixture opens a student archive too and counts the questions done.
 */
#include "EngineFixture.h"

#include "core/StudentSession.h"
#include "platform/FileStamp.h"
#include "toolbox/TrkTools.h"
#include "toolbox/XmlCheck.h"

#include <QFile>

namespace {

class MasterLoadingTest : public EngineTest {
protected:
    // Writing to a name already used replaces the file's contents, which is how the tests make a
    // list or a master change. The file is closed when the QFile goes out of scope, so it is
    // complete when the caller gets the name.
    QString writeFile(const QString& name, const QByteArray& contents) {
        const QString fileName = folder.file(name);
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return fileName;
    }

    // A master of the given identifiers, every statement of topic "B01".
    QString writeMaster(const QString& name, const QList<int>& ids) {
        ClientDataSet master;
        master.AddFieldDef(QStringLiteral("Id"), FieldKind::Integer);
        master.AddFieldDef(QStringLiteral("Indice"), FieldKind::String, 3);
        EXPECT_TRUE(master.CreateDataSet());
        for (int id : ids) {
            master.Append();
            master.FieldByName(QStringLiteral("Id")).SetAsInteger(id);
            master.FieldByName(QStringLiteral("Indice")).SetAsString(QStringLiteral("B01"));
            master.Post();
        }
        const QString fileName = folder.file(name);
        EXPECT_TRUE(master.SaveToFile(fileName));
        return fileName;
    }

    // Counts by walking the master itself, so the totals kept by the session are compared with an
    // independent count. The walk leaves the master past its last record.
    int statementsWithTopic(const QString& indice) {
        int count = 0;
        ClientDataSet& master = session.CdsMaster();
        for (master.First(); !master.Eof(); master.Next())
            count += master.FieldByName(QStringLiteral("Indice")).AsString() == indice;
        return count;
    }
};

TEST_F(MasterLoadingTest, LoadsMasterAndCountsEachTopicsStatements) {
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
    EXPECT_EQ(session.CdsMaster().FileName(), demoTree->masterFile(mqAuto));
    ASSERT_EQ(studentSession().ArrArgomenti.size(), 25);
    const TArgomento& signs = studentSession().ArrArgomenti[1];
    EXPECT_EQ(signs.Testo, QStringLiteral("Segnali di pericolo"));
    EXPECT_EQ(signs.Indice, QStringLiteral("B02"));
    // No student archive is open yet, so only the totals are filled and the number done stays 0.
    EXPECT_EQ(signs.RecordTotali, statementsWithTopic(QStringLiteral("B02")));
    EXPECT_GT(signs.RecordTotali, 0);
    EXPECT_EQ(signs.RecordSvolti, 0);
    EXPECT_TRUE(boxes.shownTexts().isEmpty());
}

// The results window reloads the master only when the loaded one is not the current mode's.
TEST_F(MasterLoadingTest, InitMasterFilesRemembersTheModeItLoaded) {
    EXPECT_EQ(session.ModoMasterCaricato(), std::nullopt);
    ASSERT_TRUE(session.initMasterFiles(mqAuto));
    EXPECT_EQ(session.ModoMasterCaricato(), mqAuto);
    // The hook makes the second loading fail. The remembered mode must then be empty and not still
    // mqAuto, or the master would be taken for a loaded one.
    session.hooks.initMasterFilesForModeQuiz = [](TModalitaQuiz) { return false; };
    EXPECT_FALSE(session.initMasterFiles(mqCapB));
    EXPECT_EQ(session.ModoMasterCaricato(), std::nullopt);
}

TEST_F(MasterLoadingTest, MissingAndEmptyMasters) {
    const QString missing = folder.file(QStringLiteral("NONE.RKD"));
    EXPECT_FALSE(session.CaricaMaster(missing));
    ASSERT_EQ(boxes.shownTexts().size(), 1);
    EXPECT_TRUE(boxes.shownTexts().first().contains(QStringLiteral("impossibile accedere al database master")));

    // An empty master opens, says nothing, and cannot be worked on.
    EXPECT_FALSE(session.CaricaMaster(writeMaster(QStringLiteral("EMPTY.RKD"), {})));
    // The dataset is open with no records, so the return value is what tells a caller not to go
    // on; the number of messages has not grown.
    EXPECT_TRUE(session.CdsMaster().Active());
    EXPECT_EQ(boxes.shownTexts().size(), 1);
}

TEST_F(MasterLoadingTest, MasterWhoseIdentifiersDoNotFitTheAnswerListIsRefused) {
    // 36000 is one more than four characters can hold, and 0 lies below the lowest identifier
    // accepted. One bad identifier is enough to refuse the whole master.
    for (const QList<int>& ids : {QList<int>{1, 2, 36000}, QList<int>{0, 5}}) {
        // A good master is opened before each attempt, so the refusal has to close it and not just
        // fail to replace it.
        ASSERT_TRUE(session.CaricaMaster(demoTree->masterFile(mqAuto)));
        EXPECT_FALSE(session.CaricaMaster(writeMaster(QStringLiteral("BIG.RKD"), ids)));
        // Nothing is left open to build a student archive on.
        EXPECT_FALSE(session.CdsMaster().Active());
    }
    ASSERT_EQ(boxes.shownTexts().size(), 2);
    // Five digits fit, written in four characters.
    EXPECT_TRUE(session.CaricaMaster(writeMaster(QStringLiteral("BIG.RKD"), {1, 10234, 35999})));
    EXPECT_TRUE(boxes.shownTexts().first().contains(QStringLiteral("impossibile accedere al database master")));
}

TEST_F(MasterLoadingTest, UnusableTopicListsLeaveTheTopicsAsTheyWere) {
    ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mqAuto));
    // This is a copy, so it still holds the loaded topics if the session's own list is changed.
    const TArrArgomenti before = studentSession().ArrArgomenti;
    int rebuilt = 0;
    session.hooks.topicsLoaded = [&] { ++rebuilt; };
    // The totals tried are zero, negative, absent, too large at 32 and not a number; the last list
    // is cut off in the middle of a tag.
    const QByteArray lists[] = {
        "<RK_XmlIni><Lista_Argomenti Totale=\"0\"/></RK_XmlIni>",
        "<RK_XmlIni><Lista_Argomenti Totale=\"-3\"/></RK_XmlIni>",
        "<RK_XmlIni><Altro/></RK_XmlIni>",
        "<RK_XmlIni><Lista_Argomenti Totale=\"32\"/></RK_XmlIni>",
        "<RK_XmlIni><Lista_Argomenti Totale=\"abc\"/></RK_XmlIni>",
        "<RK_XmlIni><Lista_Arg",
    };
    for (const QByteArray& list : lists) {
        EXPECT_FALSE(session.CaricaArgomenti(writeFile(QStringLiteral("ARG.XML"), list))) << list.constData();
        EXPECT_EQ(studentSession().ArrArgomenti.size(), before.size());
        EXPECT_EQ(studentSession().ArrArgomenti.first().Testo, before.first().Testo);
    }
    // The missing file is the seventh failure after the six lists, which gives the seven rebuilds
    // and seven messages expected below.
    EXPECT_FALSE(session.CaricaArgomenti(folder.file(QStringLiteral("MISSING.XML"))));
    // The chooser's buttons are rebuilt from the topics kept, every time.
    EXPECT_EQ(rebuilt, 7);
    const QStringList texts = boxes.shownTexts();
    ASSERT_EQ(texts.size(), 7);
    // Neither wording contains the other, so the two counts cannot overlap: 5 + 2 makes the seven
    // messages.
    EXPECT_EQ(texts.filter(QStringLiteral("impossibile accedere alla lista degli argomenti")).size(), 5);
    EXPECT_EQ(texts.filter(QStringLiteral("impossibile accedere alla lista argomenti")).size(), 2);
}

TEST_F(MasterLoadingTest, TopicFieldsFollowTheInterfaceLanguage) {
    // The language is set before the list is read, because it picks the attribute the title comes
    // from: 2 means Testo2.
    studentSession().IdLingua = 2;
    const QString list = writeFile(QStringLiteral("ARG.XML"),
                                   "<RK_XmlIni><Lista_Argomenti Totale=\"2\"/>"
                                   "<Argomento_00 Testo0=\"Uno\" Testo2=\"Eins\" Indice=\"B01\" Argomento=\"XYZ\" "
                                   "SubArgomento=\"ABCDE\"/>"
                                   "<Argomento_01 Testo0=\"Due\" Indice=\"B02\"/></RK_XmlIni>");
    ASSERT_TRUE(session.CaricaMaster(writeMaster(QStringLiteral("M.RKD"), {1, 2, 3})));
    ASSERT_TRUE(session.CaricaArgomenti(list));
    ASSERT_EQ(studentSession().ArrArgomenti.size(), 2);
    EXPECT_EQ(studentSession().ArrArgomenti[0].Testo, QStringLiteral("Eins"));
    // Argomento keeps one character and SubArgomento two, whatever the file holds.
    EXPECT_EQ(studentSession().ArrArgomenti[0].Argomento, QStringLiteral("X"));
    EXPECT_EQ(studentSession().ArrArgomenti[0].SubArgomento, QStringLiteral("AB"));
    EXPECT_EQ(studentSession().ArrArgomenti[0].RecordTotali, 3);
    // The second topic has no Testo2, and its title stays empty instead of falling back to Testo0.
    EXPECT_EQ(studentSession().ArrArgomenti[1].Testo, QString());
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordTotali, 0);
}

TEST_F(MasterLoadingTest, AnUnchangedMasterIsKeptAndAChangedOneReadAgain) {
    const QString name = writeMaster(QStringLiteral("M.RKD"), {1, 2, 3});
    ASSERT_TRUE(session.CaricaMaster(name));
    ClientDataSet& master = session.CdsMaster();
    // The cursor is moved off the first record so that the RecNo check can show that a kept master
    // is still handed back at its start.
    master.Last();
    const ClientDataSet::Bookmark kept = master.GetBookmark();

    // A loading of its own would make every bookmark of the earlier one stale.
    ASSERT_TRUE(session.CaricaMaster(name));
    EXPECT_TRUE(master.BookmarkValid(kept));
    EXPECT_EQ(master.RecNo(), 1);

    // The same name now holds four records. The bookmark going stale shows that the file was read
    // again.
    writeMaster(QStringLiteral("M.RKD"), {1, 2, 3, 4});
    ASSERT_TRUE(session.CaricaMaster(name));
    EXPECT_FALSE(master.BookmarkValid(kept));
    EXPECT_EQ(master.RecordCount(), 4);

    // A file that became unusable is refused again, not served from the last loading.
    writeFile(QStringLiteral("M.RKD"), "non più un archivio");
    EXPECT_FALSE(session.CaricaMaster(name));
    EXPECT_EQ(boxes.shownTexts().size(), 1);
}

TEST_F(MasterLoadingTest, AKeptTopicListIsCountedAfreshAndAChangedOneReadAgain) {
    // Writes the list to the same file each time, with only the first title changing. Testo2 stays
    // "Eins" so that a change of language can be told from a change of the file.
    const auto list = [&](const char* testo) {
        return writeFile(QStringLiteral("ARG.XML"), QByteArray("<RK_XmlIni><Lista_Argomenti Totale=\"1\"/>"
                                                               "<Argomento_00 Testo0=\"") +
                                                        testo + "\" Testo2=\"Eins\" Indice=\"B01\"/></RK_XmlIni>");
    };
    const QString name = list("Uno");
    ASSERT_TRUE(session.CaricaMaster(writeMaster(QStringLiteral("M1.RKD"), {1, 2, 3})));
    ASSERT_TRUE(session.CaricaArgomenti(name));
    // A leftover that the next loading has to clear: the number done is expected to be 0 again
    // below.
    studentSession().ArrArgomenti[0].RecordSvolti = 2;

    // Kept topics: counts from the master now open, whatever happened to the list in between.
    studentSession().ArrArgomenti.clear();
    // The second master has five statements of B01 against three in the first, so a total of 5
    // proves a new count even though the list itself was kept.
    ASSERT_TRUE(session.CaricaMaster(writeMaster(QStringLiteral("M2.RKD"), {1, 2, 3, 4, 5})));
    ASSERT_TRUE(session.CaricaArgomenti(name));
    ASSERT_EQ(studentSession().ArrArgomenti.size(), 1);
    EXPECT_EQ(studentSession().ArrArgomenti[0].Testo, QStringLiteral("Uno"));
    EXPECT_EQ(studentSession().ArrArgomenti[0].RecordTotali, 5);
    EXPECT_EQ(studentSession().ArrArgomenti[0].RecordSvolti, 0);

    studentSession().IdLingua = 2;
    // The file is the same, but the title must follow the new language, so a kept list has to hold
    // or find the titles of the other languages as well.
    ASSERT_TRUE(session.CaricaArgomenti(name));
    EXPECT_EQ(studentSession().ArrArgomenti[0].Testo, QStringLiteral("Eins"));
    // Back to language 0, or the changed Testo0 would not be the title that is read next.
    studentSession().IdLingua = 0;

    list("Unico");
    ASSERT_TRUE(session.CaricaArgomenti(name));
    EXPECT_EQ(studentSession().ArrArgomenti[0].Testo, QStringLiteral("Unico"));
}

// The topics are counted once for a master, and again whenever its records changed since: in
// memory (the debug window edits them) or by a loading of another file.
TEST_F(MasterLoadingTest, TopicCountsFollowEveryChangeOfTheMasterRecords) {
    const QString list =
        writeFile(QStringLiteral("ARG.XML"), "<RK_XmlIni><Lista_Argomenti Totale=\"2\"/>"
                                             "<Argomento_00 Testo0=\"Uno\" Indice=\"B01\"/>"
                                             "<Argomento_01 Testo0=\"Due\" Indice=\"B02\"/></RK_XmlIni>");
    const QString name = writeMaster(QStringLiteral("M.RKD"), {1, 2, 3, 4});
    // Calls the two loadings in the order the session needs and returns the totals of both topics.
    // The file on disk does not change during the edits below, so CaricaMaster keeps the edited
    // records in memory. EXPECT is used because ASSERT cannot return from a lambda that gives back
    // a value.
    const auto totals = [&] {
        EXPECT_TRUE(session.CaricaMaster(name));
        EXPECT_TRUE(session.CaricaArgomenti(list));
        return QList<int>{studentSession().ArrArgomenti[0].RecordTotali, studentSession().ArrArgomenti[1].RecordTotali};
    };
    EXPECT_EQ(totals(), (QList<int>{4, 0}));
    // The second call has nothing new to count and must give the same totals, not add to them.
    EXPECT_EQ(totals(), (QList<int>{4, 0}));

    ClientDataSet& master = session.CdsMaster();
    ASSERT_TRUE(master.Locate(QStringLiteral("Id"), 2));
    ASSERT_TRUE(master.Edit());
    master.FieldByName(QStringLiteral("Indice")).SetAsString(QStringLiteral("B02"));
    ASSERT_TRUE(master.Post());
    // Statement 2 has moved from B01 to B02, which turns 4 and 0 into 3 and 1.
    EXPECT_EQ(totals(), (QList<int>{3, 1}));

    ASSERT_TRUE(master.Locate(QStringLiteral("Id"), 1));
    ASSERT_TRUE(master.Delete());
    // Statement 1 belonged to B01, so only the first total goes down.
    EXPECT_EQ(totals(), (QList<int>{2, 1}));

    // Another file of as many records, so that only its contents tell it from the one before.
    writeMaster(QStringLiteral("M.RKD"), {5, 6, 7, 8});
    EXPECT_EQ(totals(), (QList<int>{4, 0}));
}

// The file check after a login answers for the topic list the session just read, and gives the
// verdict its own reading would give; a list changed since is read again.
TEST_F(MasterLoadingTest, TheFileCheckAnswersForAKeptTopicListAsItsOwnReadingWould) {
    const QByteArray body("<RK_XmlIni><Lista_Argomenti Totale=\"1\"/><Argomento_00 Testo0=\"Uno\" Indice=\"B01\"/>"
                          "</RK_XmlIni>");
    const struct {
        QByteArray contents;
        bool checkPasses;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, true},
        {"<!-- argomenti -->" + body, true},
        {body, false}, // the session can use a list the check refuses: the root alone is one node
    };
    ASSERT_TRUE(session.CaricaMaster(writeMaster(QStringLiteral("M.RKD"), {1, 2})));
    for (const auto& [contents, checkPasses] : cases) {
        SCOPED_TRACE(contents.constData());
        const QString name = writeFile(QStringLiteral("ARG.XML"), contents);
        ASSERT_TRUE(session.CaricaArgomenti(name));
        // The copy has a name the session never loaded, so this verdict comes from the check's own
        // reading and serves as the measure for the two below.
        EXPECT_EQ(rkTools.TestXml(writeFile(QStringLiteral("COPIA.XML"), contents)), checkPasses);
        // Looked up before TestXml is called on this name, so the verdict found here was left by
        // CaricaArgomenti.
        EXPECT_EQ(xmlcheck::remembered(name), checkPasses);
        EXPECT_EQ(rkTools.TestXml(name), checkPasses);
    }

    // A verdict no reading of the file could give shows that the check does not read it again.
    const QString name = writeFile(QStringLiteral("ARG.XML"), cases[0].contents);
    ASSERT_TRUE(session.CaricaArgomenti(name));
    // The contents would pass, so the false returned below can only be the remembered verdict. It
    // is tied to the file's stamp, and writing the file again makes it void.
    xmlcheck::remember(platform::FileStamp::of(name), false);
    EXPECT_FALSE(rkTools.TestXml(name));

    writeFile(QStringLiteral("ARG.XML"), cases[1].contents);
    EXPECT_EQ(xmlcheck::remembered(name), std::nullopt) << "written again";
    EXPECT_TRUE(rkTools.TestXml(name));

    writeFile(QStringLiteral("ARG.XML"), "<?xml version=\"1.0\"?><RK_XmlIni><Lista_Argomenti");
    EXPECT_FALSE(rkTools.TestXml(name));
    // A list that cannot be parsed must fail in both places, and the check must fail again after
    // the session has refused it.
    EXPECT_FALSE(session.CaricaArgomenti(name));
    EXPECT_FALSE(rkTools.TestXml(name)) << "a refused list is not kept";
}

// The limit applies to the title without the five leading spaces: 45 characters stay whole, and 46
// become the first 45 followed by three dots.
TEST(TopicButtonCaption, LongTitlesAreCutAfter45Characters) {
    const QString exact(45, QLatin1Char('a'));
    const QString longer = exact + QLatin1Char('b');
    EXPECT_EQ(TopicButtonCaption(exact), QStringLiteral("     ") + exact);
    EXPECT_EQ(TopicButtonCaption(longer), QStringLiteral("     ") + exact + QStringLiteral("..."));
}

class TopicCountTest : public MasterLoadingTest {
protected:
    void SetUp() override {
        MasterLoadingTest::SetUp();
        ASSERT_TRUE(openStudent(7, mqAuto));
    }
    // Marks the first `n` records of topic B02: normal answer, and doubtful still open.
    void answerTopic(int n, const QString& tag = {}) {
        ClientDataSet& archive = *session.CdsAllievo();
        int done = 0;
        for (archive.First(); !archive.Eof() && done < n; archive.Next()) {
            if (archive.FieldByName(QStringLiteral("Indice")).AsString() != QLatin1String("B02"))
                continue;
            archive.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
            archive.FieldByName(QStringLiteral("dtDubbie")).SetAsDateTime(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
            archive.FieldByName(QStringLiteral("rsDubbie")).SetAsBoolean(false);
            archive.FieldByName(QStringLiteral("TagSk")).SetAsString(tag);
            archive.Post();
            ++done;
        }
    }
};

TEST_F(TopicCountTest, CountsDoneAndOpenQuestionsPerTopic) {
    answerTopic(2);
    int refreshed = 0;
    session.hooks.topicsCounted = [&](TTipoSequenza kind, bool disableFull) {
        EXPECT_EQ(kind, tsNormale);
        EXPECT_TRUE(disableFull);
        ++refreshed;
    };
    // The filter is on before the count, yet the totals must cover every statement of the topic,
    // so the count cannot depend on what the filter lets through.
    session.CdsAllievo()->SetFiltered(true);
    session.GetNumDomandePerArg(session.CdsAllievo(), tsNormale, true);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordTotali, statementsWithTopic(QStringLiteral("B02")));
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordSvolti, 2);
    EXPECT_EQ(studentSession().ArrArgomenti[0].RecordSvolti, 0);
    EXPECT_TRUE(session.CdsAllievo()->Filtered()); // the filter is back as it was
    // The hook accepts only tsNormale with true, so it is removed before the counts of the other
    // kinds.
    session.hooks.topicsCounted = nullptr;

    session.GetNumDomandePerArg(session.CdsAllievo(), tsDubbia, false);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordSvolti, 2);
    // No record has an error date, so nothing of this kind is counted as open.
    session.GetNumDomandePerArg(session.CdsAllievo(), tsErrore, false);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordSvolti, 0);
}

TEST_F(TopicCountTest, OnAStickPracticeKindsCountOnlyTheirOwnLetter) {
    answerTopic(3, QStringLiteral("N"));
    // Of the three records marked N, the first changes to D and two keep their letter. For
    // tsNormale on a stick that gives a total of 2, both done, while tsDubbia still finds all
    // three.
    answerTopic(1, QStringLiteral("D")); // the first record again, now assigned to the difficult kind
    OperateMode = omCustomKey;
    session.GetNumDomandePerArg(session.CdsAllievo(), tsNormale, false);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordTotali, 2);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordSvolti, 2);
    // Doubtful questions are counted whatever kind they were assigned to.
    session.GetNumDomandePerArg(session.CdsAllievo(), tsDubbia, false);
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordTotali, statementsWithTopic(QStringLiteral("B02")));
    EXPECT_EQ(studentSession().ArrArgomenti[1].RecordSvolti, 3);
}

} // namespace
