/*
 * Checks the count of answered and wrong questions in a student's archive, both with its per-topic
 * tallies and as totals only. A small hand-made archive gives figures that can be checked by eye,
 * at a school and on a stick, where a record's letter decides which practice kind it counts for. A
 * larger pseudo-random archive is then counted twice, by the engine and by a plain walk over the
 * records, under several filters, orders and ranges. The two must agree on the counters, the sheet
 * number and the final cursor position. The mode and the topic list are globals, so the fixture
 * resets them around each test.
 */
#include "engine/ConteggioDomande.h"
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace {

// One archive record: topic, stick letter and the answers given (date offset in days from the
// start of the count, result; no value: never answered).
struct Answers {
    const char* indice;
    const char* tagSk;
    // The outer optional says whether a date is stored, the inner one whether a result is. Records
    // are filled in this order by position, so moving a member silently shifts the answers in the
    // table in SetUp.
    std::optional<std::pair<int, std::optional<bool>>> normali, esame, difficili, dubbie, errori;
};

TArgomento topic(const QString& testo, const QString& indice) {
    TArgomento topic;
    topic.Testo = testo;
    topic.Indice = indice;
    return topic;
}

// Holds six records over the topics B01, B02 and B03, of which only the first two are in the
// session's topic list. The expected figures in the tests are worked out from this table, so
// changing a record means recounting them.
class ConteggioDomandeTest : public testing::Test {
protected:
    void SetUp() override {
        // Tests here set OperateMode and the session's topics, which would otherwise carry over
        // into the next test.
        ResetGlobalsForTesting();
        studentSession().ArrArgomenti = {topic(QStringLiteral("Uno"), QStringLiteral("B01")),
                                         topic(QStringLiteral("Due"), QStringLiteral("B02"))};
        DefineArchivioAllievoFields(archive);
        ASSERT_TRUE(archive.CreateDataSet());
        using A = std::pair<int, std::optional<bool>>;
        const Answers records[] = {
            {"B01", "N", A{0, true}, {}, {}, {}, {}},         // answered exactly at the start
            {"B01", "N", A{-1, false}, {}, {}, {}, {}},       // before it: not counted
            {"B02", "D", A{3, std::nullopt}, {}, {}, {}, {}}, // no result: done, not wrong
            {"B02", "N", A{4, false}, A{4, false}, {}, {}, {}},
            {"B02", "D", {}, {}, A{5, true}, A{5, false}, A{6, true}},
            {"B03", "R", {}, {}, {}, {}, A{7, false}},
        };
        for (const Answers& r : records)
            append(r);
        // The sheet counter is kept as text in the Data field of the first record, the one with
        // nRec 1.
        archive.First();
        archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("12"));
        archive.Post();
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    void append(const Answers& r) {
        archive.Append();
        archive.FieldByName(QStringLiteral("Indice")).SetAsString(QLatin1String(r.indice));
        archive.FieldByName(QStringLiteral("TagSk")).SetAsString(QLatin1String(r.tagSk));
        // Builds the field names from the kind, so "Esame" writes dtEsame and rsEsame. An absent
        // answer leaves both fields null, and an absent result leaves only the rs field null.
        auto set = [&](const char* kind, const auto& answer) {
            if (!answer)
                return;
            archive.FieldByName(QStringLiteral("dt") + QLatin1String(kind)).SetAsDateTime(start.addDays(answer->first));
            if (answer->second)
                archive.FieldByName(QStringLiteral("rs") + QLatin1String(kind)).SetAsBoolean(*answer->second);
        };
        set("Normali", r.normali);
        set("Esame", r.esame);
        set("Difficili", r.difficili);
        set("Dubbie", r.dubbie);
        set("Errori", r.errori);
        archive.Post();
    }

    // Counts since six months before "now", as the results window does.
    const QDateTime start = QDateTime(QDate(2026, 3, 15), QTime(10, 0)).addMonths(-6);
    // googletest builds a new fixture object for each test, so a test may edit or close this
    // archive without affecting the others.
    ClientDataSet archive;
};

// At a school the letter in TagSk plays no part. Normal answers count for records 1, 3 and 4, as
// record 2 is dated a day too early, and only record 4 is wrong because record 3 has no result.
TEST_F(ConteggioDomandeTest, SchoolArchive) {
    TConteggioDomande c;
    ASSERT_TRUE(ConteggioDomande(&archive, c, start));
    EXPECT_EQ(c.TotArchivio, 6);
    EXPECT_EQ(c.TotNormali, 6);
    EXPECT_EQ(c.TotEsame, 6);
    EXPECT_EQ(c.TotDifficili, 6);
    EXPECT_EQ(c.SvolteNormali, 3);
    EXPECT_EQ(c.ErrateNormali, 1);
    EXPECT_EQ(c.SvolteEsame, 1);
    EXPECT_EQ(c.ErrateEsame, 1);
    EXPECT_EQ(c.SvolteDifficili, 1);
    EXPECT_EQ(c.ErrateDifficili, 0);
    EXPECT_EQ(c.SvolteDubbie, 1);
    EXPECT_EQ(c.ErrateDubbie, 1);
    // Doubtful and wrong questions have no fixed stock at a school, so their total equals the
    // number done, while the other three kinds use the archive's size of 6.
    EXPECT_EQ(c.TotDubbie, 1);
    EXPECT_EQ(c.SvolteErrori, 2);
    EXPECT_EQ(c.ErrateErrori, 1);
    EXPECT_EQ(c.TotErrori, 2);
    EXPECT_EQ(c.NumSchede, QStringLiteral("12"));
    // The count leaves the cursor on the record that holds the sheet counter, not where the caller
    // had it.
    EXPECT_EQ(archive.FieldByName(QStringLiteral("nRec")).AsInteger(), 1);

    // The topic arrays get 31 entries however few topics there are. Entry j belongs to topic j of
    // the session's list, so [0] is B01 and [1] is B02.
    ASSERT_EQ(c.ArgNormali.size(), 31);
    EXPECT_EQ(c.ArgNormali[0].RecordSvolti, 1);
    EXPECT_EQ(c.ArgNormali[0].RecordErrori, 0);
    EXPECT_EQ(c.ArgNormali[1].RecordSvolti, 2);
    EXPECT_EQ(c.ArgNormali[1].RecordErrori, 1);
    EXPECT_EQ(c.ArgEsame[1].RecordSvolti, 1);
    EXPECT_EQ(c.ArgEsame[1].RecordErrori, 1);
    EXPECT_EQ(c.ArgDifficili[1].RecordSvolti, 1);
    EXPECT_EQ(c.ArgDifficili[0].RecordSvolti, 0);
}

// On a stick an answer to a practice kind counts only if the record carries that kind's letter.
// Record 4 is tagged "N", so its exam answer is left out and SvolteEsame is 0. Doubtful and wrong
// answers ignore the letter, which is why the "D" and "R" records both add to SvolteErrori.
TEST_F(ConteggioDomandeTest, StickCountsPracticeKindsByTheirLetter) {
    OperateMode = omCustomKey;
    TConteggioDomande c;
    ASSERT_TRUE(ConteggioDomande(&archive, c, start));
    EXPECT_EQ(c.TotArchivio, 6);
    EXPECT_EQ(c.SvolteNormali, 2); // the "D" record's normal answer does not count
    EXPECT_EQ(c.ErrateNormali, 1);
    EXPECT_EQ(c.ArgNormali[1].RecordSvolti, 1);
    EXPECT_EQ(c.SvolteEsame, 0);
    EXPECT_EQ(c.SvolteDifficili, 1);
    EXPECT_EQ(c.SvolteDubbie, 1);
    EXPECT_EQ(c.SvolteErrori, 2);
    // The totals are the records per letter: three "N", two "D", one "R", and none for "E" or "B".
    EXPECT_EQ(c.TotNormali, 3);
    EXPECT_EQ(c.TotEsame, 0);
    EXPECT_EQ(c.TotDifficili, 2);
    EXPECT_EQ(c.TotDubbie, 0);
    EXPECT_EQ(c.TotErrori, 1);
}

// Totals build on what the caller passes in, here 10 + 3 = 13, so a fresh count needs a fresh
// structure. Topic entries behave differently: the done tally starts again, from 9 to 1, while the
// text and RecordTotali are kept.
TEST_F(ConteggioDomandeTest, CountersAreOnlyAddedTo) {
    TConteggioDomande c;
    c.SvolteNormali = 10;
    c.ArgNormali = {topic(QStringLiteral("Uno"), QStringLiteral("B01"))};
    c.ArgNormali[0].RecordTotali = 5;
    c.ArgNormali[0].RecordSvolti = 9;
    c.ArgNormali[0].RecordErrori = 9;
    ASSERT_TRUE(ConteggioDomande(&archive, c, start));
    EXPECT_EQ(c.SvolteNormali, 13);
    EXPECT_EQ(c.ArgNormali[0].Testo, QStringLiteral("Uno"));
    EXPECT_EQ(c.ArgNormali[0].RecordTotali, 5);
    EXPECT_EQ(c.ArgNormali[0].RecordSvolti, 1);
}

// The menu shows only the totals and leaves the topics out of its count: the totals are those
// of a whole count, at a school and on a stick, and the topic arrays stay as they were.
TEST_F(ConteggioDomandeTest, ACountWithoutTopicsHasTheSameTotals) {
    // Puts the sixteen totals into a vector, so that one comparison covers them all.
    const auto totals = [](const TConteggioDomande& c) {
        return std::vector<int>{c.TotArchivio,     c.TotNormali,      c.TotEsame,      c.TotDifficili,
                                c.TotDubbie,       c.TotErrori,       c.SvolteNormali, c.SvolteEsame,
                                c.SvolteDifficili, c.SvolteDubbie,    c.SvolteErrori,  c.ErrateNormali,
                                c.ErrateEsame,     c.ErrateDifficili, c.ErrateDubbie,  c.ErrateErrori};
    };
    for (const TOperateModes mode : {omStandAlone, omCustomKey}) {
        SCOPED_TRACE(mode == omCustomKey ? "stick" : "school");
        OperateMode = mode;
        TConteggioDomande whole;
        ASSERT_TRUE(ConteggioDomande(&archive, whole, start));
        TConteggioDomande totalsOnly;
        totalsOnly.ArgNormali = {topic(QStringLiteral("Uno"), QStringLiteral("B01"))};
        // A value the archive could not produce for B01, so any write to the topic entry would
        // show up below.
        totalsOnly.ArgNormali[0].RecordSvolti = 9;
        ASSERT_TRUE(ConteggioTotali(&archive, totalsOnly, start));
        EXPECT_EQ(totals(totalsOnly), totals(whole));
        EXPECT_EQ(totalsOnly.NumSchede, whole.NumSchede);
        ASSERT_EQ(totalsOnly.ArgNormali.size(), 1);
        EXPECT_EQ(totalsOnly.ArgNormali[0].RecordSvolti, 9);
        EXPECT_TRUE(totalsOnly.ArgEsame.isEmpty());
    }
}

// Text that is not wholly a number gives "0", not its leading digits: "12a" does not become 12.
TEST_F(ConteggioDomandeTest, SheetCounterText) {
    archive.First();
    archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("12a"));
    archive.Post();
    TConteggioDomande c;
    ASSERT_TRUE(ConteggioDomande(&archive, c, start));
    EXPECT_EQ(c.NumSchede, QStringLiteral("0"));

    // This dataset has no records, no Data field and no answer fields. The count must still
    // succeed and report the sheet number as not available.
    ClientDataSet noData;
    noData.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
    noData.AddFieldDef(QStringLiteral("Indice"), FieldKind::String, 3);
    ASSERT_TRUE(noData.CreateDataSet());
    TConteggioDomande d;
    ASSERT_TRUE(ConteggioDomande(&noData, d, start));
    EXPECT_EQ(d.NumSchede, QStringLiteral("non disponibile"));

    // A closed dataset and a null pointer are both refused with false rather than counted as
    // empty.
    archive.Close();
    EXPECT_FALSE(ConteggioDomande(&archive, d, start));
    EXPECT_FALSE(ConteggioDomande(nullptr, d, start));
}

