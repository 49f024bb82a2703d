/*
 * Pads and parses numbers, cleans up names and paths, classifies variants, words yes/no values and
 * scrambles bytes. The routines keep nothing between calls; they share only constant tables and
 * the small helpers at the top, where padLeft does the work of both padding routines and
 * readWholeNumber is tried up to twice by Str2Real. Delay reaches further than its arguments,
 * because it runs the event loop and other handlers can run before it returns. BoolToVF likewise
 * depends on the session's language at the time of the call.
 */
#include "toolbox/ToolsText.h"

#include "core/Globals.h"
#include "core/StudentSession.h"
#include "core/TextTable.h"
#include "platform/DateSerial.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <array>
#include <chrono>
#include <optional>

namespace {

// Scrambled option values are stored in the settings files: this table must never change,
// or every school name, school code and teacher code saved before would read back as garbage.
constexpr std::array<quint8, 60> kCryptoKey = {
    0xCF, 0x3B, 0xDF, 0x92, 0xE5, 0xC2, 0xF5, 0x67, 0x97, 0xE0, 0x93, 0xA1, 0xBB, 0xA2, 0x4E,
    0x25, 0x1B, 0x7A, 0x02, 0x08, 0xC1, 0x8E, 0x11, 0xC0, 0x08, 0x52, 0xD2, 0x1E, 0xF7, 0x27,
    0xED, 0x16, 0x46, 0x06, 0xB5, 0xC4, 0x23, 0x54, 0xFA, 0x43, 0x29, 0x0A, 0xDF, 0x09, 0xF9,
    0xD4, 0x08, 0x8A, 0xDE, 0xDC, 0x3E, 0x97, 0x4D, 0x0F, 0xB9, 0x4F, 0x7A, 0xB6, 0xBA, 0x47,
};

// The whole number of an optional sign and digits filling the text; otherwise the 1-based
// position of the first character that does not fit goes to refusedAt.
std::optional<int> readWholeNumber(const QString& text, qsizetype* refusedAt = nullptr) {
    qsizetype pos = 0;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-')))
        ++pos;
    const qsizetype digitsStart = pos;
    while (pos < text.size() && text.at(pos) >= QLatin1Char('0') && text.at(pos) <= QLatin1Char('9'))
        ++pos;
    // A lone sign or an empty text has no digits and is refused here. Str2Real passes at most six
    // characters, so toInt cannot overflow.
    if (pos == text.size() && pos > digitsStart)
        return text.toInt();
    // For "12.5" the scan stops at index 2 and reports 3. For a lone "+" it reports 2, one past
    // the end of the text.
    if (refusedAt)
        *refusedAt = pos + 1;
    return std::nullopt;
}

const QString& refusedByCleanToAlphanum() {
    // Braces are not in this set, while the hyphen and the apostrophe are; CkeckNoAlphanum decides
    // the other way on all of them, so the two lists are not interchangeable.
    static const QString chars = QStringLiteral("-/\\_|=()[]€!\"£$%&?^<>*+#@§°ç,.:;'");
    return chars;
}

// The number's last NumChar characters, the fill before it when it is shorter.
QString padLeft(int Numero, int NumChar, QLatin1Char fill) {
    if (NumChar <= 0)
        return {};
    // A minus sign counts as one of the characters: -7 padded with zeros to 4 gives "00-7".
    const QString number = QString::number(Numero);
    if (number.size() >= NumChar)
        return number.right(NumChar);
    return QString(NumChar - number.size(), fill) + number;
}

} // namespace

void TrkToolsText::Delay(int Millisecondi) {
    // An event loop needs the application object; before it exists the wait is a plain sleep. A
    // negative time is raised to 0 first, as the unsigned cast would turn it into a huge one.
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(qMax(0, Millisecondi)));
        return;
    }
    QCoreApplication::processEvents();
    // The clock starts after the pending events are handled, so the time their handlers take does
    // not shorten the wait.
    QElapsedTimer elapsed;
    elapsed.start();
    // A timer may fire a little early and a handler may nest its own wait: wait again for what is
    // left until the full time has passed.
    for (qint64 left = Millisecondi; left > 0; left = Millisecondi - elapsed.elapsed()) {
        // If a wait of 100 ms wakes after 99, the next round runs a fresh loop for the remaining 1
        // ms.
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        // The timer's quit makes exec() return 0; a loop that cannot start because the application
        // is quitting returns -1.
        if (loop.exec() != 0) {
            // The application is shutting down and loops no longer run: just sleep the rest.
            QThread::msleep(static_cast<unsigned long>(qMax<qint64>(0, Millisecondi - elapsed.elapsed())));
            return;
        }
    }
}

