#include "backup/VtbWriter.h"

#include "backup/VtbEntry.h"
#include "platform/Cp1252.h"
#include "platform/DiskSync.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QScopeGuard>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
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

    // Workers take the next file as soon as they are free, up to `window` files ahead of the one
    // written next: a large file no longer holds the others back, and memory stays bounded.
    const int total = int(sources.size());
    const int window = 2 * m_workers;
    std::vector<std::optional<Packed>> ready(static_cast<size_t>(total));
    std::mutex mutex;
    std::condition_variable changed;
    int handedOut = 0;
    int written = 0;
    bool stop = false;
    const auto work = [&] {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return stop || (handedOut < total && handedOut < written + window); });
            if (stop)
                return;
            const int index = handedOut++;
            lock.unlock();
            Packed packed;
            try {
                packed = readAndPack(sources[index]);
            } catch (const std::exception& e) {
                packed.error = QStringLiteral("\"%1\": %2").arg(sources[index].path, QString::fromLocal8Bit(e.what()));
            }
            lock.lock();
            ready[size_t(index)] = std::move(packed);
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    // Whatever way this ends, no worker is left reading a file behind it.
    const auto joinAll = qScopeGuard([&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : threads)
            t.join();
    });
    for (int i = 0; i < std::min(m_workers, total); ++i)
        threads.emplace_back(work);

    platform::EarlyWriteback writeback(out.device());
    while (written < total) {
        Packed packed;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ready[size_t(written)].has_value(); });
            packed = std::move(*ready[size_t(written)]);
            ready[size_t(written)].reset();
        }
        if (!packed.error.isEmpty()) {
            m_error = packed.error;
            return false;
        }
        if (!packed.bytes.isEmpty()) {
            if (!out.write(packed.bytes)) {
                m_error = out.errorString();
                return false;
            }
            writeback.written(packed.bytes.size());
            ++m_entries;
        }
        {
            const std::lock_guard lock(mutex);
            ++written;
        }
        changed.notify_all();
        if (progress)
            progress(written, total);
    }
    if (!out.commit()) {
        m_error = out.errorString();
        return false;
    }
    return true;
}
