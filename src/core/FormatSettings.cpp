/*
 * Writes dates and times as text and reads them back under one TFormatSettings, filled from a
 * QLocale or with fixed Italian formats. Qt's patterns are first translated into FormatDateTime's
 * token letters, because the two give m and M different meanings. Reading runs through small
 * scanners that share one position moving along the text, and succeeds only when nothing but
 * blanks is left. The order of typed day, month and year follows shortDateFormat, so changing that
 * format also changes how input is understood.
 */
#include "core/FormatSettings.h"

#include "core/ProgramLanguage.h"
#include "platform/Clock.h"

#include <optional>

namespace {

// Qt's date/time pattern letters turned into the tokens of FormatDateTime.
QString tokensFromQtPattern(const QString& pattern) {
    // Quoted words are copied before any letter is translated. "HH:mm:ss t" becomes "hh:nn:ss":
    // the zone is dropped and trimmed() removes the blank left before it.
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += QLatin1Char('"') + pattern.mid(i + 1, stop - i - 1) + QLatin1Char('"');
            i = stop;
        } else if (c == QLatin1Char('M')) {
            out += QLatin1Char('m');
        } else if (c == QLatin1Char('m')) {
            // A plain m would mean the month in FormatDateTime unless an hour came before it; n is
            // the minute everywhere.
            out += QLatin1Char('n');
        } else if (c == QLatin1Char('H')) {
            out += QLatin1Char('h');
        } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
            // Qt writes the marker as AP, ap or one letter; the p is consumed too, or it would be
            // copied out as text.
            const bool twoLetters = i + 1 < pattern.size() && pattern.at(i + 1).toLower() == QLatin1Char('p');
            out += QStringLiteral("am/pm");
            i += twoLetters ? 1 : 0;
        } else if (c == QLatin1Char('t')) {
            continue; // time zone: not shown
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

// The first character of a pattern that is no letter, quote or blank: the pattern's separator.
QChar separatorIn(const QString& pattern, QChar fallback) {
    for (const QChar c : pattern) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Reads a run of at most four digits at pos; the count of digits read goes to digits.
std::optional<int> scanNumber(const QString& text, qsizetype& pos, int* digits = nullptr) {
    int value = 0;
    int count = 0;
    // Four digits keep value at 9999 or less, so it cannot overflow; a fifth stays at pos for the
    // caller. isDigit() also accepts other scripts' digits, for which subtracting '0' gives a
    // wrong value, hence the ASCII test.
    while (pos < text.size() && count < 4 && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        value = value * 10 + (text.at(pos).unicode() - '0');
        ++pos;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    if (digits)
        *digits = count;
    return value;
}

void skipBlanks(const QString& text, qsizetype& pos) {
    while (pos < text.size() && text.at(pos) == QLatin1Char(' '))
        ++pos;
}

// What follows at pos: a separator and the number after it (Read), no separator (Absent, pos left
// where it was), or a separator with no number after it (Malformed).
enum class Field { Absent, Malformed, Read };

Field scanField(const QString& text, qsizetype& pos, QChar separator, int& value, int* digits = nullptr) {
    // A copy of pos is used until the separator is found, so Absent gives back the skipped blanks
    // too: in "5/3 14:30" the date ends after the 3.
    qsizetype at = pos;
    skipBlanks(text, at);
    if (at >= text.size() || text.at(at) != separator)
        return Field::Absent;
    pos = at + 1;
    skipBlanks(text, pos);
    const std::optional<int> number = scanNumber(text, pos, digits);
    if (!number)
        return Field::Malformed;
    value = *number;
    return Field::Read;
}

enum class DateOrder { DMY, MDY, YMD };

DateOrder orderOf(const QString& shortDateFormat) {
    // The first m, y or d decides, in either case: "dd/mm/yy" is DMY, "yyyy-mm-dd" is YMD.
    for (const QChar c : shortDateFormat) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('M'))
            return DateOrder::MDY;
        if (u == QLatin1Char('Y'))
            return DateOrder::YMD;
        if (u == QLatin1Char('D'))
            return DateOrder::DMY;
    }
    return DateOrder::DMY;
}

std::optional<QDate> scanDate(const QString& text, qsizetype& pos, const TFormatSettings& settings) {
    skipBlanks(text, pos);
    int digits1 = 0;
    const std::optional<int> n1 = scanNumber(text, pos, &digits1);
    int n2 = 0;
    if (!n1 || scanField(text, pos, settings.dateSeparator, n2) != Field::Read)
        return std::nullopt;
    int n3 = 0;
    int digits3 = 0;
    const Field third = scanField(text, pos, settings.dateSeparator, n3, &digits3);
    if (third == Field::Malformed)
        return std::nullopt;

    const int currentYear = platform::clock().now().date().year();
    const DateOrder order = orderOf(settings.shortDateFormat);
    int year = currentYear;
    int yearDigits = 4;
    int month = 0;
    int day = 0;
    // Without a year, YMD reads like MDY: "3/5" is 5 March in both, but 3 May in DMY.
    if (third == Field::Absent) {
        // Day and month only: the year is the current one.
        month = order == DateOrder::DMY ? n2 : *n1;
        day = order == DateOrder::DMY ? *n1 : n2;
    } else if (order == DateOrder::YMD) {
        year = *n1, yearDigits = digits1, month = n2, day = n3;
    } else {
        year = n3, yearDigits = digits3;
        month = order == DateOrder::DMY ? n2 : *n1;
        day = order == DateOrder::DMY ? *n1 : n2;
    }
    // The typed width counts, not the value: in 2025 "24" becomes 2024 and "99" becomes 2099,
    // while "0024" stays year 24. An omitted year leaves yearDigits at 4, so the century is not
    // added twice.
    if (yearDigits <= 2)
        year += currentYear / 100 * 100;
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

// "am"/"pm" at pos in any case: 0 for am, 12 for pm, nothing for neither.
std::optional<int> scanAmPm(const QString& text, qsizetype& pos) {
    skipBlanks(text, pos);
    const QString word = text.mid(pos, 2).toLower();
    if (word != QLatin1String("am") && word != QLatin1String("pm"))
        return std::nullopt;
    pos += 2;
    return word == QLatin1String("pm") ? 12 : 0;
}

std::optional<QTime> scanTime(const QString& text, qsizetype& pos, const TFormatSettings& settings) {
    skipBlanks(text, pos);
    const std::optional<int> hour = scanNumber(text, pos);
    if (!hour)
        return std::nullopt;
    int minute = 0;
    int second = 0;
    int msec = 0;
    // Each part is read only when the one before it was.
    const Field minutes = scanField(text, pos, settings.timeSeparator, minute);
    const Field seconds = minutes == Field::Read ? scanField(text, pos, settings.timeSeparator, second) : Field::Absent;
    const Field millis = seconds == Field::Read ? scanField(text, pos, settings.decimalSeparator, msec) : Field::Absent;
    if (minutes == Field::Malformed || seconds == Field::Malformed || millis == Field::Malformed)
        return std::nullopt;
    const bool hasMinutes = minutes == Field::Read;
    int h = *hour;
    const std::optional<int> half = scanAmPm(text, pos);
    if (half) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // 12 wraps to 0 before the half is added: 12 am is 0, 12 pm is 12, 3 pm is 15.
        h = h % 12 + *half;
    } else if (!hasMinutes) {
        return std::nullopt; // a lone number is no time
    }
    // Upper limits are enough, since scanNumber reads no sign.
    if (h > 23 || minute > 59 || second > 59 || msec > 999)
        return std::nullopt;
    return QTime(h, minute, second, msec);
}

bool onlyBlanksFrom(const QString& text, qsizetype pos) {
    skipBlanks(text, pos);
    return pos == text.size();
}

// Dates are read back as numbers only, so a short date that spells the month (the C locale's
// "d MMM yyyy") is written with numbers too, in the locale's order and with its year width.
QString numericShortDate(const QString& tokens) {
    // This finds mmmm as well. "d mmm yyyy" becomes "dd/mm/yyyy", whose slashes FormatDateTime
    // replaces with dateSeparator.
    if (!tokens.contains(QLatin1String("mmm")))
        return tokens;
    const QString year = tokens.contains(QLatin1String("yyyy")) ? QStringLiteral("yyyy") : QStringLiteral("yy");
    switch (orderOf(tokens)) {
    case DateOrder::MDY:
        return QStringLiteral("mm/dd/") + year;
    case DateOrder::YMD:
        return year + QStringLiteral("/mm/dd");
    case DateOrder::DMY:
        break;
    }
    return QStringLiteral("dd/mm/") + year;
}

} // namespace

