#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// The picture kinds a package item can hold, known in files by their class name. Each is decoded
// by Qt's image reader of its format (JPEG through libjpeg); a kind without a reader here
// (metafiles) keeps its bytes but shows nothing.
struct JfPictureKind {
    QString className;
    QStringList extensions; // without the dot, lower case; the first is the kind's own
    QByteArray readerFormat;
};

namespace jfpkg {

const JfPictureKind* pictureKindByName(const QString& className);
const JfPictureKind* pictureKindByExtension(const QString& extension); // ignoring case, no dot
const JfPictureKind& bitmapKind();
const JfPictureKind& standaloneImageKind(); // a stand-alone image file, read through an item

// The picture's size from its header, decoding it only when the reader cannot tell.
QSize readerPictureSize(const JfPictureKind& kind, const QByteArray& bytes);
QImage readerPicture(const JfPictureKind& kind, const QByteArray& bytes);

} // namespace jfpkg
