/*
 * Keeps a table's records as parallel columns indexed by record id, with a separate list of ids
 * for their natural order. Adding a record takes the next slot, whose cells are already null; the
 * setters then fill it, each raising the version and marking the record with it. Texts are tried
 * as code-page bytes first and fall back to a side map of UTF-16. Positions in the order are
 * cached, and rebuilt on demand after a removal or an insertion in the middle.
 */
#include "dataset/RecordStore.h"

#include "platform/Cp1252.h"

#include <QVarLengthArray>

#include <cstring>
#include <functional>

namespace {
// Wider strings are rare (answer lists, notes) and mostly long: they go to the column's buffer.
constexpr int kInlineTextLimit = 64;
// Below this many dead bytes a column's buffer is not worth rewriting.
constexpr size_t kCompactFloor = 64 * 1024;
} // namespace

RecordStore::RecordStore(const QList<FieldDef>& defs) : m_defs(defs), m_columns(defs.size()) {
    for (int i = 0; i < defs.size(); ++i) {
        Column& c = m_columns[i];
        switch (defs[i].kind) {
        case FieldKind::DateTime:
            c.storage = Storage::Int64;
            break;
        case FieldKind::Float:
            c.storage = Storage::Real;
            break;
        case FieldKind::String:
            // The limit also keeps inline lengths clear of 0xFF, which marks a cell kept aside. A
            // string field of size 64 is inline, one of size 65 goes to the buffer.
            c.storage = defs[i].size <= kInlineTextLimit ? Storage::InlineText : Storage::Text;
            c.width = defs[i].size;
            break;
        case FieldKind::Memo:
            c.storage = Storage::Text;
            break;
        default:
            c.storage = Storage::Int32;
            break;
        }
    }
}

void RecordStore::reserve(int records) {
    if (records > m_capacity)
        resizeColumns(records);
    m_order.reserve(records);
}

// One Int32 field and one 20-character string cost 17 + 4 + 21 = 42 bytes a record. A long text
// counts only its start and size, not its characters in the shared buffer.
qsizetype RecordStore::recordCost() const {
    qsizetype bytes = sizeof(int) * 2 + 1 + sizeof(quint64); // order, rank, alive, last change
    for (const Column& c : m_columns) {
        switch (c.storage) {
        case Storage::Int32:
            bytes += sizeof(qint32);
            break;
        case Storage::Int64:
        case Storage::Real:
            bytes += 8;
            break;
        case Storage::InlineText:
            bytes += qsizetype(c.width) + 1;
            break;
        case Storage::Text:
            bytes += sizeof(qsizetype) + sizeof(quint32);
            break;
        }
    }
    return bytes;
}

// resize() fills only the added slots, so existing cells keep their values and new ones start
// null. Every vector indexed by id, except m_rank, must grow here together.
void RecordStore::resizeColumns(int capacity) {
    m_changedAt.resize(capacity, 0);
    for (Column& c : m_columns) {
        c.nulls.resize(capacity, true);
        switch (c.storage) {
        case Storage::Int32:
            c.int32s.resize(capacity);
            break;
        case Storage::Int64:
            c.int64s.resize(capacity);
            break;
        case Storage::Real:
            c.reals.resize(capacity);
            break;
        case Storage::InlineText:
            c.inlineBytes.resize(static_cast<size_t>(capacity) * c.width);
            c.lengths.resize(capacity);
            break;
        case Storage::Text:
            c.starts.resize(capacity, 0);
            c.sizes.resize(capacity, 0);
            break;
        }
    }
    m_alive.resize(capacity, false);
    m_capacity = capacity;
}

// Adding single records to an empty store takes the capacity through 64, 144 and 244 (144 + 36 +
// 64).
void RecordStore::growTo(int count) {
    // Records come one at a time: the columns grow by a quarter, not by one slot per record.
    if (count > m_capacity)
        resizeColumns(std::max(count, m_capacity + m_capacity / 4 + 64));
    m_slots = count;
}

int RecordStore::append() {
    return insertBefore(-1);
}