TFormatSettings FormatSettingsFromLocale(const QLocale& locale) {
    TFormatSettings fs;
    const QString qtShortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString qtLongTime = locale.timeFormat(QLocale::LongFormat);
    // scanDate and scanTime demand these same separators, so what a format writes for / and : can
    // be read back. A pattern with blanks alone, like "d MMM yyyy", takes the fallback.
    fs.dateSeparator = separatorIn(qtShortDate, QLatin1Char('/'));
    fs.timeSeparator = separatorIn(qtLongTime, QLatin1Char(':'));
    fs.shortDateFormat = numericShortDate(tokensFromQtPattern(qtShortDate));
    fs.longDateFormat = tokensFromQtPattern(locale.dateFormat(QLocale::LongFormat));
    fs.shortTimeFormat = tokensFromQtPattern(locale.timeFormat(QLocale::ShortFormat));
    fs.longTimeFormat = tokensFromQtPattern(qtLongTime);
    for (int month = 1; month <= 12; ++month) {
        fs.shortMonthNames << locale.monthName(month, QLocale::ShortFormat);
        fs.longMonthNames << locale.monthName(month, QLocale::LongFormat);
    }
    // Qt numbers Monday 1 to Sunday 7; Sunday goes first because FormatDateTime looks names up by
    // dayOfWeek() % 7, which is 0 on Sunday.
    for (int day : {7, 1, 2, 3, 4, 5, 6}) {
        fs.shortDayNames << locale.dayName(day, QLocale::ShortFormat);
        fs.longDayNames << locale.dayName(day, QLocale::LongFormat);
    }
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    fs.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    fs.thousandSeparator = group.isEmpty() ? QLatin1Char(' ') : group.at(0);
    return fs;
}

