/*
 * Holds the fixed tables and small lookups of the vocabulary to values written out here by hand.
 * The rows of kModes drive both the per-mode checks and the reading back of stored codes, while
 * the group and scheme tests walk the ordinals from 0 to kNumModalitaQuiz - 1 by cast and so rely
 * on the enum having no holes. The remaining tests cover enum names, stick letters, the topic bit
 * set and the language names. No test changes anything another one reads, so they can run in any
 * order.
 */
#include "core/Vocabulary.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Rows are filled by position, and the four numbers share one type: two of them swapped would
// still compile and show up only as a failed comparison.
struct ModeRow {
    TModalitaQuiz mode;
    const char* code;
    const char* caption;
    int questions, errors, minutes, sheets;
};

// The exam table as the schools know it, one row per quiz mode in ordinal order.
const ModeRow kModes[] = {
    {mqNone, "??", "", 30, 3, 20, 610},
    {mqAuto, "AB", "Auto-motoveicoli A-B", 30, 3, 20, 610},
    {mqCig, "CG", "Ciclomotori CIG", 30, 3, 20, 610},
    {mqAm, "AM", "Ciclomotori AM", 30, 3, 25, 100},
    {mqSuperC1, "C1", "C1-C1E con CQC M", 20, 2, 20, 140},
    {mqSuperC0, "C0", "C1-C1E senza CQC", 10, 1, 20, 90},
    {mqSuperC, "C", "C-CE con CQC M", 40, 4, 40, 210},
    {mqSuperCx, "Cx", "Estensione C con CQC M", 20, 2, 20, 170},
    {mqSuperD1, "D1", "D1-D1E con CQC P", 20, 2, 20, 130},
    {mqSuperD, "D", "D-DE con CQC P", 40, 4, 40, 210},
    {mqSuperDx, "Dx", "Estensione D con CQC P", 20, 2, 20, 160},
    {mqOld1M, "CM", "CQC trasporto MERCI 2019", 70, 7, 90, 120},
    {mqOld2P, "CP", "CQC trasporto PERSONE 2019", 70, 7, 90, 120},
    {mqOld3M, "XM", "CQC estensione MERCI 2019", 30, 3, 40, 80},
    {mqOld4P, "XP", "CQC estensione PERSONE 2019", 30, 3, 40, 80},
    {mqCqc1M, "QM", "CQC trasporto MERCI 2021", 70, 7, 90, 120},
    {mqCqc2P, "QP", "CQC trasporto PERSONE 2021", 70, 7, 90, 120},
    {mqCqc3M, "EM", "CQC estensione MERCI 2021", 30, 3, 40, 80},
    {mqCqc4P, "EP", "CQC estensione PERSONE 2021", 30, 3, 40, 80},
    {mqCqc5B, "QB", "CQC da APC", 40, 4, 50, 90},
    {mqAdr, "??", "", 30, 3, 20, 610},
    {mqRevAm, "RA", "Revisione AM", 20, 2, 20, 150},
    {mqRevAb, "RB", "Revisione A, B-BE", 30, 3, 30, 160},
    {mqRevC0, "R0", "Revisione C1-C1E senza CQC", 30, 3, 30, 110},
    {mqRevC, "RC", "Revisione C1-C1E, C-CE", 30, 3, 30, 110},
    {mqRevD, "RD", "Revisione D1-D1E, D-DE", 30, 3, 30, 110},
    {mqRevM, "RM", "Revisione CQC Cose", 40, 4, 40, 190},
    {mqRevP, "RP", "Revisione CQC Persone", 40, 4, 40, 190},
    {mqCqcC, "??", "", 30, 3, 20, 610},
    {mqCapB, "KB", "CAP B", 60, 2, 30, 25},
};
// A mode added to the enum without a row here stops the build. Only the number of rows is
// compared, so a row entered twice in place of another would get past this line.
static_assert(std::size(kModes) == kNumModalitaQuiz);

} // namespace

