#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// Date and time formats written with the tokens the stored texts and captions use:
//   d dd ddd dddd   day, two-digit day, short and long day name
//   m mm mmm mmmm   month, two-digit month, short and long month name
//                   (m or mm right after an h or hh token is the minute)
//   yy yyyy         two- or four-digit year
//   h hh n nn s ss  hour, minute, second; z zzz milliseconds
//   am/pm           12-hour clock with "am"/"pm" (the h tokens follow it)
//   /  :            the settings' date and time separators
//   '...' "..."     literal text
// Any other character is written as it stands.
struct TFormatSettings {
    QChar dateSeparator;
    QChar timeSeparator;
    QString shortDateFormat;
    QString longDateFormat;
    QString shortTimeFormat;
    QString longTimeFormat;
    QStringList shortMonthNames; // 12, January first
    QStringList longMonthNames;
    QStringList shortDayNames; // 7, Sunday first
    QStringList longDayNames;
    QChar decimalSeparator;
    QChar thousandSeparator;
};

// The Italian date and time format, shared by every caption and stored date text that asks for it.
// Lives with the other program-wide state (Globals.cpp); filled by InitFormatSettingsIta.
extern TFormatSettings FormatSettingsIta;

// The formats, names and separators a locale gives, in the tokens above.
TFormatSettings FormatSettingsFromLocale(const QLocale& locale = QLocale());

// FormatSettingsIta := the default locale's settings with the Italian separators, formats and
// long month and day names.
void InitFormatSettingsIta();

// The long month and day names of a language (IdLingua: 1 French, 2 German, any other Italian,
// capitalised as InitFormatSettingsIta writes them); the rest of the settings stays.
void SetCalendarNames(TFormatSettings& settings, int idLingua);

// An invalid date-time is written as an empty text.
QString FormatDateTime(const QString& format, const QDateTime& value, const TFormatSettings& settings);

// Parse a date written in the order of the short date format (day, month, year as numbers split
// by the date separator; a missing year is the current one, a year of one or two digits falls in
// the current century), optionally followed by a time "h:n[:s[.z]]" [am/pm].
// StrToDate accepts a date alone, StrToDateTime a date with or without a time; they give an
// invalid QDateTime when the text is no such date.
bool TryStrToDate(const QString& text, QDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(const QString& text, QDateTime& value, const TFormatSettings& settings);
QDateTime StrToDate(const QString& text, const TFormatSettings& settings);
QDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);
