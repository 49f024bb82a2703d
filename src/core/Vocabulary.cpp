/*
 * Turns ordinals into names, exam figures, stored codes and chapter lists by reading constant
 * tables. The enum value itself is the index: nameFrom, rowOf and chapterScheme check the range
 * and then read an array laid out in enum order, so an enum and its arrays must change together. A
 * mode gets its sheet layout in two steps: chapterSchemeFor picks the scheme and chapterScheme
 * splits its text into chapters. The lookups share no changing state; TTopicSet modifies only its
 * own word of bits.
 */
#include "core/Vocabulary.h"

#include <array>

namespace {

// N is taken from the array passed in, so the bound follows each table's own size. With the three
// names of TMplayCommand, 2 gives "mpPause" and 3 gives "3".
template <std::size_t N> QString nameFrom(const std::array<const char*, N>& names, int value) {
    if (value < 0 || value >= static_cast<int>(N))
        return QString::number(value);
    return QString::fromLatin1(names[static_cast<std::size_t>(value)]);
}

// The position is the enum ordinal. A list with too few names still compiles and leaves null
// pointers at the end, which would turn into empty names.
constexpr std::array<const char*, kNumModalitaQuiz> kModalitaNames = {
    "mqNone",    "mqAuto",   "mqCig",     "mqAm",    "mqSuperC1", "mqSuperC0", "mqSuperC", "mqSuperCx",
    "mqSuperD1", "mqSuperD", "mqSuperDx", "mqOld1M", "mqOld2P",   "mqOld3M",   "mqOld4P",  "mqCqc1M",
    "mqCqc2P",   "mqCqc3M",  "mqCqc4P",   "mqCqc5B", "mqAdr",     "mqRevAm",   "mqRevAb",  "mqRevC0",
    "mqRevC",    "mqRevD",   "mqRevM",    "mqRevP",  "mqCqcC",    "mqCapB"};

struct ModeRow {
    const char* code;
    const char* caption; // UTF-8
    int questions;
    int errors;
    int minutes;
    int sheets;
};

// Serves both as the table entry of modes without figures of their own and as the answer of rowOf
// for ordinals outside the enum.
constexpr ModeRow kDefaultRow = {"??", "", 30, 3, 20, 610};

// Indexed by the mode's ordinal, so the rows must stay in enum order: mqSuperC is 6 and reads the
// seventh row, with 40 questions and 4 errors.
constexpr std::array<ModeRow, kNumModalitaQuiz> kModeTable = {{
    kDefaultRow,                                          // mqNone
    {"AB", "Auto-motoveicoli A-B", 30, 3, 20, 610},       // mqAuto
    {"CG", "Ciclomotori CIG", 30, 3, 20, 610},            // mqCig
    {"AM", "Ciclomotori AM", 30, 3, 25, 100},             // mqAm
    {"C1", "C1-C1E con CQC M", 20, 2, 20, 140},           // mqSuperC1
    {"C0", "C1-C1E senza CQC", 10, 1, 20, 90},            // mqSuperC0
    {"C", "C-CE con CQC M", 40, 4, 40, 210},              // mqSuperC
    {"Cx", "Estensione C con CQC M", 20, 2, 20, 170},     // mqSuperCx
    {"D1", "D1-D1E con CQC P", 20, 2, 20, 130},           // mqSuperD1
    {"D", "D-DE con CQC P", 40, 4, 40, 210},              // mqSuperD
    {"Dx", "Estensione D con CQC P", 20, 2, 20, 160},     // mqSuperDx
    {"CM", "CQC trasporto MERCI 2019", 70, 7, 90, 120},   // mqOld1M
    {"CP", "CQC trasporto PERSONE 2019", 70, 7, 90, 120}, // mqOld2P
    {"XM", "CQC estensione MERCI 2019", 30, 3, 40, 80},   // mqOld3M
    {"XP", "CQC estensione PERSONE 2019", 30, 3, 40, 80}, // mqOld4P
    {"QM", "CQC trasporto MERCI 2021", 70, 7, 90, 120},   // mqCqc1M
    {"QP", "CQC trasporto PERSONE 2021", 70, 7, 90, 120}, // mqCqc2P
    {"EM", "CQC estensione MERCI 2021", 30, 3, 40, 80},   // mqCqc3M
    {"EP", "CQC estensione PERSONE 2021", 30, 3, 40, 80}, // mqCqc4P
    {"QB", "CQC da APC", 40, 4, 50, 90},                  // mqCqc5B
    kDefaultRow,                                          // mqAdr
    {"RA", "Revisione AM", 20, 2, 20, 150},               // mqRevAm
    {"RB", "Revisione A, B-BE", 30, 3, 30, 160},          // mqRevAb
    {"R0", "Revisione C1-C1E senza CQC", 30, 3, 30, 110}, // mqRevC0
    {"RC", "Revisione C1-C1E, C-CE", 30, 3, 30, 110},     // mqRevC
    {"RD", "Revisione D1-D1E, D-DE", 30, 3, 30, 110},     // mqRevD
    {"RM", "Revisione CQC Cose", 40, 4, 40, 190},         // mqRevM
    {"RP", "Revisione CQC Persone", 40, 4, 40, 190},      // mqRevP
    kDefaultRow,                                          // mqCqcC
    {"KB", "CAP B", 60, 2, 30, 25},                       // mqCapB: 2 errors on 60 questions
}};

const ModeRow& rowOf(TModalitaQuiz mode) {
    if (mode < 0 || mode >= kNumModalitaQuiz)
        return kDefaultRow;
    return kModeTable[static_cast<std::size_t>(mode)];
}

// The codes ModalitaDaCodice knows, in the order they are tried. "QX" is the only way to reach
// mqCqcC, whose own code is "??".
struct CodeToMode {
    // Must be in upper case: the text looked up is upper-cased before the comparison, so "Cx" from
    // kModeTable has to stand here as "CX".
    const char* code;
    TModalitaQuiz mode;
};
constexpr CodeToMode kCodes[] = {
    {"CG", mqCig},     {"AM", mqAm},    {"C1", mqSuperC1}, {"C0", mqSuperC0}, {"C", mqSuperC}, {"CX", mqSuperCx},
    {"D1", mqSuperD1}, {"D", mqSuperD}, {"DX", mqSuperDx}, {"QX", mqCqcC},    {"CM", mqOld1M}, {"CP", mqOld2P},
    {"XM", mqOld3M},   {"XP", mqOld4P}, {"QM", mqCqc1M},   {"QP", mqCqc2P},   {"EM", mqCqc3M}, {"EP", mqCqc4P},
    {"QB", mqCqc5B},   {"KB", mqCapB},  {"RA", mqRevAm},   {"RB", mqRevAb},   {"R0", mqRevC0}, {"RC", mqRevC},
    {"RD", mqRevD},    {"RM", mqRevM},  {"RP", mqRevP},
};

constexpr std::array<const char*, kNumChapterSchemes> kSchemeNames = {
    "AB", "CG", "AM", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "Q1", "Q2", "Q3", "Q4",
    "C1", "C2", "C3", "C4", "C5", "KB", "RA", "RB", "R0", "RC", "RD", "RM", "RP"};

// Chapters per sheet position, as two-digit texts split by blanks.
#define CQC_MERCI_4X "01 02 03 04 05 06 07 08 09 10 11 12 13 11 12 13 "
// Sixteen positions: 01 to 10 once, 14 to 16 twice. The closing blank keeps the last number apart
// from the next literal when the compiler joins them.
#define CQC_PERSONE_4X "01 02 03 04 05 06 07 08 09 10 14 15 16 14 15 16 "
// 3 + 4 * 16 + 3 gives 70 positions, the question count of mqOld1M and mqCqc1M in kModeTable.
constexpr const char* kCqcMerci = "11 12 13 " CQC_MERCI_4X CQC_MERCI_4X CQC_MERCI_4X CQC_MERCI_4X "11 12 13";
constexpr const char* kCqcPersone = "14 15 16 " CQC_PERSONE_4X CQC_PERSONE_4X CQC_PERSONE_4X CQC_PERSONE_4X "14 15 16";
#undef CQC_MERCI_4X
#undef CQC_PERSONE_4X
constexpr const char* kCqcEstMerci = "11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 "
                                     "11 12 13 11 12 13 11 12 13 11 12 13 11 12 13";
constexpr const char* kCqcEstPersone = "14 15 16 14 15 16 14 15 16 14 15 16 14 15 16 "
                                       "14 15 16 14 15 16 14 15 16 14 15 16 14 15 16";
// 30 positions for 13 chapters: 01, 03, 05 and 10 come three times, the other nine twice.
constexpr const char* kRevCD = "01 01 01 02 02 03 03 03 04 04 05 05 05 06 06 07 07 08 08 09 09 10 10 10 11 11 12 12 "
                               "13 13";
constexpr const char* kRevCqc = "01 01 01 02 02 03 03 03 04 04 05 05 05 06 06 07 07 08 08 09 09 10 10 10 11 11 11 "
                                "12 12 12 13 13 14 14 14 15 15 15 16 16";

// Indexed by ChapterScheme. List lengths go with the question counts of kModeTable: AB has 30
// entries for mqAuto, S2 has 10 for mqSuperC0. Repeating a number gives that chapter more
// positions on the sheet.
constexpr std::array<const char*, kNumChapterSchemes> kSchemes = {
    // AB
    "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 05 12 13 17 22",
    // CG: built by code for each sheet
    "",
    // AM
    "01 02 03 04 05 06 07 08 09 10 01 02 03 04 05 06 07 08 09 10 01 02 03 04 05 06 07 08 09 10",
    // S1
    "01 01 02 02 02 03 03 03 04 05 05 05 06 07 07 07 08 09 10 10",
    // S2
    "05 05 06 07 07 07 08 09 10 10",
    // S3
    "01 01 02 02 02 03 03 03 03 04 05 05 06 07 07 07 08 09 10 10 11 11 11 11 11 12 13 13 13 13 14 14 14 15 15 15 "
    "16 16 16 17",
    // S4
    "11 11 11 11 11 12 13 13 13 13 14 14 14 15 15 15 16 16 16 17",
    // S5
    "01 01 02 02 02 03 03 04 05 05 06 06 07 07 07 08 09 09 10 10",
    // S6
    "01 01 02 02 02 03 03 03 04 05 05 05 06 06 07 07 07 08 09 09 10 10 11 11 11 11 11 12 13 13 13 13 14 14 15 15 "
    "15 16 16 16",
    // S7
    "11 11 11 11 11 12 12 13 13 13 13 14 14 14 15 15 15 16 16 16",
    // Q1 .. Q4
    kCqcMerci,
    kCqcPersone,
    kCqcEstMerci,
    kCqcEstPersone,
    // C1 .. C4
    kCqcMerci,
    kCqcPersone,
    kCqcEstMerci,
    kCqcEstPersone,
    // C5
    "01 02 03 04 05 06 07 08 09 10 01 02 03 04 05 06 07 08 09 10 01 02 03 04 05 06 07 08 09 10 "
    "01 02 03 04 05 06 07 08 09 10",
    // KB
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
    // RA
    "01 01 02 02 03 03 04 04 05 05 06 06 07 07 08 08 09 09 10 10",
    // RB
    "01 01 01 02 02 02 03 03 03 04 04 04 05 05 05 06 06 06 07 07 07 08 08 08 09 09 09 10 10 10",
    // R0
    "01 01 01 02 02 02 03 03 03 04 04 05 05 05 06 06 07 07 07 08 08 08 09 09 10 10 11 11 12 12",
    // RC, RD
    kRevCD,
    kRevCD,
    // RM, RP
    kRevCqc,
    kRevCqc,
};

} // namespace

