#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the debug window shows of a log file: the caption and the lines with their colours.
struct TDebugLogLine {
    QString text;
    QColor colour; // invalid: the window's text colour
};

struct TDebugLog {
    QString caption;
    QList<TDebugLogLine> lines;
};

// A daily log as the debug window shows it: each line coloured by its tag, the program's start
// lines set off by a rule, the status lines left out when noStatus. A log longer than the window
// can sensibly show is read from its last part.
TDebugLog loadDebugLog(const QString& fileName, bool noStatus);

// The window's note on a missing "ErrorLog" folder.
TDebugLog missingLogFolder(const QString& folder);

// The question counts of the student archive that " Conta d." lists.
struct TDebugCounts {
    int normali = 0; // available
    int normaliSvolte = 0;
    int difficili = 0;
    int difficiliSvolte = 0;
    int dubbie = 0;
    int errori = 0;
    int esame = 0;
    int esameSvolte = 0;
    QString schede; // the exam-sheet counter text
};

// The lines " Conta d." adds to the list; empty counts stand for a failed count.
QStringList debugCountLines(const std::optional<TDebugCounts>& counts);
