/*
 * Keeps one picture as encoded bytes and moves it between picture files, stand-alone image streams
 * and package records. Pixels are decoded only on request and cached, so whatever replaces the
 * bytes must also drop the caches. Functions that take an error pointer run their body inside
 * jfpkg::guard, while the private ones raise. A change to a listed item goes to the references
 * through TJfMemoryImage and to the package through Change(), mostly by way of pictureChanged(). A
 * stand-alone image has neither list nor package, so code shared by both forms tests for them
 * first.
 */
#include "packages/JfPkgImagesImage.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgItemRef.h"
#include "packages/PkgCodec.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>

#include <functional>

namespace {

// Bytes 0-1 hold the id, 4-5 the width and 6-7 the height, little-endian. Bytes 2-3 are written as
// zero and skipped on reading.
constexpr int kRecordHeaderSize = 8;
// A stand-alone image may hold another; deeper nesting than this is refused as malformed.
constexpr int kMaxNesting = 8;
// Counts the loadFromStreamIMJF calls now on the stack, whichever items they belong to. Depth
// grows because a load ends in ReCalcSize, which loads the image held inside.
int nesting = 0;

class NestingGuard {
public:
    // When a constructor throws, its destructor does not run, so the count is put back by hand.
    // Eight levels pass; the ninth raises it to 9, returns it to 8 and fails.
    NestingGuard() {
        if (++nesting > kMaxNesting) {
            --nesting;
            jfpkg::raiseReadError();
        }
    }
    ~NestingGuard() { --nesting; }
};

// A region data block: a 32-byte header (size, type, rectangle count, ...) and the rectangles
// as left, top, right, bottom. Only the rectangles the block really holds are taken.
QRegion regionFrom(const QByteArray& data) {
    if (data.size() < 32)
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
    // The header gives its own size and the rectangles start right after it, so a header longer
    // than 32 bytes is accepted as long as it lies within the block.
    if (headerSize < 32 || headerSize > quint32(data.size()))
        return {};
    const quint32 declared = qFromLittleEndian<quint32>(bytes + 8);
    // The declared count is capped by the room left: an 80-byte block with a 32-byte header yields
    // (80 - 32) / 16 = 3 rectangles even if it declares 1000.
    const quint32 count = qMin<quint32>(declared, (quint32(data.size()) - headerSize) / 16);
    QRegion region;
    for (quint32 i = 0; i < count; ++i) {
        const uchar* r = bytes + headerSize + i * 16;
        const qint32 left = qFromLittleEndian<qint32>(r), top = qFromLittleEndian<qint32>(r + 4);
        const qint32 right = qFromLittleEndian<qint32>(r + 8), bottom = qFromLittleEndian<qint32>(r + 12);
        // Right and bottom are exclusive: left 2 and right 5 make a width of 3. Empty and inverted
        // rectangles add nothing.
        if (right > left && bottom > top)
            region += QRect(left, top, right - left, bottom - top);
    }
    return region;
}

// Needs a non-null picture. ARGB32 gives one QRgb per pixel, which the scan-line cast relies on.
// Each pixel exactly equal to the key is cleared, inside the drawing as well as around it.
QImage withTransparentCorner(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

bool isStandaloneExtension(const QString& extension) {
    return extension.compare(QLatin1String(".IMJF"), Qt::CaseInsensitive) == 0;
}

// A body that fails must throw: the exception passes over commit(), so a half-written file is not
// committed.
void writeAtomically(const QString& fileName, const QString& reporter, const std::function<void(QIODevice&)>& body) {
    platform::SaveFile file(fileName);
    if (!file.open())
        jfpkg::raiseText(reporter, QStringLiteral("Impossibile scrivere il file '%1': %2").arg(fileName, file.errorString()));
    body(file.device());
    if (!file.commit())
        jfpkg::raiseText(reporter, QStringLiteral("Impossibile scrivere il file '%1': %2").arg(fileName, file.errorString()));
}

} // namespace

TJfPkgImagesImage::TJfPkgImagesImage(TJfPkgImagesImages* owner) : m_owner(owner) {}

TJfPkgImagesImage::~TJfPkgImagesImage() {
    // A reference must never keep an item that is gone, loading or not.
    TJfMemoryImage::DropItem(this);
    // Stand-alone images and items not yet listed end here, having no index entry to give up.
    if (!m_owner || !m_owner->m_items.contains(this))
        return;
    m_owner->m_index.unplace(this, m_id);
    m_owner->m_items.removeOne(this);
    // Loading and shutdown remove items in bulk, so the refresh and the change notice are left out
    // for them.
    if (!packageLoading() && !JfPkgHost::IsClosing()) {
        TJfMemoryImage::Refresh();
        package()->Change();
    }
}

TJfPkgImages* TJfPkgImagesImage::package() const {
    return m_owner ? m_owner->Owner() : nullptr;
}

bool TJfPkgImagesImage::packageLoading() const {
    return package() && package()->IsLoading();
}

QString TJfPkgImagesImage::reporterName() const {
    return package() ? package()->objectName() : QString();
}

// With no kind found, the name read from the record is returned, so writeRecord puts the same name
// back into the file.
QString TJfPkgImagesImage::GraphicName() const {
    return m_kind ? m_kind->className : m_graphicName;
}

// 64x16 gives 4 frames; 80x16 would give 5 and counts as one picture, as do 50x16 and 16x32, whose
// widths are no multiple of the height. The result is at least 1, so callers may divide by it.
int TJfPkgImagesImage::FramesOf(int width, int height) {
    if (height <= 0 || width <= 0 || width % height != 0 || width / height >= 5)
        return 1;
    return width / height;
}

bool TJfPkgImagesImage::SetId(int id, QString* error) {
    return jfpkg::guard(error, [&] {
        if (id == m_id)
            return;
        // Only a listed owner can have clashing ids, so a stand-alone image takes any number.
        // During a package load this check is skipped.
        if (m_owner && !packageLoading())
            m_owner->checkId(id);
        setId(id);
    });
}

void TJfPkgImagesImage::setId(int id) {
    const bool listed = m_owner && m_owner->m_items.contains(this);
    // The index is keyed by id, so the item has to leave under the old number before m_id changes.
    if (listed)
        m_owner->m_index.unplace(this, m_id);
    m_id = id;
    if (!listed)
        return;
    m_owner->m_index.place(this, id);
    if (packageLoading())
        return;
    TJfMemoryImage::RecheckUnresolved();
    TJfMemoryImage::DropItem(this);
    TJfMemoryImage::Refresh();
    package()->Change();
}

// Restores the values a new item starts with. The mask data itself goes in dropBuffers().
void TJfPkgImagesImage::resetMasks() {
    m_maskAdjusts = false;
    m_maskSyncHor = m_maskSyncVer = true;
    std::fill(std::begin(m_margins), std::end(m_margins), 1);
}

// m_bitmap and m_picture are derived from m_native. If they outlived it, Picture() and
// ReadStream() would go on returning the former picture.
void TJfPkgImagesImage::dropBuffers() {
    m_native.clear();
    m_bitmap.clear();
    m_picture = QImage();
    m_externalMask.clear();
    m_internalMask.clear();
}

void TJfPkgImagesImage::pictureChanged() {
    TJfMemoryImage::DropItem(this);
    TJfMemoryImage::Refresh();
    if (package())
        package()->Change();
}

// Copies the picture and its masks but not the id or the protected flag, which stay with the
// receiving item. The caches start empty and are rebuilt on request.
void TJfPkgImagesImage::takePicture(const TJfPkgImagesImage& source) {
    m_kind = source.m_kind;
    m_graphicName = source.m_graphicName;
    m_width = source.m_width;
    m_height = source.m_height;
    m_native = source.m_native;
    m_externalMask = source.m_externalMask;
    m_internalMask = source.m_internalMask;
    m_bitmap.clear();
    m_picture = QImage();
    m_maskAdjusts = source.m_maskAdjusts;
    m_maskSyncHor = source.m_maskSyncHor;
    m_maskSyncVer = source.m_maskSyncVer;
    std::copy(std::begin(source.m_margins), std::end(source.m_margins), std::begin(m_margins));
}

void TJfPkgImagesImage::Assign(const TJfPkgImagesImage& source) {
    takePicture(source);
    pictureChanged();
}

void TJfPkgImagesImage::ReCalcSize() {
    if (!m_kind)
        return;
    QSize size;
    // The size is that of the image inside. Loading it runs ReCalcSize there too, so nested images
    // are followed inwards.
    if (m_kind == &jfpkg::standaloneImageKind()) {
        TJfPkgImagesImage inner;
        if (loadInner(inner))
            size = QSize(inner.Width(), inner.Height());
    } else {
        size = jfpkg::readerPictureSize(*m_kind, m_native);
    }
    // A default QSize is invalid, so when the inner image cannot be loaded the width and height
    // already held, such as those from the record, stay.
    if (size.isValid()) {
        m_width = size.width();
        m_height = size.height();
    }
}

// The stand-alone image this item's picture holds.
bool TJfPkgImagesImage::loadInner(TJfPkgImagesImage& inner) const {
    QBuffer buffer;
    buffer.setData(m_native);
    buffer.open(QIODevice::ReadOnly);
    return inner.LoadFromStreamIMJF(buffer);
}

QImage TJfPkgImagesImage::Picture() {
    // A failed decode leaves m_picture null, so the next call tries again.
    if (!m_picture.isNull() || Empty() || !m_kind)
        return m_picture;
    if (m_kind == &jfpkg::standaloneImageKind()) {
        TJfPkgImagesImage inner;
        if (loadInner(inner))
            m_picture = inner.Picture();
    } else {
        m_picture = jfpkg::readerPicture(*m_kind, m_native);
    }
    return m_picture;
}

QByteArray TJfPkgImagesImage::ReadStream() {
    if (Empty() || !m_kind)
        return {};
    // These bytes are already in bitmap-file form and need no second copy.
    if (m_kind == &jfpkg::bitmapKind())
        return m_native;
    if (m_bitmap.isEmpty()) {
        const QImage picture = Picture();
        if (picture.isNull())
            return {};
        QBuffer buffer(&m_bitmap);
        buffer.open(QIODevice::WriteOnly);
        // The buffer writes straight into m_bitmap, which is the cache. RGB32 has no alpha, so
        // transparency is lost in this form.
        picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    }
    return m_bitmap;
}

void TJfPkgImagesImage::LoadFromStream(QIODevice& stream, const JfPictureKind* kind) {
    // Without a kind the item stays untouched, since nothing has been dropped yet.
    if (!kind)
        return;
    resetMasks();
    dropBuffers();
    m_kind = kind;
    m_graphicName = kind->className;
    if (!stream.isSequential())
        stream.seek(0);
    m_native = stream.readAll();
    ReCalcSize();
    pictureChanged();
}

bool TJfPkgImagesImage::LoadFromStreamIMJF(QIODevice& stream, QString* error) {
    return jfpkg::guard(error, [&] { loadFromStreamIMJF(stream); });
}

void TJfPkgImagesImage::loadFromStreamIMJF(QIODevice& stream) {
    NestingGuard nested;
    QBuffer whole;
    QIODevice* device = &stream;
    // A sequential device cannot be rewound, so its remaining bytes are copied into a buffer that
    // can.
    if (stream.isSequential()) {
        whole.setData(stream.readAll());
        whole.open(QIODevice::ReadOnly);
        device = &whole;
    } else if (!stream.seek(0)) {
        jfpkg::raiseReadError();
    }
    jfpkg::PkgReader reader(*device);
    const jfpkg::PkgHeader header = reader.readHeader();
    // A lone image has no list to name; it reports under its own class name.
    const QString reporter = QLatin1String(m_owner ? "TJfPkgImagesImages" : "TJfPkgImagesImage");
    if (!header.matches(jfpkg::signatureOf("JfPkgImage")))
        jfpkg::raise(reporter, jfpkg::msgBadImagesFile, {QStringLiteral("Stream")});
    // Older versions are accepted; readRecord skips the fields they lack.
    if (header.version > TJfPkgImages::Version)
        jfpkg::raise(reporter, jfpkg::msgBadImagesVersion, {QStringLiteral("Stream")});
    // Reading goes into a separate item first, so an error halfway through the record leaves this
    // one as it was. The id in the record is ignored and this item keeps its own.
    TJfPkgImagesImage parsed;
    parsed.readRecord(reader, header.version, false);
    takePicture(parsed);
    // takePicture() leaves this flag out, so it is copied separately.
    m_protected = parsed.m_protected;
    ReCalcSize();
    pictureChanged();
}

bool TJfPkgImagesImage::LoadFromFile(const QString& fileName, QString* error) {
    return jfpkg::guard(error, [&] {
        if (QFileInfo(fileName).fileName().trimmed().isEmpty())
            jfpkg::raise(reporterName(), jfpkg::msgMissingFileName);
        // The extension comes with its dot, hence mid(1) for the lookup: ".bmp" is looked up as
        // "bmp". It is settled before the file is opened, and a null kind afterwards means the
        // stand-alone form.
        const QString extension = jfpkg::extensionOf(fileName);
        if (extension.isEmpty())
            jfpkg::raise(reporterName(), jfpkg::msgMissingExtension);
        const JfPictureKind* kind = nullptr;
        if (!isStandaloneExtension(extension)) {
            kind = jfpkg::pictureKindByExtension(extension.mid(1));
            if (!kind)
                jfpkg::raise(reporterName(), jfpkg::msgUnsupportedExtension, {extension});
        }
        QFile file;
        QString error;
        if (!platform::openRegularFile(file, fileName, &error))
            jfpkg::raiseText(reporterName(),
                             QStringLiteral("Impossibile aprire il file '%1': %2").arg(fileName, error));
        if (kind)
            LoadFromStream(file, kind);
        else
            loadFromStreamIMJF(file);
    });
}

bool TJfPkgImagesImage::SaveToStream(QIODevice& stream) const {
    // An empty item counts as saved with nothing written; otherwise a short write returns false.
    if (Empty())
        return true;
    if (!stream.isSequential())
        stream.seek(0);
    return stream.write(m_native) == m_native.size();
}

bool TJfPkgImagesImage::SaveToStreamIMJF(QIODevice& stream, QString* error) const {
    return jfpkg::guard(error, [&] {
        if (Empty())
            return;
        if (!stream.isSequential())
            stream.seek(0);
        jfpkg::PkgWriter writer(stream);
        writer.writeHeader(jfpkg::signatureOf("JfPkgImage"), TJfPkgImages::Version);
        writeRecord(writer);
    });
}

bool TJfPkgImagesImage::SaveToFile(const QString& fileName, QString* error) const {
    return jfpkg::guard(error, [&] {
        const QFileInfo info(fileName);
        if (info.fileName().trimmed().isEmpty())
            jfpkg::raise(reporterName(), jfpkg::msgMissingFileName);
        // Checked before a file is opened, so saving an empty item succeeds without creating or
        // replacing one.
        if (Empty())
            return;
        if (isStandaloneExtension(jfpkg::extensionOf(fileName))) {
            writeAtomically(fileName, reporterName(), [&](QIODevice& file) {
                QString failure;
                // SaveToStreamIMJF reports failure by its result. It is thrown again here so that
                // writeAtomically does not commit.
                if (!SaveToStreamIMJF(file, &failure))
                    throw EJfPkgError(failure);
            });
            return;
        }
        if (!m_kind)
            return;
        const QString extension = jfpkg::extensionOf(fileName);
        // The dot belongs to the extension and is cut with it: "sign.png" holding a kind whose
        // first extension is "bmp" is saved as "sign.bmp". A name without extension is kept whole.
        const QString base = fileName.left(fileName.size() - extension.size());
        writeAtomically(base + QLatin1Char('.') + m_kind->extensions.first(), reporterName(), [&](QIODevice& file) {
            if (!SaveToStream(file))
                jfpkg::raiseText(reporterName(), QStringLiteral("Impossibile scrivere il file '%1'").arg(fileName));
        });
    });
}

// The id, the protected flag and the place in the list stay. An item already empty sends no
// notice.
void TJfPkgImagesImage::Clear() {
    if (Empty())
        return;
    resetMasks();
    dropBuffers();
    m_kind = nullptr;
    m_graphicName.clear();
    m_width = m_height = 0;
    if (!packageLoading())
        pictureChanged();
}

void TJfPkgImagesImage::Draw(QPainter& painter, int x, int y, bool transparent) {
    DrawRect(painter, QRect(x, y, FrameWidth(), m_height), 0, false, transparent);
}

void TJfPkgImagesImage::DrawRect(QPainter& painter, const QRect& rect, int frame, bool stretch, bool transparent) {
    QImage picture = Picture();
    if (picture.isNull())
        return;
    if (transparent && !picture.hasAlphaChannel())
        picture = withTransparentCorner(picture);
    // Frames are counted on the decoded picture, since m_width and m_height may come from a record
    // that differs from it.
    const int frames = FramesOf(picture.width(), picture.height());
    const int frameWidth = picture.width() / frames;
    // An out-of-range frame is moved to the nearest one: frame 7 of a 64x16 strip becomes 3 and
    // starts at x = 48.
    const QRect source(qBound(0, frame, frames - 1) * frameWidth, 0, frameWidth, picture.height());
    if (stretch) {
        painter.drawImage(rect, picture, source);
        return;
    }
    painter.save();
    // Unstretched, a frame larger than the rectangle is cut at its edges. Intersecting keeps the
    // caller's clip in force, and save/restore gives it back afterwards.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawImage(rect.topLeft(), picture, source);
    painter.restore();
}

QRegion TJfPkgImagesImage::ExternalMaskRegion() const {
    return regionFrom(m_externalMask);
}

QRegion TJfPkgImagesImage::InternalMaskRegion() const {
    return regionFrom(m_internalMask);
}

// Expects a fresh item: fields that the version lacks keep their initial values. A version 4
// record ends after the three mask flags, leaving margins of 1, no internal mask and no
// protection.
void TJfPkgImagesImage::readRecord(jfpkg::PkgReader& reader, int version, bool takeId) {
    const QByteArray head = reader.readBytes(kRecordHeaderSize);
    const auto* raw = reinterpret_cast<const uchar*>(head.constData());
    if (takeId)
        m_id = qFromLittleEndian<quint16>(raw);
    m_width = qFromLittleEndian<quint16>(raw + 4);
    m_height = qFromLittleEndian<quint16>(raw + 6);
    m_graphicName = reader.readString();
    m_kind = jfpkg::pictureKindByName(m_graphicName);
    // The value is not used, but it must be consumed to reach the picture length that follows.
    if (version >= 2)
        reader.readBoolean();
    auto readBlock = [&reader](QByteArray& into) {
        const qint32 length = reader.readInteger();
        // A length of zero or less leaves the target as it was and takes no bytes.
        if (length > 0)
            into = reader.readBytes(length);
    };
    readBlock(m_native);
    if (version >= 2)
        readBlock(m_externalMask);
    if (version >= 3) {
        m_maskAdjusts = reader.readBoolean();
        m_maskSyncHor = reader.readBoolean();
        m_maskSyncVer = reader.readBoolean();
    }
    if (version >= 5)
        for (int& margin : m_margins)
            margin = reader.readInteger();
    if (version >= 6)
        readBlock(m_internalMask);
    if (version >= 7)
        m_protected = reader.readBoolean();
}

// Writes the full current layout, so its order must match readRecord with all version tests
// passed. A field added here needs a higher TJfPkgImages::Version and a test for it there.
void TJfPkgImagesImage::writeRecord(jfpkg::PkgWriter& writer) const {
    uchar head[kRecordHeaderSize] = {};
    // A stand-alone image with id -1 is stored as 65535; loadFromStreamIMJF does not take the id
    // back.
    qToLittleEndian(quint16(m_id), head);
    // Sizes are limited instead of wrapping: 70000 is stored as 65535, where a plain cast would
    // give 4464.
    qToLittleEndian(quint16(qBound(0, m_width, 0xFFFF)), head + 4);
    qToLittleEndian(quint16(qBound(0, m_height, 0xFFFF)), head + 6);
    writer.writeBytes(QByteArray(reinterpret_cast<const char*>(head), kRecordHeaderSize));
    writer.writeString(GraphicName());
    writer.writeBoolean(false);
    auto writeBlock = [&writer](const QByteArray& block) {
        writer.writeSize(block.size());
        writer.writeBytes(block);
    };
    writeBlock(m_native);
    writeBlock(m_externalMask);
    writer.writeBoolean(m_maskAdjusts);
    writer.writeBoolean(m_maskSyncHor);
    writer.writeBoolean(m_maskSyncVer);
    for (int margin : m_margins)
        writer.writeInteger(margin);
    writeBlock(m_internalMask);
    writer.writeBoolean(m_protected);
}