// The id is the next unused slot whatever the position; a deleted beforeId counts as the end. The
// columns must grow before changed() and m_alive touch the slot.
int RecordStore::insertBefore(int beforeId) {
    const int id = m_slots;
    growTo(m_slots + 1);
    changed(id);
    m_alive[id] = true;
    if (beforeId < 0 || !exists(beforeId)) {
        m_order.push_back(id);
        // An addition at the end moves no other record, so valid ranks are extended rather than
        // rebuilt.
        if (m_rankValid) {
            m_rank.resize(m_slots, -1);
            m_rank[id] = static_cast<int>(m_order.size()) - 1;
        }
        return id;
    }
    m_order.insert(m_order.begin() + naturalRank(beforeId), id);
    m_rankValid = false;
    return id;
}

// The slot stays, and only the order loses the id. The version rises but the record's own mark
// does not, so changedAt() does not show a deletion.
void RecordStore::remove(int id) {
    if (!exists(id))
        return;
    ++m_version;
    m_alive[id] = false;
    // The rank comes from m_order, where the id still stands, so clearing m_alive first does no
    // harm.
    m_order.erase(m_order.begin() + naturalRank(id));
    m_rankValid = false;
    for (Column& c : m_columns) {
        if (c.storage == Storage::InlineText || c.storage == Storage::Text)
            forgetText(c, id);
    }
}

// Ids start from 0 again, but the auto-increment counter carries on. The version moves past the
// old one, so an order kept from before is not taken for current.
void RecordStore::clear() {
    const qint32 next = m_nextAutoInc;
    const quint64 version = m_version;
    *this = RecordStore(m_defs);
    m_nextAutoInc = next;
    m_version = version + 1;
}

// Ranks all records in one pass. With the order 2, 0 and record 1 deleted, m_rank becomes 1, -1,
// 0.
int RecordStore::computeRanks(int id) const {
    m_rank.assign(m_slots, -1);
    for (size_t i = 0; i < m_order.size(); ++i)
        m_rank[m_order[i]] = static_cast<int>(i);
    m_rankValid = true;
    return m_rank[id];
}

void RecordStore::setNull(int id, int field) {
    Column& c = m_columns[field];
    changed(id);
    c.nulls[id] = true;
    // A null text must also be emptied, because text() and compare() read it without looking at
    // the null flag.
    if (c.storage == Storage::InlineText || c.storage == Storage::Text)
        forgetText(c, id);
}

void RecordStore::setReal(int id, int field, double value) {
    Column& c = m_columns[field];
    changed(id);
    c.nulls[id] = false;
    c.reals[id] = value;
}

void RecordStore::setText(int id, int field, QStringView value) {
    Column& c = m_columns[field];
    changed(id);
    c.nulls[id] = false;
    // A Memo is never cut. At size 3, "ab" followed by a surrogate pair would end in half the
    // pair, so "ab" is kept.
    if (m_defs.at(field).kind == FieldKind::String && value.size() > c.width) {
        value = value.first(c.width);
        if (value.back().isHighSurrogate()) // never keep half a character
            value.chop(1);
    }
    // A failed attempt changes nothing in the cell, so value may still point into its old text.
    if (storeCodePage(c, id, value))
        return;
    QString aside = value.toString(); // the value may be this very cell, which forgetting drops
    forgetText(c, id);
    if (c.storage == Storage::InlineText)
        c.lengths[id] = kWideInline;
    else
        c.starts[id] = kWideSpan;
    c.wide.insert_or_assign(id, std::move(aside));
}

void RecordStore::setCodePageTextAside(Column& c, int id, int field, QByteArrayView bytes) {
    if (m_defs.at(field).kind == FieldKind::String && bytes.size() > c.width)
        bytes = bytes.first(c.width);
    storeBytes(c, id, bytes);
}

// Converts into a local buffer first, so one character outside the code page leaves the cell
// untouched.
bool RecordStore::storeCodePage(Column& c, int id, QStringView value) {
    QVarLengthArray<char, 256> bytes(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t unit = value[i].unicode();
        const int byte = unit < 0x80 ? unit : platform::cp1252::byteFor(unit);
        if (byte < 0)
            return false;
        bytes[i] = static_cast<char>(byte);
    }
    storeBytes(c, id, QByteArrayView(bytes.data(), bytes.size()));
    return true;
}