QString enumName(TModalitaQuiz value) {
    return nameFrom(kModalitaNames, value);
}

QString enumName(TOperateModes value) {
    // The size is written out, so a name too many fails to compile, while an enum value added
    // without a name prints as its number, here from 9 up.
    static constexpr std::array<const char*, 9> names = {"omUdefined",   "omStandAlone", "omVtScServer",
                                                         "omVtScClient", "omVtHome",     "omCustomScool",
                                                         "omCustomHome", "omCustomKey",  "omNoMessage"};
    return nameFrom(names, value);
}

QString enumName(TTipoSequenza value) {
    static constexpr std::array<const char*, 8> names = {"tsNulla",     "tsNormale", "tsCustom", "tsEsame",
                                                         "tsDifficile", "tsDubbia",  "tsErrore", "tsAll"};
    return nameFrom(names, value);
}

QString enumName(TTipoOrdineSq value) {
    static constexpr std::array<const char*, 6> names = {"toNulla", "toArgomentoMista", "toArgSequenziale",
                                                         "toMista", "toArgReset",       "toArgKey"};
    return nameFrom(names, value);
}

QString enumName(TMenuSelected value) {
    static constexpr std::array<const char*, 8> names = {"msNone",   "msNormali", "msDifficili", "msDubbie",
                                                         "msErrori", "msEsame",   "msVideo",     "msIncroci"};
    return nameFrom(names, value);
}

