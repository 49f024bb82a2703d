/*
 * Turns a package name and an Id into a live item on demand and remembers the answer, a miss
 * included, until a package reports a change. Each item kind has one shared list of its
 * references, which the static operations walk. A package first marks references unchecked with
 * DropInto, DropItem or RecheckUnresolved, then calls Refresh to resolve them again and run their
 * change handlers. DropInto must run while the items still exist, since it asks each cached item
 * for its owner.
 */
#include "packages/JfPkgItemRef.h"

#include "packages/JfPkgHost.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgStrings.h"

namespace {

// Declared without a body, so an item kind lacking its own specialisation fails to build.
template <class Item> Item* lookUp(const QString& pkgName, int id);

template <> TJfPkgImagesImage* lookUp(const QString& pkgName, int id) {
    const TJfPkgImages* package = FindPkgImages(pkgName);
    return package ? package->Images()->FindId(id) : nullptr;
}

template <> TJfPkgStringsLabel* lookUp(const QString& pkgName, int id) {
    const TJfPkgStrings* package = FindPkgStrings(pkgName);
    return package ? package->Labels()->FindId(id) : nullptr;
}

template <> TJfPkgStringsMessage* lookUp(const QString& pkgName, int id) {
    const TJfPkgStrings* package = FindPkgStrings(pkgName);
    return package ? package->Messages()->FindId(id) : nullptr;
}

template <> TJfPkgStringsText* lookUp(const QString& pkgName, int id) {
    const TJfPkgStrings* package = FindPkgStrings(pkgName);
    return package ? package->Texts()->FindId(id) : nullptr;
}

} // namespace

template <class Item> QList<TJfMemoryRef<Item>*>& TJfMemoryRef<Item>::live() {
    static QList<TJfMemoryRef*> references;
    return references;
}

template <class Item>
TJfMemoryRef<Item>::TJfMemoryRef(const QString& defaultPkgName, int defaultId, bool useDefault)
    : m_defaultPkgName(defaultPkgName), m_defaultId(defaultId) {
    live().append(this);
    if (useDefault) {
        m_id = UseDefault;
        m_default = true;
    }
}

template <class Item> TJfMemoryRef<Item>::~TJfMemoryRef() {
    live().removeOne(this);
}

template <class Item> void TJfMemoryRef<Item>::dropCache() {
    m_checked = false;
    m_item = nullptr;
}

template <class Item> void TJfMemoryRef<Item>::notify() {
    if (m_onChange)
        m_onChange();
}

template <class Item> void TJfMemoryRef<Item>::SetPkgName(const QString& name) {
    // Registry lookups ignore letter case, so a name differing only in case finds the same package
    // and the cached item stays valid.
    if (name.compare(m_pkgName, Qt::CaseInsensitive) == 0) {
        m_pkgName = name;
        return;
    }
    dropCache();
    m_pkgName = name;
    notify();
}

template <class Item> void TJfMemoryRef<Item>::SetId(int id) {
    if (id == m_id)
        return;
    dropCache();
    m_id = id;
    notify();
}

template <class Item> void TJfMemoryRef<Item>::PkgId(const QString& pkgName, int id) {
    if (pkgName == m_pkgName && id == m_id)
        return;
    dropCache();
    m_pkgName = pkgName;
    m_id = id;
    notify();
}

template <class Item> void TJfMemoryRef<Item>::DefaultPkgId(const QString& defaultPkgName, int defaultId) {
    dropCache();
    m_defaultPkgName = defaultPkgName;
    m_defaultId = defaultId;
    m_id = UseDefault;
    m_default = true;
    notify();
}

template <class Item> bool TJfMemoryRef<Item>::Defined() const {
    if (!JfPkgHost::instance())
        return false;
    return (!m_pkgName.trimmed().isEmpty() && m_id >= 0) || m_id == UseDefault;
}

template <class Item> Item* TJfMemoryRef<Item>::resolve() {
    if (!JfPkgHost::instance())
        return nullptr;
    if (m_checked)
        return m_item;
    // An explicit Id needs a package name as well; otherwise the defaults are tried, even for
    // NoItem. With Id 7, a blank name and the defaults "System", 3, the result is item 3 of
    // "System".
    if (m_id >= 0 && Defined())
        m_item = lookUp<Item>(m_pkgName, m_id);
    else if (!m_defaultPkgName.trimmed().isEmpty() && m_defaultId >= 0)
        m_item = lookUp<Item>(m_defaultPkgName, m_defaultId);
    else
        m_item = nullptr;
    m_checked = true;
    return m_item;
}

