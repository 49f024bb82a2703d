/*
 * Keeps the records in index order and works out the view, the list of record ids that pass the
 * current range and filter, with a cursor into it. A load ends in adopt(), which replaces the
 * table and calls rebuildView(); a change of index can lead there too. rebuildView() takes ids
 * from a group or from `sorted`, narrows them and reports through changed(). A post goes through
 * settlePosted() instead, which moves one record. Orders, range runs and filter answers are kept
 * for reuse and hold for one generation and one store version, so a change of either makes them
 * stale.
 */
#include "dataset/ClientDataSetPrivate.h"

#include "dataset/CellValue.h"
#include "dataset/DataPacket.h"
#include "dataset/PacketFile.h"

#include <algorithm>

using Private = ClientDataSet::Private;

const QString& Private::notOpen() {
    static const QString text = QStringLiteral("Il data set non è aperto.");
    return text;
}

// Searches by id, not by index order, so it also works for a record whose cells have just changed
// and no longer fit its place. An id that is absent leaves the list as it is.
void Private::eraseId(std::vector<int>& ids, int id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end())
        ids.erase(it);
}

// A refused write returns a cell with a null store and id -1, so the caller must test it before
// writing.
Private::WritableCell Private::writeCell() {
    if (!active) {
        fail(notOpen());
        return {};
    }
    // While the filter runs, reads are directed to the probed record, not the current one, so a
    // write here would land in a different record from the one being read.
    if (probeId >= 0) {
        fail(QStringLiteral("Un record non può essere modificato mentre viene filtrato."));
        return {};
    }
    if (appendingId >= 0)
        return {&store, appendingId};
    // Edit() must succeed before the buffer is handed out; from then on the cells written go to
    // the buffer's single record and the table stays unchanged.
    if (state == State::Browse && !q->Edit())
        return {};
    return {&buffer, 0};
}

// When name, kind and size agree for every field, in order, the Field objects stay, so pointers to
// them survive a reload of the same layout. Otherwise all of them are destroyed and remade.
void Private::rebuildFields() {
    if (static_cast<int>(fields.size()) == fieldDefs.size()) {
        bool same = true;
        for (int i = 0; i < fieldDefs.size() && same; ++i) {
            const Field& f = *fields[i];
            same = f.FieldName() == fieldDefs[i].name && f.Kind() == fieldDefs[i].kind && f.Size() == fieldDefs[i].size;
        }
        if (same)
            return;
    }
    fields.clear();
    fieldByName.clear();
    fieldByLowerName.clear();
    // The remembered hits hold positions in the old field list, which may now be another field or
    // past the end.
    nameHits.fill({});
    for (int i = 0; i < fieldDefs.size(); ++i) {
        fields.push_back(std::unique_ptr<Field>(new Field(q, i, fieldDefs[i])));
        fieldByName.insert(fieldDefs[i].name, i);
        fieldByLowerName.insert(fieldDefs[i].name.toLower(), i);
    }
}

// The order matters: the layout is taken before the store is moved, and the fields are rebuilt
// before the index names are looked up among them.
void Private::adopt(RecordStore&& loaded) {
    fieldDefs = loaded.defs();
    rebuildFields();
    autoIncFields.clear();
    for (int f = 0; f < fieldDefs.size(); ++f) {
        if (fieldDefs.at(f).kind == FieldKind::AutoInc)
            autoIncFields.push_back(f);
    }
    store = std::move(loaded);
    // The buffer and the search keys each hold one record, made here, so the rest of the code can
    // address it as record 0.
    buffer = RecordStore(fieldDefs);
    buffer.append();
    searchKeys = RecordStore(fieldDefs);
    searchKeys.append();
    active = true;
    state = State::Browse;
    editId = -1;
    rangeOn = false;
    // The new table may use the same ids for other records; the new generation makes kept orders,
    // groups, ranges and filter answers from the old table fail their checks.
    ++generation;
    // An index on fields an older layout lacks is dropped rather than failing the load.
    std::vector<int> keep;
    if (!parseFieldList(indexFieldNames, &keep)) {
        indexName.clear();
        indexFieldNames.clear();
        descending = false;
        keep.clear();
    }
    indexFields = keep;
    // Clears the message parseFieldList() leaves when the index is dropped, since the load itself
    // succeeded.
    error.clear();
    sortedValid = false;
    rebuildView(-1);
}

