#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// The words every part of the program speaks: quiz modes, operating modes, sequence kinds and
// orders, languages, screen layouts, operations, the records of a topic, an exam question and the
// current student, and the fixed per-mode exam tables. Ordinals are stored in files and settings,
// so the order of every enum is fixed.

// Quiz mode: the licence or exam kind.
enum TModalitaQuiz : int {
    mqNone,
    mqAuto,
    mqCig,
    mqAm,
    mqSuperC1,
    mqSuperC0,
    mqSuperC,
    mqSuperCx,
    mqSuperD1,
    mqSuperD,
    mqSuperDx,
    mqOld1M,
    mqOld2P,
    mqOld3M,
    mqOld4P,
    mqCqc1M,
    mqCqc2P,
    mqCqc3M,
    mqCqc4P,
    mqCqc5B,
    mqAdr,
    mqRevAm,
    mqRevAb,
    mqRevC0,
    mqRevC,
    mqRevD,
    mqRevM,
    mqRevP,
    mqCqcC,
    mqCapB,
};
inline constexpr int kNumModalitaQuiz = mqCapB + 1;

// Operating mode of the installation.
enum TOperateModes : int {
    omUdefined,
    omStandAlone,
    omVtScServer,
    omVtScClient,
    omVtHome,
    omCustomScool,
    omCustomHome,
    omCustomKey,
    omNoMessage,
};

// Kind of question sequence.
enum TTipoSequenza : int { tsNulla, tsNormale, tsCustom, tsEsame, tsDifficile, tsDubbia, tsErrore, tsAll };

// The letter a stick archive writes in a statement's TagSk for the sequence kind it assigned the
// statement to: "N" normal, "E" exam, "D" difficult, "B" doubtful, "R" errors; empty for the kinds a
// stick does not assign.
constexpr QLatin1String stickLetter(TTipoSequenza kind) {
    switch (kind) {
    case tsNormale:
        return QLatin1String("N");
    case tsEsame:
        return QLatin1String("E");
    case tsDifficile:
        return QLatin1String("D");
    case tsDubbia:
        return QLatin1String("B");
    case tsErrore:
        return QLatin1String("R");
    default:
        return QLatin1String("");
    }
}
// Whether a sequence of the kind, run from a stick, proposes only the statements assigned to it
// (normal, exam, difficult): doubtful and wrong statements come back whatever kind they were
// assigned to.
constexpr bool stickSelectsByLetter(TTipoSequenza kind) {
    return kind == tsNormale || kind == tsEsame || kind == tsDifficile;
}

// Order of a sequence.
enum TTipoOrdineSq : int { toNulla, toArgomentoMista, toArgSequenziale, toMista, toArgReset, toArgKey };

// Result of the main menu.
enum TMenuSelected : int { msNone, msNormali, msDifficili, msDubbie, msErrori, msEsame, msVideo, msIncroci };

// Language of question text and audio.
enum TLinguaggioId : int { liItaliano, liFrancese, liTedesco, liSloveno, LiNoAudio };

// Screen layout: 1024, 1366 or 1280 pixels wide, 768 high.
enum TvtScreenMode : int { smNormal, smFilm, smWide, smCustom };

// Direction of the settings file transfer.
enum TOptionFlMode : int { ofmRead, ofmWrite };

enum TReadWrite : int { rwRead, rwWrite };

// Audio command.
enum TMplayCommand : int { mpStop, mpPlay, mpPause };

// Long operation in progress; idle work runs only while it is opNone.
enum TAppOperation : int { opNone, opArkedit, opBackup, opUpdate };

// Kind and alignment of a message box.
enum TTypeMsg : int { pmaCenter, pmaLeft, pmaRight, pmaRes, pmaOk, pmaOkNo, pmaPower, pmaCont };

// Value names for log lines; an ordinal outside the enum is written as its number.
QString enumName(TModalitaQuiz value);
QString enumName(TOperateModes value);
QString enumName(TTipoSequenza value);
QString enumName(TTipoOrdineSq value);
QString enumName(TMenuSelected value);
QString enumName(TLinguaggioId value);
QString enumName(TvtScreenMode value);
QString enumName(TOptionFlMode value);
QString enumName(TReadWrite value);
QString enumName(TMplayCommand value);
QString enumName(TAppOperation value);
QString enumName(TTypeMsg value);

// The date-time of serial 0 (1899-12-30 00:00): the value of a date nobody has set.
inline QDateTime zeroDateTime() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// One topic of the topic list of the current licence kind.
struct TArgomento {
    QString Testo;        // title
    QString Indice;       // topic key of the questions
    QString Argomento;    // topic letter, 1 character
    QString SubArgomento; // up to 2 characters
    int RecordTotali = 0;
    int RecordSvolti = 0;
    int RecordErrori = 0;
};
using TArrArgomenti = QList<TArgomento>;

