#pragma once

#include "packages/JfPkgHost.h"
#include "packages/JfPkgInfo.h"

#include <QList>

// The index of a package's items by Id: slot n holds the item with Id n. A file may number an
// item anywhere; only Ids below Limit are indexed, so no file can make the index huge.
template <class Item> class JfIdIndex {
public:
    static constexpr int Limit = 0x10000;

    Item* find(int id) const { return id < 0 ? nullptr : m_slots.value(id); }
    // The smallest empty slot, else one past the last.
    int firstFree() const {
        const qsizetype free = m_slots.indexOf(nullptr);
        return int(free >= 0 ? free : m_slots.size());
    }
    void place(Item* item, int id) {
        if (id < 0 || id >= Limit)
            return;
        if (id >= m_slots.size())
            m_slots.resize(id + 1);
        m_slots[id] = item;
    }
    void unplace(const Item* item, int id) {
        if (id >= 0 && id < m_slots.size() && m_slots[id] == item)
            m_slots[id] = nullptr;
    }
    void clear() { m_slots.clear(); }

private:
    QList<Item*> m_slots;
};

// Destroys every item of a package's list (each item leaves the list itself) with the package
// loading. Unless the package was loading already or the host is closing, the references into
// the list are dropped first and refreshed once at the end, and the package announces the change.
template <class Reference, class Item>
void destroyListItems(TJfPkgInfo& package, const void* list, QList<Item*>& items) {
    const bool quiet = package.IsLoading() || JfPkgHost::IsClosing();
    if (!quiet)
        Reference::DropInto(list);
    package.BeginLoading();
    while (!items.isEmpty())
        delete items.first();
    package.EndLoading();
    if (quiet)
        return;
    Reference::Refresh();
    package.Change();
}