// Tries the exact spelling, then the lower-case one. Only an exact match is remembered in `hit`,
// because a hit is accepted only when the field's name equals the one asked.
Field* Private::lookUpField(const QString& name, NameHit& hit) {
    const auto exact = fieldByName.constFind(name);
    if (exact != fieldByName.constEnd()) {
        hit = {name.constData(), exact.value()};
        return fields[exact.value()].get();
    }
    const auto it = fieldByLowerName.constFind(name.toLower());
    return it == fieldByLowerName.constEnd() ? nullptr : fields[it.value()].get();
}

// Reports the error but still returns a usable Field with index -1, so callers need no null test.
// It is kept by lower-case name: asking again in another case gives the same object.
Field& Private::standInFor(const QString& name) {
    fail(QStringLiteral("Campo \"%1\" non trovato.").arg(name));
    std::unique_ptr<Field>& standIn = missingFields[name.toLower()];
    if (!standIn)
        standIn.reset(new Field(q, -1, FieldDef{name, FieldKind::String, 0}));
    return *standIn;
}

bool Private::checkBrowseMode() {
    return state == State::Edit || state == State::Insert ? q->Post() : true;
}

// Turns "a; ;B" into the positions of a and B: blank parts are skipped, case is ignored and order
// is kept. An empty list succeeds with no fields. On an unknown name `out` holds the fields found
// before it, so it should not be used.
bool Private::parseFieldList(const QString& list, std::vector<int>* out) const {
    out->clear();
    for (const QString& part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const auto it = fieldByLowerName.constFind(name.toLower());
        if (it == fieldByLowerName.constEnd()) {
            fail(QStringLiteral("Campo \"%1\" non trovato.").arg(name));
            return false;
        }
        out->push_back(it.value());
    }
    return true;
}

bool Private::indexLess(int a, int b) const {
    for (int f : indexFields) {
        const int c = RecordStore::compare(store, a, store, b, f);
        if (c != 0)
            return descending ? c > 0 : c < 0;
    }
    // Equal records fall back to natural order, even in a descending index. No two records tie, so
    // each has exactly one place for the binary search in placeAfterPost().
    return store.naturalRank(a) < store.naturalRank(b);
}

void Private::sortAll() {
    if (sortedValid)
        return;
    if (sortFromGroups()) {
        sortedValid = true;
        return;
    }
    // Without index fields the natural order is already the result and nothing is sorted.
    sorted = store.naturalOrder();
    if (!indexFields.empty() && !sorted.empty()) {
        store.naturalRank(sorted.front()); // settle the ranks once, outside the comparisons
        std::sort(sorted.begin(), sorted.end(), [this](int a, int b) { return indexLess(a, b); });
    }
    sortedValid = true;
}