bool TrkToolsText::CompresoTra(int n, int x1, int x2) {
    // The bounds are not reordered: when x1 is greater than x2, no n passes.
    return x1 <= n && n <= x2;
}

QString TrkToolsText::PadL0(int Numero, int NumChar) {
    return padLeft(Numero, NumChar, QLatin1Char('0'));
}

QString TrkToolsText::PadLs(int Numero, int NumChar) {
    return padLeft(Numero, NumChar, QLatin1Char(' '));
}

double TrkToolsText::Str2Real(const QString& riga) {
    QString kept;
    for (const QChar c : riga) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('.'))
            kept += c;
    }
    // Cut only after the filtering, so ignored characters do not use up the six: "€ 1234.567"
    // keeps "1234.5".
    kept.truncate(6);
    if (kept.isEmpty())
        return 0;
    qsizetype separatorAt = 0; // 1-based
    if (const std::optional<int> whole = readWholeNumber(kept, &separatorAt))
        return *whole;
    // For "12.5" the separator is at 3 of 4 characters, which leaves 1 decimal; the digits joined
    // without it give 125, and 125 / 10 is 12.5. Any of the kept signs can take this role, so
    // "5-3" gives 5.3.
    const qsizetype decimals = kept.size() - separatorAt;
    const std::optional<int> digits = readWholeNumber(kept.left(separatorAt - 1) + kept.mid(separatorAt));
    // A second separator makes the joined text unreadable too, so "1.2.3" ends as 0, and so does a
    // lone sign.
    if (!digits)
        return 0;
    double scale = 1;
    for (qsizetype i = 0; i < decimals; ++i)
        scale *= 10;
    return *digits / scale;
}

QString TrkToolsText::WUcase(const QString& stringa) {
    QString result = stringa;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        // Only a blank separates words: "d'amore" becomes "D'amore". Accented initials stay as
        // they are, being outside a..z.
        const bool startsWord = i == 0 || result.at(i - 1) == QLatin1Char(' ');
        if (startsWord && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            result[i] = c.toUpper();
    }
    return result;
}

void TrkToolsText::swap(QString& a, QString& b) {
    a.swap(b);
}

QString TrkToolsText::ExtractLastDir(const QString& FileName) {
    QString path = FileName;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype fileStart = path.lastIndexOf(QLatin1Char('/'));
    if (fileStart < 0)
        return {};
    // Taken from the whole path, before the trailing separators are cut from the folder part.
    const bool networkShare = path.startsWith(QLatin1String("//"));
    QString folder = path.left(fileStart);
    // Doubled separators before the file name would otherwise leave an empty last name:
    // "Schede//x.rkd" still gives "Schede".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // With no separator left, lastIndexOf gives -1 and the name starts at 0, which is how "C:" is
    // recognised as a drive. For "//server/share/Schede/x.rkd" the folder has 4 separators, one
    // more than a share's root, so "Schede" is returned.
    const qsizetype nameStart = folder.lastIndexOf(QLatin1Char('/')) + 1;
    const QString name = folder.mid(nameStart);
    const bool driveRoot = nameStart == 0 && name.size() == 2 && name.at(1) == QLatin1Char(':');
    // "//server/share" is a share's root: its folders start below the second name.
    const bool shareRoot = networkShare && folder.count(QLatin1Char('/')) <= 3;
    if (name.isEmpty() || driveRoot || shareRoot)
        return {};
    return name;
}

