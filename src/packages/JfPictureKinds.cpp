/*
 * Maps class names and file extensions to picture kinds and decodes a picture's bytes with the Qt
 * reader of its kind. Lookups answer pointers into one constant table that lives to the program's
 * end, so callers may keep them but never delete them. Kinds with an empty readerFormat are known
 * by name but yield no size or picture.
 */
#include "packages/JfPictureKinds.h"

#include <QBuffer>
#include <QImageReader>

#include <array>

namespace jfpkg {

namespace {

// bitmapKind and standaloneImageKind pick rows 0 and 6 by position, so a row added or moved must
// keep these two in place.
const std::array<JfPictureKind, 7>& kinds() {
    static const std::array<JfPictureKind, 7> table = {{
        {QStringLiteral("TBitmap"), {QStringLiteral("bmp")}, "bmp"},
        {QStringLiteral("TIcon"), {QStringLiteral("ico")}, "ico"},
        {QStringLiteral("TMetafile"), {QStringLiteral("wmf"), QStringLiteral("emf")}, {}},
        {QStringLiteral("TJPEGImage"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}, "jpeg"},
        {QStringLiteral("TGIFImage"), {QStringLiteral("gif")}, "gif"},
        {QStringLiteral("TPngImage"), {QStringLiteral("png")}, "png"},
        {QStringLiteral("TJfImageIMJF"), {QStringLiteral("imjf")}, {}},
    }};
    return table;
}

} // namespace

const JfPictureKind* pictureKindByName(const QString& className) {
    for (const JfPictureKind& kind : kinds())
        if (kind.className.compare(className, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

const JfPictureKind* pictureKindByExtension(const QString& extension) {
    for (const JfPictureKind& kind : kinds())
        if (kind.extensions.contains(extension, Qt::CaseInsensitive))
            return &kind;
    return nullptr;
}

const JfPictureKind& bitmapKind() {
    return kinds()[0];
}

const JfPictureKind& standaloneImageKind() {
    return kinds()[6];
}

namespace {

// Runs `use` with Qt's reader of the kind over the bytes; nothing when the kind has no reader.
template <class Result, class Use> Result withReader(const JfPictureKind& kind, const QByteArray& bytes, Use&& use) {
    // The default result is an invalid size or a null image. With an empty format QImageReader
    // would guess one from the bytes instead.
    if (kind.readerFormat.isEmpty() || bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, kind.readerFormat);
    return use(reader);
}

} // namespace

QSize readerPictureSize(const JfPictureKind& kind, const QByteArray& bytes) {
    return withReader<QSize>(kind, bytes, [](QImageReader& reader) {
        const QSize size = reader.size();
        // An unknown header size costs a full decode; if that fails too, the null image gives 0 x
        // 0.
        return size.isValid() ? size : reader.read().size();
    });
}

QImage readerPicture(const JfPictureKind& kind, const QByteArray& bytes) {
    return withReader<QImage>(kind, bytes, [](QImageReader& reader) { return reader.read(); });
}

} // namespace jfpkg
