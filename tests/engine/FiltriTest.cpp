/*
 * Runs the student filter and the ordering of the archive over five hand-made records and checks
 * which ones come through and in what order. The filter reads shared state: the kind, order and
 * chosen topics in studentSession(), and the global OperateMode. A test therefore makes these
 * settings before it turns the filter on. The lower fixture opens the same records in a quiz
 * session and calls PredisponiFiltri with hooks that note their names, so the sequence of calls is
 * checked along with the resulting view.
 */
#include "SelectionFixture.h"
#include "core/StudentSession.h"
#include "platform/DateSerial.h"

namespace {

// The numbers count from 1 in the order of ArrArgomenti: with the fixture's topics, topics({1, 3})
// selects B01 and B03.
TTopicSet topics(std::initializer_list<int> numbers) {
    TTopicSet set;
    for (int n : numbers)
        set.include(n);
    return set;
}

// Appends the topics B01 to B03 after the base SetUp has run, so that the topic numbers in the
// tests match the records built by fiveRecords().
class FiltriTest : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        for (const char* indice : {"B01", "B02", "B03"})
            studentSession().ArrArgomenti.append(TArgomento{QStringLiteral("Tema ") + indice, indice, "A", "01"});
    }

    // Five records that tell the kinds apart:
    //   1: nothing answered                               TagSk N  topic B01
    //   2: answered right in a normal sequence            TagSk E  topic B02
    //   3: doubtful, judged wrong                         TagSk D  topic B01
    //   4: doubtful, never judged                                  topic B03
    //   5: wrong in the error review, done as difficult   TagSk E  topic B02
    static std::unique_ptr<ClientDataSet> fiveRecords() {
        QList<demo::DemoStatement> statements;
        for (const char* indice : {"B01", "B02", "B01", "B03", "B02"}) {
            demo::DemoStatement s;
            // Identifiers run from 1 to 5 in list order and the difficulty equals the identifier,
            // so record 5 is the hardest.
            s.id = int(statements.size()) + 1;
            s.indice = indice;
            s.difficolta = QString::number(s.id);
            statements << s;
        }
        auto archive = archiveOf(statements);
        archive->SetFiltered(false);
        // Records are found by nRec while the tests read IdMaster; the two agree because the
        // statements are numbered in the order they are added.
        auto set = [&](int nRec, const QString& field, const QVariant& value) {
            archive->Locate("nRec", nRec);
            archive->FieldByName(field).SetValue(value);
            archive->Post();
        };
        // Record 4 gets no letter, which is why the stick cases for tsNormale, tsDifficile and
        // tsEsame leave it out.
        for (const auto& [nRec, tag] : {std::pair{1, "N"}, {2, "E"}, {3, "D"}, {5, "E"}})
            set(nRec, "TagSk", tag);
        set(2, "dtNormali", someDay());
        set(2, "rsNormali", true);
        set(3, "dtDubbie", someDay());
        set(3, "rsDubbie", false);
        set(4, "dtDubbie", someDay());
        set(5, "dtErrori", someDay());
        set(5, "rsErrori", false);
        set(5, "dtDifficili", someDay());
        return archive;
    }

    // Turns the filter on and collects the identifiers in the archive's current order. The filter
    // stays on and the cursor stands past the last record afterwards, so callers switch the filter
    // off before they use it with new settings.
    static QList<int> view(ClientDataSet& archive) {
        archive.SetFiltered(true);
        QList<int> ids;
        for (archive.First(); !archive.Eof(); archive.Next())
            ids << archive.FieldByName("IdMaster").AsInteger();
        return ids;
    }
};