template <class Item> void TJfMemoryRef<Item>::assignFrom(const TJfMemoryRef& source, bool resolveDefaults) {
    if (source.m_pkgName.compare(m_pkgName, Qt::CaseInsensitive) == 0 && source.m_id == m_id)
        return;
    // With resolveDefaults the source's cached answer is taken over and UseDefault gives way to
    // the source's own defaults: Id −2 with defaults "Icons", 4 is stored as "Icons", 4. Without
    // it −2 is copied as it stands and resolves against this reference's defaults.
    if (resolveDefaults) {
        m_checked = source.m_checked;
        m_item = source.m_item;
    } else {
        dropCache();
    }
    const bool useSourceDefaults = resolveDefaults && source.m_id == UseDefault;
    m_id = useSourceDefaults ? source.m_defaultId : source.m_id;
    m_pkgName = useSourceDefaults ? source.m_defaultPkgName : source.m_pkgName;
    notify();
}

template <class Item> void TJfMemoryRef<Item>::bindTo(Item* item, const QString& pkgName, int id) {
    // Counts as checked without a lookup, so the given item is shown even when its package is not
    // the active one of that name.
    m_checked = true;
    m_item = item;
    m_pkgName = pkgName;
    m_id = id;
}

template <class Item> void TJfMemoryRef<Item>::DropInto(const void* itemList) {
    // Only the mark is cleared; m_item stays non-null so that Refresh can tell that something was
    // shown before. An unchecked reference is not followed, as its item may be destroyed already.
    for (TJfMemoryRef* reference : live())
        if (reference->m_checked && reference->m_item && reference->m_item->Owner() == itemList)
            reference->m_checked = false;
}

template <class Item> void TJfMemoryRef<Item>::RecheckUnresolved() {
    for (TJfMemoryRef* reference : live())
        if (!reference->m_item)
            reference->m_checked = false;
}

template <class Item> void TJfMemoryRef<Item>::DropItem(const Item* item) {
    for (TJfMemoryRef* reference : live())
        if (reference->m_checked && reference->m_item == item)
            reference->m_checked = false;
}

template <class Item> void TJfMemoryRef<Item>::Refresh() {
    if (JfPkgHost::IsClosing())
        return;
    // A handler may create or destroy references: walk a copy and skip the ones gone meanwhile.
    const QList<TJfMemoryRef*> snapshot = live();
    for (TJfMemoryRef* reference : snapshot) {
        // A reference with NoItem counts as undefined and is passed over, as is one that an
        // earlier handler has already resolved.
        if (!live().contains(reference) || reference->m_checked || !reference->Defined())
            continue;
        // Losing an item is announced as well as finding one: item to nothing notifies, nothing to
        // nothing stays silent.
        const bool hadItem = reference->m_item != nullptr;
        reference->m_item = nullptr;
        if (reference->answers() || hadItem)
            reference->notify();
    }
}

// The member bodies live here and the header declares these instantiations extern, so a further
// item kind needs a line in both places.
template class TJfMemoryRef<TJfPkgImagesImage>;
template class TJfMemoryRef<TJfPkgStringsLabel>;
template class TJfMemoryRef<TJfPkgStringsMessage>;
template class TJfMemoryRef<TJfPkgStringsText>;

// ---------------------------------------------------------------------------------------------

TJfMemoryImage::TJfMemoryImage(TJfPkgImagesImage* item) {
    const TJfPkgImages* package = item && item->Owner() ? item->Owner()->Owner() : nullptr;
    bindTo(item, package ? package->PkgName() : QString(), item ? item->Id() : NoItem);
}

TJfPkgImagesImage* TJfMemoryImage::Info() {
    TJfPkgImagesImage* item = resolve();
    return item && !item->Empty() ? item : nullptr;
}

bool TJfMemoryImage::Empty() {
    // resolve() falls back to the defaults for NoItem too, so the Id is tested first to make such
    // an image empty.
    return Id() == NoItem || !Info();
}

int TJfMemoryImage::Width() {
    const TJfPkgImagesImage* item = Id() == NoItem ? nullptr : Info();
    return item ? item->Width() : 0;
}

int TJfMemoryImage::Height() {
    const TJfPkgImagesImage* item = Id() == NoItem ? nullptr : Info();
    return item ? item->Height() : 0;
}

int TJfMemoryImage::Frames() {
    return TJfPkgImagesImage::FramesOf(Width(), Height());
}

int TJfMemoryImage::FrameWidth() {
    // Relies on FramesOf giving a nonzero count even for the 0 by 0 of an empty image.
    return Width() / Frames();
}

void TJfMemoryImage::Assign(const TJfMemoryImage& source) {
    assignFrom(source, true);
}

QString TJfMemoryLabel::Text() {
    const TJfPkgStringsLabel* item = resolve();
    return item ? item->Text() : QString();
}

QString TJfMemoryLabel::Hint() {
    const TJfPkgStringsLabel* item = resolve();
    return item ? item->Hint() : QString();
}

QString TJfMemoryMessage::Text() {
    const TJfPkgStringsMessage* item = resolve();
    return item ? item->Text() : QString();
}

QString TJfMemoryText::Text() {
    const TJfPkgStringsText* item = resolve();
    return item ? item->Text() : QString();
}