// The locale supplies the short names and the number separators, which nothing below overrides.
// The settings are completed in a local and assigned to FormatSettingsIta at the end, so no
// half-filled state appears there.
void InitFormatSettingsIta() {
    TFormatSettings fs = FormatSettingsFromLocale();
    fs.dateSeparator = QLatin1Char('/');
    fs.timeSeparator = QLatin1Char(':');
    fs.shortDateFormat = QStringLiteral("dd/mm/yy");
    fs.longDateFormat = QStringLiteral("dd/mmm/yyyy");
    fs.shortTimeFormat = QStringLiteral("hh:nn:ss");
    // Here mm prints minutes, because FormatDateTime reads an m after an hour as n, so the output
    // equals that of hh:nn:ss above.
    fs.longTimeFormat = QStringLiteral("hh:mm:ss");
    SetCalendarNames(fs, 0);
    FormatSettingsIta = fs;
}

// Replaces the long names only; the short ones stay. French and German come from Qt, while other
// languages fall through to the Italian lists. Both paths put January and Sunday first, as
// FormatDateTime indexes them.
void SetCalendarNames(TFormatSettings& settings, int idLingua) {
    const QLocale::Language language = interfaceLanguage(idLingua);
    if (language == QLocale::French || language == QLocale::German) {
        const QLocale locale(language);
        // The loops append, so old names left in front would go on being found first.
        settings.longMonthNames.clear();
        settings.longDayNames.clear();
        for (int month = 1; month <= 12; ++month)
            settings.longMonthNames << locale.monthName(month, QLocale::LongFormat);
        for (int day : {7, 1, 2, 3, 4, 5, 6}) // Sunday first
            settings.longDayNames << locale.dayName(day, QLocale::LongFormat);
        return;
    }
    settings.longMonthNames = {QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
                               QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
                               QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
                               QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    settings.longDayNames = {QStringLiteral("Domenica"),  QStringLiteral("Lunedì"),  QStringLiteral("Martedì"),
                             QStringLiteral("Mercoledì"), QStringLiteral("Giovedì"), QStringLiteral("Venerdì"),
                             QStringLiteral("Sabato")};
}

// Takes the format one run of equal letters at a time, ignoring case; the run's length picks the
// form, as d, dd, ddd and dddd give 5, 05, the short and the long name. An invalid value gives an
// empty text, so a failed StrToDate prints as nothing.
QString FormatDateTime(const QString& format, const QDateTime& value, const TFormatSettings& settings) {
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    // value() yields an empty string past the list's end, so missing names print nothing.
    auto nameAt = [](const QStringList& names, int index) { return names.value(index); };

    QString out;
    // Separators and quoted text leave this unchanged, so in "dd/mm/yyyy hh:mm" the second mm
    // still follows the hour and is the minute, while the first, after d, is the month.
    QChar lastToken;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format.at(i);
        QChar token = c.toUpper();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (token >= QLatin1Char('A') && token <= QLatin1Char('Z')) {
            // Minutes share the month's letter: an m right after an hour is the minute.
            if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
                token = QLatin1Char('N');
            lastToken = token;
        }
        qsizetype count = 1;
        // Compared with c, not token, which may just have changed from M to N.
        while (i + count < n && format.at(i + count).toUpper() == c.toUpper())
            ++count;

        switch (token.unicode()) {
        case 'D':
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += twoDigits(date.day());
            else
                out += nameAt(count == 3 ? settings.shortDayNames : settings.longDayNames, date.dayOfWeek() % 7);
            break;
        case 'M':
            if (count == 1)
                out += QString::number(date.month());
            else if (count == 2)
                out += twoDigits(date.month());
            else
                out += nameAt(count == 3 ? settings.shortMonthNames : settings.longMonthNames, date.month() - 1);
            break;
        case 'Y':
            out += count <= 2 ? twoDigits(date.year() % 100)
                              : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'H': {
            int hour = time.hour();
            // The marker counts only when it stands after the hour; then 0 becomes 12 and 15
            // becomes 3.
            if (format.mid(i).contains(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : twoDigits(hour);
            break;
        }
        case 'N':
            out += count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case 'S':
            out += count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case 'Z':
            out += count == 1 ? QString::number(time.msec())
                              : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
            break;
        case 'A':
            if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                // Written in the case the format uses.
                out += time.hour() < 12 ? format.mid(i, 2) : format.mid(i + 3, 2);
                // Skips the marker's five characters; continue avoids the common step below, which
                // would add count as well.
                i += 5;
                continue;
            }
            out += c;
            count = 1;
            break;
        case '/':
            out += settings.dateSeparator;
            // Cut to one so that each repeat is written; the whole run's length would swallow the
            // second of two slashes.
            count = 1;
            break;
        case ':':
            out += settings.timeSeparator;
            count = 1;
            break;
        default:
            out += c;
            count = 1;
            break;
        }
        i += count;
    }
    return out;
}

bool TryStrToDate(const QString& text, QDateTime& value, const TFormatSettings& settings) {
    qsizetype pos = 0;
    const std::optional<QDate> date = scanDate(text, pos, settings);
    // Anything after the date, even a valid time, fails here, and value then keeps what it held.
    if (!date || !onlyBlanksFrom(text, pos))
        return false;
    value = QDateTime(*date, QTime(0, 0));
    return true;
}

bool TryStrToDateTime(const QString& text, QDateTime& value, const TFormatSettings& settings) {
    qsizetype pos = 0;
    const std::optional<QDate> date = scanDate(text, pos, settings);
    if (!date)
        return false;
    QTime time(0, 0);
    // The time is optional and defaults to midnight, but whatever follows the date must be a
    // complete time: "5/3 14:30" under dd/mm/yy is 5 March of the current year at 14:30.
    if (!onlyBlanksFrom(text, pos)) {
        const std::optional<QTime> scanned = scanTime(text, pos, settings);
        if (!scanned || !onlyBlanksFrom(text, pos))
            return false;
        time = *scanned;
    }
    value = QDateTime(*date, time);
    return true;
}

QDateTime StrToDate(const QString& text, const TFormatSettings& settings) {
    // Failure gives an invalid QDateTime, so callers can test isValid() instead of a flag.
    QDateTime value;
    return TryStrToDate(text, value, settings) ? value : QDateTime();
}

QDateTime StrToDateTime(const QString& text, const TFormatSettings& settings) {
    QDateTime value;
    return TryStrToDateTime(text, value, settings) ? value : QDateTime();
}