TEST_F(FiltriTest, KindStickAndTopicTests) {
    struct Case {
        TTipoSequenza kind;
        TTipoOrdineSq order;
        TOperateModes operateMode;
        TTopicSet selected;
        QList<int> accepted;
    };
    // In the first row record 2 drops out because its normal date is set; on a stick the letter N
    // is required as well, which leaves record 1. For tsDubbia record 3 passes with a date and a
    // result of false, but record 4, with no result, does not. The exam ignores the chosen topics:
    // on a stick with topic 1 it still gives 2 and 5, which carry the letter E and belong to B02.
    // Topics 0, 5 and 31 match no record, so that list is empty.
    const Case cases[] = {
        {tsNormale, toMista, omStandAlone, {}, {1, 3, 4, 5}},
        {tsNormale, toMista, omCustomKey, {}, {1}},
        {tsDifficile, toMista, omStandAlone, {}, {1, 2, 3, 4}},
        {tsDifficile, toMista, omCustomKey, {}, {3}},
        {tsDubbia, toMista, omStandAlone, {}, {3}},
        {tsErrore, toMista, omStandAlone, {}, {5}},
        {tsEsame, toMista, omStandAlone, {}, {1, 2, 3, 4, 5}},
        {tsEsame, toArgomentoMista, omStandAlone, topics({1}), {1, 2, 3, 4, 5}},
        {tsEsame, toArgSequenziale, omCustomKey, topics({1}), {2, 5}},
        {tsAll, toMista, omCustomKey, {}, {1, 2, 3, 4, 5}},
        {tsCustom, toArgomentoMista, omStandAlone, topics({2}), {2, 5}},
        {tsNulla, toArgomentoMista, omStandAlone, topics({1}), {1, 3}},
        {tsNormale, toArgSequenziale, omStandAlone, topics({1, 3}), {1, 3, 4}},
        {tsNormale, toArgomentoMista, omStandAlone, topics({0, 5, 31}), {}},
    };
    auto archive = fiveRecords();
    for (const Case& c : cases) {
        studentSession().TipoSequenza = c.kind;
        studentSession().TipoOrdineSq = c.order;
        OperateMode = c.operateMode;
        studentSession().ArgomentiSelezionati = c.selected;
        archive->SetFiltered(false);
        const std::string what = enumName(c.kind).toStdString() + " " + enumName(c.order).toStdString() + " " +
                                 enumName(c.operateMode).toStdString() + " topics " + std::to_string(c.selected.bits());
        EXPECT_EQ(view(*archive), c.accepted) << what;
        // Said to pass every record exactly where it does (no case passes all five by chance).
        EXPECT_EQ(studentFilterPassesEveryRecord(), c.accepted.size() == 5) << what;
    }
}

// An archive of another layout filtered in turn with the usual one is tested on its own fields:
// here in another order, the normal date held as a day serial, and no error fields at all.
TEST_F(FiltriTest, AnArchiveOfAnotherLayoutFilteredInTurn) {
    ClientDataSet other;
    other.AddFieldDef("IdMaster", FieldKind::Integer);
    other.AddFieldDef("Indice", FieldKind::String, 3);
    other.AddFieldDef("dtNormali", FieldKind::Float);
    ASSERT_TRUE(other.CreateDataSet());
    // 1 not done; 2 done; 3 holding a number that is no date (a day after 2100).
    const std::tuple<int, const char*, double> rows[] = {
        {1, "B01", 0}, {2, "B01", platform::toSerial(someDay())}, {3, "B02", 1e6}};
    for (const auto& [id, indice, date] : rows) {
        other.Append();
        other.FieldByName("IdMaster").SetAsInteger(id);
        other.FieldByName("Indice").SetAsString(indice);
        // A zero is not written, so record 1 keeps an empty date and counts as not done.
        if (date != 0)
            other.FieldByName("dtNormali").SetAsFloat(date);
        ASSERT_TRUE(other.Post());
    }
    other.SetOnFilterRecord(OnFilterRecordAllievo);
    auto usual = fiveRecords();

    struct Case {
        TTipoSequenza kind;
        TTipoOrdineSq order;
        TTopicSet selected;
        QList<int> usual;
        QList<int> other;
    };
    // Record 3 counts as not done because 1e6 is not taken for a date, so it stays in the first
    // list. Topic 1 then drops it, as it belongs to B02. In the tsErrore row this archive gives
    // nothing, having no field that could show an error.
    const Case cases[] = {
        {tsNormale, toMista, {}, {1, 3, 4, 5}, {1, 3}},
        {tsNormale, toArgomentoMista, topics({1}), {1, 3}, {1}},
        {tsErrore, toMista, {}, {5}, {}},
    };
    OperateMode = omStandAlone;
    for (const Case& c : cases) {
        studentSession().TipoSequenza = c.kind;
        studentSession().TipoOrdineSq = c.order;
        studentSession().ArgomentiSelezionati = c.selected;
        // The second turn filters the first archive again after the usual one, so field positions
        // remembered from the wrong archive would show up as a wrong list.
        for (int turn = 0; turn < 2; ++turn) {
            other.SetFiltered(false);
            usual->SetFiltered(false);
            EXPECT_EQ(view(other), c.other) << enumName(c.kind).toStdString() << " turn " << turn;
            EXPECT_EQ(view(*usual), c.usual) << enumName(c.kind).toStdString() << " turn " << turn;
        }
    }
}

