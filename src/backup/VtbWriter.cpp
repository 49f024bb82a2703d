#include "backup/VtbWriter.h"

#include "backup/VtbEntry.h"
#include "platform/Cp1252.h"
#include "platform/DiskSync.h"
#include "platform/OrderedWorkers.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <zlib.h>

#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

void appendLe32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The packed entry of one file, or why it could not be made, and the file's permissions.
struct Packed {
    QByteArray bytes;
    QString error;
    mode_t permissions = 07777;
};

// The file's bytes, when it is the regular file listed and has no other name.
std::optional<QByteArray> readSource(const VtbSource& source, Packed& packed) {
    // Only regular files: a FIFO or a device in the data folders must not stall the backup.
    QFile file;
    if (!platform::openRegularFileNotLink(file, source.path, &packed.error))
        return std::nullopt;
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0 || info.st_nlink != 1) {
        packed.error = QStringLiteral("\"%1\" ha altri nomi sul disco (collegamento fisico): non entra nel backup")
                           .arg(source.path);
        return std::nullopt;
    }
    if (source.inode != 0 && (quint64(info.st_dev) != source.device || quint64(info.st_ino) != source.inode)) {
        packed.error = QStringLiteral("\"%1\" è stato sostituito durante il backup").arg(source.path);
        return std::nullopt;
    }
    packed.permissions = info.st_mode & 07777;
    QByteArray bytes = platform::readAtMost(file, qint64(vtb::kMaxEntrySize));
    if (file.error() != QFileDevice::NoError) {
        packed.error = QStringLiteral("impossibile leggere il file \"%1\": %2").arg(source.path, file.errorString());
        return std::nullopt;
    }
    if (bytes.size() > qsizetype(vtb::kMaxEntrySize)) {
        packed.error =
            QStringLiteral("il file \"%1\" supera i %2 byte ammessi").arg(source.path).arg(vtb::kMaxEntrySize);
        return std::nullopt;
    }
    return bytes;
}

Packed readAndPack(const VtbSource& source) {
    Packed packed;
    const std::optional<QByteArray> contents = readSource(source, packed);
    if (!contents)
        return packed;
    packed.bytes = VtbWriter::packEntry(source.name, *contents);
    if (!contents->isEmpty() && packed.bytes.isEmpty())
        packed.error = QStringLiteral("\"%1\" non si comprime").arg(source.path);
    return packed;
}

} // namespace

VtbWriter::VtbWriter(int workers) : m_workers(qMax(1, workers)) {}

QByteArray VtbWriter::packEntry(const QString& name, const QByteArray& contents) {
    if (contents.isEmpty())
        return {};
    const QByteArray storedName = platform::cp1252::encode(name).left(255);
    uLongf packedSize = compressBound(uLong(contents.size()));
    QByteArray stream(qsizetype(packedSize), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(stream.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(contents.constData()), uLong(contents.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    QByteArray entry;
    entry.reserve(2 + storedName.size() + 8 + qsizetype(packedSize));
    entry.append(char(0));
    entry.append(char(storedName.size()));
    entry.append(storedName);
    appendLe32(entry, quint32(contents.size()));
    appendLe32(entry, quint32(packedSize));
    entry.append(stream.constData(), qsizetype(packedSize));
    return entry;
}

bool VtbWriter::write(const QString& fileName, const QList<VtbSource>& sources) {
    m_entries = 0;
    m_error.clear();
    platform::SaveFile out(fileName);
    if (!out.open()) {
        m_error = out.errorString();
        return false;
    }
    // Readable by its owner alone while it is written; then by whoever may read all the files in it.
    struct stat created {};
    mode_t permissions = ::fstat(out.device().handle(), &created) == 0 ? created.st_mode & 0666 : 0600;
    (void)::fchmod(out.device().handle(), permissions & 0600);

    // Workers take the next file as soon as they are free, up to twice their number ahead of the
    // one written next: a large file no longer holds the others back, and memory stays bounded.
    const int total = int(sources.size());
    std::vector<Packed> ready(static_cast<size_t>(total));
    OrderedWorkers workers(m_workers, total, 2 * m_workers, [&](int index, int) {
        ready[size_t(index)] = readAndPack(sources[index]);
        return ready[size_t(index)].error;
    });

    platform::EarlyWriteback writeback(out.device());
    for (int written = 0; written < total; ++written) {
        if (const QString error = workers.waitFor(written); !error.isEmpty()) {
            m_error = ready[size_t(written)].error.isEmpty()
                          ? QStringLiteral("\"%1\": %2").arg(sources[written].path, error)
                          : error;
            return false;
        }
        const QByteArray packed = std::exchange(ready[size_t(written)].bytes, {});
        if (!packed.isEmpty()) {
            if (!out.write(packed)) {
                m_error = out.errorString();
                return false;
            }
            writeback.written(packed.size());
            ++m_entries;
        }
        permissions &= ready[size_t(written)].permissions;
        if (progress)
            progress(written + 1, total);
        if (stopRequested && stopRequested()) {
            m_error = QStringLiteral("backup interrotto");
            return false;
        }
    }
    if (::fchmod(out.device().handle(), permissions) != 0 || !out.commit()) {
        m_error = out.errorString().isEmpty() ? QStringLiteral("permessi del backup non impostati") : out.errorString();
        return false;
    }
    return true;
}
