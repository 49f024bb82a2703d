#include "backup/VtbWriter.h"

#include "backup/OrderedWorkers.h"
#include "backup/VtbEntry.h"
#include "platform/Cp1252.h"
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <zlib.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

void appendLe32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// The packed entry of one file, or why it could not be made.
struct Packed {
    QByteArray bytes;
    QString error;
};

Packed readAndPack(const VtbSource& source) {
    Packed packed;
    // Only regular files: a FIFO or a device in the data folders must not stall the backup.
    const std::optional<QByteArray> contents =
        platform::readRegularFile(source.path, qint64(vtb::kMaxEntrySize), &packed.error);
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
        if (progress)
            progress(written + 1, total);
    }
    if (!out.commit()) {
        m_error = out.errorString();
        return false;
    }
    return true;
}
