/*
 * Keeps a copy of a data set's records and later compares the live records with it. The copy is
 * stored with the generation and version it was taken at. The comparison uses that pair first to
 * tell that nothing changed, and then to choose how records are paired: by id within the same
 * generation, by key value otherwise. Each record reported carries its differing fields and all
 * its current cells.
 */
#include "dataset/TableSnapshot.h"

#include "dataset/CellValue.h"
#include "dataset/ClientDataSetPrivate.h"

#include <unordered_map>

TableSnapshot::TableSnapshot() = default;
TableSnapshot::~TableSnapshot() = default;
TableSnapshot::TableSnapshot(const TableSnapshot&) = default;
TableSnapshot& TableSnapshot::operator=(const TableSnapshot&) = default;

TableSnapshot TableSnapshot::of(const ClientDataSet& dataSet) {
    TableSnapshot snapshot;
    const ClientDataSet::Private& d = *dataSet.d;
    if (!d.active)
        return snapshot;
    // The copy is shared and const, so copying a snapshot shares one store instead of duplicating
    // the cells.
    snapshot.m_store = std::make_shared<const RecordStore>(d.store);
    snapshot.m_generation = d.generation;
    snapshot.m_version = d.store.version();
    return snapshot;
}

std::vector<TableSnapshot::ChangedRecord> TableSnapshot::changedRecords(const ClientDataSet& now, int keyField) const {
    std::vector<ChangedRecord> records;
    const ClientDataSet::Private& d = *now.d;
    const RecordStore& store = d.store;
    if (!d.active || keyField < 0 || keyField >= store.fieldCount())
        return records;
    // Nothing touched the records since: the common case of a save with nothing new, answered
    // without a look at a cell.
    if (m_store && m_generation == d.generation && m_version == store.version())
        return records;

    // Cells are compared field by field, so a copy with other definitions is treated as no
    // snapshot: every record with a key then comes out as added.
    const RecordStore* before = m_store && m_store->defs() == store.defs() ? m_store.get() : nullptr;
    // The same records as the snapshot's (ids are never reused while a table lives): only those
    // changed after it are looked at, each against itself. Other records are matched by key.
    const bool sameRecords = before && m_generation == d.generation;
    std::unordered_map<qint64, int> beforeIds;
    if (before && !sameRecords) {
        beforeIds.reserve(before->naturalOrder().size());
        // emplace keeps the first entry, so when several old records have the same key, the
        // earliest in natural order is the one matched.
        for (int id : before->naturalOrder())
            if (!before->isNull(id, keyField))
                beforeIds.emplace(before->integer(id, keyField), id);
    }
    const auto matchOf = [&](int id) {
        if (sameRecords)
            return before->exists(id) ? id : -1;
        const auto match = beforeIds.find(store.integer(id, keyField));
        return match == beforeIds.end() ? -1 : match->second;
    };
    const int fields = store.fieldCount();
    for (int id : store.naturalOrder()) {
        if ((sameRecords && store.changedAt(id) <= m_version) || store.isNull(id, keyField))
            continue;
        const int was = before ? matchOf(id) : -1;
        ChangedRecord record;
        record.added = was < 0;
        for (int field = 0; field < fields; ++field) {
            const bool differs = was < 0 ? !store.isNull(id, field)
                                         : store.isNull(id, field) != before->isNull(was, field) ||
                                               RecordStore::compare(store, id, *before, was, field) != 0;
            if (differs)
                record.changed.push_back(field);
        }
        // Only a matched record can have nothing here: an added one has at least its key cell,
        // which is not null.
        if (record.changed.empty())
            continue;
        record.values.reserve(fields);
        for (int field = 0; field < fields; ++field)
            record.values.append(cellvalue::toVariant(store, id, field));
        records.push_back(std::move(record));
    }
    return records;
}
