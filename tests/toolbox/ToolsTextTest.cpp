/*
 * Pins down the text helpers of TrkToolsText with tables of inputs and expected results, from
 * padding and number reading to folder names, value checks and waits. The helpers are static and
 * are called directly, without a fixture. YesNoWords also changes the language in the shared
 * student session, so it sets it back to 0 for whatever runs next.
 */
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "toolbox/TrkTools.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using T = TrkToolsText;

TEST(ToolsText, Padding) {
    // The result is exactly as wide as asked: 12345 in a width of 4 loses its first digit and
    // gives "2345". The minus sign is padded like a digit, so -5 becomes "00-5". A width of zero
    // or less gives an empty text.
    const struct {
        int number, width;
        const char *zeros, *blanks;
    } cases[] = {
        {7, 4, "0007", "   7"}, {0, 4, "0000", "   0"}, {361, 4, "0361", " 361"}, {12345, 4, "2345", "2345"},
        {5, 3, "005", "  5"},   {5, 0, "", ""},         {5, -2, "", ""},          {-5, 4, "00-5", "  -5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(T::PadL0(c.number, c.width), QLatin1String(c.zeros)) << c.number << ',' << c.width;
        EXPECT_EQ(T::PadLs(c.number, c.width), QLatin1String(c.blanks)) << c.number << ',' << c.width;
    }
}

TEST(ToolsText, Str2Real) {
    // Characters that cannot belong to the number are dropped, a comma included, so "12,5" reads
    // 125 and "1e5" reads 15. At most six characters count: "1234567" gives 123456 and "12.345678"
    // gives 12.345. What is still no number, such as "1.2.3" or "-", gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {"-3.25", -3.25}, {".5", 0.5},           {"0007", 7},   {"1234567", 123456},
        {"abc", 0},     {"", 0},          {"12.345678", 12.345}, {"12,5", 125}, {"A123", 123},
        {" 42 ", 42},   {"+7", 7},        {"-.5", -0.5},         {"12.", 12},   {"5-", 5},
        {"-", 0},       {".", 0},         {"1.2.3", 0},          {"1e5", 15},   {"€ 3.50", 3.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(T::Str2Real(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ToolsText, Words) {
    EXPECT_EQ(T::WUcase(QStringLiteral("rossi mario")), QStringLiteral("Rossi Mario"));
    // Only blanks begin a new word, and an accented first letter stays as it is. Double blanks are
    // kept.
    EXPECT_EQ(T::WUcase(QStringLiteral("élan vital")), QStringLiteral("élan Vital"));
    EXPECT_EQ(T::WUcase(QStringLiteral("d'amico  anna-maria")), QStringLiteral("D'amico  Anna-maria"));
    EXPECT_EQ(T::WUcase(QString()), QString());

    // Only a capital vowel takes the apostrophe in as a grave accent; after a small letter both
    // stay.
    EXPECT_EQ(T::UpAposToAccent(QStringLiteral("PERCHE' NO")), QStringLiteral("PERCHÈ NO"));
    EXPECT_EQ(T::UpAposToAccent(QStringLiteral("perche' A' I'O'U'")), QStringLiteral("perche' À ÌÒÙ"));

    EXPECT_EQ(T::CleanToAlphanum(QStringLiteral(" A-B.C ")), QStringLiteral("ABC"));
    // Signs go but the blanks around them stay, which leaves three between "500" and "{x}". Blanks
    // at the ends are trimmed.
    EXPECT_EQ(T::CleanToAlphanum(QStringLiteral("D'Amico (€ 5,00) § °ç {x}")), QStringLiteral("DAmico  500   {x}"));
    EXPECT_EQ(T::CleanToAlphanum(QStringLiteral("--  --")), QString());

    QString a = QStringLiteral("uno");
    QString b = QStringLiteral("due");
    T::swap(a, b);
    EXPECT_EQ(a, QStringLiteral("due"));
    EXPECT_EQ(b, QStringLiteral("uno"));

    EXPECT_TRUE(T::CompresoTra(3, 3, 5));
    EXPECT_TRUE(T::CompresoTra(5, 3, 5));
    EXPECT_FALSE(T::CompresoTra(6, 3, 5));
    // Both bounds belong to the range, but they are not put in order: with 5 before 3 even 4 is
    // outside.
    EXPECT_FALSE(T::CompresoTra(4, 5, 3));
}

TEST(ToolsText, CharactersTheRegisterRefuses) {
    QString refused;
    // Walks the printable ASCII characters in code order, so the expected text is the complete
    // list of refused ones. Besides letters, digits and the blank, only the apostrophe, hyphen,
    // backquote and tilde are accepted.
    for (char16_t u = 32; u < 127; ++u) {
        if (T::CkeckNoAlphanum(QChar(u)))
            refused += QChar(u);
    }
    EXPECT_EQ(refused, QStringLiteral("!\"#$%&()*+,./:;<=>?@[\\]^_{|}"));
    for (QChar c : QStringLiteral("£§°ç€"))
        EXPECT_TRUE(T::CkeckNoAlphanum(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ09 'èÀ"))
        EXPECT_FALSE(T::CkeckNoAlphanum(c)) << int(c.unicode());
}

TEST(ToolsText, ExtractLastDir) {
    // Whatever follows the last separator is taken as a file name, even without an extension, so
    // "/program/vantorigo" gives "program". A drive letter, or a server with its share, is not a
    // folder and gives an empty text.
    const struct {
        const char *path, *folder;
    } cases[] = {
        {"/srv/vantorigo/Schede/STS0001.RKD", "Schede"},
        {"/srv/vantorigo/program/", "program"},
        {"/program/vantorigo", "program"},
        {"C:\\Users\\Public\\Vantorigo\\Schede\\STS0001.RKD", "Schede"},
        {"C:\\STS0001.RKD", ""},
        {"/STS0001.RKD", ""},
        {"\\\\SERVER\\Varisten\\STS0001.RKD", ""},
        {"\\\\SERVER\\Varisten\\Schede\\STS0001.RKD", "Schede"},
        {"//SERVER/STS0001.RKD", ""},
        {"STS0001.RKD", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::ExtractLastDir(QString::fromLatin1(c.path)), QLatin1String(c.folder)) << c.path;
}

TEST(ToolsText, VariantProbes) {
    // A real date value is accepted even from 1800. A double counts days from 1899-12-30 and must
    // lie above 2.0 and below 73051.0.
    EXPECT_TRUE(T::DateTimeValido(QDateTime(QDate(1800, 1, 1), QTime(0, 0))));
    EXPECT_TRUE(T::DateTimeValido(QDate(2026, 3, 5)));
    EXPECT_FALSE(T::DateTimeValido(1.0));     // 1899-12-31
    EXPECT_FALSE(T::DateTimeValido(2.0));     // 1900-01-01 itself
    EXPECT_TRUE(T::DateTimeValido(2.5));      // the empty date, noon of that day
    EXPECT_TRUE(T::DateTimeValido(73050.9));  // 2099-12-31
    EXPECT_FALSE(T::DateTimeValido(73051.0)); // 2100-01-01
    EXPECT_FALSE(T::DateTimeValido(QVariant()));
    EXPECT_FALSE(T::DateTimeValido(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(T::DateTimeValido(40000)); // an integer is no date
    EXPECT_FALSE(T::DateTimeValido(QStringLiteral("05/03/26")));

    EXPECT_TRUE(T::BooleanFalso(false));
    EXPECT_FALSE(T::BooleanFalso(true));
    // Nothing is converted: only a variant that holds a real bool counts as false.
    EXPECT_FALSE(T::BooleanFalso(0));
    EXPECT_FALSE(T::BooleanFalso(QStringLiteral("False")));
    EXPECT_FALSE(T::BooleanFalso(QVariant()));
}

TEST(ToolsText, YesNoWords) {
    const char* vera[] = {"VERA", "VRAIE", "ECHTER", "TRUE"};
    const char* falsa[] = {"FALSA", "FAUSSE", "FALSCH", "FALSE"};
    for (int language = 0; language < 4; ++language) {
        studentSession().IdLingua = language;
        EXPECT_EQ(T::BoolToVF(true), QLatin1String(vera[language]));
        EXPECT_EQ(T::BoolToVF(false), QLatin1String(falsa[language]));
    }
    studentSession().IdLingua = 0;
    EXPECT_EQ(T::BooleanToVF(true), QStringLiteral("V"));
    EXPECT_EQ(T::BooleanToVF(false), QStringLiteral("F"));
    EXPECT_EQ(T::BoolToAtt(true), QStringLiteral("Disponibile"));
    EXPECT_EQ(T::BoolToAtt(false), QStringLiteral("Non disponibile"));
    EXPECT_EQ(rkTools.BoolToOkNo(true), QStringLiteral("OK"));
    EXPECT_EQ(rkTools.BoolToOkNo(false), QStringLiteral("NO"));
}

TEST(ToolsText, String2Hex) {
    EXPECT_EQ(T::String2Hex(QByteArrayLiteral("AB")), QStringLiteral("4142"));
    EXPECT_EQ(T::String2Hex(QByteArray()), QString());
    // The length is given because the first byte is zero and would otherwise end the text at once.
    EXPECT_EQ(T::String2Hex(QByteArray("\x00\xff\x0a", 3)), QStringLiteral("00FF0A"));
}

TEST(ToolsText, DelayHandlesEventsAndNests) {
    bool zeroTimerRan = false;
    QTimer::singleShot(0, [&] { zeroTimerRan = true; });
    // Even a wait of 0 handles the events that are already due.
    T::Delay(0);
    EXPECT_TRUE(zeroTimerRan);

    // A handler that waits inside an outer wait: both return, the outer one not before its time.
    bool innerReturned = false;
    // The handler starts about 5 ms into the outer wait of 20 and itself waits 40, so it ends
    // after the outer wait is due. The outer call cannot return before its handler has, which is
    // why innerReturned must be true.
    QTimer::singleShot(5, [&] {
        T::Delay(40);
        innerReturned = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    T::Delay(20);
    EXPECT_TRUE(innerReturned);
    EXPECT_GE(elapsed.elapsed(), 20);
}
