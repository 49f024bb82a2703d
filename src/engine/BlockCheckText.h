#pragma once

#include "engine/Exercise.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

// The texts of the per-block check, in the language IdLingua, for a check taken at `now`.

// The modal box: its caption and its two lines.
struct TBlockCheckDialog {
    QString caption;
    QString first;
    QString second;
};
TBlockCheckDialog blockCheckDialog(const TBlockCheck& check, const QDateTime& now);

// The panel that slides into the photo area, modal (stays until dismissed) or timed.
struct TBlockCheckPopup {
    QString caption;
    QString hint;
    QString errors;  // the big line with the errors of the block
    QString details; // time taken and total errors
    QColor errorsColor;
};
TBlockCheckPopup blockCheckPopup(const TBlockCheck& check, const QDateTime& now);

// The left edges the sliding panel takes from `start` (outside on the right) to `target`: moves of
// 43, 42, 41 ... pixels, the last one landing on target.
QList<int> slideInSteps(int start, int target);
