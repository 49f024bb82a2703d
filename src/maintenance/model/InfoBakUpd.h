#pragma once

#include <QDateTime>
#include <QString>

// The date of the last backup or update as the backup page shows it: "Sabato 12 dicembre 2026,
// 18:05" (Italian, first letter upper-cased); empty for a date never set.
QString TestoDataBakUpd(const QDateTime& quando);