// The count as a caller would make it by walking the archive through its fields: what the count
// must go on answering, for every counter and for where it leaves the cursor.
TConteggioDomande countedByWalking(ClientDataSet& archive, const QDateTime& since) {
    TConteggioDomande c;
    const int topics = studentSession().ArrArgomenti.size();
    // The size must match the engine's 31 entries, or the vectors built by counters would differ
    // in length. It also means that the session may list at most 31 topics here.
    for (TArrArgomenti* arr : {&c.ArgNormali, &c.ArgDifficili, &c.ArgEsame})
        arr->resize(31);
    const bool stick = OperateMode == omCustomKey;
    const auto field = [&](const char* name) -> Field& { return archive.FieldByName(QLatin1String(name)); };
    // An answer dated exactly at the start counts as done; one a millisecond earlier does not.
    const auto done = [&](const char* kind) {
        const Field& date = field((std::string("dt") + kind).c_str());
        return !date.IsNull() && date.AsDateTime() >= since;
    };
    // Being wrong requires being done, so a false result with no date, or with one before the
    // start, is not an error. A missing result is not an error either.
    const auto wrong = [&](const char* kind) {
        const Field& result = field((std::string("rs") + kind).c_str());
        return done(kind) && !result.IsNull() && !result.AsBoolean();
    };
    struct Practice {
        const char* kind;
        const char* tag;
        int* svolte;
        int* errate;
        TArrArgomenti* topics;
    };
    // The pointers lead into the local c, which lets one loop serve the three kinds that depend on
    // the letter and have topic tallies.
    const Practice practice[] = {{"Normali", "N", &c.SvolteNormali, &c.ErrateNormali, &c.ArgNormali},
                                 {"Difficili", "D", &c.SvolteDifficili, &c.ErrateDifficili, &c.ArgDifficili},
                                 {"Esame", "E", &c.SvolteEsame, &c.ErrateEsame, &c.ArgEsame}};
    for (archive.First(); !archive.Eof(); archive.Next()) {
        const QString tag = field("TagSk").AsString();
        for (const Practice& p : practice) {
            if (stick && tag != QLatin1String(p.tag))
                continue;
            *p.svolte += done(p.kind);
            *p.errate += wrong(p.kind);
            // The loop does not stop at the first match: when two topics share an Indice, both are
            // credited with the answer.
            for (int j = 0; j < topics; ++j) {
                if (studentSession().ArrArgomenti[j].Indice == field("Indice").AsString()) {
                    (*p.topics)[j].RecordSvolti += done(p.kind);
                    (*p.topics)[j].RecordErrori += wrong(p.kind);
                }
            }
        }
        // These two kinds stand outside the loop above because they count whatever the record's
        // letter is, and have no topic tallies.
        c.SvolteDubbie += done("Dubbie");
        c.ErrateDubbie += wrong("Dubbie");
        c.SvolteErrori += done("Errori");
        c.ErrateErrori += wrong("Errori");
        ++c.TotArchivio;
        if (stick) {
            c.TotNormali += tag == QLatin1String("N");
            c.TotEsame += tag == QLatin1String("E");
            c.TotDifficili += tag == QLatin1String("D");
            c.TotDubbie += tag == QLatin1String("B");
            c.TotErrori += tag == QLatin1String("R");
        }
    }
    // This has to follow the walk, as it copies finished figures. On a stick the totals were
    // already tallied letter by letter.
    if (!stick) {
        c.TotNormali = c.TotEsame = c.TotDifficili = c.TotArchivio;
        c.TotDubbie = c.SvolteDubbie;
        c.TotErrori = c.SvolteErrori;
    }
    // The text stands unless record 1 is found. Finding it also moves the cursor there, which is
    // part of what the engine's count is compared on. Trimming turns " 17" into 17, and toInt
    // gives 0 for text that is no number.
    c.NumSchede = QStringLiteral("non disponibile");
    if (archive.Locate(QStringLiteral("nRec"), 1))
        c.NumSchede = QString::number(field("Data").AsString().trimmed().toInt());
    return c;
}

