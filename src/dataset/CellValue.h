#pragma once

#include "dataset/RecordStore.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// Conversions between the typed cells of a RecordStore and the values callers hand over: what
// Field reads and writes, and how Locate() and SetRange() keys become comparable cells.
namespace cellvalue {

inline bool isTextKind(FieldKind kind) {
    return kind == FieldKind::String || kind == FieldKind::Memo;
}

// Date-times are kept as milliseconds from 1899-12-30 00:00, local and naive.
qint64 msecsFromDateTime(const QDateTime& dateTime);
QDateTime dateTimeFromMsecs(qint64 msecs);
// The same without building a QDateTime, which costs a time-zone lookup: for the packet readers
// and writers, which handle thousands of dates.
qint64 msecsFromDate(const QDate& date, int msecsOfDay);
QDate dateOfMsecs(qint64 msecs, int* msecsOfDay);

QVariant toVariant(const RecordStore& store, int id, int field);
QString toText(const RecordStore& store, int id, int field);
qint64 toInteger(const RecordStore& store, int id, int field);
bool toBoolean(const RecordStore& store, int id, int field);
double toFloat(const RecordStore& store, int id, int field);
QDateTime toDateTime(const RecordStore& store, int id, int field);

// False, with the cell unchanged, when the value does not fit the field's kind or range.
bool assign(RecordStore& store, int id, int field, const QVariant& value);
bool assignInteger(RecordStore& store, int id, int field, qint64 value);
bool assignBoolean(RecordStore& store, int id, int field, bool value); // a text field takes True/False
bool assignText(RecordStore& store, int id, int field, const QString& value);
bool assignFloat(RecordStore& store, int id, int field, double value);
bool assignDateTime(RecordStore& store, int id, int field, const QDateTime& value);

// The integer range a kind accepts.
bool integerFits(FieldKind kind, qint64 value);

} // namespace cellvalue
