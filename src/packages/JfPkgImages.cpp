/*
 * Keeps a package's pictures in an owning list with an index by Id, and reads and writes them as a
 * versioned stream. Reading builds everything aside and hands it over through replaceItems only
 * when the whole stream has been read. Image packages share one kind, whose registry FindPkgImages
 * searches by name.
 */
#include "packages/JfPkgImages.h"

#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgItemRef.h"
#include "packages/JfPkgRegistry.h"
#include "packages/PkgCodec.h"

#include <utility>

namespace {

// Function-local statics are built at first use, the registry first because the kind is made with
// it.
const TJfPkgInfo::Kind& imagesKind() {
    static JfPkgRegistry registry;
    static const TJfPkgInfo::Kind kind{"JfPkgImages", TJfPkgImages::Version, jfpkg::msgBadImagesFile,
                                       jfpkg::msgBadImagesVersion, registry};
    return kind;
}

} // namespace

TJfPkgImagesImages::~TJfPkgImagesImages() {
    // The package has emptied the list on its way out; what is left goes without notice.
    for (TJfPkgImagesImage* item : std::exchange(m_items, {})) {
        // The exchange has already emptied m_items, so the list holds no pointer to an item being
        // deleted.
        item->m_owner = nullptr;
        delete item;
    }
}

void TJfPkgImagesImages::checkId(int id) const {
    // The item found under the Id, if any, converts to true and counts as "in use"; the owner's
    // object name becomes the reporter in the message.
    jfpkg::checkItemId(m_owner->objectName(), id, FindId(id));
}

TJfPkgImagesImage* TJfPkgImagesImages::Add(int id, QString* error) {
    TJfPkgImagesImage* item = nullptr;
    jfpkg::guard(error, [&] {
        // Checked before anything is created: a refused Id throws out of the lambda, the list
        // stays as it was, and the caller gets null with the text in error.
        checkId(id);
        item = new TJfPkgImagesImage(this);
        m_items.append(item);
        item->setId(id);
    });
    return item;
}

void TJfPkgImagesImages::Clear() {
    destroyListItems<TJfMemoryImage>(*m_owner, this, m_items);
    // The index holds pointers to the items just destroyed and must not outlive them.
    m_index.clear();
}

void TJfPkgImagesImages::adopt(std::vector<std::unique_ptr<TJfPkgImagesImage>>& items) {
    for (auto& item : items) {
        item->m_owner = this;
        m_items.append(item.get());
        m_index.place(item.get(), item->Id()); // a later item of the same Id takes the slot; both stay listed
        // Ownership passes from the vector to the list here; the vector keeps only null pointers.
        item.release();
    }
}

// ---------------------------------------------------------------------------------------------

TJfPkgImages::TJfPkgImages(QObject* owner)
    : TJfPkgInfo(imagesKind(), owner), m_images(std::make_unique<TJfPkgImagesImages>(this)) {
    SetDefaultExt(QStringLiteral("pim"));
}

TJfPkgImages::~TJfPkgImages() {
    markDestroying();
    // Done while the package is still whole, because Clear works through the owner; the list's own
    // destructor then finds it empty.
    m_images->Clear();
}

void TJfPkgImages::dropReferencesInto(const TJfPkgInfo* package) {
    // The cast is unchecked, so the caller must pass an images package.
    TJfMemoryImage::DropInto(static_cast<const TJfPkgImages*>(package)->Images());
}

void TJfPkgImages::refreshReferences() {
    TJfMemoryImage::RecheckUnresolved();
    TJfMemoryImage::Refresh();
}

void TJfPkgImages::AssignMaskWindow(const TJfPkgImages& other) {
    m_maskWindow = other.m_maskWindow;
    m_maskWindowZoom = other.m_maskWindowZoom;
    m_maskDiagonals = other.m_maskDiagonals;
    m_maskExternal = other.m_maskExternal;
}

void TJfPkgImages::readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) {
    std::vector<std::unique_ptr<TJfPkgImagesImage>> items;
    // A zero or negative count reads no items. A read failure throws before replaceItems, so the
    // package keeps its present items and settings.
    const qint32 count = reader.readInteger();
    for (qint32 i = 0; i < count; ++i) { // no room is reserved: every item must be in the stream
        auto item = std::make_unique<TJfPkgImagesImage>();
        item->readRecord(reader, version, true);
        items.push_back(std::move(item));
    }
    // The locals start from the present values, so whatever an older stream lacks stays unchanged:
    // version 3 brings the ten integers below but neither design.State nor the two booleans,
    // version 2 none of them.
    JfWindowPlacement design = m_designWindow, mask = m_maskWindow;
    qint32 zoom = m_maskWindowZoom;
    bool diagonals = m_maskDiagonals, external = m_maskExternal;
    if (version >= 3) {
        for (qint32* field : {&design.Left, &design.Top, &design.Width, &design.Height, &mask.Left, &mask.Top,
                              &mask.Width, &mask.Height, &zoom, &mask.State})
            *field = reader.readInteger();
    }
    if (version >= 4)
        design.State = reader.readInteger();
    if (version >= 6) {
        diagonals = reader.readBoolean();
        external = reader.readBoolean();
    }

    replaceItems(description, [&] {
        m_images->adopt(items);
        m_designWindow = design;
        m_maskWindow = mask;
        m_maskWindowZoom = zoom;
        m_maskDiagonals = diagonals;
        m_maskExternal = external;
    });
}

void TJfPkgImages::writeItems(jfpkg::PkgWriter& writer) const {
    writer.writeInteger(m_images->Count());
    for (int i = 0; i < m_images->Count(); ++i)
        m_images->GetItems(i)->writeRecord(writer);
    // Always writes the newest layout, in exactly the order readItems expects: ten integers known
    // since version 3, design.State since 4, then the booleans since 6. A new field belongs at the
    // end, with its own version test in readItems.
    for (qint32 field : {m_designWindow.Left, m_designWindow.Top, m_designWindow.Width, m_designWindow.Height,
                         m_maskWindow.Left, m_maskWindow.Top, m_maskWindow.Width, m_maskWindow.Height, m_maskWindowZoom,
                         m_maskWindow.State, m_designWindow.State})
        writer.writeInteger(field);
    writer.writeBoolean(m_maskDiagonals);
    writer.writeBoolean(m_maskExternal);
}

TJfPkgImages* FindPkgImages(const QString& name) {
    const JfPkgHost* host = JfPkgHost::instance();
    // Without a host the two reserved packages are passed as null. The cast holds because this
    // registry belongs to the images kind.
    return static_cast<TJfPkgImages*>(imagesKind().registry.findByName(name, host ? host->SystemImages() : nullptr,
                                                                       host ? host->UserImages() : nullptr));
}
