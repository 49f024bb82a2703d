/*
 * Keeps the items of a string package in step with the list that owns them, with the id index used
 * for labels, and with the memory references that may hold them. An item reaches its list through
 * its owner pointer; setters on a listed item drop and refresh references and report the change to
 * the package. New items come in one by one through Add, which checks the id first, or in bulk
 * through adopt, which announces nothing. While the package loads, id checks and change notices
 * are both held back.
 */
#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgItemRef.h"
#include "packages/JfPkgStrings.h"

#include <algorithm>
#include <utility>

template <class Tag> TJfPkgStringsItemT<Tag>::~TJfPkgStringsItemT() {
    // A reference must never keep an item that is gone, loading or not.
    TJfMemoryRef<TJfPkgStringsItemT>::DropItem(this);
    if (!listed())
        return;
    // The item leaves index and list before any notice goes out, so whatever reacts to Change no
    // longer finds it there.
    m_owner->m_index.unplace(this, m_id);
    m_owner->m_items.removeOne(this);
    if (!loading() && !JfPkgHost::IsClosing()) {
        TJfMemoryRef<TJfPkgStringsItemT>::Refresh();
        m_owner->Owner()->Change();
    }
}

// The owner pointer alone does not tell: add() gives a new item its owner before the list holds
// it.
template <class Tag> bool TJfPkgStringsItemT<Tag>::listed() const {
    return m_owner && m_owner->m_items.contains(const_cast<TJfPkgStringsItemT*>(this));
}

template <class Tag> bool TJfPkgStringsItemT<Tag>::loading() const {
    return m_owner && m_owner->Owner()->IsLoading();
}

template <class Tag> void TJfPkgStringsItemT<Tag>::changed() {
    if (!listed() || loading())
        return;
    TJfMemoryRef<TJfPkgStringsItemT>::DropItem(this);
    TJfMemoryRef<TJfPkgStringsItemT>::Refresh();
    m_owner->Owner()->Change();
}

template <class Tag> bool TJfPkgStringsItemT<Tag>::SetId(int id, QString* error) {
    return jfpkg::guard(error, [&] {
        if (id == m_id)
            return;
        const bool inList = listed();
        if (inList) {
            // Raises before anything is altered, so a refused id leaves item and index as they
            // were. The index entry must go while m_id still holds the old id, under which it was
            // placed.
            m_owner->checkId(id);
            m_owner->m_index.unplace(this, m_id);
        }
        m_id = id;
        if (!inList)
            return;
        if constexpr (Tag::labels)
            m_owner->m_index.place(this, id);
        if (!loading())
            TJfMemoryRef<TJfPkgStringsItemT>::RecheckUnresolved();
        changed();
    });
}

template <class Tag> void TJfPkgStringsItemT<Tag>::SetText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

template <class Tag> void TJfPkgStringsItemT<Tag>::SetHint(const QString& hint) requires Tag::labels {
    if (hint == m_hint)
        return;
    m_hint = hint;
    changed();
}

// The id is not copied, so the item keeps its own identity and its place in the index.
template <class Tag> void TJfPkgStringsItemT<Tag>::Assign(const TJfPkgStringsItemT& source) {
    m_text = source.m_text;
    m_hint = source.m_hint;
    changed();
}

// ---------------------------------------------------------------------------------------------

template <class Tag> TJfPkgStringsListT<Tag>::~TJfPkgStringsListT() {
    // The package has emptied the list on its way out; what is left goes without notice.
    for (Item* item : std::exchange(m_items, {})) {
        // Without an owner listed() is false, so the item's destructor stops early and touches
        // neither this dying list nor its package.
        item->m_owner = nullptr;
        delete item;
    }
}

// Labels are looked up in the index; the other kinds are scanned, and the first match in list
// order wins.
template <class Tag> typename TJfPkgStringsListT<Tag>::Item* TJfPkgStringsListT<Tag>::FindId(int id) const {
    if constexpr (Tag::labels)
        return m_index.find(id);
    for (Item* item : m_items)
        if (item->Id() == id)
            return item;
    return nullptr;
}

