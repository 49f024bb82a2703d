/*
 * Walks a container's entry headers with seeks and inflates the zlib streams they point to.
 * Listing stops after the header walk, checking goes on to inflate each stream without keeping its
 * bytes, and extracting inflates one entry into a device the caller supplies. The walk applies the
 * count, size and bounds limits, and the inflating code relies on the offsets and sizes it
 * recorded. Listing and checking share the entry list and error text and reset them; extraction
 * reports through its own parameter.
 */
#include "backup/VtbReader.h"

#include "platform/Cp1252.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <zlib.h>

#include <array>
#include <utility>

namespace {

constexpr qint64 kBlock = 64 * 1024;

// Each byte goes through quint8 first, since a signed char of 0x80 or more would otherwise extend
// its sign over the higher bytes. Bytes 00 01 00 00 give 256.
quint32 le32(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

// The index counts from 0 and the label from 1. The name is filled in last, so a "%1" inside it is
// not taken for a placeholder.
QString entryLabel(int index, const QString& name) {
    return QStringLiteral("voce %1 (\"%2\")").arg(index + 1).arg(name);
}

// Inflates the stream of one entry block by block; out may be null (check only).
VtbReader::Outcome inflateEntry(QIODevice& in, const VtbEntry& entry, QIODevice* out, QString& error) {
    using Outcome = VtbReader::Outcome;
    // The seek is absolute, so entries can be inflated in any order.
    if (!in.seek(entry.dataOffset)) {
        error = QStringLiteral("posizione non raggiungibile");
        return Outcome::Damaged;
    }
    // Zeroed fields select zlib's default allocator, and avail_in at 0 makes the first pass of the
    // loop read a block.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        error = QStringLiteral("decompressione non disponibile");
        return Outcome::Damaged;
    }
    std::array<char, kBlock> input{};
    std::array<char, kBlock> output{};
    quint64 produced = 0;
    // Compressed bytes not yet read from the container; those read but not yet consumed are in
    // avail_in.
    qint64 left = entry.packedSize;
    int status = Z_OK;
    Outcome outcome = Outcome::Extracted;
    const auto fail = [&](Outcome why, const QString& message) {
        outcome = why;
        error = message;
    };
    while (outcome == Outcome::Extracted && status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0) {
                fail(Outcome::Damaged, QStringLiteral("flusso compresso incompleto"));
                break;
            }
            // Never reads into the next entry: a stream of 100000 bytes is read as 65536 and then
            // 34464.
            const qint64 want = qMin(left, kBlock);
            if (in.read(input.data(), want) != want) {
                fail(Outcome::Damaged, QStringLiteral("file troncato"));
                break;
            }
            left -= want;
            z.next_in = reinterpret_cast<Bytef*>(input.data());
            z.avail_in = uInt(want);
        }
        z.next_out = reinterpret_cast<Bytef*>(output.data());
        z.avail_out = uInt(output.size());
        status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR only means that this pass could make no progress; the next one brings input
        // or an empty output buffer.
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            fail(Outcome::Damaged, QStringLiteral("flusso compresso non valido"));
            break;
        }
        const qint64 got = qint64(output.size()) - z.avail_out;
        produced += quint64(got);
        // Tested before the write, so the output device never receives more than the declared
        // size, however far the stream would expand.
        if (produced > entry.size) {
            fail(Outcome::Damaged,
                 QStringLiteral("i dati superano la dimensione dichiarata di %1 byte").arg(entry.size));
            break;
        }
        // A short write sets no error on a file (a full disk, a size limit): it is one all the same.
        if (out && got > 0 && out->write(output.data(), got) != got) {
            const auto* file = qobject_cast<const QFileDevice*>(out);
            fail(Outcome::NotWritten, file && file->error() != QFileDevice::NoError
                                          ? file->errorString()
                                          : QStringLiteral("scrittura incompleta"));
            break;
        }
    }
    // The stream must fill its packed size exactly: one that ends after 100 of 120 declared bytes
    // leaves 20 here, in the buffer or still unread.
    if (outcome == Outcome::Extracted && (z.avail_in > 0 || left > 0))
        fail(Outcome::Damaged, QStringLiteral("il flusso compresso termina prima della sua dimensione"));
    if (outcome == Outcome::Extracted && produced != entry.size)
        fail(Outcome::Damaged, QStringLiteral("i dati sono %1 byte invece di %2").arg(produced).arg(entry.size));
    // Failures inside the loop break instead of returning, so that zlib's state is released here
    // on every path.
    inflateEnd(&z);
    return outcome;
}

} // namespace

bool VtbReader::fail(const QString& message) {
    m_error = message;
    return false;
}

bool VtbReader::check(const QString& fileName) {
    m_entries.clear();
    QFile file;
    if (!platform::openRegularFile(file, fileName, &m_error))
        return false;
    return check(file);
}

