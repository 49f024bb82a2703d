#include "dataset/FieldCopies.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace {

// What to.SetAsString(from.AsString()) stores; fromField -1 reads as a null cell. Between two text
// fields the code-page bytes go as they are: AsString() turns them into the characters they stand
// for, which SetAsString() turns back into the same bytes, trailing NULs aside (it drops them).
bool copyString(const RecordStore& from, int fromId, int fromField, RecordStore& to, int id, int field) {
    if (fromField >= 0 && cellvalue::isTextKind(from.kind(fromField)) && cellvalue::isTextKind(to.kind(field))) {
        const CellText text = from.text(fromId, fromField);
        if (text.isCodePage() && (text.isEmpty() || text.codePageBytes().back() != '\0')) {
            to.setCodePageText(id, field, text.codePageBytes());
            return true;
        }
    }
    return cellvalue::assignText(to, id, field, fromField >= 0 ? cellvalue::toText(from, fromId, fromField) : QString());
}

// What to.SetAsInteger(from.AsInteger()) stores.
bool copyInteger(const RecordStore& from, int fromId, int fromField, RecordStore& to, int id, int field) {
    const int value = fromField >= 0 ? static_cast<int>(cellvalue::toInteger(from, fromId, fromField)) : 0;
    if (cellvalue::isTextKind(to.kind(field))) {
        // Decimal digits are the same bytes in the code page: no string in between.
        char digits[std::numeric_limits<int>::digits10 + 2];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        to.setCodePageText(id, field, QByteArrayView(digits, end));
        return true;
    }
    return cellvalue::assignInteger(to, id, field, value);
}

// What to.SetAsBoolean(from.AsBoolean()) stores.
bool copyBoolean(const RecordStore& from, int fromId, int fromField, RecordStore& to, int id, int field) {
    return cellvalue::assignBoolean(to, id, field, fromField >= 0 && cellvalue::toBoolean(from, fromId, fromField));
}

} // namespace

// The pairs by source record, so that each source column is read front to back: counted out by
// record id, which costs less than a sort of thousands of pairs.
std::vector<FieldCopies::RecordPair> FieldCopies::inSourceOrder(const std::vector<RecordPair>& records) {
    int highest = 0;
    for (const RecordPair& r : records)
        highest = std::max(highest, r.from);
    std::vector<int> starts(static_cast<size_t>(highest) + 2, 0);
    for (const RecordPair& r : records)
        ++starts[r.from + 1];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<RecordPair> ordered(records.size());
    for (const RecordPair& r : records)
        ordered[starts[r.from]++] = r;
    return ordered;
}

FieldCopies::FieldCopies(ClientDataSet& from, ClientDataSet& to) : m_from(from), m_to(to) {}

bool FieldCopies::addField(const Field& from, Field& to, As as) {
    if (to.Index() < 0 || to.DataSet() != &m_to || from.DataSet() != &m_from || &m_from == &m_to)
        return false;
    m_fields.push_back({from.Index(), to.Index(), as});
    return true;
}

bool FieldCopies::note() {
    const ClientDataSet::Private& from = *m_from.d;
    const ClientDataSet::Private& to = *m_to.d;
    // A source being edited reads its edit buffer, which the copy cannot see.
    if (!from.active || !to.active || from.state != ClientDataSet::State::Browse || from.probeId >= 0)
        return false;
    const int fromId = from.currentId();
    const int toId = to.appendingId >= 0 ? to.appendingId
                                         : (to.state == ClientDataSet::State::Browse ? to.currentId() : -1);
    if (fromId < 0 || toId < 0)
        return false;
    if (m_records.empty()) {
        m_fromGeneration = from.generation;
        m_toGeneration = to.generation;
        m_fromVersion = from.store.version();
    }
    m_records.push_back({fromId, toId});
    return true;
}

bool FieldCopies::copy() {
    std::vector<RecordPair> records = std::exchange(m_records, {});
    if (records.empty())
        return true;
    const ClientDataSet::Private& from = *m_from.d;
    ClientDataSet::Private& to = *m_to.d;
    if (!to.active || to.state != ClientDataSet::State::Browse) {
        to.fail(QStringLiteral("Copia dei campi con l'archivio non pronto."));
        return false;
    }
    if (!from.active || from.generation != m_fromGeneration || from.store.version() != m_fromVersion ||
        to.generation != m_toGeneration) {
        to.fail(QStringLiteral("Copia dei campi da un archivio cambiato nel frattempo."));
        return false;
    }
    records = inSourceOrder(records);
    bool fitted = true;
    for (const FieldPair& f : m_fields) {
        const auto copyCell = f.as == As::String ? copyString : (f.as == As::Integer ? copyInteger : copyBoolean);
        for (const RecordPair& r : records) {
            if (!to.store.exists(r.to) || copyCell(from.store, r.from, f.from, to.store, r.to, f.to))
                continue;
            if (fitted)
                to.fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(to.fieldDefs.at(f.to).name));
            fitted = false;
        }
    }
    // The copied cells may move records of an index, or in or out of a range or a filter.
    if (!to.indexFields.empty())
        to.sortedValid = false;
    to.rebuildView(to.currentId());
    return fitted;
}