// Flattens a count into a list of numbers. With topics, the sixteen totals are followed by two
// numbers per entry, 16 + 3 * 31 * 2 = 202 in all, so an array of the wrong size fails the
// comparison too. Without topics the arrays are left out, since a totals-only count does not fill
// them.
std::vector<int> counters(const TConteggioDomande& c, bool withTopics) {
    std::vector<int> all{c.TotArchivio,     c.TotNormali,      c.TotEsame,      c.TotDifficili,
                         c.TotDubbie,       c.TotErrori,       c.SvolteNormali, c.SvolteEsame,
                         c.SvolteDifficili, c.SvolteDubbie,    c.SvolteErrori,  c.ErrateNormali,
                         c.ErrateEsame,     c.ErrateDifficili, c.ErrateDubbie,  c.ErrateErrori};
    if (!withTopics)
        return all;
    for (const TArrArgomenti* arr : {&c.ArgNormali, &c.ArgDifficili, &c.ArgEsame}) {
        for (const TArgomento& topic : *arr) {
            all.push_back(topic.RecordSvolti);
            all.push_back(topic.RecordErrori);
        }
    }
    return all;
}

// An archive of a student who practised on and off: every kind answered or not, right, wrong or
// without a result, on either side of the start of the count and exactly on it, over topics known
// and unknown and every stick letter.
void fillVaried(ClientDataSet& archive, const QDateTime& since) {
    DefineArchivioAllievoFields(archive);
    ASSERT_TRUE(archive.CreateDataSet());
    // The seed is fixed because the archive is filled anew for each count: the walked and the
    // counted datasets must hold the same records. Any change to the number or order of draws
    // changes the whole archive, but equally for both.
    std::mt19937 random(69);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The first three dates sit on the start and one millisecond to either side, to catch a
    // comparison that is off by one or drops the milliseconds.
    const QDateTime dates[] = {since, since.addMSecs(-1), since.addMSecs(1), since.addDays(-40), since.addDays(90)};
    const char* indici[] = {"B01", "B02", "B03", ""};
    const char* tags[] = {"N", "D", "E", "B", "R", ""};
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(archive.Append());
        archive.FieldByName(QStringLiteral("Indice")).SetAsString(QLatin1String(indici[pick(4)]));
        archive.FieldByName(QStringLiteral("TagSk")).SetAsString(QLatin1String(tags[pick(6)]));
        for (const char* kind : {"Normali", "Difficili", "Esame", "Dubbie", "Errori"}) {
            // Five of the eight values pick a date; the other three leave the kind unanswered.
            const int answer = pick(8);
            if (answer < 5)
                archive.FieldByName(QStringLiteral("dt") + QLatin1String(kind)).SetAsDateTime(dates[answer]);
            // Drawn separately from the date, so some records have a result without a date, which
            // must not count as an error. 0 stores wrong, 1 stores right and 2 stores nothing.
            const int result = pick(3);
            if (result < 2)
                archive.FieldByName(QStringLiteral("rs") + QLatin1String(kind)).SetAsBoolean(result == 1);
        }
        // Only the first record gets a sheet counter, with a leading space that the count has to
        // trim.
        if (i == 0)
            archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral(" 17"));
        ASSERT_TRUE(archive.Post());
    }
}

