#pragma once

#include <QString>

// How the quiz session's operations report: one level-2 log line and one message box with the
// Italian user line and the technical line, as every failure of the program does.
void ReportFailure(const QString& logLine, const QString& userLine, const QString& technicalLine);

// Booleans as log lines write them.
inline QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A value between double-quote characters, as log lines quote file names.
inline QString Quoted(const QString& value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}
