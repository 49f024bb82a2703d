/*
 * Checks how dates and times become text and are read back under a TFormatSettings, first the
 * shared FormatSettingsIta and then settings built from other locales. The fixture rebuilds
 * FormatSettingsIta around each test, because it is a global that SetCalendarNames rewrites in
 * place. A fake clock stands in March 2026, so cases that lean on the current year or century have
 * fixed answers. Formatting and parsing are tested apart with tables of cases, and together by
 * writing a value and reading it back.
 */
#include "core/FormatSettings.h"

#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

class FormatSettingsTest : public testing::Test {
protected:
    // Runs after the member clock below is built, and TearDown runs before it is destroyed, so
    // both rebuilds happen under the fake time.
    void SetUp() override { InitFormatSettingsIta(); }
    void TearDown() override { InitFormatSettingsIta(); }
    ScopedFakeClock time{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
};

// Day, month, hour, minute and second are all below 10 and the milliseconds below 100, so padded
// and unpadded tokens give different texts: "dd" is 05 and "d" is 5, "zzz" is 032 and "z" is 32.
const QDateTime kThursday(QDate(2026, 3, 5), QTime(9, 7, 4, 32));

} // namespace

TEST_F(FormatSettingsTest, ItalianSettings) {
    const TFormatSettings& fs = FormatSettingsIta;
    EXPECT_EQ(fs.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(fs.timeSeparator, QLatin1Char(':'));
    EXPECT_EQ(fs.shortDateFormat, QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(fs.longDateFormat, QStringLiteral("dd/mmm/yyyy"));
    // Minutes are nn here but mm in the long format below. Both work because the formatter takes
    // mm after an hour as minutes.
    EXPECT_EQ(fs.shortTimeFormat, QStringLiteral("hh:nn:ss"));
    EXPECT_EQ(fs.longTimeFormat, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(fs.longMonthNames.size(), 12);
    // Month names count from 0, so 8 is September; day names start at Sunday, so 3 is Wednesday.
    EXPECT_EQ(fs.longMonthNames.at(8), QStringLiteral("Settembre"));
    EXPECT_EQ(fs.longDayNames.size(), 7);
    EXPECT_EQ(fs.longDayNames.at(0), QStringLiteral("Domenica"));
    EXPECT_EQ(fs.longDayNames.at(3), QStringLiteral("Mercoledì"));
    // The rest comes from the (Italian) locale.
    EXPECT_EQ(fs.shortMonthNames.size(), 12);
    EXPECT_EQ(fs.shortDayNames.size(), 7);
    EXPECT_EQ(fs.decimalSeparator, QLatin1Char(','));
}

// The permit's expiry reads the same in every window: Italian names keep their capital after a
// French or German student's menu wrote its own.
TEST_F(FormatSettingsTest, CalendarNamesFollowTheStudentsLanguageAndComeBackCapitalised) {
    // A Monday in September, so both the day name and the month name show which language is in
    // force.
    const QDateTime september(QDate(2027, 9, 6), QTime(0, 0));
    const struct {
        int idLingua;
        const char* expected;
    } cases[] = {
        {1, "lundi 06 septembre"}, {2, "Montag 06 September"}, {0, "Lunedì 06 Settembre"}, {3, "Lunedì 06 Settembre"}};
    // FormatSettingsIta is not rebuilt between cases, so the order matters: Italian (0) comes
    // straight after German (2) and has to replace both lists of names. Language 3 gets the
    // Italian names as well.
    for (const auto& c : cases) {
        SetCalendarNames(FormatSettingsIta, c.idLingua);
        EXPECT_EQ(FormatDateTime(QStringLiteral("dddd dd mmmm"), september, FormatSettingsIta),
                  QString::fromUtf8(c.expected))
            << c.idLingua;
    }
}

TEST_F(FormatSettingsTest, FormatTokens) {
    const TFormatSettings& fs = FormatSettingsIta;
    const struct {
        const char* format;
        // A QString rather than a literal, because the short names come from the locale and are
        // looked up at run time: month index 2 is March, day index 4 is Thursday.
        QString expected;
    } cases[] = {
        {"dd/mm/yy", QStringLiteral("05/03/26")},
        {"d/m/yyyy", QStringLiteral("5/3/2026")},
        {"dd/mmm/yyyy", QStringLiteral("05/%1/2026").arg(fs.shortMonthNames.at(2))},
        {"ddd", fs.shortDayNames.at(4)},
        {"dddd, dd mmmm hh:nn", QStringLiteral("Giovedì, 05 Marzo 09:07")},
        // m right after an hour is the minute, also across separators and blanks.
        {"dddd d mmmm yyyy, hh:mm", QStringLiteral("Giovedì 5 Marzo 2026, 09:07")},
        {"hh:mm:ss", QStringLiteral("09:07:04")},
        {"hh mm", QStringLiteral("09 07")},
        {"h:n:s.zzz", QStringLiteral("9:7:4.032")},
        {"z", QStringLiteral("32")},
        {"dd-mm-yyyy", QStringLiteral("05-03-2026")},
        {"n:ss", QStringLiteral("7:04")},
        {"'Ore' hh", QStringLiteral("Ore 09")},
        {"\"dd/mm\" dd", QStringLiteral("dd/mm 05")},
        {"'aperto", QStringLiteral("aperto")},
        {"yyyymmdd", QStringLiteral("20260305")},
    };
    // The last rows fix the less obvious rules. Quoted text is copied without being read as
    // tokens, an unclosed quote runs to the end of the format, and in "yyyymmdd" the mm follows a
    // year, so it is the month: 20260305.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), kThursday, fs), c.expected) << c.format;
}

TEST_F(FormatSettingsTest, TwelveHourClockAndSeparators) {
    const TFormatSettings& fs = FormatSettingsIta;
    // With a marker in the format the hour goes to the twelve-hour clock, 21 - 12 = 9, and the
    // marker is written in the case used in the format.
    EXPECT_EQ(FormatDateTime(QStringLiteral("h:nn am/pm"), QDateTime(QDate(2026, 1, 1), QTime(21, 30)), fs),
              QStringLiteral("9:30 pm"));
    // The first hour of the day is written as 12, not 0.
    EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn AM/PM"), QDateTime(QDate(2026, 1, 1), QTime(0, 15)), fs),
              QStringLiteral("12:15 AM"));

    // A copy, so the changed separators stay out of the shared settings.
    TFormatSettings dotted = fs;
    dotted.dateSeparator = QLatin1Char('.');
    dotted.timeSeparator = QLatin1Char('.');
    // The slash and the colon in a format stand for the separators of the settings passed in, so
    // the same format gives 05.03 09.07 here.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm hh:nn"), kThursday, dotted), QStringLiteral("05.03 09.07"));
    // An invalid date gives an empty text instead of made-up digits.
    EXPECT_TRUE(FormatDateTime(QStringLiteral("dd/mm/yy"), QDateTime(), fs).isEmpty());
}

TEST_F(FormatSettingsTest, RoundTripOfShortDateAndLongTime) {
    const TFormatSettings& fs = FormatSettingsIta;
    // Gives "dd/mm/yy hh:mm:ss", where the first mm has to be the month and the second the minute.
    const QString format = fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat;
    // The values touch the edges: the first and last moments that a two-digit year can hold in
    // this century, midnight, and a leap day. They are whole seconds, as the format would drop
    // milliseconds and the comparison would fail.
    for (const QDateTime& value :
         {QDateTime(QDate(2026, 3, 5), QTime(9, 7, 4)), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
          QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2024, 2, 29), QTime(12, 0))}) {
        const QString text = FormatDateTime(format, value, fs);
        EXPECT_EQ(StrToDateTime(text, fs), value) << qPrintable(text);
        // A text with only a date reads back as midnight of that day.
        EXPECT_EQ(StrToDate(FormatDateTime(fs.shortDateFormat, value, fs), fs), QDateTime(value.date(), QTime(0, 0)));
    }
}