TEST(ModeTable, EveryModeHasItsRow) {
    for (const ModeRow& row : kModes) {
        SCOPED_TRACE(enumName(row.mode).toStdString());
        EXPECT_EQ(CodiceModalita(row.mode), QLatin1String(row.code));
        EXPECT_EQ(DescrizioneModalita(row.mode), QString::fromUtf8(row.caption));
        EXPECT_EQ(GetNumDomXScheda(row.mode), row.questions);
        EXPECT_EQ(GetNumErrsIdoneo(row.mode), row.errors);
        EXPECT_EQ(GetMinutiEsame(row.mode), row.minutes);
        EXPECT_EQ(GetNumMaxFSchede(row.mode), row.sheets);
    }
}

TEST(ModeTable, OrdinalOutsideTheEnumGetsTheDefaultRow) {
    // One below the first ordinal, one past the last, and a value far outside. Each must get the
    // same answers as mqNone, and its name falls back to the plain number, so -1 is written "-1".
    for (int ordinal : {-1, kNumModalitaQuiz, 255}) {
        const auto mode = static_cast<TModalitaQuiz>(ordinal);
        EXPECT_EQ(CodiceModalita(mode), QStringLiteral("??"));
        EXPECT_TRUE(DescrizioneModalita(mode).isEmpty());
        EXPECT_EQ(GetNumDomXScheda(mode), 30);
        EXPECT_EQ(GetNumMaxFSchede(mode), 610);
        EXPECT_EQ(enumName(mode), QString::number(ordinal));
    }
}

TEST(ModalitaDaCodice, EveryStoredCodeReadsBackInAnyCaseAndWithBlanks) {
    for (const ModeRow& row : kModes) {
        const QString code = QLatin1String(row.code);
        const TModalitaQuiz expected = code == QLatin1String("??") ? mqAuto : row.mode;
        // For "Cx" this tries "Cx", "cx", "CX" and "  cx ". Because case is ignored, two modes
        // must not have codes that differ only in case.
        for (const QString& written :
             {code, code.toLower(), code.toUpper(), QStringLiteral("  %1 ").arg(code.toLower())})
            EXPECT_EQ(ModalitaDaCodice(written), expected) << qPrintable(written);
    }
}

TEST(ModalitaDaCodice, OddCodes) {
    const struct {
        const char* code;
        TModalitaQuiz mode;
    } cases[] = {
        {" kb ", mqCapB}, {"qx", mqCqcC},  {"QX", mqCqcC},      {"c", mqSuperC}, {"ab", mqAuto},
        {"AB", mqAuto},   {"A", mqAuto},   {"B", mqAuto},       {"", mqAuto},    {"   ", mqAuto},
        {"ZZ", mqAuto},   {"C 1", mqAuto}, {"\tr0\n", mqRevC0}, {"KBX", mqAuto},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModalitaDaCodice(QString::fromLatin1(c.code)), c.mode) << '"' << c.code << '"';
}

TEST(ModeGroups, RangesOfOrdinals) {
    for (int m = 0; m < kNumModalitaQuiz; ++m) {
        const auto mode = static_cast<TModalitaQuiz>(m);
        SCOPED_TRACE(enumName(mode).toStdString());
        // The groups are runs of neighbouring ordinals: 4 is mqSuperC1 and 10 is mqSuperDx. A mode
        // inserted in the middle of the enum shifts all later ones and with them these bounds.
        EXPECT_EQ(IsModalitaSuperCD(mode), m >= 4 && m <= 10);
        EXPECT_EQ(IsModalitaCqcOld(mode), m >= 11 && m <= 14);
        EXPECT_EQ(IsModalitaCqc(mode), m >= 15 && m <= 19);
        EXPECT_EQ(IsModalitaRevisione(mode), m >= 21 && m <= 27);
    }
    // The nearest neighbours above two of the ranges: mqAdr is 20, right after mqCqc5B, and mqCqcC
    // is 28, right after mqRevP.
    EXPECT_FALSE(IsModalitaCqc(mqAdr));
    EXPECT_FALSE(IsModalitaRevisione(mqCqcC));
}

