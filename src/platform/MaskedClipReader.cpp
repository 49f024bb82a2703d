/*
 * Presents a stored clip as a read-only device. The header that fits the file's name is looked up
 * once, and readData() passes it to putHead() with each block read and the block's position in the
 * file.
 */
#include "platform/MaskedClipReader.h"

#include "platform/ClipMask.h"
#include "platform/RegularFile.h"

#include <QUrl>

namespace platform {

MaskedClipReader::MaskedClipReader(const QString& fileName, QObject* parent) : QIODevice(parent), m_fileName(fileName) {
    if (const ClipMask* kind = clipMaskForStored(fileName))
        m_header = kind->standard;
}

MaskedClipReader::~MaskedClipReader() = default;

bool MaskedClipReader::open(OpenMode mode) {
    // Exactly reading is accepted: a mode that adds writing, or lacks reading, is refused.
    if ((mode & ReadWrite) != ReadOnly) {
        setErrorString(QStringLiteral("Il filmato si apre solo in lettura."));
        return false;
    }
    // A FIFO or a device in a clip's place must not hold the player.
    QString error;
    if (!openRegularFile(m_file, m_fileName, &error)) {
        setErrorString(error);
        return false;
    }
    // Without QIODevice's own buffer, pos() in readData() is the place of the first byte asked
    // for.
    return QIODevice::open(mode | Unbuffered);
}

void MaskedClipReader::close() {
    QIODevice::close();
    m_file.close();
}

qint64 MaskedClipReader::size() const {
    return m_file.size();
}

bool MaskedClipReader::seek(qint64 pos) {
    if (pos < 0 || pos > size())
        return false;
    // Moves just the device's position; readData() moves the file. Seeking to the very end is
    // allowed.
    return QIODevice::seek(pos);
}

QUrl MaskedClipReader::playableUrl() const {
    const ClipMask* kind = clipMaskForStored(m_fileName);
    return QUrl::fromLocalFile(kind ? withExtension(m_fileName, kind->playableExtension) : m_fileName);
}

qint64 MaskedClipReader::readData(char* data, qint64 maxSize) {
    const qint64 position = pos();
    if (!m_file.seek(position))
        return -1;
    const qint64 count = m_file.read(data, maxSize);
    // End of file and read errors are passed on with the buffer left alone.
    if (count <= 0)
        return count;
    putHead(m_header, position, data, count);
    return count;
}

qint64 MaskedClipReader::writeData(const char*, qint64) {
    return -1;
}

} // namespace platform
