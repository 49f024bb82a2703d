/*
 * Reads and writes single cells on behalf of a Field handle, which holds no value itself. Getters
 * go through readField(), which asks the data set for the row being read and answers with a
 * fallback when there is no field or no record. Setters go through writeField(), which obtains a
 * writable row and turns a refused value into an error on the data set. Both hand the store and
 * record id to a small callback, mostly a cellvalue conversion. A table of kind names serves the
 * lookups in both directions.
 */
#include "dataset/Field.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

#include <algorithm>
#include <limits>

namespace {

struct KindName {
    FieldKind kind;
    const char* name;
};

// Both lookups below read this table, so a kind left out would give an empty name and could not be
// read back.
constexpr KindName kKindNames[] = {
    {FieldKind::AutoInc, "autoinc"},   {FieldKind::Integer, "integer"}, {FieldKind::SmallInt, "smallint"},
    {FieldKind::Byte, "byte"},         {FieldKind::Boolean, "boolean"}, {FieldKind::Float, "float"},
    {FieldKind::DateTime, "datetime"}, {FieldKind::String, "string"},   {FieldKind::Memo, "memo"},
};

} // namespace

QString fieldKindName(FieldKind kind) {
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

// *kind is written only on a match, so a caller's default survives an unknown name.
bool fieldKindFromName(const QString& name, FieldKind* kind) {
    for (const KindName& k : kKindNames) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

namespace {

// Reads the field at the data set's reading position; the fallback when there is none.
template <typename T, typename Read> T readField(const ClientDataSet::Private& d, int index, T fallback, Read read) {
    if (index < 0)
        return fallback;
    // The cell may come without a store, and then the getter's own fallback is the answer: 0 for
    // AsInteger(), an empty text for AsString(), true for IsNull().
    const ClientDataSet::Private::Cell cell = d.readCell();
    return cell.store ? read(*cell.store, cell.id) : fallback;
}

} // namespace

bool Field::IsNull() const {
    return readField(*m_dataSet->d, m_index, true, [&](const RecordStore& s, int id) { return s.isNull(id, m_index); });
}

int Field::AsInteger() const {
    return readField(*m_dataSet->d, m_index, 0,
                     [&](const RecordStore& s, int id) { return int(cellvalue::toInteger(s, id, m_index)); });
}

QString Field::AsString() const {
    return readField(*m_dataSet->d, m_index, QString(),
                     [&](const RecordStore& s, int id) { return cellvalue::toText(s, id, m_index); });
}

bool Field::AsBoolean() const {
    return readField(*m_dataSet->d, m_index, false,
                     [&](const RecordStore& s, int id) { return cellvalue::toBoolean(s, id, m_index); });
}

double Field::AsFloat() const {
    return readField(*m_dataSet->d, m_index, 0.0,
                     [&](const RecordStore& s, int id) { return cellvalue::toFloat(s, id, m_index); });
}

QDateTime Field::AsDateTime() const {
    return readField(*m_dataSet->d, m_index, QDateTime(),
                     [&](const RecordStore& s, int id) { return cellvalue::toDateTime(s, id, m_index); });
}

qint64 Field::AsWallClockMSecs() const {
    return readField(*m_dataSet->d, m_index, qint64(0), [&](const RecordStore& s, int id) {
        // The kind is tested because the stored integer of another kind is not a time. The value
        // is returned as stored, with no QDateTime built.
        return s.kind(m_index) == FieldKind::DateTime && !s.isNull(id, m_index) ? s.integer(id, m_index) : qint64(0);
    });
}

qint64 wallClockMSecs(const QDateTime& dateTime) {
    // An absent date differs between the two functions: the smallest qint64 here, 0 from
    // AsWallClockMSecs() for a null cell, so the two do not compare equal.
    return dateTime.isValid() ? cellvalue::msecsFromDateTime(dateTime) : std::numeric_limits<qint64>::min();
}

QVariant Field::Value() const {
    return readField(*m_dataSet->d, m_index, QVariant(),
                     [&](const RecordStore& s, int id) { return cellvalue::toVariant(s, id, m_index); });
}

namespace {

template <typename Assign> bool writeField(ClientDataSet::Private& d, const Field& field, Assign assign) {
    // A missing field is refused before writeCell() is called, so a failed lookup does not start
    // an edit on a browsed record.
    if (field.Index() < 0) {
        d.fail(QStringLiteral("Campo \"%1\" non trovato.").arg(field.FieldName()));
        return false;
    }
    const ClientDataSet::Private::WritableCell cell = d.writeCell();
    if (!cell.store)
        return false;
    if (!assign(*cell.store, cell.id)) {
        d.fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(field.FieldName()));
        return false;
    }
    return true;
}

// Code-page bytes into a text field as they are, cut to its size like any text.
bool writeCodePage(ClientDataSet::Private& d, const Field& field, QByteArrayView bytes) {
    return writeField(d, field, [&](RecordStore& s, int id) {
        s.setCodePageText(id, field.Index(), bytes);
        return true;
    });
}

} // namespace

bool Field::SetAsInteger(int value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assignInteger(s, id, m_index, value); });
}

bool Field::SetAsString(const QString& value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assignText(s, id, m_index, value); });
}

bool Field::SetAsAscii(QByteArrayView text) {
    // As SetAsString() does, trailing NULs are the stored form's padding, not text.
    while (!text.isEmpty() && text.back() == '\0')
        text.chop(1);
    // The cast matters where char is signed: the byte 0xE8 would be -24 and pass as below 0x80. An
    // empty text counts as ASCII and, on a text field, is stored directly.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
    // ASCII bytes are the same in the stored code page.
    if (ascii && cellvalue::isTextKind(m_kind))
        return writeCodePage(*m_dataSet->d, *this, text);
    // Other bytes need the conversion because Latin-1 and Windows-1252 differ from 0x80 to 0x9F;
    // fields that are not text need it to have the text converted to their kind.
    return SetAsString(QString::fromLatin1(text));
}

bool Field::SetAsBoolean(bool value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assignBoolean(s, id, m_index, value); });
}

bool Field::SetAsFloat(double value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assignFloat(s, id, m_index, value); });
}

bool Field::SetAsDateTime(const QDateTime& value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assignDateTime(s, id, m_index, value); });
}

bool Field::SetValue(const QVariant& value) {
    return writeField(*m_dataSet->d, *this,
                      [&](RecordStore& s, int id) { return cellvalue::assign(s, id, m_index, value); });
}

bool Field::Clear() {
    // The callback returns true whatever the kind, so Clear() fails only for a missing field or
    // when no writable record is given.
    return writeField(*m_dataSet->d, *this, [&](RecordStore& s, int id) {
        s.setNull(id, m_index);
        return true;
    });
}