TEST(ChapterSchemes, EachSchemeFillsItsModesSheet) {
    const QRegularExpression twoDigits(QStringLiteral("^\\d\\d$"));
    for (int m = 0; m < kNumModalitaQuiz; ++m) {
        const auto mode = static_cast<TModalitaQuiz>(m);
        if (mode == mqCig)
            continue; // built by code for each sheet
        SCOPED_TRACE(enumName(mode).toStdString());
        const QStringList scheme = chapterScheme(chapterSchemeFor(mode));
        // A scheme names one chapter for each question of the sheet, so a change to a mode's
        // number of questions needs its scheme changed along with it.
        EXPECT_EQ(scheme.size(), GetNumDomXScheda(mode));
        for (const QString& chapter : scheme)
            EXPECT_TRUE(twoDigits.match(chapter).hasMatch()) << qPrintable(chapter);
    }
    EXPECT_EQ(chapterSchemeFor(mqCig), ChapterScheme::CG);
    // An empty list here does not mean a sheet without questions: mqCig still has 30 of them.
    EXPECT_TRUE(chapterScheme(ChapterScheme::CG).isEmpty());
}

TEST(ChapterSchemes, ModesOwnSeparateSchemesAndOthersUseAB) {
    // The schemes already taken by a mode. Of the 30 modes three fall back on AB, and the other 27
    // must each bring a different one.
    QSet<int> owned;
    for (int m = 0; m < kNumModalitaQuiz; ++m) {
        const auto mode = static_cast<TModalitaQuiz>(m);
        const ChapterScheme scheme = chapterSchemeFor(mode);
        if (mode == mqNone || mode == mqAdr || mode == mqCqcC) {
            EXPECT_EQ(scheme, ChapterScheme::AB) << qPrintable(enumName(mode));
            continue;
        }
        EXPECT_FALSE(owned.contains(static_cast<int>(scheme))) << qPrintable(enumName(mode));
        owned.insert(static_cast<int>(scheme));
    }
    // Together with the check in the loop this proves that no scheme is left without a mode.
    EXPECT_EQ(owned.size(), kNumChapterSchemes);
    // Two modes with their schemes swapped would still pass the counting above, so a few pairs are
    // pinned by name.
    EXPECT_EQ(chapterSchemeFor(mqSuperDx), ChapterScheme::S7);
    EXPECT_EQ(chapterSchemeFor(mqOld3M), ChapterScheme::Q3);
    EXPECT_EQ(chapterSchemeFor(mqCqc5B), ChapterScheme::C5);
    EXPECT_EQ(chapterSchemeFor(mqRevP), ChapterScheme::RP);
    EXPECT_EQ(enumName(ChapterScheme::R0), QStringLiteral("R0"));
}

TEST(ChapterSchemes, PatternedSchemes) {
    const QStringList q1 = chapterScheme(ChapterScheme::Q1);
    // Separate schemes may hold equal lists, as here and with RM and RP below; the test above
    // tells schemes apart by their enum value, not by their content.
    EXPECT_EQ(q1, chapterScheme(ChapterScheme::C1));
    EXPECT_EQ(q1.mid(0, 4).join(' '), QStringLiteral("11 12 13 01"));
    EXPECT_EQ(q1.mid(3, 16), q1.mid(51, 16)); // the repeated block, first and fourth time
    // The layout is 3 opening chapters, 4 blocks of 16 and 3 closing ones. The blocks start at 3,
    // 19, 35 and 51, the closing part at 3 + 4 * 16 = 67, and the whole list has 70 entries.
    EXPECT_EQ(q1.mid(67).join(' '), QStringLiteral("11 12 13"));
    const QStringList q2 = chapterScheme(ChapterScheme::Q2);
    EXPECT_EQ(q2.mid(0, 3).join(' '), QStringLiteral("14 15 16"));
    EXPECT_EQ(q2.mid(13, 6).join(' '), QStringLiteral("14 15 16 14 15 16"));
    EXPECT_EQ(chapterScheme(ChapterScheme::AB).mid(25).join(' '), QStringLiteral("05 12 13 17 22"));
    EXPECT_EQ(chapterScheme(ChapterScheme::KB).count(QStringLiteral("00")), 60);
    EXPECT_EQ(chapterScheme(ChapterScheme::C4).count(QStringLiteral("16")), 10);
    EXPECT_EQ(chapterScheme(ChapterScheme::RM), chapterScheme(ChapterScheme::RP));
}