template <class Tag>
typename TJfPkgStringsListT<Tag>::Item*
TJfPkgStringsListT<Tag>::FindLabel(const QString& text) const requires Tag::labels {
    for (Item* item : m_items)
        if (item->Text().compare(text, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

// Finds the lowest free id from 0 up; negative ids are ignored and an empty list gives 0. With ids
// 3, 1, 0, 1 the sorted run moves candidate to 1, then 2, passes over the second 1 and stops at 3,
// so the answer is 2.
template <class Tag> int TJfPkgStringsListT<Tag>::UniqueId() const {
    std::vector<int> ids;
    for (const Item* item : m_items)
        if (item->Id() >= 0)
            ids.push_back(item->Id());
    std::sort(ids.begin(), ids.end());
    int candidate = 0;
    for (int id : ids) {
        if (id > candidate)
            break;
        if (id == candidate)
            ++candidate;
    }
    return candidate;
}

// Loading skips the check, so stored ids are taken as they come.
template <class Tag> void TJfPkgStringsListT<Tag>::checkId(int id) const {
    if (!m_owner->IsLoading())
        jfpkg::checkItemId(m_owner->objectName(), id, FindId(id));
}

template <class Tag> bool TJfPkgStringsListT<Tag>::CheckId(int id, QString* error) const {
    return jfpkg::guard(error, [&] { checkId(id); });
}

template <class Tag>
typename TJfPkgStringsListT<Tag>::Item* TJfPkgStringsListT<Tag>::add(int id, const QString& text, const QString& hint,
                                                                     QString* error) {
    Item* item = nullptr;
    jfpkg::guard(error, [&] {
        // A refused id raises before the item exists, so the list is untouched and the caller gets
        // null.
        checkId(id);
        item = new Item(this);
        // Appended before the setters run, because SetId places a label in the index only when the
        // item is already listed.
        m_items.append(item);
        item->SetText(text);
        // Written directly because SetHint exists for labels only, while this body is compiled for
        // all three kinds.
        item->m_hint = hint;
        item->SetId(id);
    });
    return item;
}

template <class Tag>
typename TJfPkgStringsListT<Tag>::Item* TJfPkgStringsListT<Tag>::Add(int id, const QString& text,
                                                                     QString* error) requires(!Tag::labels) {
    return add(id, text, QString(), error);
}

template <class Tag>
typename TJfPkgStringsListT<Tag>::Item* TJfPkgStringsListT<Tag>::Add(int id, const QString& text, const QString& hint,
                                                                     QString* error) requires Tag::labels {
    return add(id, text, hint, error);
}

template <class Tag> void TJfPkgStringsListT<Tag>::Clear() {
    destroyListItems<TJfMemoryRef<Item>>(*m_owner, this, m_items);
    m_index.clear();
}

template <class Tag> void TJfPkgStringsListT<Tag>::adopt(std::vector<std::unique_ptr<Item>>& items) {
    for (auto& item : items) {
        item->m_owner = this;
        m_items.append(item.get());
        if constexpr (Tag::labels)
            m_index.place(item.get(), item->Id());
        // Ownership passes last: until here the unique_ptr still holds the item. The caller's
        // vector keeps its size but is left with null pointers.
        item.release();
    }
}

// The template bodies live in this source file, so each kind used elsewhere must be instantiated
// here; a new tag needs a line for its item and one for its list. Members with an unmet requires
// clause are left out.
template class TJfPkgStringsItemT<JfLabelTag>;
template class TJfPkgStringsItemT<JfMessageTag>;
template class TJfPkgStringsItemT<JfTextTag>;
template class TJfPkgStringsListT<JfLabelTag>;
template class TJfPkgStringsListT<JfMessageTag>;
template class TJfPkgStringsListT<JfTextTag>;
