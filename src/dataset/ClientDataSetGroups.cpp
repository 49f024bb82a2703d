// Ranges of one value found by grouping the records on the index's leading fields, and the whole
// order made from those groups, instead of sorting a large table for a few ranges.
#include "dataset/ClientDataSetPrivate.h"

#include <algorithm>
#include <numeric>

using Private = ClientDataSet::Private;

namespace {

size_t hashOfCells(const RecordStore& store, int id, const std::vector<int>& fields, int count) {
    size_t h = 0;
    for (int k = 0; k < count; ++k)
        h = h * 1000003u ^ store.hash(id, fields[k]);
    return h;
}

bool sameCells(const RecordStore& a, int idA, const RecordStore& b, int idB, const std::vector<int>& fields,
               int count) {
    for (int k = 0; k < count; ++k) {
        if (RecordStore::compare(a, idA, b, idB, fields[k]) != 0)
            return false;
    }
    return true;
}

// The group of `store`'s record `id`, whose cells hash to `h`, among `g`'s groups, or -1.
int findGroup(const Private::Groups& g, const RecordStore& records, const RecordStore& store, int id, size_t h) {
    for (auto [it, last] = g.byHash.equal_range(h); it != last; ++it) {
        if (sameCells(records, g.members[it->second].front(), store, id, g.fields, g.keyCount))
            return it->second;
    }
    return -1;
}

} // namespace

Private::Groups* Private::groupsFor(int keyCount) {
    // Only ascending indexes are grouped: no caller sets a descending one with its range.
    if (descending)
        return nullptr;
    for (int k = 0; k < keyCount; ++k) {
        if (!store.hashable(indexFields[k]))
            return nullptr;
    }
    std::erase_if(groups, [this](const Groups& g) { return g.generation != generation; });
    for (Groups& g : groups) {
        if (g.fields != indexFields || g.keyCount != keyCount)
            continue;
        if (!g.stale && g.version == store.version())
            return &g;
        g.stale = true;
        g.members = {};
        g.ordered = {};
        g.byHash = {};
        return nullptr;
    }
    // A caller ranging over ever new indexes starts over.
    constexpr size_t kMostGroupSets = 8;
    if (groups.size() >= kMostGroupSets)
        groups.clear();
    Groups& g = groups.emplace_back();
    g.fields = indexFields;
    g.keyCount = keyCount;
    g.generation = generation;
    g.version = store.version();
    // A table is mostly written in some order, so a record tends to share its cells with the one
    // before it: that one's group is tried before any hash.
    int previous = -1;
    for (const int id : store.naturalOrder()) {
        int group = previous;
        if (group < 0 || !sameCells(store, g.members[group].front(), store, id, g.fields, keyCount)) {
            const size_t h = hashOfCells(store, id, g.fields, keyCount);
            group = findGroup(g, store, store, id, h);
            if (group < 0) {
                group = static_cast<int>(g.members.size());
                g.members.emplace_back();
                g.byHash.emplace(h, group);
            }
        }
        g.members[group].push_back(id);
        previous = group;
    }
    g.ordered.assign(g.members.size(), static_cast<int>(indexFields.size()) == keyCount);
    return &g;
}

const std::vector<int>& Private::orderedGroup(Groups& g, int group) {
    std::vector<int>& ids = g.members[group];
    if (!g.ordered[group]) {
        store.naturalRank(ids.front()); // settle the ranks once, outside the comparisons
        std::sort(ids.begin(), ids.end(), [this](int a, int b) { return indexLess(a, b); });
        g.ordered[group] = true;
    }
    return ids;
}

const std::vector<int>* Private::groupRun() {
    // Only a range of one value is a group.
    if (!sameCells(rangeKeys, rangeKeyRow, rangeKeys, rangeKeyRow + 1, indexFields, rangeFieldCount))
        return nullptr;
    Groups* g = groupsFor(rangeFieldCount);
    if (!g)
        return nullptr;
    const int group =
        findGroup(*g, store, rangeKeys, rangeKeyRow, hashOfCells(rangeKeys, rangeKeyRow, indexFields, rangeFieldCount));
    static const std::vector<int> none;
    return group < 0 ? &none : &orderedGroup(*g, group);
}

bool Private::sortFromGroups() {
    const auto current = std::find_if(groups.begin(), groups.end(), [this](const Groups& g) {
        return !descending && !g.stale && g.generation == generation && g.version == store.version() &&
               g.fields == indexFields;
    });
    if (current == groups.end())
        return false;
    Groups& g = *current;
    // The groups differ on their leading fields, so one record of each orders them.
    std::vector<int> order(g.members.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int x = g.members[a].front();
        const int y = g.members[b].front();
        for (int k = 0; k < g.keyCount; ++k) {
            const int c = RecordStore::compare(store, x, store, y, g.fields[k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    sorted.clear();
    sorted.reserve(store.naturalOrder().size());
    for (const int group : order) {
        const std::vector<int>& ids = orderedGroup(g, group);
        sorted.insert(sorted.end(), ids.begin(), ids.end());
    }
    return true;
}
