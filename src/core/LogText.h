#pragma once

#include <QString>

// How log lines write values.
namespace logtext {

inline QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Between double-quote characters, as file names and typed texts are quoted.
inline QString quoted(const QString& value) {
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace logtext
