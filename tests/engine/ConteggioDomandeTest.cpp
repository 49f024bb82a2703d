#include "engine/ConteggioDomande.h"
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "dataset/ClientDataSet.h"
#include "engine/ArchiveLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// One archive record: topic, stick letter and the answers given (date offset in days from the
// start of the count, result; no value: never answered).
struct Answers {
    const char* indice;
    const char* tagSk;
    std::optional<std::pair<int, std::optional<bool>>> normali, esame, difficili, dubbie, errori;
};

TArgomento topic(const QString& testo, const QString& indice) {
    TArgomento topic;
    topic.Testo = testo;
    topic.Indice = indice;
    return topic;
}

class ConteggioDomandeTest : public testing::Test {
protected:
    void SetUp() override {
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
        archive.First();
        archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("12"));
        archive.Post();
    }
    void TearDown() override { ResetGlobalsForTesting(); }

    void append(const Answers& r) {
        archive.Append();
        archive.FieldByName(QStringLiteral("Indice")).SetAsString(QLatin1String(r.indice));
        archive.FieldByName(QStringLiteral("TagSk")).SetAsString(QLatin1String(r.tagSk));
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
    ClientDataSet archive;
};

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
    EXPECT_EQ(c.TotDubbie, 1);
    EXPECT_EQ(c.SvolteErrori, 2);
    EXPECT_EQ(c.ErrateErrori, 1);
    EXPECT_EQ(c.TotErrori, 2);
    EXPECT_EQ(c.NumSchede, QStringLiteral("12"));
    EXPECT_EQ(archive.FieldByName(QStringLiteral("nRec")).AsInteger(), 1);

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
    EXPECT_EQ(c.TotNormali, 3);
    EXPECT_EQ(c.TotEsame, 0);
    EXPECT_EQ(c.TotDifficili, 2);
    EXPECT_EQ(c.TotDubbie, 0);
    EXPECT_EQ(c.TotErrori, 1);
}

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
        totalsOnly.ArgNormali[0].RecordSvolti = 9;
        ASSERT_TRUE(ConteggioTotali(&archive, totalsOnly, start));
        EXPECT_EQ(totals(totalsOnly), totals(whole));
        EXPECT_EQ(totalsOnly.NumSchede, whole.NumSchede);
        ASSERT_EQ(totalsOnly.ArgNormali.size(), 1);
        EXPECT_EQ(totalsOnly.ArgNormali[0].RecordSvolti, 9);
        EXPECT_TRUE(totalsOnly.ArgEsame.isEmpty());
    }
}

TEST_F(ConteggioDomandeTest, SheetCounterText) {
    archive.First();
    archive.FieldByName(QStringLiteral("Data")).SetAsString(QStringLiteral("12a"));
    archive.Post();
    TConteggioDomande c;
    ASSERT_TRUE(ConteggioDomande(&archive, c, start));
    EXPECT_EQ(c.NumSchede, QStringLiteral("0"));

    ClientDataSet noData;
    noData.AddFieldDef(QStringLiteral("nRec"), FieldKind::AutoInc);
    noData.AddFieldDef(QStringLiteral("Indice"), FieldKind::String, 3);
    ASSERT_TRUE(noData.CreateDataSet());
    TConteggioDomande d;
    ASSERT_TRUE(ConteggioDomande(&noData, d, start));
    EXPECT_EQ(d.NumSchede, QStringLiteral("non disponibile"));

    archive.Close();
    EXPECT_FALSE(ConteggioDomande(&archive, d, start));
    EXPECT_FALSE(ConteggioDomande(nullptr, d, start));
}

} // namespace
