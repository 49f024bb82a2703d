#pragma once

#include "dataset/CellText.h"
#include "dataset/Field.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

// The records of one table, column by column: one typed column per field and one slot per record
// id. Texts are kept as code-page bytes, one per character: short strings inline in fixed-width
// slots, longer ones side by side in one buffer per column, so a loaded archive costs a few
// allocations instead of one per text and half the bytes of UTF-16. The rare text with a character
// the code page lacks is kept aside as UTF-16. Ids are never reused while the store lives; the
// natural order lists the ids of the records that exist.
class RecordStore {
public:
    RecordStore() = default;
    explicit RecordStore(const QList<FieldDef>& defs);

    const QList<FieldDef>& defs() const { return m_defs; }
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    FieldKind kind(int field) const { return m_defs[field].kind; }

    // Records in natural order.
    const std::vector<int>& naturalOrder() const { return m_order; }
    int recordCount() const { return static_cast<int>(m_order.size()); }
    int append();                   // a new all-null record at the end; its id
    int insertBefore(int beforeId); // -1: at the end
    void remove(int id);
    bool exists(int id) const { return id >= 0 && id < m_slots && m_alive[id]; }
    void clear(); // drops every record
    void reserve(int records);
    qsizetype recordCost() const; // bytes one record takes in the columns
    int naturalRank(int id) const {
        return m_rankValid ? m_rank[id] : computeRanks(id);
    } // position in the natural order

    // Changes with every change to a cell or to the natural order: an order kept aside is still
    // the order of these records only while this stays the same.
    quint64 version() const { return m_version; }
    // The version() the record's last change gave (0 before any): the records changed since a
    // version are those whose mark is past it.
    quint64 changedAt(int id) const { return m_changedAt[id]; }

    qint32 nextAutoInc() const { return m_nextAutoInc; }
    void setNextAutoInc(qint32 value) { m_nextAutoInc = value; }

    // Raw cells. Integers of every width, Booleans (0/1) and date-times (milliseconds from
    // 1899-12-30 00:00) are integers; texts are cut to the field's size when set. A null text
    // reads as an empty one.
    bool isNull(int id, int field) const { return m_columns[field].nulls[id]; }
    qint64 integer(int id, int field) const;
    double real(int id, int field) const { return m_columns[field].reals[id]; }
    CellText text(int id, int field) const;
    void setNull(int id, int field);
    void setInteger(int id, int field, qint64 value);
    void setReal(int id, int field, double value);
    void setText(int id, int field, QStringView value);
    void setCodePageText(int id, int field, QByteArrayView bytes);

    // Copies one field or every field of a record of a store with the same fields (or this one).
    void copyCell(int id, int field, const RecordStore& from, int fromId);
    void copyRecord(int id, const RecordStore& from, int fromId);
    // The same into a record just made, whose every cell is still null: only the cells that hold
    // a value need copying.
    void copyIntoNew(int id, const RecordStore& from, int fromId);
    // Orders two cells of the same field (which may sit in two stores of the same layout).
    static int compare(const RecordStore& a, int idA, const RecordStore& b, int idB, int field);
    // Whether compare() is an equivalence on the field: not on reals, where a NaN equals anything.
    bool hashable(int field) const { return m_columns[field].storage != Storage::Real; }
    // The same for two cells of a hashable field that compare equal.
    size_t hash(int id, int field) const;

private:
    friend class ViewColumns; // reads a column's cells down a view without the field looked up per cell
    enum class Storage { Int32, Int64, Real, InlineText, Text };
    static constexpr quint8 kWideInline = 0xFF; // an inline cell's length when it is kept aside
    static constexpr qsizetype kWideSpan = -1;  // a long cell's start when it is kept aside
    struct Column {
        Storage storage = Storage::Int32;
        int width = 0; // inline text slot width
        std::vector<qint32> int32s;
        std::vector<qint64> int64s;
        std::vector<double> reals;
        std::vector<char> inlineBytes;
        std::vector<quint8> lengths;
        // Longer texts: each cell is a span of `pool`. A changed text goes to the end; the spans
        // left behind (`dead` bytes) are dropped once they outweigh the live ones.
        std::vector<char> pool;
        std::vector<qsizetype> starts;
        std::vector<quint32> sizes;
        size_t dead = 0;
        // Texts with a character the code page lacks, by record id.
        std::unordered_map<int, QString> wide;
        std::vector<bool> nulls;
    };

