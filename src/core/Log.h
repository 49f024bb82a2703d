#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>

// The program's only diagnostic record: one line per call in the daily file
// <program folder>/ErrorLog/yyyymmdd.log, after the cue of the line's level.

// 0: no file logging; 1: only levels 1 to 3; 2: every level. Set from the settings.
extern std::uint8_t ModoLogging;
// 0: silent; 1: speaker tones; any other value: the desktop's message sounds.
extern std::uint8_t ModoBeep;

// An empty tag means the tag of the level (">ERRORE:", ">ALERTS:", ">STATUS:").
// Never throws: a line that cannot be written is lost quietly.
void WriteLog(const QString& tag, int level, const QString& text);
void PlayBeep(int level);

namespace logwriter {
// The tag a line of this level carries when the caller gives none.
QString defaultTag(int level);
// The folder of the daily files, with a trailing "/".
QString logFolder();
// The file the line of this moment goes to.
QString logFileFor(const QDate& day);
// The text of one line, without the line end.
QString formatLine(const QTime& time, const QString& tag, const QString& text);
} // namespace logwriter
