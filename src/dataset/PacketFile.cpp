/*
 * Reads stored tables from disk at three depths: the whole table, just its record count, or its
 * first records. The first two take the file's bytes through one shared helper, up to the size
 * limit, and then decode them. The head read fetches a growing prefix instead and stops as soon as
 * the decoder has enough. Refusals leave an Italian message in *error, which must point to a
 * string.
 */
#include "dataset/PacketFile.h"

#include "dataset/DataPacket.h"
#include "dataset/RecordCountMemo.h"
#include "platform/RegularFile.h"

#include <algorithm>

namespace datapacket {

namespace {

// The bytes of the file and, in *stamp, the stamp of the file they were read from.
std::optional<QByteArray> readStampedFile(const QString& fileName, QString* error, platform::FileStamp* stamp) {
    if (fileName.isEmpty()) {
        *error = QStringLiteral("Nome del file non indicato.");
        return std::nullopt;
    }
    platform::RegularFileReader file;
    QString reason;
    if (!file.open(fileName, &reason)) {
        *error = file.missing() ? QStringLiteral("Il file \"%1\" non esiste.").arg(fileName)
                                : QStringLiteral("Impossibile leggere l'archivio: %1.").arg(reason);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = file.readAll(kMaxFileSize, &reason);
    if (!bytes) {
        *error = QStringLiteral("Impossibile leggere l'archivio: %1.").arg(reason);
        return std::nullopt;
    }
    // Written only once the bytes are in hand: after any failure *stamp keeps what the caller had.
    if (stamp)
        *stamp = file.stamp();
    return bytes;
}

} // namespace

std::optional<QByteArray> readFile(const QString& fileName, QString* error) {
    return readStampedFile(fileName, error, nullptr);
}

std::optional<ReadTable> readTable(const QString& fileName, QString* error) {
    ReadTable table;
    const std::optional<QByteArray> bytes = readStampedFile(fileName, error, &table.stamp);
    if (!bytes)
        return std::nullopt;
    QString reason;
    // The table is a local, so whatever was stored in it before a refusal goes away with it.
    if (!read(*bytes, &table.records, &reason)) {
        *error = invalidPacket(fileName, reason);
        return std::nullopt;
    }
    return table;
}

QString invalidPacket(const QString& sourceName, const QString& reason) {
    return QStringLiteral("Il file \"%1\" non è un archivio valido: %2").arg(sourceName, reason);
}

bool countRecordsInFile(const QString& fileName, int* count, QString* error) {
    // A count kept from an earlier loading answers before the file's bytes are asked for.
    if (const std::optional<int> kept = rememberedRecordCount(fileName)) {
        *count = *kept;
        return true;
    }
    const std::optional<QByteArray> bytes = readFile(fileName, error);
    if (!bytes)
        return false;
    QString reason;
    if (!countRecords(*bytes, count, &reason)) {
        *error = invalidPacket(fileName, reason);
        return false;
    }
    return true;
}

FileHead readFileHead(const QString& fileName, int maxRows, RecordStore* out, QString* error,
                      platform::FileStamp* stamp) {
    if (fileName.isEmpty()) {
        *error = QStringLiteral("Nome del file non indicato.");
        return FileHead::Refused;
    }
    platform::RegularFileReader file;
    QString reason;
    const bool opened = file.open(fileName, &reason);
    // Passed on before the outcome of open() is looked at, so the caller gets a stamp for a file
    // that did not open too.
    if (stamp)
        *stamp = file.stamp();
    if (!opened) {
        *error = QStringLiteral("Impossibile leggere l'archivio: %1.").arg(reason);
        return FileHead::Refused;
    }
    const qint64 size = file.size();
    if (size > kMaxFileSize) {
        *error = QStringLiteral("Impossibile leggere l'archivio: il file \"%1\" supera i %2 byte.")
                     .arg(fileName)
                     .arg(kMaxFileSize);
        return FileHead::Refused;
    }
    // A student archive's header and first records take a kilobyte or two of its hundreds.
    constexpr qint64 kFirstRead = 4 * 1024;
    QByteArray bytes;
    // The target grows fourfold a round, capped at the file's size: a 50000-byte file is tried at
    // 4096, 16384 and then 50000 bytes. Each round asks only for what is still missing.
    for (qint64 wanted = std::min(size, kFirstRead);; wanted = std::min(size, wanted * 4)) {
        const qint64 got = file.readMore(&bytes, wanted - bytes.size());
        // A file that shrank while it was read is read again by the whole load, which sees it as it is.
        if (got <= 0 && bytes.size() < wanted)
            return FileHead::NeedsWholeLoad;
        // After a short read the next round asks for the rest, up to a larger target or the file's
        // size.
        if (bytes.size() < wanted)
            continue;
        if (!looksLikeBinary(bytes))
            return FileHead::NeedsWholeLoad;
        switch (readBinaryHead(bytes, size, maxRows, out, &reason)) {
        case HeadRead::Read:
            return FileHead::Read;
        case HeadRead::NeedsWholeFile:
            return FileHead::NeedsWholeLoad;
        case HeadRead::Refused:
            *error = invalidPacket(fileName, reason);
            return FileHead::Refused;
        case HeadRead::NeedsMoreBytes:
            // With the whole file in hand there is no longer prefix to try; without this test the
            // loop would offer the same bytes for ever.
            if (bytes.size() >= size)
                return FileHead::NeedsWholeLoad;
            // Leaves only the switch: the loop goes on with the larger target.
            break;
        }
    }
}

} // namespace datapacket