// Each view is a state in which a caller might hand over the dataset. The count has to respect the
// filter, range and order in force, and end where a walk through the records would.
TEST_F(ConteggioDomandeTest, AVariedArchiveCountsAsWalkingItsRecordsDoes) {
    struct View {
        const char* name;
        std::function<void(ClientDataSet&)> set;
    };
    const QDateTime since = QDateTime(QDate(2026, 12, 14), QTime(10, 0)).addMonths(-6);
    const View views[] = {
        {"natural order", [](ClientDataSet&) {}},
        {"filtered",
         [](ClientDataSet& a) {
             a.SetOnFilterRecord([](ClientDataSet& d, bool& accept) {
                 accept = d.FieldByName(QStringLiteral("TagSk")).AsString() != QLatin1String("R");
             });
             a.SetFiltered(true);
         }},
        {"by topic, descending",
         [](ClientDataSet& a) {
             // The order must not change any counter, but it can change the record number at which
             // the cursor ends.
             a.AddIndex(QStringLiteral("ByIndice"), QStringLiteral("Indice"), ClientDataSet::IndexOption::Descending);
             a.SetIndexName(QStringLiteral("ByIndice"));
         }},
        {"a range without the counter's record",
         [](ClientDataSet& a) {
             a.SetIndexFieldNames(QStringLiteral("Indice"));
             a.SetRange({QStringLiteral("B02")}, {QStringLiteral("B02")});
         }},
        {"an answer not yet posted",
         [since](ClientDataSet& a) {
             // Stops at the first record without a normal answer and fills it in without posting.
             // The pending answer, wrong and dated exactly at the start, has to be counted like a
             // stored one.
             for (a.First(); !a.FieldByName(QStringLiteral("dtNormali")).IsNull();)
                 a.Next();
             a.FieldByName(QStringLiteral("dtNormali")).SetAsDateTime(since);
             a.FieldByName(QStringLiteral("rsNormali")).SetAsBoolean(false);
         }},
        {"nothing in view",
         [](ClientDataSet& a) {
             // Rejects each record, so the counters must stay at zero and the cursor flags must
             // match those of a walk over nothing.
             a.SetOnFilterRecord([](ClientDataSet&, bool& accept) { accept = false; });
             a.SetFiltered(true);
         }},
    };
    // Shares the Indice of the second topic, so each B02 answer has to be credited to both
    // entries.
    studentSession().ArrArgomenti.append(topic(QStringLiteral("Tre"), QStringLiteral("B02")));
    for (const TOperateModes mode : {omStandAlone, omCustomKey}) {
        OperateMode = mode;
        for (const View& view : views) {
            SCOPED_TRACE(std::string(view.name) + (mode == omCustomKey ? ", stick" : ", school"));
            ClientDataSet walked;
            fillVaried(walked, since);
            view.set(walked);
            // The expected figures are taken after the view is set, and one walk serves both kinds
            // of count below.
            const TConteggioDomande expected = countedByWalking(walked, since);

            for (const bool byTopic : {true, false}) {
                // Counting moves the cursor and can end a pending edit, so each count gets its own
                // newly filled dataset instead of reusing the last one.
                ClientDataSet counted;
                fillVaried(counted, since);
                view.set(counted);
                TConteggioDomande c;
                ASSERT_TRUE(byTopic ? ConteggioDomande(&counted, c, since) : ConteggioTotali(&counted, c, since));
                EXPECT_EQ(counters(c, byTopic), counters(expected, byTopic));
                EXPECT_EQ(c.NumSchede, expected.NumSchede);
                // Position and end flags are compared with the walked dataset, whose cursor still
                // stands where the walk left it.
                EXPECT_EQ(counted.RecNo(), walked.RecNo());
                EXPECT_EQ(counted.Eof(), walked.Eof());
                EXPECT_EQ(counted.Bof(), walked.Bof());
                // The count must not leave the dataset in an edit, even in the view that began
                // with an unposted answer.
                EXPECT_EQ(counted.DataSetState(), ClientDataSet::State::Browse);
            }
        }
    }
}

} // namespace
