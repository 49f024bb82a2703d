#include "backup/VtbWriter.h"

#include "backup/VtbEntry.h"
#include "platform/Cp1252.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QThread>

#include <zlib.h>

#include <deque>
#include <future>
#include <new>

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

int VtbWriter::defaultWorkers() {
    return qMax(1, QThread::idealThreadCount());
}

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

    const int total = int(sources.size());
    std::deque<std::future<Packed>> inFlight;
    int next = 0;
    // The futures of std::async wait for their worker when dropped, so leaving early never leaves
    // a worker reading a file behind.
    for (int done = 0; done < total; ++done) {
        while (next < total && int(inFlight.size()) < m_workers) {
            const VtbSource source = sources[next++];
            inFlight.push_back(std::async(std::launch::async, [source] { return readAndPack(source); }));
        }
        Packed packed;
        try {
            packed = inFlight.front().get();
        } catch (const std::exception& e) {
            packed.error = QStringLiteral("\"%1\": %2").arg(sources[done].path, QString::fromLocal8Bit(e.what()));
        }
        inFlight.pop_front();
        if (!packed.error.isEmpty()) {
            m_error = packed.error;
            return false;
        }
        if (!packed.bytes.isEmpty()) {
            if (!out.write(packed.bytes)) {
                m_error = out.errorString();
                return false;
            }
            ++m_entries;
        }
        if (progress)
            progress(done + 1, total);
    }
    if (!out.commit()) {
        m_error = out.errorString();
        return false;
    }
    return true;
}