// tsNulla, tsCustom and tsAll have no date or result field of their own and give an empty name.
TEST_F(FiltriTest, SequenceFieldNames) {
    const std::tuple<TTipoSequenza, const char*, const char*> table[] = {{tsNormale, "dtNormali", "rsNormali"},
                                                                         {tsEsame, "dtEsame", "rsEsame"},
                                                                         {tsDifficile, "dtDifficili", "rsDifficili"},
                                                                         {tsDubbia, "dtDubbie", "rsDubbie"},
                                                                         {tsErrore, "dtErrori", "rsErrori"},
                                                                         {tsNulla, "", ""},
                                                                         {tsCustom, "", ""},
                                                                         {tsAll, "", ""}};
    for (const auto& [kind, date, result] : table) {
        EXPECT_EQ(CampoDataSequenza(kind), date);
        EXPECT_EQ(CampoRisultatoSequenza(kind), result);
    }
}

TEST_F(FiltriTest, OrdinaPerMakesAnIndexOnceAndSelectsIt) {
    auto archive = fiveRecords();
    // The second round finds the index already defined: the count must stay at 1 while the index
    // is selected again. Clearing the name at the end of a round is what makes that second
    // selection visible.
    for (int call = 0; call < 2; ++call) {
        ASSERT_TRUE(OrdinaPer(*archive, NomeIndiceDifficolta, "Difficolta", ClientDataSet::IndexOption::Descending));
        EXPECT_EQ(archive->IndexDefs().size(), 1);
        EXPECT_EQ(archive->IndexName(), NomeIndiceDifficolta);
        EXPECT_EQ(archive->FieldByName("IdMaster").AsInteger(), 5) << "hardest first, on the first record";
        archive->SetIndexName({});
    }
    EXPECT_FALSE(OrdinaPer(*archive, "Altro", "NonEsiste", {}));
}

// Opens the five records in the session and sets hooks that add their names to calls, so a test
// compares which hooks ran and in what order. The chooser answers with chosen, which is empty
// until a test fills it.
class PredisponiFiltriTest : public FiltriTest {
protected:
    void SetUp() override {
        FiltriTest::SetUp();
        auto records = fiveRecords();
        ASSERT_TRUE(openInSession(*records));
        hooks.sceltaArgomenti = [this] {
            calls << "chooser";
            return chosen;
        };
        hooks.pulisciDomanda = [this] { calls << "pulisci"; };
        hooks.abilitaStatistiche = [this] { calls << "statistiche"; };
        hooks.gotoMenuGenerale = [this] { calls << "menu"; };
        hooks.clearInterfaccia = [this] { calls << "clear"; };
        hooks.avviaSimulazioneEsame = [this] { calls << "esame:" + QString::number(archive().RecordCount()); };
    }
    ClientDataSet& archive() { return *session.CdsAllievo(); }
    // Unlike view(), this leaves the filter as it is, so it shows the records and the order that
    // PredisponiFiltri left behind.
    QList<int> currentView() {
        QList<int> ids;
        for (archive().First(); !archive().Eof(); archive().Next())
            ids << archive().FieldByName("IdMaster").AsInteger();
        return ids;
    }

    TFiltriHooks hooks;
    TTopicSet chosen;
    QStringList calls;
};