void RecordStore::storeBytes(Column& c, int id, QByteArrayView bytes) {
    if (c.storage == Storage::InlineText) {
        // Resets the length but leaves the slot's bytes, which the move may read. They must
        // already be cut to the width, or they would run into the next record's slot.
        forgetText(c, id);
        // A cell copied onto itself overlaps its own slot.
        std::memmove(c.inlineBytes.data() + static_cast<size_t>(id) * c.width, bytes.data(), bytes.size());
        c.lengths[id] = static_cast<quint8>(bytes.size());
        return;
    }
    // The bytes may be a span of this very buffer, which the append can move.
    const std::less_equal<const char*> notAfter;
    const char* begin = c.pool.data();
    // Tests begin <= data < end. The copy lies outside the buffer, so the second call passes this
    // test by.
    if (!c.pool.empty() && notAfter(begin, bytes.data()) && !notAfter(begin + c.pool.size(), bytes.data())) {
        const QByteArray copy = bytes.toByteArray();
        storeBytes(c, id, copy);
        return;
    }
    forgetText(c, id);
    c.starts[id] = static_cast<qsizetype>(c.pool.size());
    c.sizes[id] = static_cast<quint32>(bytes.size());
    c.pool.insert(c.pool.end(), bytes.begin(), bytes.end());
    // Both limits must be passed: 90000 dead of 200000 bytes stay, 100001 are dropped. The new
    // span is already recorded, so it moves with the others.
    if (c.dead > kCompactFloor && c.dead > c.pool.size() / 2)
        compactPool(c);
}

// Must run before a new length or span is written: the old one tells which side entry to drop or
// how many bytes are now dead.
void RecordStore::forgetText(Column& c, int id) {
    if (c.storage == Storage::InlineText) {
        if (c.lengths[id] == kWideInline)
            c.wide.erase(id);
        c.lengths[id] = 0;
        return;
    }
    if (c.starts[id] == kWideSpan)
        c.wide.erase(id);
    else
        c.dead += c.sizes[id];
    c.starts[id] = 0;
    c.sizes[id] = 0;
}

CellText RecordStore::wideText(const Column& c, int id) {
    const auto it = c.wide.find(id);
    return it == c.wide.end() ? CellText() : CellText(QStringView(it->second));
}

// Rewrites live spans in id order; forgotten cells have size 0 and copy nothing. Views into the
// old buffer end here.
void RecordStore::compactPool(Column& c) {
    std::vector<char> pool;
    pool.reserve(c.pool.size() - c.dead);
    for (size_t id = 0; id < c.sizes.size(); ++id) {
        // A cell kept aside has no span, and its start must keep the marker.
        if (c.starts[id] == kWideSpan)
            continue;
        const qsizetype start = static_cast<qsizetype>(pool.size());
        pool.insert(pool.end(), c.pool.begin() + c.starts[id], c.pool.begin() + c.starts[id] + c.sizes[id]);
        c.starts[id] = start;
    }
    c.pool = std::move(pool);
    c.dead = 0;
}

// Goes through the setters, so the version rises even when the value is the same. The target's
// storage picks the reader, hence the need for equal layouts.
void RecordStore::copyCell(int id, int field, const RecordStore& from, int fromId) {
    if (from.isNull(fromId, field)) {
        setNull(id, field);
        return;
    }
    switch (m_columns[field].storage) {
    case Storage::Int32:
    case Storage::Int64:
        setInteger(id, field, from.integer(fromId, field));
        break;
    case Storage::Real:
        setReal(id, field, from.real(fromId, field));
        break;
    case Storage::InlineText:
    case Storage::Text: {
        const CellText value = from.text(fromId, field);
        if (value.isCodePage())
            setCodePageText(id, field, value.codePageBytes());
        else
            setText(id, field, value.utf16());
        break;
    }
    }
}

void RecordStore::copyRecord(int id, const RecordStore& from, int fromId) {
    for (int f = 0; f < fieldCount(); ++f)
        copyCell(id, f, from, fromId);
}

// Skipping nulls leaves the target's cell as it was, so a used record would keep old values that
// copyRecord() clears.
void RecordStore::copyIntoNew(int id, const RecordStore& from, int fromId) {
    for (int f = 0; f < fieldCount(); ++f) {
        if (!from.isNull(fromId, f))
            copyCell(id, f, from, fromId);
    }
}