TEST_F(FormatSettingsTest, ParseDates) {
    const TFormatSettings& fs = FormatSettingsIta;
    // Fields are read strictly as day, month, year. "05/13/26" is refused rather than turned into
    // 13 May, and "99999/1/1" fails because its first field is the day. Blanks around a field are
    // accepted, but another separator, an empty field or trailing text is not.
    const struct {
        const char* text;
        QDate expected; // invalid: refused
    } cases[] = {
        {"05/03/26", QDate(2026, 3, 5)},
        {"5/3/2026", QDate(2026, 3, 5)},
        {" 05 / 03 / 26 ", QDate(2026, 3, 5)},
        {"01/01/00", QDate(2000, 1, 1)}, // two-digit years fall in the current century
        {"05/03/1999", QDate(1999, 3, 5)},
        {"15/8", QDate(2026, 8, 15)}, // no year: the current one
        {"29/02/24", QDate(2024, 2, 29)},
        {"29/02/25", QDate()},
        {"31/04/26", QDate()},
        {"00/01/26", QDate()},
        {"05/13/26", QDate()},
        {"05-03-26", QDate()},
        {"05/03/26x", QDate()},
        {"05/03/", QDate()},
        {"/03/26", QDate()},
        {"", QDate()},
        {"abc", QDate()},
        {"99999/1/1", QDate()},
    };
    for (const auto& c : cases) {
        QDateTime parsed;
        // The two functions report a refusal differently: TryStrToDate returns false, StrToDate
        // returns an invalid QDateTime. Each refused text is put to both.
        const bool ok = TryStrToDate(QString::fromLatin1(c.text), parsed, fs);
        EXPECT_EQ(ok, c.expected.isValid()) << '"' << c.text << '"';
        if (ok)
            EXPECT_EQ(parsed, QDateTime(c.expected, QTime(0, 0))) << c.text;
        else
            EXPECT_FALSE(StrToDate(QString::fromLatin1(c.text), fs).isValid()) << c.text;
    }
}