// One question of the exam sheet being taken.
struct TDomandaEsame {
    int IdMaster = 0;
    QString Svolta; // the answer given: "V", "F" or empty
    QString Blocco; // the master question's block
    int nRecAl = 0; // record number in the student archive
    bool ok = false;
};

// The current student's custom record.
struct TInfoCustomAllievo {
    int NumSchedeEsa = 0;
    QString Cogn_Allievo;
    TModalitaQuiz ModalitaQuiz = mqNone;
    QString Nome_Allievo;
    TLinguaggioId LinguaTxtDom = liItaliano;
    QDateTime LastAppLogin = zeroDateTime();
    TLinguaggioId LinguaCommnt = liItaliano;
    int VolumeAuQuiz = 0;
    int VolumeMMedia = 0;
    QDateTime DtScadenzaFR = zeroDateTime(); // learner's permit expiry
};

// A set of topic numbers 0..31 in one 32-bit word; number n stands for topic n - 1 of the topic
// list, and 0 alone is the chooser's "cancelled". Numbers outside 0..31 are never members.
class TTopicSet {
public:
    constexpr TTopicSet() = default;
    constexpr explicit TTopicSet(quint32 bits) : m_bits(bits) {}

    void include(int n);
    void exclude(int n);
    bool contains(int n) const;
    bool isEmpty() const { return m_bits == 0; }
    void clear() { m_bits = 0; }
    quint32 bits() const { return m_bits; }
    friend bool operator==(TTopicSet a, TTopicSet b) { return a.m_bits == b.m_bits; }

private:
    quint32 m_bits = 0;
};

// Mode groups.
bool IsModalitaSuperCD(TModalitaQuiz mode);   // C1, C, D1, D and their extensions
bool IsModalitaCqcOld(TModalitaQuiz mode);    // CQC 2019
bool IsModalitaCqc(TModalitaQuiz mode);       // CQC 2021 and CQC from APC
bool IsModalitaRevisione(TModalitaQuiz mode); // licence revision

// Per-mode exam table. Modes without a row of their own (and ordinals outside the enum) get the
// defaults: 30 questions, 3 errors, 20 minutes, 610 sheets, code "??", empty caption.
int GetNumDomXScheda(TModalitaQuiz mode); // questions per sheet
int GetNumErrsIdoneo(TModalitaQuiz mode); // most errors with which a sheet still passes
int GetMinutiEsame(TModalitaQuiz mode);   // time allowed
int GetNumMaxFSchede(TModalitaQuiz mode); // most sheets counted by the results chart and the menu
QString DescrizioneModalita(TModalitaQuiz mode);
QString CodiceModalita(TModalitaQuiz mode); // two-letter licence category code, as stored
// The mode of a stored licence category code, in any case and with blanks around; mqAuto for
// anything unknown.
TModalitaQuiz ModalitaDaCodice(const QString& code);

// The chapter schemes of the exam sheets, by the suffix of their working array ArrCapitoliEsame_XX.
// Schemes on one row hold equal lists but stay separate, one per quiz mode.
enum class ChapterScheme : int {
    AB,
    CG,
    AM,
    S1,
    S2,
    S3,
    S4,
    S5,
    S6,
    S7,
    Q1,
    Q2,
    Q3,
    Q4,
    C1,
    C2,
    C3,
    C4,
    C5,
    KB,
    RA,
    RB,
    R0,
    RC,
    RD,
    RM,
    RP,
};
inline constexpr int kNumChapterSchemes = static_cast<int>(ChapterScheme::RP) + 1;

QString enumName(ChapterScheme scheme); // the suffix, "AB" .. "RP"
// The constant list of two-digit chapters, one per sheet position. CG has none (its sheet is
// built by code) and gives an empty list.
QStringList chapterScheme(ChapterScheme scheme);
// The scheme of a quiz mode's exam sheets; modes without one of their own use AB.
ChapterScheme chapterSchemeFor(TModalitaQuiz mode);

// Language names: row the interface language (IdLingua), column the language named
// (0 Italian, 1 French, 2 German, 3 English).
inline constexpr QStringView NomiLingue[4][4] = {
    {u"Italiano", u"Francese", u"Tedesco", u"Inglese"},
    {u"Italien", u"Français", u"Allemand", u"Anglais"},
    {u"Italienisch", u"Französisch", u"Deutsch", u"Englisch"},
    {u"Italian", u"French", u"German", u"English"},
};