// Compares in index order, not in value order: in a descending index a record with 5 against a key
// of 9 gives a positive result, because it comes after the key.
int Private::prefixCompare(int id, int keyId) const {
    for (int k = 0; k < rangeFieldCount; ++k) {
        const int c = RecordStore::compare(store, id, rangeKeys, rangeKeyRow + keyId, indexFields[k]);
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

// Both ends are included. In a descending index the start key must therefore be the larger one.
bool Private::inRange(int id) const {
    return !rangeOn || (prefixCompare(id, 0) >= 0 && prefixCompare(id, 1) <= 0);
}

// The pointer stays good while other inputs are added to the map, but not once the map is cleared,
// which a change of records, handler or generation causes at the next call.
std::vector<quint8>* Private::filterAnswers() {
    if (!filterInputs)
        return nullptr;
    if (answers.handler != filterHandler || answers.generation != generation || answers.version != store.version()) {
        answers.byInputs.clear();
        answers.handler = filterHandler;
        answers.generation = generation;
        answers.version = store.version();
    }
    // A handful of inputs a session at most; a caller naming ever new ones starts over.
    constexpr size_t kMostInputs = 16;
    // The seventeenth distinct set of inputs empties the map; asking again for one already there
    // does not.
    if (answers.byInputs.size() >= kMostInputs && !answers.byInputs.count(*filterInputs))
        answers.byInputs.clear();
    return &answers.byInputs[*filterInputs];
}

bool Private::passesFilter(int id) {
    return !filtered || !filter || passesFilter(id, filterAnswers());
}

// Asks the handler only when no answer is kept for this record. The handler reads its fields
// through readCell(), which `probeId` points at the record for the length of the call.
bool Private::passesFilter(int id, std::vector<quint8>* kept) {
    if (kept && static_cast<size_t>(id) < kept->size() && (*kept)[id] != 0)
        return (*kept)[id] == 1;
    // A handler that does not touch `accept` lets the record through.
    bool accept = true;
    // Restored rather than set to -1, so a test made from inside another one gives the outer
    // record back.
    const int saved = probeId;
    probeId = id;
    filter(*q, accept);
    probeId = saved;
    if (kept) {
        // Grows to at least the number of records, so one pass seldom resizes more than once. With
        // 100 records, id 10 makes room for 100; id 100 later makes room for 200. New entries are
        // 0, not asked yet.
        if (static_cast<size_t>(id) >= kept->size())
            kept->resize(std::max<size_t>({size_t(id) + 1, kept->size() * 2, store.naturalOrder().size()}), 0);
        (*kept)[id] = accept ? 1 : 2;
    }
    return accept;
}

void Private::rebuildView(int keepId) {
    // A group spares the sort only while the whole order is not made. An empty group is not null:
    // it means that no record has the value, and gives an empty view.
    const std::vector<int>* group = rangeOn && !sortedValid ? groupRun() : nullptr;
    if (!group)
        sortAll();
    auto begin = group ? group->cbegin() : sorted.cbegin();
    auto end = group ? group->cend() : sorted.cend();
    if (rangeOn && !group) {
        const auto [first, last] = rangeRun();
        // `end` is set first, since both offsets count from the start of `sorted` and the next
        // line moves `begin`.
        end = begin + last;
        begin += first;
    }
    if (filtered && filter) {
        view.clear();
        std::vector<quint8>* kept = filterAnswers();
        // Answers known before the loop are read here without a call; later ids go through
        // passesFilter(), which looks again in the vector as it grows.
        const size_t known = kept ? kept->size() : 0;
        for (auto it = begin; it != end; ++it) {
            const int id = *it;
            const quint8 answer = static_cast<size_t>(id) < known ? (*kept)[id] : 0;
            if (answer != 0 ? answer == 1 : passesFilter(id, kept))
                view.push_back(id);
        }
    } else {
        view.assign(begin, end);
    }
    // If the record to stay on is not in the new view, the cursor goes to the first record, or to
    // -1 when the view is empty.
    const auto kept = keepId >= 0 ? std::find(view.begin(), view.end(), keepId) : view.end();
    if (kept != view.end()) {
        cursor = static_cast<int>(kept - view.begin());
        bof = eof = false;
    } else {
        cursor = view.empty() ? -1 : 0;
        bof = true;
        eof = view.empty();
    }
    changed();
}

// Returns offsets into `sorted`, first included and last excluded, so `sorted` must be valid. For
// values 1, 2, 2, 3, 5 and a range from 2 to 3 it gives 1 and 4. An empty run is kept too, since
// its first offset is not negative.
std::pair<int, int> Private::rangeRun() {
    const bool keep = currentRange >= 0 && keptRanges.generation == generation && keptRanges.version == store.version();
    if (keep && keptRanges.ranges[currentRange].first >= 0)
        return {keptRanges.ranges[currentRange].first, keptRanges.ranges[currentRange].last};
    // The range keys lead the index, so the records inside it are one run of the order.
    const auto begin =
        std::partition_point(sorted.cbegin(), sorted.cend(), [this](int id) { return prefixCompare(id, 0) < 0; });
    // Searching from `begin` on makes a range whose start lies after its end come out empty
    // instead of reversed.
    const auto end = std::partition_point(begin, sorted.cend(), [this](int id) { return prefixCompare(id, 1) <= 0; });
    const std::pair<int, int> run{int(begin - sorted.cbegin()), int(end - sorted.cbegin())};
    if (keep)
        std::tie(keptRanges.ranges[currentRange].first, keptRanges.ranges[currentRange].last) = run;
    return run;
}

namespace {

// The types must match as well as the values, so the number 5 and the text "5" make two different
// ranges. The type test also makes the casts to QString below valid.
bool sameKeys(const QVariantList& a, const QVariantList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        const int type = a[k].typeId();
        if (type != b[k].typeId())
            return false;
        // Texts, nearly always: compared where they lie, without the variant's general comparison.
        const bool same = type == QMetaType::QString ? *static_cast<const QString*>(a[k].constData()) ==
                                                           *static_cast<const QString*>(b[k].constData())
                                                     : a[k] == b[k];
        if (!same)
            return false;
    }
    return true;
}

// Must give the same hash to whatever sameKeys() holds equal. Different keys may share a hash, as
// when their text forms agree, because rangeFor() compares the keys afterwards.
size_t hashOfKeys(const QVariantList& start, const QVariantList& end) {
    // The number of start keys goes in first, so that the same values split differently between
    // start and end tend to hash apart.
    size_t h = qHash(start.size());
    for (const QVariantList* keys : {&start, &end}) {
        for (const QVariant& key : *keys) {
            // Keys are nearly always texts: hashed where they lie, without a copy.
            const int type = key.typeId();
            h = type == QMetaType::QString ? qHashMulti(h, type, *static_cast<const QString*>(key.constData()))
                                           : qHashMulti(h, type, key.toString());
        }
    }
    return h;
}

} // namespace

// Returns an index into the kept ranges and does not switch to the range itself. The caller must
// pass as many end keys as start keys, and no more of them than the index has fields.
int Private::rangeFor(const QVariantList& startKeys, const QVariantList& endKeys) {
    if (keptRanges.generation != generation || keptRanges.version != store.version()) {
        // The key records in `rangeKeys` stay, because the range in force still reads them through
        // `rangeKeyRow`.
        keptRanges.ranges.clear();
        keptRanges.byKeys.clear();
        keptRanges.byList.clear();
        keptRanges.generation = generation;
        keptRanges.version = store.version();
        currentRange = -1;
    }
    // Keys passed again in the very lists a kept range holds a share of: those lists cannot have
    // changed since, so the range is found without hashing or comparing its keys.
    if (const auto kept = keptRanges.byList.find(startKeys.constData()); kept != keptRanges.byList.end()) {
        const KeptRange& r = keptRanges.ranges[kept->second];
        if (r.end.constData() == endKeys.constData() && r.start.size() == startKeys.size() &&
            r.end.size() == endKeys.size() && r.descending == descending && r.fields == indexFields)
            return kept->second;
    }
    const size_t hash = hashOfKeys(startKeys, endKeys);
    for (auto [it, last] = keptRanges.byKeys.equal_range(hash); it != last; ++it) {
        const KeptRange& r = keptRanges.ranges[it->second];
        // The same keys over another index or direction select other records, so both belong to
        // the match.
        if (r.fields == indexFields && r.descending == descending && sameKeys(r.start, startKeys) &&
            sameKeys(r.end, endKeys))
            return it->second;
    }
    // A caller setting ever new ranges starts over, keeping only the current range's keys.
    constexpr int kMostKeyRecords = 1024;
    // Each range takes two records, so 1024 of them are 512 ranges. The current range's keys are
    // copied to records 0 and 1 before the old store goes, otherwise inRange() would lose them;
    // kept ranges are dropped because their rows no longer exist.
    if (rangeKeys.defs() != fieldDefs || rangeKeys.recordCount() >= kMostKeyRecords) {
        RecordStore keys(fieldDefs);
        if (rangeOn && rangeKeys.defs() == fieldDefs) {
            keys.copyRecord(keys.append(), rangeKeys, rangeKeyRow);
            keys.copyRecord(keys.append(), rangeKeys, rangeKeyRow + 1);
            rangeKeyRow = 0;
        }
        rangeKeys = std::move(keys);
        keptRanges.ranges.clear();
        keptRanges.byKeys.clear();
        keptRanges.byList.clear();
        currentRange = -1;
    }
    const int row = rangeKeys.append();
    rangeKeys.append();
    for (qsizetype k = 0; k < startKeys.size(); ++k) {
        const int f = indexFields[k];
        if (!cellvalue::assign(rangeKeys, row, f, startKeys[k]) ||
            !cellvalue::assign(rangeKeys, row + 1, f, endKeys[k])) {
            fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(fieldDefs[f].name));
            // The two new records stay behind without a kept range pointing at them, and
            // `rangeKeyRow` still names the keys of the current range.
            return -1;
        }
    }
    // The run is left at -1 and searched by rangeRun() when first needed, since the whole order
    // may not be made yet.
    keptRanges.ranges.push_back({indexFields, descending, startKeys, endKeys, row});
    const int index = static_cast<int>(keptRanges.ranges.size()) - 1;
    keptRanges.byKeys.emplace(hash, index);
    // A later range with the same start list replaces this entry; the earlier one can still be
    // found by its hash.
    keptRanges.byList[startKeys.constData()] = index;
    return index;
}