TEST_F(FormatSettingsTest, ParseDateTimes) {
    const TFormatSettings& fs = FormatSettingsIta;
    const QDate day(2026, 3, 5);
    // An hour alone counts only with a marker: "9 pm" is 21:00, while "12" is refused. Digits
    // after the comma are a count of milliseconds, so ",5" is 5 ms and not half a second.
    const struct {
        const char* text;
        QDateTime expected; // invalid: refused
    } cases[] = {
        {"05/03/26 09:07:04", QDateTime(day, QTime(9, 7, 4))},
        {"05/03/26 9:07", QDateTime(day, QTime(9, 7))},
        {"05/03/26", QDateTime(day, QTime(0, 0))},
        {"05/03/26 9:07 pm", QDateTime(day, QTime(21, 7))},
        {"05/03/26 12:00 AM", QDateTime(day, QTime(0, 0))},
        {"05/03/26 9 pm", QDateTime(day, QTime(21, 0))},
        {"05/03/26 09:07:04,5", QDateTime(day, QTime(9, 7, 4, 5))},
        {"05/03/26 24:00", QDateTime()},
        {"05/03/26 10:60", QDateTime()},
        {"05/03/26 13:00 pm", QDateTime()},
        {"05/03/26 12", QDateTime()},
        {"05/03/26 09:07 domani", QDateTime()},
    };
    // Refused texts need no branch, since an invalid QDateTime compares equal to the default one
    // in the table.
    for (const auto& c : cases)
        EXPECT_EQ(StrToDateTime(QString::fromLatin1(c.text), fs), c.expected) << '"' << c.text << '"';
    // StrToDate takes a date and nothing after it, even when the rest is a time that StrToDateTime
    // would accept.
    EXPECT_FALSE(StrToDate(QStringLiteral("05/03/26 09:07"), fs).isValid());
}

TEST_F(FormatSettingsTest, SettingsOfAnotherLocaleParseInItsOwnOrder) {
    const TFormatSettings german = FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(german.dateSeparator, QLatin1Char('.'));
    EXPECT_EQ(german.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(StrToDate(QStringLiteral("05.03.26"), german), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(FormatDateTime(german.shortDateFormat, kThursday, german), QStringLiteral("05.03.26"));

    const TFormatSettings american = FormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Month first: this is 5 March, whereas the Italian order would make it 3 May.
    EXPECT_EQ(StrToDate(QStringLiteral("3/5/26"), american), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    EXPECT_EQ(american.longDayNames.at(0), QStringLiteral("Sunday"));
    EXPECT_EQ(american.longMonthNames.at(11), QStringLiteral("December"));

    // The C locale spells the month in its short date; the program could not read that back.
    const TFormatSettings plain = FormatSettingsFromLocale(QLocale::c());
    EXPECT_EQ(plain.shortDateFormat, QStringLiteral("dd/mm/yyyy"));
    const QDateTime expiry(QDate(2027, 9, 30), QTime(14, 5, 6));
    // The four-digit year and the 24-hour time lose nothing down to the second, so the parser gets
    // the same moment back.
    const QString written = FormatDateTime(plain.shortDateFormat + ' ' + plain.longTimeFormat, expiry, plain);
    EXPECT_EQ(written, QStringLiteral("30/09/2027 14:05:06"));
    EXPECT_EQ(StrToDateTime(written, plain), expiry);
}