TEST(EnumNames, ValuesAreWrittenByTheirNames) {
    // The name must equal the enumerator letter for letter, case included, so renaming an
    // enumerator means changing its text as well.
    EXPECT_EQ(enumName(mqCapB), QStringLiteral("mqCapB"));
    EXPECT_EQ(enumName(mqSuperCx), QStringLiteral("mqSuperCx"));
    EXPECT_EQ(enumName(omUdefined), QStringLiteral("omUdefined"));
    EXPECT_EQ(enumName(omNoMessage), QStringLiteral("omNoMessage"));
    EXPECT_EQ(enumName(tsAll), QStringLiteral("tsAll"));
    EXPECT_EQ(enumName(toArgKey), QStringLiteral("toArgKey"));
    EXPECT_EQ(enumName(msIncroci), QStringLiteral("msIncroci"));
    EXPECT_EQ(enumName(LiNoAudio), QStringLiteral("LiNoAudio"));
    EXPECT_EQ(enumName(smCustom), QStringLiteral("smCustom"));
    EXPECT_EQ(enumName(ofmWrite), QStringLiteral("ofmWrite"));
    EXPECT_EQ(enumName(rwRead), QStringLiteral("rwRead"));
    EXPECT_EQ(enumName(mpPause), QStringLiteral("mpPause"));
    EXPECT_EQ(enumName(opUpdate), QStringLiteral("opUpdate"));
    EXPECT_EQ(enumName(pmaCont), QStringLiteral("pmaCont"));
}

// One table answers for the stick archive, the filter, the topic counts and the results: a stick
// writes the letter of every kind it assigns, and only its own normal, exam and difficult statements
// make up those sequences.
TEST(StickLetters, OneLetterPerAssignedKind) {
    // A letter and being selected by it are separate facts: tsDubbia and tsErrore have letters but
    // do not select, and a kind without a letter never selects.
    struct Case {
        TTipoSequenza kind;
        const char* letter;
        bool selects;
    };
    for (const Case& c : {Case{tsNormale, "N", true}, Case{tsEsame, "E", true}, Case{tsDifficile, "D", true},
                          Case{tsDubbia, "B", false}, Case{tsErrore, "R", false}, Case{tsNulla, "", false},
                          Case{tsCustom, "", false}, Case{tsAll, "", false}}) {
        EXPECT_EQ(stickLetter(c.kind), QLatin1String(c.letter)) << enumName(c.kind).toStdString();
        EXPECT_EQ(stickSelectsByLetter(c.kind), c.selects) << enumName(c.kind).toStdString();
    }
    EXPECT_EQ(stickLetter(static_cast<TTipoSequenza>(99)), QLatin1String(""));
}

TEST(TopicSet, HoldsNumbersZeroToThirtyOne) {
    TTopicSet set;
    EXPECT_TRUE(set.isEmpty());
    set.include(0);
    set.include(31);
    set.include(5);
    set.include(32); // not a member of any topic set
    set.include(-1);
    EXPECT_TRUE(set.contains(0));
    EXPECT_TRUE(set.contains(31));
    EXPECT_TRUE(set.contains(5));
    EXPECT_FALSE(set.contains(32));
    EXPECT_FALSE(set.contains(-1));
    // Bit n stands for topic n: 31 gives 0x80000000, 5 gives 0x20 and 0 gives 0x1. The two numbers
    // out of range have left no trace.
    EXPECT_EQ(set.bits(), 0x80000021u);
    set.exclude(31);
    set.exclude(40);
    // Taking out 31 leaves 0x20 + 0x1 = 0x21, and taking out 40, which cannot be a member, changes
    // nothing.
    EXPECT_EQ(set, TTopicSet(0x21u));
    set.clear();
    EXPECT_TRUE(set.isEmpty());
}

TEST(NomiLingue, RowIsTheInterfaceLanguage) {
    // The first index is the language the name is written in, the second the language it names:
    // row 0 is Italian and column 2 German, hence "Tedesco". Swapping the indexes would still give
    // a valid name, but the wrong one.
    EXPECT_EQ(NomiLingue[0][2], u"Tedesco");
    EXPECT_EQ(NomiLingue[1][1], u"Français");
    EXPECT_EQ(NomiLingue[2][1], u"Französisch");
    EXPECT_EQ(NomiLingue[3][0], u"Italian");
}
