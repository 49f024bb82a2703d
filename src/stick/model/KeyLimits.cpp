/*
 * Keeps the stick limits of the licence kinds in a fixed table and words the texts that quote
 * them. limitiKey scans the table and falls back to one common set of limits for a kind without a
 * row. The text functions don't consult the table: they take the numbers from their caller, so
 * these must come from the same kind's limits.
 */
#include "stick/model/KeyLimits.h"

namespace {

struct Riga {
    TModalitaQuiz modo;
    int domande;
    int schede;
    ChapterScheme schema;
    // True selects the caption "FOTO e LIBRO", false plain "FOTO".
    bool libro;
};

// The moped row holds 112 sheets: a stick carries fewer moped sheets than the program allows.
constexpr Riga kRighe[] = {
    {mqCig, 30, 112, ChapterScheme::CG, false},     {mqAm, 30, 100, ChapterScheme::AM, false},
    {mqSuperC1, 20, 140, ChapterScheme::S1, false}, {mqSuperC0, 10, 90, ChapterScheme::S2, false},
    {mqSuperC, 40, 210, ChapterScheme::S3, false},  {mqSuperCx, 20, 170, ChapterScheme::S4, false},
    {mqSuperD1, 20, 130, ChapterScheme::S5, false}, {mqSuperD, 40, 210, ChapterScheme::S6, false},
    {mqSuperDx, 20, 160, ChapterScheme::S7, false}, {mqOld1M, 70, 120, ChapterScheme::Q1, false},
    {mqOld2P, 70, 120, ChapterScheme::Q2, false},   {mqOld3M, 30, 80, ChapterScheme::Q3, false},
    {mqOld4P, 30, 80, ChapterScheme::Q4, false},    {mqCqc1M, 70, 120, ChapterScheme::C1, false},
    {mqCqc2P, 70, 120, ChapterScheme::C2, false},   {mqCqc3M, 30, 80, ChapterScheme::C3, false},
    {mqCqc4P, 30, 80, ChapterScheme::C4, false},    {mqCqc5B, 40, 90, ChapterScheme::C5, false},
    {mqRevAm, 20, 150, ChapterScheme::RA, true},    {mqRevAb, 30, 160, ChapterScheme::RB, true},
    {mqRevC0, 30, 110, ChapterScheme::R0, false},   {mqRevC, 30, 110, ChapterScheme::RC, false},
    {mqRevD, 30, 110, ChapterScheme::RD, false},    {mqRevM, 40, 190, ChapterScheme::RM, false},
    {mqRevP, 40, 190, ChapterScheme::RP, false},    {mqCapB, 60, 25, ChapterScheme::KB, false},
};

} // namespace

// The first matching row wins, so a second row for the same mode would have no effect. For example
// mqRevAb gives 30 questions, 160 sheets, scheme RB and "FOTO e LIBRO".
TLimitiKey limitiKey(TModalitaQuiz modo) {
    for (const Riga& r : kRighe)
        if (r.modo == modo)
            return {r.modo, r.domande, r.schede, r.schema,
                    r.libro ? QStringLiteral("FOTO e LIBRO") : QStringLiteral("FOTO")};
    // The result's modo is mqAuto here, not the argument, so the two can differ.
    return {mqAuto, 30, 610, ChapterScheme::AB, QStringLiteral("FOTO e LIBRO")};
}

QString testoTotaleConsentito(int totaleConsentito, int domandeXScheda) {
    // Whole sheets only: 100 questions at 30 a sheet give 3, and the 10 left over are not
    // mentioned. A sheet size of zero or less gives 0 sheets instead of a division by zero.
    const int schede = domandeXScheda > 0 ? totaleConsentito / domandeXScheda : 0;
    return QStringLiteral("Numero di domande da scrivere sulla chiavetta (totale consentito %1 corrispondente a %2 "
                          "schede)")
        .arg(totaleConsentito)
        .arg(schede);
}

// The number shown is the size of a full sheet, not how many questions the last one still lacks.
QString msgUltimaSchedaIncompleta(int domandeXScheda) {
    return QString::fromUtf8("Impossibile completare l'ultima scheda esame poichè non è possibile aggiungere %1 "
                             "domande senza eccedere il massimo consentito.")
        .arg(domandeXScheda);
}

QString msgSchedeInsufficienti(int domandeXScheda) {
    return QString::fromUtf8("Impossibile selezionare schede tipo esame perchè non sono disponibili almeno %1 "
                             "domande.")
        .arg(domandeXScheda);
}