QString enumName(TLinguaggioId value) {
    static constexpr std::array<const char*, 5> names = {"liItaliano", "liFrancese", "liTedesco", "liSloveno",
                                                         "LiNoAudio"};
    return nameFrom(names, value);
}

QString enumName(TvtScreenMode value) {
    static constexpr std::array<const char*, 4> names = {"smNormal", "smFilm", "smWide", "smCustom"};
    return nameFrom(names, value);
}

QString enumName(TOptionFlMode value) {
    static constexpr std::array<const char*, 2> names = {"ofmRead", "ofmWrite"};
    return nameFrom(names, value);
}

QString enumName(TReadWrite value) {
    static constexpr std::array<const char*, 2> names = {"rwRead", "rwWrite"};
    return nameFrom(names, value);
}

QString enumName(TMplayCommand value) {
    static constexpr std::array<const char*, 3> names = {"mpStop", "mpPlay", "mpPause"};
    return nameFrom(names, value);
}

QString enumName(TAppOperation value) {
    static constexpr std::array<const char*, 4> names = {"opNone", "opArkedit", "opBackup", "opUpdate"};
    return nameFrom(names, value);
}

QString enumName(TTypeMsg value) {
    static constexpr std::array<const char*, 8> names = {"pmaCenter", "pmaLeft", "pmaRight", "pmaRes",
                                                         "pmaOk",     "pmaOkNo", "pmaPower", "pmaCont"};
    return nameFrom(names, value);
}

