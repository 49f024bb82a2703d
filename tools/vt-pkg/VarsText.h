#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextStream;
class TJfPkgVars;

// A variable package as text, one line per item in tree order:
//   bool|int|float|string PATH = VALUE      (floats with ".", strings with \\ \n \r escaped)
//   dir PATH
// Blank lines and lines starting with "#" are ignored.

QStringList varsTextLines(const TJfPkgVars& package);
bool readVarsText(TJfPkgVars& package, const QString& fileName, QTextStream& err);
// The lines of `text` applied to the package; a faulty line stops with its number in `err`.
bool applyVarsText(TJfPkgVars& package, const QByteArray& text, const QString& sourceName, QTextStream& err);
bool writeVarsText(const TJfPkgVars& package, const QString& fileName, QTextStream& err);
