#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVariant>

// The toolbox's strings, numbers, dates and yes/no words, and the scrambling of option values. No
// state: every routine is static, so it reads the same through rkTools or the class.
class TrkToolsText {
public:
    // Returns after at least the given milliseconds, handling pending events meanwhile (at least
    // once, also for 0). Safe to nest: an inner wait only delays the outer one's return.
    static void Delay(int Millisecondi);

    static bool CompresoTra(int n, int x1, int x2); // x1 <= n <= x2

    // The last NumChar characters of NumChar zeros followed by the number: (7, 4) gives "0007",
    // (12345, 4) gives "2345".
    static QString PadL0(int Numero, int NumChar);
    // As PadL0 with blanks in place of zeros.
    static QString PadLs(int Numero, int NumChar);

    // The number written in a text, whatever else surrounds it: only + - . and digits count, and
    // only the first six of them; the first character that breaks the whole number is the
    // decimal separator. "12.5" 12.5, "0007" 7, "1234567" 123456, "abc" 0, "12,5" 125.
    static double Str2Real(const QString& riga);

    // Every letter a..z that starts the text or follows a blank in upper case.
    static QString WUcase(const QString& stringa);

    static void swap(QString& a, QString& b);

    // The name of the folder holding the file ("Schede" for ".../Schede/x.rkd"); empty when the
    // folder is a root: "/", a drive ("C:\") or a network share ("\\server\share"). Both "/" and
    // "\" separate folders.
    static QString ExtractLastDir(const QString& FileName);

    // The text without the punctuation and symbols the register refuses, trimmed of blanks.
    static QString CleanToAlphanum(const QString& Input);
    // True for a character the register's text fields refuse.
    static bool CkeckNoAlphanum(QChar Input);
    // A', E', I', O', U' written as the accented capitals.
    static QString UpAposToAccent(const QString& Input);

    // True for a date-time or date value, and for a double (a date serial) strictly after
    // 1900-01-01 and strictly before 2100-01-01; False for anything else.
    static bool DateTimeValido(const QVariant& AVariant);
    // True only for a Boolean value holding False.
    static bool BooleanFalso(const QVariant& AVariant);

    // "VERA"/"FALSA" in the interface language (IdLingua).
    static QString BoolToVF(bool InputBool);
    static QString BooleanToVF(bool InputBool); // "V" / "F"
    static QString BoolToAtt(bool InputBool);   // "Disponibile" / "Non disponibile"
    static QString BoolToOkNo(bool InputBool);  // "OK" / "NO"

    // Every byte as two upper-case hexadecimal digits: "AB" gives "4142".
    static QString String2Hex(const QByteArray& Buffer);

    // Reversible scramble of short option values: mode true scrambles, false unscrambles.
    // The output has the input's length, and Crypto(Crypto(s, true), false) == s for any s.
    static QByteArray Crypto(const QByteArray& input, bool mode);
};