// The bound keeps the shift defined: shifting a 32-bit value by 32 or by a negative count is
// undefined in C++. Adding 3 to an empty set gives bits 8; adding 32 changes nothing.
void TTopicSet::include(int n) {
    if (n >= 0 && n < 32)
        m_bits |= quint32(1) << n;
}

void TTopicSet::exclude(int n) {
    if (n >= 0 && n < 32)
        m_bits &= ~(quint32(1) << n);
}

bool TTopicSet::contains(int n) const {
    return n >= 0 && n < 32 && (m_bits & (quint32(1) << n)) != 0;
}

// The group tests compare ordinals, so the modes of a group must stay adjacent in the enum; this
// one covers 4 to 10, mqSuperC0 included.
bool IsModalitaSuperCD(TModalitaQuiz mode) {
    return mode >= mqSuperC1 && mode <= mqSuperDx;
}
bool IsModalitaCqcOld(TModalitaQuiz mode) {
    return mode >= mqOld1M && mode <= mqOld4P;
}
// mqCqcC lies outside this range, at 28 against 15 to 19, so chapterSchemeFor does not treat it as
// a CQC mode and gives it AB.
bool IsModalitaCqc(TModalitaQuiz mode) {
    return mode >= mqCqc1M && mode <= mqCqc5B;
}
bool IsModalitaRevisione(TModalitaQuiz mode) {
    return mode >= mqRevAm && mode <= mqRevP;
}