QString TrkToolsText::CleanToAlphanum(const QString& Input) {
    QString result;
    result.reserve(Input.size());
    for (const QChar c : Input) {
        if (!refusedByCleanToAlphanum().contains(c))
            result += c;
    }
    // Trimming comes after the removal because dropped symbols can expose blanks: "- Rossi -" is
    // first " Rossi " and then "Rossi". Blanks inside the text are kept, so "A - B" keeps two in a
    // row.
    qsizetype start = 0;
    qsizetype end = result.size();
    while (start < end && result.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && result.at(end - 1) == QLatin1Char(' '))
        --end;
    return result.mid(start, end - start);
}

bool TrkToolsText::CkeckNoAlphanum(QChar Input) {
    const char16_t u = Input.unicode();
    // The gaps in the ranges are deliberate values to keep: 39 (apostrophe) and 45 (hyphen) are
    // accepted, as is the blank.
    return (u >= 33 && u <= 38) || (u >= 40 && u <= 44) || u == 46 || u == 47 || (u >= 58 && u <= 64) ||
           (u >= 91 && u <= 95) || (u >= 123 && u <= 125) || u == u'£' || u == u'§' || u == u'°' || u == u'ç' ||
           u == u'€';
}

QString TrkToolsText::UpAposToAccent(const QString& Input) {
    // Matching is case-sensitive, so "CITTA'" becomes "CITTÀ" and "citta'" stays. Text that also
    // goes through CleanToAlphanum must come here first, since that routine drops the apostrophe
    // needed here.
    QString result = Input;
    result.replace(QStringLiteral("A'"), QStringLiteral("À"));
    result.replace(QStringLiteral("E'"), QStringLiteral("È"));
    result.replace(QStringLiteral("I'"), QStringLiteral("Ì"));
    result.replace(QStringLiteral("O'"), QStringLiteral("Ò"));
    result.replace(QStringLiteral("U'"), QStringLiteral("Ù"));
    return result;
}

bool TrkToolsText::DateTimeValido(const QVariant& AVariant) {
    // For the date types the type alone decides; the range applies to doubles only. A serial held
    // as an integer is refused.
    switch (AVariant.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return true;
    case QMetaType::Double: {
        const double serial = AVariant.toDouble();
        return serial > platform::toSerial(QDate(1900, 1, 1)) && serial < platform::toSerial(QDate(2100, 1, 1));
    }
    default:
        return false;
    }
}

bool TrkToolsText::BooleanFalso(const QVariant& AVariant) {
    // The type is tested first because an empty variant or a numeric 0 also converts to false.
    return AVariant.typeId() == QMetaType::Bool && !AVariant.toBool();
}

QString TrkToolsText::BoolToVF(bool InputBool) {
    return tableText(InputBool ? Txt::Vera : Txt::Falsa, studentSession().IdLingua);
}

QString TrkToolsText::BooleanToVF(bool InputBool) {
    return InputBool ? QStringLiteral("V") : QStringLiteral("F");
}

QString TrkToolsText::BoolToAtt(bool InputBool) {
    return InputBool ? QStringLiteral("Disponibile") : QStringLiteral("Non disponibile");
}

QString TrkToolsText::BoolToOkNo(bool InputBool) {
    return InputBool ? QStringLiteral("OK") : QStringLiteral("NO");
}

QString TrkToolsText::String2Hex(const QByteArray& Buffer) {
    return QString::fromLatin1(Buffer.toHex().toUpper());
}

QByteArray TrkToolsText::Crypto(const QByteArray& input, bool mode) {
    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < input.size(); ++i) {
        // Longer inputs reuse the table from its start instead of reading past it.
        const quint8 key = kCryptoKey[static_cast<std::size_t>(i) % kCryptoKey.size()];
        // The unsigned cast keeps bytes above 127 from turning negative where char is signed.
        const auto byte = static_cast<quint8>(input[i]);
        // The cast back to one byte wraps modulo 256, which makes the two modes exact inverses:
        // with a key of 200, 100 becomes 300 - 256 = 44, and 44 - 200 wraps back to 100. The
        // result can hold any byte value, zero included, so it must be carried as bytes and not as
        // text.
        output[i] = static_cast<char>(mode ? byte + key : byte - key);
    }
    return output;
}