// The chooser answers with no topic here, so the start is refused. The inner menu option decides
// just the last call: the general menu when disabled, clearing the interface when enabled.
TEST_F(PredisponiFiltriTest, ByTopicPracticeWithoutTopicsDoesNotStart) {
    studentSession().TipoSequenza = tsNormale;
    studentSession().TipoOrdineSq = toArgomentoMista;
    {
        ScopedOption innerMenu(Opzioni.Param_EDisplay, "PEnableMenuInterno", "Disabilitata");
        EXPECT_FALSE(PredisponiFiltri(session, hooks));
        EXPECT_EQ(calls, QStringList({"pulisci", "chooser", "menu"}));
    }
    calls.clear();
    ScopedOption innerMenu(Opzioni.Param_EDisplay, "PEnableMenuInterno", "Abilitata");
    EXPECT_FALSE(PredisponiFiltri(session, hooks));
    EXPECT_EQ(calls, QStringList({"pulisci", "chooser", "clear"}));
}

TEST_F(PredisponiFiltriTest, SequencesGetTheirViewAndOrder) {
    struct Case {
        TTipoSequenza kind;
        TTipoOrdineSq order;
        TTopicSet chooserAnswer;
        QStringList calls;
        QString index;
        QList<int> view;
    };
    // The mixed order skips the chooser and calls the statistics hook; the by-topic order does the
    // reverse. The difficult sequence runs from the hardest down: record 5 is already done as
    // difficult, which leaves 4, 3, 2, 1. The exam does not ask for topics even with a by-topic
    // order, and its five records stay in view.
    const Case cases[] = {
        {tsNormale, toMista, {}, {"statistiche"}, "", {1, 3, 4, 5}},
        {tsNormale, toArgSequenziale, topics({1, 3}), {"pulisci", "chooser"}, NomeIndiceNRec, {1, 3, 4}},
        {tsDifficile, toMista, {}, {"statistiche"}, NomeIndiceDifficolta, {4, 3, 2, 1}},
        {tsEsame, toArgomentoMista, topics({1}), {"statistiche", "esame:5"}, "", {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // Without this the difficulty index of the third case could still be selected in the
        // fourth, which expects no index name.
        archive().SetIndexName({});
        studentSession().TipoSequenza = c.kind;
        studentSession().TipoOrdineSq = c.order;
        chosen = c.chooserAnswer;
        calls.clear();
        EXPECT_TRUE(PredisponiFiltri(session, hooks)) << enumName(c.kind).toStdString();
        EXPECT_EQ(calls, c.calls) << enumName(c.kind).toStdString();
        EXPECT_EQ(archive().IndexName(), c.index);
        EXPECT_TRUE(archive().Filtered());
        EXPECT_EQ(currentView(), c.view) << enumName(c.kind).toStdString();
    }

    // The by-topic order is still set from the last case, yet tsNulla succeeds and leaves the
    // archive unfiltered.
    studentSession().TipoSequenza = tsNulla;
    EXPECT_TRUE(PredisponiFiltri(session, hooks));
    EXPECT_FALSE(archive().Filtered());
}

TEST_F(PredisponiFiltriTest, ArchiveMissingOrUnsortable) {
    studentSession().TipoSequenza = tsDifficile;
    studentSession().TipoOrdineSq = toMista;
    ClientDataSet older; // an archive without the difficulty of its questions
    older.AddFieldDef("nRec", FieldKind::AutoInc);
    older.AddFieldDef("IdMaster", FieldKind::Integer);
    ASSERT_TRUE(older.CreateDataSet());
    // This archive takes the place of the five records in the session. It has no Difficolta field
    // to sort by, so the start is refused with one message.
    ASSERT_TRUE(openInSession(older, 2));
    EXPECT_FALSE(PredisponiFiltri(session, hooks));
    ASSERT_EQ(boxes.shownTexts().size(), 1);
    EXPECT_EQ(boxes.shownTexts()[0], "Impossibile filtrare l'archivio dell'allievo.");

    QuizSession withoutArchive;
    EXPECT_FALSE(PredisponiFiltri(withoutArchive, hooks));
}

} // namespace
