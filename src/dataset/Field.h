#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class ClientDataSet;

// The kinds of value a data-set field holds. Every value of every kind may also be null.
enum class FieldKind {
    AutoInc,  // 32-bit integer numbered by the data set when a new record is posted with it null
    Integer,  // 32-bit signed
    SmallInt, // 16-bit signed
    Byte,     // 8-bit unsigned
    Boolean,
    Float,    // IEEE double
    DateTime, // local date and time to the millisecond, no time zone
    String,   // at most `size` characters; longer texts are cut when set
    Memo,     // long text, no size limit; stored in Windows-1252 in both packet forms
};

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0; // characters, String only

    bool operator==(const FieldDef&) const = default;
};

// The scale of Field::AsWallClockMSecs() for a date-time of the program; the smallest value for an
// invalid one, which comes before every date.
qint64 wallClockMSecs(const QDateTime& dateTime);

// Handle on one field of a data set, read and written at the data set's current record (or at
// the record being edited). It lives as long as the data set's field list: FieldByName() hands
// out the same object every time, so callers may keep the reference while the data set is open.
//
// Conversions follow the callers' needs: a null reads as 0, "", false or an invalid QDateTime;
// AsFloat() of a date-time is the day serial (days since 1899-12-30); AsString() of a Boolean is
// "True"/"False", of a date-time "dd/MM/yyyy" plus " hh:mm:ss" when the time is not midnight.
// Setters return false and leave the value alone when the data set has no current record, the
// value does not fit the field, or the handle stands for a missing field; setting an empty text
// on a field that is not a String or Memo makes it null. Setting a value on a record that is
// being browsed starts editing it, and the change is kept by Post() or by the next move.
class Field {
public:
    const QString& FieldName() const { return m_name; }
    FieldKind Kind() const { return m_kind; }
    int Size() const { return m_size; }
    int Index() const { return m_index; } // -1 for the stand-in of a missing field
    ClientDataSet* DataSet() const { return m_dataSet; }

    bool IsNull() const;
    int AsInteger() const; // text: its number, 0 when it is not one; Boolean: 1/0
    QString AsString() const;
    bool AsBoolean() const; // text: True, T, Vero, V, Sì, Si, S, Yes, Y or 1 (any case)
    double AsFloat() const;
    QDateTime AsDateTime() const; // invalid when null or not a date-time
    // A date-time as milliseconds of the wall clock, in the order of the dates and without the
    // time-zone work of a QDateTime (for loops over many records); 0 when null or not a date-time.
    qint64 AsWallClockMSecs() const;
    QVariant Value() const; // typed value; a null QVariant when null

    bool SetAsInteger(int value);
    bool SetAsString(const QString& value);
    bool SetAsBoolean(bool value);
    bool SetAsFloat(double value); // on a date-time: a day serial
    bool SetAsDateTime(const QDateTime& value);
    bool SetValue(const QVariant& value); // a null or invalid QVariant clears
    // What SetAsString() stores for this text read as Latin-1, without a conversion per character
    // when it is plain ASCII: loops that write thousands of short codes and numbers.
    bool SetAsAscii(QByteArrayView text);
    bool Clear();

private:
    friend class ClientDataSet;
    Field(ClientDataSet* dataSet, int index, const FieldDef& def)
        : m_dataSet(dataSet), m_index(index), m_name(def.name), m_kind(def.kind), m_size(def.size) {}

    ClientDataSet* m_dataSet;
    int m_index;
    QString m_name;
    FieldKind m_kind;
    int m_size;
};

// The text name of a field kind, as vt-data and error messages show it ("integer", "string", ...),
// and back; fieldKindFromName() accepts any case and returns false for an unknown name.
QString fieldKindName(FieldKind kind);
bool fieldKindFromName(const QString& name, FieldKind* kind);