    void growTo(int count);
    void resizeColumns(int capacity);
    static void forgetText(Column& c, int id);
    static void compactPool(Column& c);
    static CellText wideText(const Column& c, int id);
    static bool storeCodePage(Column& c, int id, QStringView value);
    static void storeBytes(Column& c, int id, QByteArrayView bytes);
    // setCodePageText() of a cell its inline path does not take.
    void setCodePageTextAside(Column& c, int id, int field, QByteArrayView bytes);
    int computeRanks(int id) const;
    void changed(int id) { m_changedAt[id] = ++m_version; }

    QList<FieldDef> m_defs;
    std::vector<Column> m_columns;
    std::vector<bool> m_alive;
    std::vector<quint64> m_changedAt; // per record id
    std::vector<int> m_order;
    mutable std::vector<int> m_rank;
    mutable bool m_rankValid = false;
    int m_slots = 0;
    int m_capacity = 0; // slots the columns hold, m_slots of them in use
    qint32 m_nextAutoInc = 1;
    quint64 m_version = 0;
};

// Inline: these run inside sorts and range searches, and for every cell of a loading.

inline void RecordStore::setInteger(int id, int field, qint64 value) {
    Column& c = m_columns[field];
    changed(id);
    c.nulls[id] = false;
    if (c.storage == Storage::Int64)
        c.int64s[id] = value;
    else
        c.int32s[id] = static_cast<qint32>(value);
}

inline void RecordStore::setCodePageText(int id, int field, QByteArrayView bytes) {
    Column& c = m_columns[field];
    changed(id);
    c.nulls[id] = false;
    // Short strings of the code page, nothing kept aside for the cell: straight into its slot,
    // cut to the field's size (the bytes may be the slot's own).
    if (c.storage == Storage::InlineText && c.lengths[id] != kWideInline) {
        const qsizetype length = std::min<qsizetype>(bytes.size(), c.width);
        std::memmove(c.inlineBytes.data() + static_cast<size_t>(id) * c.width, bytes.data(), length);
        c.lengths[id] = static_cast<quint8>(length);
        return;
    }
    setCodePageTextAside(c, id, field, bytes);
}

inline size_t RecordStore::hash(int id, int field) const {
    const Column& c = m_columns[field];
    if (c.storage == Storage::InlineText || c.storage == Storage::Text)
        return text(id, field).hash();
    return c.nulls[id] ? size_t(0x9e3779b97f4a7c15ull) : std::hash<qint64>()(integer(id, field));
}

inline qint64 RecordStore::integer(int id, int field) const {
    const Column& c = m_columns[field];
    return c.storage == Storage::Int64 ? c.int64s[id] : c.int32s[id];
}

inline CellText RecordStore::text(int id, int field) const {
    const Column& c = m_columns[field];
    if (c.storage == Storage::InlineText) {
        const quint8 length = c.lengths[id];
        if (length != kWideInline)
            return CellText(QByteArrayView(c.inlineBytes.data() + static_cast<size_t>(id) * c.width, length));
    } else if (c.starts[id] != kWideSpan) {
        return CellText(QByteArrayView(c.pool.data() + c.starts[id], c.sizes[id]));
    }
    return wideText(c, id);
}

inline int RecordStore::compare(const RecordStore& a, int idA, const RecordStore& b, int idB, int field) {
    const Column& ca = a.m_columns[field];
    const Column& cb = b.m_columns[field];
    switch (ca.storage) {
    case Storage::Int32:
    case Storage::Int64:
    case Storage::Real: {
        const bool nullA = ca.nulls[idA];
        const bool nullB = cb.nulls[idB];
        if (nullA || nullB)
            return nullA == nullB ? 0 : (nullA ? -1 : 1);
        if (ca.storage == Storage::Real) {
            const double x = ca.reals[idA];
            const double y = cb.reals[idB];
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const qint64 x = a.integer(idA, field);
        const qint64 y = b.integer(idB, field);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Storage::InlineText:
    case Storage::Text:
        // A null text and an empty one read the same to every caller, so they sort as one;
        // a null cell holds an empty text.
        return CellText::compare(a.text(idA, field), b.text(idB, field));
    }
    return 0;
}
