#include "dataset/FieldCopies.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_map>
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

// The notes by a member (-1 and up): counted out rather than sorted, which costs less for
// thousands of notes.
std::vector<FieldCopies::Note> FieldCopies::countedOut(const std::vector<Note>& notes, int Note::*by) {
    int highest = -1;
    for (const Note& n : notes)
        highest = std::max(highest, n.*by);
    std::vector<int> starts(static_cast<size_t>(highest) + 3, 0);
    for (const Note& n : notes)
        ++starts[n.*by + 2];
    for (size_t i = 1; i < starts.size(); ++i)
        starts[i] += starts[i - 1];
    std::vector<Note> ordered(notes.size());
    for (const Note& n : notes)
        ordered[starts[n.*by + 1]++] = n;
    return ordered;
}

FieldCopies::FieldCopies(ClientDataSet& from, const Field& key, ClientDataSet& to)
    : m_from(from), m_key(key.DataSet() == &from ? key.Index() : -1), m_to(to) {}

bool FieldCopies::addField(const Field& from, Field& to, As as) {
    if (to.Index() < 0 || to.DataSet() != &m_to || from.DataSet() != &m_from || &m_from == &m_to)
        return false;
    m_fields.push_back({from.Index(), to.Index(), as});
    return true;
}

bool FieldCopies::note(int key, int hint) {
    const ClientDataSet::Private& from = *m_from.d;
    const ClientDataSet::Private& to = *m_to.d;
    // A source being edited reads its edit buffer, which the copy cannot see.
    if (!from.active || !to.active || from.state != ClientDataSet::State::Browse || from.probeId >= 0)
        return false;
    const int toId = to.appendingId >= 0 ? to.appendingId
                                         : (to.state == ClientDataSet::State::Browse ? to.currentId() : -1);
    if (toId < 0)
        return false;
    if (m_notes.empty()) {
        m_fromGeneration = from.generation;
        m_toGeneration = to.generation;
        m_fromVersion = from.store.version();
    }
    m_notes.push_back({key, hint, toId, -1, static_cast<int>(m_notes.size())});
    return true;
}

bool FieldCopies::find(std::vector<Note>& notes) {
    const ClientDataSet::Private& from = *m_from.d;
    const std::vector<int>& view = from.view;
    const auto keyOf = [&](int id) {
        return m_key >= 0 ? static_cast<int>(cellvalue::toInteger(from.store, id, m_key)) : 0;
    };
    for (Note& n : notes) {
        if (n.hint >= static_cast<int>(view.size()))
            n.hint = -1;
    }
    // By position: the view, and the columns of a table in its natural order, read front to back.
    notes = countedOut(notes, &Note::hint);
    std::unordered_map<int, int> firstOf; // key -> the first record of the view with it
    bool all = true;
    for (Note& n : notes) {
        if (n.hint >= 0 && keyOf(view[n.hint]) == n.key) {
            n.from = view[n.hint];
            continue;
        }
        if (firstOf.empty()) {
            firstOf.reserve(view.size());
            for (const int id : view)
                firstOf.try_emplace(keyOf(id), id);
        }
        const auto found = firstOf.find(n.key);
        n.from = found == firstOf.end() ? -1 : found->second;
        if (n.from < 0 && (m_firstMissing < 0 || n.order < m_firstMissing))
            m_firstMissing = n.order;
        all = all && n.from >= 0;
    }
    return all;
}

bool FieldCopies::copy() {
    std::vector<Note> notes = std::exchange(m_notes, {});
    m_firstMissing = -1;
    if (notes.empty())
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
    const bool found = find(notes);
    // Records found, into records still there.
    std::erase_if(notes, [&](const Note& n) { return n.from < 0 || !to.store.exists(n.to); });
    notes = countedOut(notes, &Note::from);
    bool fitted = true;
    for (const FieldPair& f : m_fields) {
        // One loop per kind of value, each with its copy inlined: thousands of cells a field.
        const auto copyAll = [&](auto copyCell) {
            for (const Note& n : notes) {
                if (copyCell(from.store, n.from, f.from, to.store, n.to, f.to))
                    continue;
                if (fitted)
                    to.fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(to.fieldDefs.at(f.to).name));
                fitted = false;
            }
        };
        switch (f.as) {
        case As::String:
            copyAll([](auto&&... cell) { return copyString(cell...); });
            break;
        case As::Integer:
            copyAll([](auto&&... cell) { return copyInteger(cell...); });
            break;
        case As::Boolean:
            copyAll([](auto&&... cell) { return copyBoolean(cell...); });
            break;
        }
    }
    // The copied cells may move records of an index, or in or out of a range or a filter.
    if (!to.indexFields.empty())
        to.sortedValid = false;
    to.rebuildView(to.currentId());
    return found && fitted;
}