int GetNumDomXScheda(TModalitaQuiz mode) {
    return rowOf(mode).questions;
}
int GetNumErrsIdoneo(TModalitaQuiz mode) {
    return rowOf(mode).errors;
}
int GetMinutiEsame(TModalitaQuiz mode) {
    return rowOf(mode).minutes;
}
int GetNumMaxFSchede(TModalitaQuiz mode) {
    return rowOf(mode).sheets;
}
QString DescrizioneModalita(TModalitaQuiz mode) {
    return QString::fromUtf8(rowOf(mode).caption);
}
QString CodiceModalita(TModalitaQuiz mode) {
    return QString::fromLatin1(rowOf(mode).code);
}

TModalitaQuiz ModalitaDaCodice(const QString& code) {
    // Blanks around the text and its case are dropped first, so " cx " becomes "CX" and finds
    // mqSuperCx.
    const QString key = code.trimmed().toUpper();
    for (const CodeToMode& entry : kCodes) {
        // Whole texts are compared, so "C" cannot catch "C1" and the order of the entries does not
        // affect the result.
        if (key == QLatin1String(entry.code))
            return entry.mode;
    }
    return mqAuto;
}

QString enumName(ChapterScheme scheme) {
    return nameFrom(kSchemeNames, static_cast<int>(scheme));
}

QStringList chapterScheme(ChapterScheme scheme) {
    const int index = static_cast<int>(scheme);
    if (index < 0 || index >= kNumChapterSchemes)
        return {};
    // Skipping empty parts keeps a doubled or trailing blank from adding a sheet position.
    return QString::fromLatin1(kSchemes[static_cast<std::size_t>(index)]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

ChapterScheme chapterSchemeFor(TModalitaQuiz mode) {
    switch (mode) {
    case mqCig:
        return ChapterScheme::CG;
    case mqAm:
        return ChapterScheme::AM;
    case mqCapB:
        return ChapterScheme::KB;
    default:
        break;
    }
    // S1 to S7 run parallel to mqSuperC1 to mqSuperDx, so the distance from the first mode is also
    // the distance from the first scheme: mqSuperC is 6 - 4 = 2 steps on, giving S3 with its 40
    // chapters. The groups below work the same way, and a mode inserted into one enum alone would
    // shift the schemes after it.
    if (IsModalitaSuperCD(mode))
        return static_cast<ChapterScheme>(static_cast<int>(ChapterScheme::S1) + (mode - mqSuperC1));
    if (IsModalitaCqcOld(mode))
        return static_cast<ChapterScheme>(static_cast<int>(ChapterScheme::Q1) + (mode - mqOld1M));
    if (IsModalitaCqc(mode))
        return static_cast<ChapterScheme>(static_cast<int>(ChapterScheme::C1) + (mode - mqCqc1M));
    if (IsModalitaRevisione(mode))
        return static_cast<ChapterScheme>(static_cast<int>(ChapterScheme::RA) + (mode - mqRevAm));
    // mqAuto ends here, and so do mqNone, mqAdr and mqCqcC, all with 30 questions, the length of
    // the AB list.
    return ChapterScheme::AB;
}
