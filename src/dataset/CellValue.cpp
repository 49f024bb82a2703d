/*
 * Converts between the cells of a RecordStore and Qt or C++ values. The reading functions answer
 * null first and then switch on the field's kind; the assigning ones pass a value on to one
 * another until it has the form the kind stores. An assignment that returns false has left the
 * cell unchanged. Dates are kept as whole milliseconds from midnight of 1899-12-30, and all
 * conversions to and from them go through msecsFromDate() and dateOfMsecs().
 */
#include "dataset/CellValue.h"

#include "platform/DateSerial.h"

#include <cmath>
#include <limits>

namespace cellvalue {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

bool isIntegerKind(FieldKind kind) {
    return kind == FieldKind::AutoInc || kind == FieldKind::Integer || kind == FieldKind::SmallInt ||
           kind == FieldKind::Byte;
}

// Texts typed by a person or written by an older tool: Italian dates first, then ISO.
QDateTime parseDateTime(const QString& text) {
    static const char* const formats[] = {"dd/MM/yyyy HH:mm:ss",
                                          "dd/MM/yyyy HH:mm",
                                          "dd/MM/yyyy",
                                          "d/M/yyyy H:mm:ss",
                                          "d/M/yyyy",
                                          "yyyy-MM-ddTHH:mm:ss.zzz",
                                          "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd HH:mm:ss.zzz",
                                          "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-dd"};
    for (const char* format : formats) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return {};
}

// -1 unknown, 0 false, 1 true: the words a person or an older tool writes, any case.
int parseBoolean(const QString& text) {
    static const QStringList yes = {"true", "t", "vero", "v", "sì", "si", "s", "yes", "y", "1"};
    static const QStringList no = {"false", "f", "falso", "no", "n", "0"};
    const QString word = text.toLower();
    if (yes.contains(word))
        return 1;
    return no.contains(word) ? 0 : -1;
}

bool parseInteger(const QString& text, qint64* value) {
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

bool parseFloat(const QString& text, double* value) {
    bool ok = false;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    *value = t.toDouble(&ok);
    return ok && std::isfinite(*value);
}

} // namespace

// 1900-01-01 at noon is 2 * 86400000 + 43200000 = 216000000.
qint64 msecsFromDate(const QDate& date, int msecsOfDay) {
    return (date.toJulianDay() - kEpoch.toJulianDay()) * kMsPerDay + msecsOfDay;
}

QDate dateOfMsecs(qint64 msecs, int* msecsOfDay) {
    qint64 days = msecs / kMsPerDay;
    qint64 ms = msecs % kMsPerDay;
    // Division rounds towards zero, so moments before the epoch need a step back: -1 gives day 0
    // and -1 ms, corrected to day -1 and 86399999 ms, the last millisecond of 1899-12-29.
    if (ms < 0) {
        ms += kMsPerDay;
        --days;
    }
    *msecsOfDay = static_cast<int>(ms);
    return QDate::fromJulianDay(kEpoch.toJulianDay() + days);
}

// Takes the date and time as displayed, not the instant, so time zones do not enter the stored
// number.
qint64 msecsFromDateTime(const QDateTime& dateTime) {
    return msecsFromDate(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

QDateTime dateTimeFromMsecs(qint64 msecs) {
    int ms = 0;
    const QDate date = dateOfMsecs(msecs, &ms);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

bool integerFits(FieldKind kind, qint64 value) {
    switch (kind) {
    case FieldKind::SmallInt:
        return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
    case FieldKind::Byte:
        return value >= 0 && value <= 255;
    // Any number will do, since assignInteger() reduces it to 0 or 1.
    case FieldKind::Boolean:
        return true;
    default:
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    }
}

// A null cell gives an invalid QVariant, which assign() turns back into null.
QVariant toVariant(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return {};
    switch (store.kind(field)) {
    case FieldKind::Boolean:
        return store.integer(id, field) != 0;
    case FieldKind::Float:
        return store.real(id, field);
    case FieldKind::DateTime:
        return dateTimeFromMsecs(store.integer(id, field));
    case FieldKind::String:
    case FieldKind::Memo:
        return store.text(id, field).toString();
    default:
        return static_cast<int>(store.integer(id, field));
    }
}

QString toText(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return {};
    switch (store.kind(field)) {
    case FieldKind::Boolean:
        return store.integer(id, field) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Float:
        // Fifteen significant digits hide the binary rounding, so 0.1 appears as 0.1.
        return QString::number(store.real(id, field), 'g', 15);
    case FieldKind::DateTime: {
        const qint64 msecs = store.integer(id, field);
        const QDateTime dt = dateTimeFromMsecs(msecs);
        // Midnight is shown as a date alone, so a time of exactly 00:00:00 does not appear.
        // Milliseconds are not shown.
        return dt.time().msecsSinceStartOfDay() == 0 ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                                     : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldKind::String:
    case FieldKind::Memo:
        return store.text(id, field).toString();
    default:
        return QString::number(store.integer(id, field));
    }
}

// Null and unreadable text both give 0, so a caller that must tell them from a real 0 has to check
// for null itself.
qint64 toInteger(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return 0;
    switch (store.kind(field)) {
    case FieldKind::Float:
        // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(store.real(id, field));
    case FieldKind::DateTime:
        // The day serial without its time of day. floor() goes downwards for negative serials too.
        return static_cast<qint64>(std::floor(toFloat(store, id, field)));
    case FieldKind::String:
    case FieldKind::Memo: {
        qint64 value = 0;
        // The whole text must be an integer: "12" gives 12, but "12.5" gives 0, not 12.
        return parseInteger(store.text(id, field).toString(), &value) ? value : 0;
    }
    default:
        return store.integer(id, field);
    }
}

bool toBoolean(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return false;
    switch (store.kind(field)) {
    case FieldKind::Float:
        return store.real(id, field) != 0;
    case FieldKind::String:
    case FieldKind::Memo:
        // An unknown word is -1 and therefore reads as false, whereas assignText() refuses it.
        return parseBoolean(store.text(id, field).toString().trimmed()) == 1;
    default:
        return store.integer(id, field) != 0;
    }
}

double toFloat(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return 0;
    switch (store.kind(field)) {
    case FieldKind::Float:
        return store.real(id, field);
    case FieldKind::DateTime:
        // A date becomes a serial in days, not the stored milliseconds; assignFloat() expects the
        // same unit.
        return platform::toSerial(dateTimeFromMsecs(store.integer(id, field)));
    case FieldKind::String:
    case FieldKind::Memo: {
        double value = 0;
        return parseFloat(store.text(id, field).toString(), &value) ? value : 0;
    }
    default:
        return static_cast<double>(store.integer(id, field));
    }
}

QDateTime toDateTime(const RecordStore& store, int id, int field) {
    if (store.isNull(id, field))
        return {};
    switch (store.kind(field)) {
    case FieldKind::DateTime:
        return dateTimeFromMsecs(store.integer(id, field));
    case FieldKind::Float:
        return platform::fromSerial(store.real(id, field));
    case FieldKind::String:
    case FieldKind::Memo:
        return parseDateTime(store.text(id, field).toString().trimmed());
    // Whole numbers and booleans are not taken as dates when read, though assignInteger() accepts
    // a number for a date field.
    default:
        return {};
    }
}

// Text, float and date fields are handed on; the others are checked for range and stored here. For
// a date field the number is a day serial, not milliseconds.
bool assignInteger(RecordStore& store, int id, int field, qint64 value) {
    const FieldKind kind = store.kind(field);
    if (isTextKind(kind))
        return assignText(store, id, field, QString::number(value));
    if (kind == FieldKind::Float || kind == FieldKind::DateTime)
        return assignFloat(store, id, field, static_cast<double>(value));
    // Refused, not wrapped: 40000 does not fit a SmallInt and 256 does not fit a Byte.
    if (!integerFits(kind, value))
        return false;
    store.setInteger(id, field, kind == FieldKind::Boolean ? (value != 0) : value);
    return true;
}

bool assignBoolean(RecordStore& store, int id, int field, bool value) {
    if (isTextKind(store.kind(field)))
        return assignText(store, id, field, value ? QStringLiteral("True") : QStringLiteral("False"));
    return assignInteger(store, id, field, value ? 1 : 0);
}

// NaN and infinity are refused for every kind, text included.
bool assignFloat(RecordStore& store, int id, int field, double value) {
    if (!std::isfinite(value))
        return false;
    const FieldKind kind = store.kind(field);
    switch (kind) {
    case FieldKind::Float:
        store.setReal(id, field, value);
        return true;
    case FieldKind::DateTime:
        return assignDateTime(store, id, field, platform::fromSerial(value));
    case FieldKind::String:
    case FieldKind::Memo:
        return assignText(store, id, field, QString::number(value, 'g', 15));
    default:
        // Whole-number and boolean fields accept 2.0 but refuse 2.5, so a fraction is never lost
        // silently. assignInteger() then checks the range and does not come back here for these
        // kinds.
        if (value != std::trunc(value))
            return false;
        return assignInteger(store, id, field, static_cast<qint64>(value));
    }
}

bool assignDateTime(RecordStore& store, int id, int field, const QDateTime& value) {
    if (!value.isValid())
        return false;
    const FieldKind kind = store.kind(field);
    if (kind == FieldKind::DateTime) {
        store.setInteger(id, field, msecsFromDateTime(value));
        return true;
    }
    if (kind == FieldKind::Float) {
        store.setReal(id, field, platform::toSerial(value));
        return true;
    }
    if (isTextKind(kind))
        return assignText(store, id, field, value.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // Whole-number and boolean fields take no dates.
    return false;
}

// Text fields keep the value with its spaces, and an empty one stays an empty text. For the other
// kinds the text is trimmed, a blank one means null, and the rest is parsed and passed to the
// assigning function of its type, which applies its own limits.
bool assignText(RecordStore& store, int id, int field, const QString& value) {
    const FieldKind kind = store.kind(field);
    if (isTextKind(kind)) {
        // Trailing NUL characters are the stored form's padding, which loading drops: the value
        // keeps none, so that it saves and loads back as itself.
        qsizetype end = value.size();
        while (end > 0 && value[end - 1].isNull())
            --end;
        store.setText(id, field, QStringView(value).first(end));
        return true;
    }
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        store.setNull(id, field);
        return true;
    }
    if (isIntegerKind(kind)) {
        qint64 number = 0;
        return parseInteger(text, &number) && assignInteger(store, id, field, number);
    }
    switch (kind) {
    case FieldKind::Boolean: {
        const int b = parseBoolean(text);
        if (b < 0)
            return false;
        store.setInteger(id, field, b);
        return true;
    }
    case FieldKind::Float: {
        double number = 0;
        return parseFloat(text, &number) && assignFloat(store, id, field, number);
    }
    case FieldKind::DateTime:
        return assignDateTime(store, id, field, parseDateTime(text));
    default:
        return false;
    }
}

// Dispatches on the type held by the variant, not on the field's kind, which the chosen function
// looks at next. Types not listed go in as text if they can be converted to it.
bool assign(RecordStore& store, int id, int field, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        store.setNull(id, field);
        return true;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return assignBoolean(store, id, field, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return assignInteger(store, id, field, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Numbers above the signed 64-bit maximum are refused before the cast, which would make
        // them negative: 2^63 would become -2^63.
        return u <= static_cast<qulonglong>(std::numeric_limits<qint64>::max()) &&
               assignInteger(store, id, field, static_cast<qint64>(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return assignFloat(store, id, field, value.toDouble());
    case QMetaType::QDateTime:
        return assignDateTime(store, id, field, value.toDateTime());
    case QMetaType::QDate:
        // A date alone is taken as midnight of that day.
        return assignDateTime(store, id, field, QDateTime(value.toDate(), QTime(0, 0)));
    default:
        if (!value.canConvert<QString>())
            return false;
        return assignText(store, id, field, value.toString());
    }
}

} // namespace cellvalue