bool VtbReader::check(QIODevice& container) {
    m_entries.clear();
    m_error.clear();
    // Every header first, streams skipped: a container that declares more than any school holds
    // is refused before a single stream is inflated.
    if (!readHeaders(container))
        return false;
    // Emptying the list makes its size the index of the entry being inflated, and an entry returns
    // to it only once its stream has proved whole.
    const QList<VtbEntry> headers = std::exchange(m_entries, {});
    for (const VtbEntry& entry : headers) {
        QString error;
        if (inflateEntry(container, entry, nullptr, error) != Outcome::Extracted)
            return fail(entryLabel(int(m_entries.size()), entry.name) + QStringLiteral(": ") + error);
        m_entries.append(entry);
    }
    return true;
}

bool VtbReader::list(const QString& fileName) {
    m_entries.clear();
    QFile file;
    if (!platform::openRegularFile(file, fileName, &m_error))
        return false;
    return list(file);
}

bool VtbReader::list(QIODevice& container) {
    m_entries.clear();
    m_error.clear();
    return readHeaders(container);
}

// Leaves in m_entries the headers accepted before a failure, so the list is complete only when
// this returns true.
bool VtbReader::readHeaders(QIODevice& container) {
    const qint64 end = container.size();
    qint64 pos = 0;
    quint64 total = 0;
    if (!container.seek(0))
        return fail(QStringLiteral("file non leggibile"));
    while (pos < end) {
        const int index = int(m_entries.size());
        // Tested before the next header is read, so a container with exactly the maximum count
        // still passes.
        if (index == vtb::kMaxEntries)
            return fail(QStringLiteral("il backup contiene più di %1 file").arg(vtb::kMaxEntries));
        // Path length, path, name length, name, two sizes: each read only when the file holds it.
        char lengths[1];
        if (container.read(lengths, 1) != 1)
            return fail(QStringLiteral("voce %1: file troncato").arg(index + 1));
        const int pathLength = quint8(lengths[0]);
        // A seek past the end can succeed on a file; the read of the name length then fails and
        // reports the truncation.
        if (pathLength > 0 && !container.seek(pos + 1 + pathLength))
            return fail(QStringLiteral("voce %1: file troncato").arg(index + 1));
        if (container.read(lengths, 1) != 1)
            return fail(QStringLiteral("voce %1: file troncato").arg(index + 1));
        const int nameLength = quint8(lengths[0]);
        const QByteArray name = container.read(nameLength);
        char sizes[8];
        if (name.size() != nameLength || container.read(sizes, 8) != 8)
            return fail(QStringLiteral("voce %1: file troncato").arg(index + 1));

        VtbEntry entry;
        entry.name = platform::cp1252::decode(name);
        entry.size = le32(sizes);
        entry.packedSize = le32(sizes + 4);
        // With no path and a 7 byte name at position 0, the stream starts at 0 + 1 + 0 + 1 + 7 + 8
        // = 17.
        entry.dataOffset = pos + 1 + pathLength + 1 + nameLength + 8;
        const QString label = entryLabel(index, entry.name);
        if (nameLength == 0)
            return fail(QStringLiteral("voce %1: nome vuoto").arg(index + 1));
        if (entry.size == 0)
            return fail(label + QStringLiteral(": dimensione nulla"));
        if (entry.size > vtb::kMaxEntrySize)
            return fail(label + QStringLiteral(": dimensione di %1 byte oltre il limite di 256 MB").arg(entry.size));
        // The header was read in full, so dataOffset is at most end and the difference cannot be
        // negative before the cast.
        if (entry.packedSize > quint64(end - entry.dataOffset))
            return fail(label + QStringLiteral(": i dati compressi vanno oltre la fine del file"));
        total += entry.size;
        if (total > vtb::kMaxTotalSize)
            return fail(QStringLiteral("i file del backup superano in tutto il limite di %1 GB: %2")
                            .arg(vtb::kMaxTotalSize >> 30)
                            .arg(label));
        m_entries.append(entry);
        pos = entry.dataOffset + entry.packedSize;
        if (!container.seek(pos))
            return fail(label + QStringLiteral(": file non leggibile"));
    }
    if (m_entries.isEmpty())
        return fail(QStringLiteral("il backup non contiene alcun file"));
    return true;
}

// On failure the device may already hold part of the data, which the caller must discard. The
// error text is set only on failure and may be null.
VtbReader::Outcome VtbReader::extract(QIODevice& container, const VtbEntry& entry, QIODevice& out, QString* error) {
    QString message;
    const Outcome outcome = inflateEntry(container, entry, &out, message);
    if (outcome != Outcome::Extracted && error)
        *error = message;
    return outcome;
}
