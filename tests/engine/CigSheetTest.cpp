/*
 * Checks how a moped statement is cut into stem and affirmation, how the page colours the two
 * halves, and how thirty sheet positions map to ten questions of three affirmations. The summary's
 * names lead back to those same positions. The AM kind goes through some of the same functions but
 * keeps its text whole, colours its boxes differently and scrolls.
 */
#include "engine/CigSheet.h"
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(CigSheet, MopedTextSplitsAtItsFirstBarTrimmed) {
    struct Case {
        const char* testo;
        const char* domanda;
        const char* affermazione;
    };
    // In each case the stem ends in exactly one space, even with nothing before the bar. Text
    // without a bar is all affirmation, and a second bar stays in it.
    const Case cases[] = {
        {"A ¦ B", "A ", "B"},      {"A¦", "A ", ""},           {"¦B", " ", "B"},
        {"no bar", " ", "no bar"}, {"  A  ¦  B  ", "A ", "B"}, {"A ¦ B ¦ C", "A ", "B ¦ C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testo);
        const TDomandaAffermazione parti = cig::SeparaCig(QString::fromUtf8(c.testo));
        EXPECT_EQ(parti.domanda, QString::fromUtf8(c.domanda));
        EXPECT_EQ(parti.affermazione, QString::fromUtf8(c.affermazione));
    }
    // A master's byte 0xA6 is the bar.
    EXPECT_EQ(cig::SeparaCig(platform::cp1252::decode(QByteArray("Il segnale \xA6 vale di notte"))).affermazione,
              "vale di notte");
}

TEST(CigSheet, PageTextIsStemInBlackAndStatementInNavyOnlyForTheMopedKind) {
    const QString testo = QStringLiteral(" Il segnale (123) ¦ vale di notte ");
    EXPECT_EQ(cig::TestoDomanda(testo, mqCig),
              (QList<TTextRun>{{QStringLiteral("Il segnale (123) "), QColor(0, 0, 0)},
                               {QStringLiteral("vale di notte"), QColor(0, 0, 0x80)}}));
    EXPECT_EQ(cig::TestoDomanda(testo, mqAm), (QList<TTextRun>{{testo, QColor(0, 0, 0x80)}}))
        << "the AM kind shows the bar";
}

TEST(CigSheet, SummaryNamesLeadToTheirPosition) {
    struct Case {
        const char* nome;
        int posizione;
    };
    // A name "a3_1" gives 3 * (3 - 1) + 1 = 7, and "d3" or "i3" gives the first position of
    // question 3, also 7. Numbers out of range, leading zeros and trailing text give 0.
    const Case cases[] = {{"d3", 7},   {"i3", 7},   {"a3_1", 7}, {"a1_2", 2}, {"a10_3", 30},
                          {"d10", 28}, {"a3_4", 0}, {"d11", 0},  {"d0", 0},   {"a0_1", 0},
                          {"d03", 0},  {"x3", 0},   {"a3", 0},   {"", 0},     {"a3_1x", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cig::PosizioneDaNomeRiepilogo(QString::fromLatin1(c.nome)), c.posizione) << c.nome;
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(cig::Posizione(cig::DomandaDi(n), cig::AffermazioneDi(n)), n);
    EXPECT_EQ(cig::DomandaDi(8), 3);
    EXPECT_EQ(cig::AffermazioneDi(8), 2);
}

TEST(CigSheet, SummaryBoxesAndAmRows) {
    struct Case {
        const char* svolta;
        TModalitaQuiz mode;
        cig::TCaselle caselle;
    };
    // The first colour belongs to the "V" box, the second to the "F" box. Blanks around the answer
    // do not count, so "F " is still an answer and " " is none.
    const Case cases[] = {
        {"V", mqCig, {"sbSimC", "Bianco"}}, {"F", mqCig, {"Bianco", "sbSimC"}}, {"", mqCig, {"Bianco", "Bianco"}},
        {" ", mqCig, {"Bianco", "Bianco"}}, {"V", mqAm, {"Blu", "Bianco"}},     {"F ", mqAm, {"Bianco", "Blu"}},
        {"", mqAm, {"Bianco", "Bianco"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cig::ColoriCaselle(QString::fromLatin1(c.svolta), c.mode), c.caselle) << c.svolta << c.mode;

    // The five AM rows start at 1 and, scrolled down as far as they go, at 26.
    int top = 0;
    EXPECT_EQ(cig::ScrollAm(top, false), 0);
    // Forty steps are more than the 25 available, so this also proves that scrolling stops at the
    // end.
    for (int step = 0; step < 40; ++step)
        top = cig::ScrollAm(top, true);
    EXPECT_EQ(top + 1, 26);
    EXPECT_EQ(cig::ScrollAm(top, false) + 1, 25);
}

} // namespace