// Expects the record's new cells to be in the store already. It keeps `sorted` and `view` in order
// by moving one id instead of sorting again.
void Private::placeAfterPost(int id, int oldPosition, bool isNew) {
    // Without an index an edit never moves a record: a long run of edits costs no search of the
    // whole table each while the record still passes the filter.
    if (!isNew && indexFields.empty() && oldPosition >= 0 && oldPosition < static_cast<int>(view.size()) &&
        view[oldPosition] == id && inRange(id) && passesFilter(id)) {
        cursor = oldPosition;
        bof = eof = false;
        return;
    }
    // A record appended at the end of the natural order comes last in a table without index: no
    // search for its place.
    const bool last = isNew && indexFields.empty() && store.naturalOrder().back() == id;
    const auto place = [&](std::vector<int>& ids) {
        return last ? ids.end()
                    : std::lower_bound(ids.begin(), ids.end(), id, [this](int a, int b) { return indexLess(a, b); });
    };
    // When the whole order is not made, as after a range served by a group, there is nothing to
    // maintain: sortAll() will build it with this record included.
    if (sortedValid) {
        // The id must be out before its new place is sought, because its changed cells would break
        // the order the binary search relies on.
        if (!isNew)
            eraseId(sorted, id);
        sorted.insert(place(sorted), id);
    }
    if (!isNew)
        eraseId(view, id);
    if (inRange(id) && passesFilter(id)) {
        const auto at = place(view);
        const auto placed = view.insert(at, id);
        cursor = static_cast<int>(placed - view.begin());
    } else {
        // The record left the view: the one after it takes its place, or the last one.
        cursor = view.empty() ? -1 : std::clamp(oldPosition, 0, static_cast<int>(view.size()) - 1);
    }
    bof = eof = view.empty();
}

