#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The trainer's help texts, "Crosshlp.txt": one line per crossroads, "Incrocio " and the three
// digits of its clip at the start.
namespace crosshelp {

// The help is used only when the file has at least this many lines.
constexpr int kMinLines = 66;

// The file's lines, read as Windows-1252; false with the reason when it cannot be read.
bool load(const QString& fileName, QStringList& lines, QString& error);
// The lines of the file's bytes.
QStringList linesOf(const QByteArray& bytes);

// RicavaIndHelpCorr: the last line of the crossroads (name: the three digits of the clip, "019" and
// "045" for the emergency variants); -1 when there is none.
int lineOf(const QStringList& lines, const QString& name);

// The help name of the crossroads shown: the clip's digits, or those of the emergency variant.
QString nameFor(const QString& incExtractName, int emrEmergenza);

// The text shown for a line: its 10th character becomes the first digit of the clip, so the line
// of "019" names 619.
QString textOf(const QString& line, const QString& incExtractName);

} // namespace crosshelp
