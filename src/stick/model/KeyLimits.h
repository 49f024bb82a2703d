#pragma once

#include "core/Vocabulary.h"

#include <QString>

// What one stick may hold for a licence kind: questions per exam sheet, most exam sheets, the
// chapter scheme of its sheets and the caption of the photos/textbook switch.
struct TLimitiKey {
    TModalitaQuiz modo = mqAuto; // the mode the window works in (mqAuto for the kinds without a row)
    int domandeXScheda = 30;
    int maxSchede = 610;
    ChapterScheme schema = ChapterScheme::AB;
    QString etichetta; // "FOTO" or "FOTO e LIBRO"
};

TLimitiKey limitiKey(TModalitaQuiz modo);

// Most questions one stick takes, and the questions allowed on this stick.
inline constexpr int NumeroMAXdomandeKey = 2000;

// "Numero di domande da scrivere sulla chiavetta (totale consentito N corrispondente a S schede)".
QString testoTotaleConsentito(int totaleConsentito, int domandeXScheda);
// The two warnings on exam sheets of a licence kind.
QString msgUltimaSchedaIncompleta(int domandeXScheda); // MSGWRNNOTENDTES
QString msgSchedeInsufficienti(int domandeXScheda);    // MSGERRNOTSUFTES