// Shared end of an edit and an insert: numbering first, then state, place in the view and, last,
// the notification, so that a listener reads the posted record and not the buffer.
void Private::settlePosted(int id, int oldPosition, bool isNew) {
    for (const int f : autoIncFields) {
        // A value typed in by hand pushes the counter past it: with 7 next, a posted 12 makes it
        // 13, while a posted 3 changes nothing. The counter stops at INT32_MAX.
        if (!store.isNull(id, f) && store.integer(id, f) >= store.nextAutoInc())
            store.setNextAutoInc(static_cast<qint32>(std::min<qint64>(store.integer(id, f) + 1, INT32_MAX)));
    }
    state = State::Browse;
    editId = -1;
    placeAfterPost(id, oldPosition, isNew);
    changed();
}

// Parses into a local list, so an unknown field leaves the current index in force.
bool Private::setIndexFields(const QString& list, bool descendingOrder, bool rebuild) {
    std::vector<int> parsed;
    if (!parseFieldList(list, &parsed))
        return false;
    // Posting has to come before the orders are swapped: it places the record by the old index and
    // changes the cells the kept orders depend on.
    if (!checkBrowseMode())
        return false;
    KeptOrder previous;
    if (sortedValid)
        previous = {indexFields, descending, generation, store.version(), std::move(sorted)};
    // Going from index A to B and back to A takes A's order from `keptOrder` and leaves B's there.
    // It must be read before `previous` overwrites it; an order that was not valid is replaced by
    // an empty one with generation -1, which does not match.
    const bool reuse = keptOrder.generation == generation && keptOrder.version == store.version() &&
                       keptOrder.fields == parsed && keptOrder.descending == descendingOrder;
    sorted = reuse ? std::move(keptOrder.ids) : std::vector<int>();
    sortedValid = reuse;
    keptOrder = std::move(previous);
    indexFields = parsed;
    descending = descendingOrder;
    // The range's keys were meant for the old index's leading fields, so it cannot carry over.
    rangeOn = false;
    // currentId() still reads the old view here, which lets the cursor stay on the same record in
    // the new order.
    if (active && rebuild)
        rebuildView(currentId());
    return true;
}

// Writes only the named fields of record `keyId`; the other cells may hold values from an earlier
// search, so the comparison must use the same `keyList`.
bool Private::keysFor(const QString& keyFields, const QVariantList& values, std::vector<int>* keyList,
                      RecordStore* keys, int keyId) {
    if (!parseFieldList(keyFields, keyList))
        return false;
    // An empty list is refused because findInView() would take it as matching the first record.
    if (keyList->empty() || static_cast<int>(keyList->size()) != values.size()) {
        fail(QStringLiteral("I valori di ricerca non corrispondono ai campi \"%1\".").arg(keyFields));
        return false;
    }
    for (size_t k = 0; k < keyList->size(); ++k) {
        const int f = (*keyList)[k];
        if (!cellvalue::assign(*keys, keyId, f, values[static_cast<int>(k)])) {
            fail(QStringLiteral("Valore non valido per il campo \"%1\".").arg(fieldDefs[f].name));
            return false;
        }
    }
    return true;
}

// Reads the view from its start, so the first match in the current order wins and records outside
// the range or filter are not found. The result is a position in the view, not a record id, and
// the keys must be in record 0.
int Private::findInView(const std::vector<int>& keyList, const RecordStore& keys) const {
    for (size_t pos = 0; pos < view.size(); ++pos) {
        const bool match = std::all_of(keyList.begin(), keyList.end(),
                                       [&](int f) { return RecordStore::compare(store, view[pos], keys, 0, f) == 0; });
        if (match)
            return static_cast<int>(pos);
    }
    return -1;
}

bool Private::loadBytes(const QByteArray& bytes, const QString& sourceName) {
    // The packet is read into a separate store, so one that cannot be read leaves the open table
    // and its view untouched.
    RecordStore loaded;
    QString reason;
    if (!datapacket::read(bytes, &loaded, &reason)) {
        fail(datapacket::invalidPacket(sourceName, reason));
        return false;
    }
    adopt(std::move(loaded));
    return true;
}

void Private::changed() {
    // While controls are disabled, any number of changes only sets one flag, and no notification
    // goes out from here.
    if (controlsDisabled > 0) {
        changedWhileDisabled = true;
        return;
    }
    if (onChange)
        onChange();
}
