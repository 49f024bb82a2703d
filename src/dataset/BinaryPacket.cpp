/*
 * Reads, counts and writes a table kept in a little-endian binary packet: a fixed header, field
 * descriptors, data-set properties, then rows. ByteReader is the shared cursor, so the reads must
 * follow the packet's order: readHeader() leaves it on the first row, and the row loops take a
 * status byte, a bitmap and the values from there. readBinary() and countBinary() share readRows()
 * and its checks, while readBinaryHead() has a loop of its own that stops early. writeBinary()
 * produces the same layout with one fixed storage form per field kind. Helpers that fail with an
 * empty error text mean that the bytes ran out.
 */
#include "dataset/CellValue.h"
#include "dataset/ChangeLog.h"
#include "dataset/DataPacket.h"

#include "platform/Cp1252.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace datapacket {

namespace {

// Type codes of the field and property descriptors.
enum TypeCode : quint16 {
    tInt = 1,
    tUInt = 2,
    tBool = 3,
    tFloat = 4,
    tTimestamp = 8,
    tZString = 9,
    tBytes = 11,
    // The low six bits are the type itself and the two bits above are flags, so a varying ZSTRING
    // is stored as 0x40 | 9 = 0x49. Mask before comparing with a type.
    tCodeMask = 0x3F,
    tVarying = 0x40,
    tArray = 0x80,
};

constexpr quint32 kSignature = 0xBDE01996; // bytes 96 19 E0 BD
// The day serial counts from 1899-12-30; the timestamps from 0001-01-01 as day 1.
constexpr double kTimestampEpochMs = 693594.0 * 86400000.0;
// Years 1 to 9999, the dates the program can show.
constexpr double kMinTimestampMs = 86400000.0;
constexpr double kMaxTimestampMs = 3652059.0 * 86400000.0;

// Little-endian reads that refuse to go past the end.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size()) {}

    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }
    // Unchecked, and may land beyond the bytes held: readBinaryHead() accepts a header size
    // measured against the whole file. remaining() is then negative and the next read fails.
    void seek(qsizetype pos) { m_pos = pos; }

    // Counts arrive as 64-bit numbers, so a product taken from the file is compared before it is
    // narrowed to a position. On failure the position stays where it was.
    bool skip(qint64 n) {
        if (n < 0 || n > remaining())
            return false;
        m_pos += n;
        return true;
    }
    // Hands out a pointer into the packet, not a copy: it lives as long as the QByteArray given to
    // the constructor. The pointer is set even when the call fails, so use it only after true.
    bool bytes(qint64 n, const uchar** out) {
        *out = m_data + m_pos;
        return skip(n);
    }
    // The size is cast to a signed type because remaining() can be negative; compared as unsigned,
    // that would pass for a huge remainder.
    template <typename T> bool number(T* out) {
        if (qsizetype(sizeof(T)) > remaining())
            return false;
        *out = qFromLittleEndian<T>(m_data + m_pos);
        m_pos += sizeof(T);
        return true;
    }
    // An unsigned number stored in `width` bytes (1, 2 or 4).
    bool sized(int width, quint32* out) {
        switch (width) {
        case 1: {
            quint8 v = 0;
            const bool ok = number(&v);
            *out = v;
            return ok;
        }
        case 2: {
            quint16 v = 0;
            const bool ok = number(&v);
            *out = v;
            return ok;
        }
        case 4:
            return number(out);
        // The width comes from the file, so another one, such as 3, is an ordinary failure.
        default:
            return false;
        }
    }

private:
    const uchar* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

// A field as the program sees it, together with its size and type as stored. Both are kept because
// several stored forms lead to one kind, and readValue() must decode the stored one.
struct Descriptor {
    FieldDef def;
    quint16 size = 0;
    quint16 type = 0;
};

// One named property of a field or of the data set. Either value or array is filled, and neither
// for an array that is not made of 4-byte INTs.
struct Property {
    QString name;
    quint16 type = 0;
    QByteArray value;          // a single value or the bytes of a varying one
    std::vector<qint32> array; // INT arrays
};

QString textOf(const uchar* data, qsizetype size) {
    // Fixed-size texts end at their first NUL.
    const void* nul = std::memchr(data, 0, size);
    if (nul)
        size = static_cast<const uchar*>(nul) - data;
    return platform::cp1252::decode(reinterpret_cast<const char*>(data), size);
}

bool readName(ByteReader& in, QString* name) {
    quint8 length = 0;
    const uchar* data = nullptr;
    if (!in.number(&length) || !in.bytes(length, &data))
        return false;
    *name = textOf(data, length);
    return true;
}

// Three shapes follow the name, size and type: an array (count, then count elements of `size`
// bytes), a varying value (a length stored in `size` bytes, then the data) or a single value of
// `size` bytes. Unneeded properties must be read as well, since nothing else tells where the next
// one starts.
bool readProperty(ByteReader& in, Property* p) {
    quint16 size = 0;
    if (!readName(in, &p->name) || !in.number(&size) || !in.number(&p->type))
        return false;
    const uchar* data = nullptr;
    if (p->type & tArray) {
        quint32 count = 0;
        // The product is taken in 64 bits, as a 32-bit count times a 16-bit size can exceed 32. It
        // is also checked before the resize below, so a damaged count cannot ask for more elements
        // than the packet has bytes for.
        if (!in.number(&count) || !in.bytes(qint64(count) * size, &data))
            return false;
        if ((p->type & tCodeMask) == tInt && size == 4) {
            p->array.resize(count);
            for (quint32 i = 0; i < count; ++i)
                p->array[i] = qFromLittleEndian<qint32>(data + 4 * qsizetype(i));
        }
        return true;
    }
    qint64 length = size;
    if (p->type & tVarying) {
        quint32 varying = 0;
        if (!in.sized(size, &varying))
            return false;
        length = varying;
    }
    if (!in.bytes(length, &data))
        return false;
    p->value = QByteArray(reinterpret_cast<const char*>(data), length);
    return true;
}

// Puts the little-endian bytes together from the last to the first, whatever width the property
// was stored in: 2C 01 gives 0x01, then 0x012C = 300. Bytes after the fourth are ignored, and an
// empty value gives 0.
quint32 propertyNumber(const Property& p) {
    quint32 value = 0;
    for (qsizetype i = std::min<qsizetype>(p.value.size(), 4); i-- > 0;)
        value = (value << 8) | static_cast<uchar>(p.value[i]);
    return value;
}

// Chooses the kind from type, size and subtype together, and refuses combinations it has no kind
// for. The kind must be able to hold every stored value: a 2-byte UINT reaches 65535, too much for
// SmallInt, so it becomes Integer, while a 1-byte INT fits SmallInt.
bool kindOf(Descriptor* d, const QString& subtype, quint32 width, QString* error) {
    const quint16 code = d->type & tCodeMask;
    const bool varying = d->type & tVarying;
    FieldKind& kind = d->def.kind;
    if (d->type & tArray) {
        *error = QStringLiteral("il campo \"%1\" è un elenco, non gestito.").arg(d->def.name);
        return false;
    }
    if (code == tInt && !varying && (d->size == 1 || d->size == 2 || d->size == 4))
        kind = d->size == 4 ? (subtype.compare(QLatin1String("Autoinc"), Qt::CaseInsensitive) == 0 ? FieldKind::AutoInc
                                                                                                   : FieldKind::Integer)
                            : FieldKind::SmallInt;
    else if (code == tUInt && !varying && (d->size == 1 || d->size == 2))
        kind = d->size == 1 ? FieldKind::Byte : FieldKind::Integer;
    else if (code == tBool && !varying && (d->size == 1 || d->size == 2))
        kind = FieldKind::Boolean;
    else if (code == tFloat && !varying && d->size == 8)
        kind = FieldKind::Float;
    else if (code == tTimestamp && !varying && d->size == 8)
        kind = FieldKind::DateTime;
    else if (code == tZString && varying && (d->size == 1 || d->size == 2)) {
        kind = FieldKind::String;
        // Without a WIDTH the limit is the longest text the length prefix can express: 255 for one
        // byte, 65535 for two.
        d->def.size = width > 0 ? static_cast<int>(width) : (d->size == 1 ? 255 : 0xFFFF);
    } else if (code == tBytes && varying && d->size == 4 &&
               subtype.compare(QLatin1String("Binary"), Qt::CaseInsensitive))
        kind = FieldKind::Memo;
    else {
        *error = QStringLiteral("il campo \"%1\" è di un tipo non gestito (codice %2, dimensione %3).")
                     .arg(d->def.name)
                     .arg(d->type)
                     .arg(d->size);
        return false;
    }
    return true;
}

// Returns false with an error text when the field is of an unhandled type, and with the text
// untouched when the bytes run out. readHeader() tells the two apart by that, so the text must be
// empty on entry.
bool readDescriptor(ByteReader& in, Descriptor* d, QString* error) {
    quint16 attributes = 0;
    quint16 propertyCount = 0;
    if (!readName(in, &d->def.name) || !in.number(&d->size) || !in.number(&d->type) || !in.number(&attributes) ||
        !in.number(&propertyCount))
        return false;
    QString subtype;
    quint32 width = 0;
    for (int i = 0; i < propertyCount; ++i) {
        Property p;
        if (!readProperty(in, &p))
            return false;
        if (p.name == QLatin1String("WIDTH"))
            width = propertyNumber(p);
        else if (p.name == QLatin1String("SUBTYPE"))
            subtype = textOf(reinterpret_cast<const uchar*>(p.value.constData()), p.value.size());
    }
    // Only after the whole property list, because WIDTH and SUBTYPE may come in either order and
    // both affect the kind.
    if (!kindOf(d, subtype, width, error))
        return false;
    return true;
}

// Why a value is refused: out of the reading's way, which runs for every cell of a table.
[[gnu::noinline]] bool tooLong(const Descriptor& d, quint32 length, QString* error) {
    *error = QStringLiteral("valore più lungo del campo \"%1\" (%2 caratteri, al massimo %3).")
                 .arg(d.def.name)
                 .arg(length)
                 .arg(d.def.size);
    return false;
}

[[gnu::noinline]] bool invalidValue(const Descriptor& d, QString* error) {
    *error = QStringLiteral("valore non valido nel campo \"%1\".").arg(d.def.name);
    return false;
}

// The two bits of a field in a row's bitmap: 0 a value follows, 1 null, 2 as in the row before,
// 3 unknown.
unsigned fieldStatusOf(const uchar* bitmap, unsigned field) {
    // Four fields share a byte, lowest bits first: field 5 is in byte 5 >> 2 = 1, shifted by (5 &
    // 3) * 2 = 2 bits.
    return (bitmap[field >> 2] >> ((field & 3u) << 1)) & 3u;
}

// Inlined into both row loops, as it runs for every value of a table.
[[gnu::always_inline]] inline bool readValue(ByteReader& in, const Descriptor& d, RecordStore* out, int id, int field,
                                             QString* error) {
    // Consumes one value and stores it when there is a store. The position advances and the limits
    // are checked in both cases, so counting refuses the same values as loading. As in
    // readDescriptor(), false with an empty error means too few bytes.
    const uchar* data = nullptr;
    if (d.type & tVarying) {
        quint32 length = 0;
        if (!in.sized(d.size, &length) || !in.bytes(length, &data))
            return false;
        // Trailing NULs are padding. They go before the length check, so a 10-character field
        // stored as 12 bytes with two NULs at the end is accepted.
        while (length > 0 && data[length - 1] == 0)
            --length;
        // A text longer than its field would be cut on loading and differ on the next save.
        if (d.def.kind == FieldKind::String && length > quint32(d.def.size))
            return tooLong(d, length, error);
        if (out)
            out->setCodePageText(id, field, QByteArrayView(data, length));
        return true;
    }
    if (!in.bytes(d.size, &data))
        return false;
    switch (d.def.kind) {
    case FieldKind::Float:
    case FieldKind::DateTime: {
        const double value = qFromLittleEndian<double>(data);
        // The finite check comes first because NaN compares false with both limits and would slip
        // through the range test into llround().
        if (!std::isfinite(value) ||
            (d.def.kind == FieldKind::DateTime && (value < kMinTimestampMs || value > kMaxTimestampMs)))
            return invalidValue(d, error);
        if (!out)
            return true;
        // A date is kept as milliseconds from 1899-12-30. For 1900-01-01, day 693596 of the stored
        // count, the difference is 2 * 86400000 = 172800000.
        if (d.def.kind == FieldKind::Float)
            out->setReal(id, field, value);
        else
            out->setInteger(id, field, std::llround(value - kTimestampEpochMs));
        return true;
    }
    default:
        break;
    }
    // No check is needed from here on: every bit pattern of the remaining whole-number and boolean
    // types is accepted.
    if (!out)
        return true;
    qint64 value = 0;
    // The sign follows the stored type, not the kind: the byte FF is -1 in an INT field and 255 in
    // a UINT one.
    const bool isSigned = (d.type & tCodeMask) == tInt;
    switch (d.size) {
    case 1:
        value = isSigned ? qint64(qint8(data[0])) : qint64(data[0]);
        break;
    case 2:
        value = isSigned ? qint64(qFromLittleEndian<qint16>(data)) : qint64(qFromLittleEndian<quint16>(data));
        break;
    // Only 4-byte INTs get here, as kindOf() accepts no other size for the kinds that reach this
    // switch.
    default:
        value = qFromLittleEndian<qint32>(data);
        break;
    }
    // A stored boolean may be any nonzero number, such as FFFF; the cell keeps just 0 or 1.
    out->setInteger(id, field, d.def.kind == FieldKind::Boolean ? value != 0 : value);
    return true;
}

// --- Writing -------------------------------------------------------------------------------------

class ByteWriter {
public:
    QByteArray bytes;

    template <typename T> void number(T value) {
        uchar raw[sizeof(T)];
        qToLittleEndian(value, raw);
        bytes.append(reinterpret_cast<const char*>(raw), sizeof(T));
    }
    void name(const QString& text) {
        // The length has one byte, so the name is cut to 255 after encoding, when one character is
        // one byte.
        const QByteArray encoded = platform::cp1252::encode(text).left(255);
        number<quint8>(static_cast<quint8>(encoded.size()));
        bytes.append(encoded);
    }
    // Writes a length prefix of `width` bytes and then the text. The size is cast without a check,
    // so the caller must choose a width that can hold it, as a cut prefix would put the reader out
    // of step with everything after it.
    void text(QByteArrayView encoded, int width) {
        if (width == 1)
            number<quint8>(static_cast<quint8>(encoded.size()));
        else if (width == 2)
            number<quint16>(static_cast<quint16>(encoded.size()));
        else
            number<quint32>(static_cast<quint32>(encoded.size()));
        bytes.append(encoded);
    }
    // A property of varying type whose size, 1, is the width of its length prefix. "Autoinc"
    // becomes 01 00, 49 00, 07 and the seven letters, which readProperty() takes through its
    // varying branch.
    void textProperty(const char* propertyName, const char* value) {
        name(QString::fromLatin1(propertyName));
        number<quint16>(1);
        number<quint16>(tZString | tVarying);
        text(QByteArray(value), 1);
    }
};

struct Layout {
    quint16 size;
    quint16 type;
};

// The storage form used for writing each kind, which need not be the one the field was read from:
// a 2-byte UINT loaded as Integer is saved as a 4-byte INT. Each form must be one that kindOf()
// maps back to the same kind, and the value switch in writeBinary() must write exactly this many
// bytes.
Layout layoutOf(const FieldDef& def) {
    switch (def.kind) {
    case FieldKind::AutoInc:
    case FieldKind::Integer:
        return {4, tInt};
    case FieldKind::SmallInt:
        return {2, tInt};
    case FieldKind::Byte:
        return {1, tUInt};
    case FieldKind::Boolean:
        return {2, tBool};
    case FieldKind::Float:
        return {8, tFloat};
    case FieldKind::DateTime:
        return {8, tTimestamp};
    case FieldKind::String:
        // For a varying type the size is the width of the length prefix: one byte up to 255
        // characters, two from 256.
        return {quint16(def.size < 256 ? 1 : 2), quint16(tZString | tVarying)};
    case FieldKind::Memo:
        return {4, quint16(tBytes | tVarying)};
    }
    return {4, tInt};
}

struct BinaryHeader {
    std::vector<Descriptor> descriptors;
    QList<FieldDef> defs;
    quint32 recordCount = 0;
    qint64 nextAutoInc = 0;
    std::vector<qint32> changeLog;

    // Two bits per field, rounded up to whole bytes: 4 fields take 1 byte, 5 take 2.
    int bitmapBytes() const { return (static_cast<int>(descriptors.size()) + 3) / 4; }
};

// Kept in one place because readBinaryHead() compares a fault with this text to learn that more
// bytes could help. Report a shortage of bytes in the header with this text and no other.
const QString& truncatedFault() {
    static const QString text = QStringLiteral("il file è troncato o danneggiato.");
    return text;
}

// The fixed header, the field descriptors and the data-set properties; leaves `in` on the first row.
bool readHeader(ByteReader& in, qsizetype packetSize, BinaryHeader* h, QString* error) {
    quint32 signature = 0, version = 0, unknown = 0, unknown2 = 0;
    quint16 fieldCount = 0, headerSize = 0;
    // A packet of fewer than four bytes gets this answer too, not the one for a truncated file.
    if (!in.number(&signature) || signature != kSignature) {
        *error = QStringLiteral("non è un archivio in formato binario.");
        return false;
    }
    if (!in.number(&version) || !in.number(&unknown) || !in.number(&fieldCount) || !in.number(&h->recordCount) ||
        !in.number(&unknown2) || !in.number(&headerSize)) {
        *error = truncatedFault();
        return false;
    }
    // A descriptor takes at least its name's length, size, type, attributes and property count: a
    // field count the rest cannot hold is a damaged file, refused before room is made for it.
    constexpr qsizetype kSmallestDescriptor = 1 + 2 + 2 + 2 + 2;
    if (qsizetype(fieldCount) * kSmallestDescriptor > in.remaining()) {
        *error = truncatedFault();
        return false;
    }
    h->descriptors.resize(fieldCount);
    for (Descriptor& d : h->descriptors) {
        if (!readDescriptor(in, &d, error)) {
            if (error->isEmpty())
                *error = truncatedFault();
            return false;
        }
        h->defs.append(d.def);
    }
    // Descriptors that are readable one by one can still be refused as a set, and this must happen
    // before a store is built from them.
    const QString fault = checkDefinitions(h->defs);
    if (!fault.isEmpty()) {
        *error = fault;
        return false;
    }
    quint16 dataSetProperties = 0;
    if (!in.number(&dataSetProperties)) {
        *error = truncatedFault();
        return false;
    }
    // Properties with other names are read just to move past them.
    for (int i = 0; i < dataSetProperties; ++i) {
        Property p;
        if (!readProperty(in, &p)) {
            *error = truncatedFault();
            return false;
        }
        if (p.name == QLatin1String("AUTOINCVALUE"))
            h->nextAutoInc = static_cast<qint32>(propertyNumber(p));
        else if (p.name == QLatin1String("CHANGE_LOG"))
            h->changeLog = std::move(p.array);
    }
    // Some writers pad the header; the declared size wins when it lies further on.
    if (headerSize > in.pos() && headerSize <= packetSize)
        in.seek(headerSize);
    return true;
}

// Walks every row to the end of the packet and refuses what does not fit. With a store the
// values are kept in it; without one they are only checked, so counting costs no cells.
bool readRows(ByteReader& in, const BinaryHeader& h, qsizetype packetSize, RecordStore* store, PacketRows* rows,
              QString* error) {
    const int fieldCount = static_cast<int>(h.descriptors.size());
    const int bitmapBytes = h.bitmapBytes();
    // Without a store, a temporary one supplies the cost of a record, so a count is held to the
    // same memory budget as a load.
    const qsizetype recordCost = store ? store->recordCost() : RecordStore(h.defs).recordCost();
    qsizetype inheritCost = 0;
    int rowCount = 0;
    while (!in.atEnd()) {
        // Asked before each row is added, since a few bytes can stand for many cells: with 4
        // fields, all null, a row takes 2 bytes of the packet but a full record in memory.
        if (!withinMemoryBudget(qsizetype(rowCount + 1) * recordCost + inheritCost, packetSize)) {
            *error = QStringLiteral("il file dichiara più dati di quanti ne possa contenere.");
            return false;
        }
        quint8 status = 0;
        const uchar* bitmap = nullptr;
        if (!in.number(&status) || !in.bytes(bitmapBytes, &bitmap)) {
            *error = truncatedFault();
            return false;
        }
        // Without a store the row's number serves as its id, for the inherits map and the error
        // text.
        const int id = store ? store->append() : rowCount;
        ++rowCount;
        rows->status.push_back(status);
        for (int f = 0; f < fieldCount; ++f) {
            const unsigned fieldStatus = fieldStatusOf(bitmap, unsigned(f));
            if (fieldStatus == 0) {
                // Status 1 matches none of these branches: no bytes follow, and the cell stays as
                // append() made it.
                if (!readValue(in, h.descriptors[f], store, id, f, error)) {
                    if (error->isEmpty())
                        *error = truncatedFault();
                    return false;
                }
            } else if (fieldStatus == 2) {
                // No value follows here either. The field is only noted, since it is settled after
                // all rows are read, and each note is charged to the memory budget as well.
                rows->inherits[id].push_back(f);
                inheritCost += 64;
            } else if (fieldStatus == 3) {
                *error = QStringLiteral("stato di campo sconosciuto nel record %1.").arg(id + 1);
                return false;
            }
        }
    }
    // Records run to the end of the file, so a cut between two records shows only in the count.
    if (static_cast<quint32>(rowCount) < h.recordCount) {
        *error = QStringLiteral("il file è troncato: %1 record su %2.").arg(rowCount).arg(h.recordCount);
        return false;
    }
    return true;
}

} // namespace

// Loads the whole packet into a store of its own and moves it to *out at the very end, so a
// refused file leaves the caller's store as it was.
bool readBinary(const QByteArray& bytes, RecordStore* out, QString* error) {
    ByteReader in(bytes);
    BinaryHeader header;
    if (!readHeader(in, bytes.size(), &header, error))
        return false;
    RecordStore store(header.defs);
    // The declared count is not enough to reserve by. The smallest row is its status byte plus the
    // bitmap, so with 5 fields (3 bytes) 300 remaining bytes hold at most 100 rows, whatever the
    // header declares.
    store.reserve(static_cast<int>(std::min<qint64>(header.recordCount, in.remaining() / (1 + header.bitmapBytes()))));
    PacketRows rows;
    rows.changeLog = std::move(header.changeLog);
    if (!readRows(in, header, bytes.size(), &store, &rows, error))
        return false;
    // Needs every row in place, since the inherited fields and the change log refer to other rows.
    finishPacketRows(&store, rows, header.nextAutoInc);
    *out = std::move(store);
    return true;
}

// Counts rows without keeping cells, but still walks and checks every value. *count is set only
// for Counted; NeedsRows tells the caller that the packet has changes and must be loaded to be
// counted.
BinaryCount countBinary(const QByteArray& bytes, int* count, QString* error) {
    ByteReader in(bytes);
    BinaryHeader header;
    if (!readHeader(in, bytes.size(), &header, error))
        return BinaryCount::Refused;
    PacketRows rows;
    if (!readRows(in, header, bytes.size(), nullptr, &rows, error))
        return BinaryCount::Refused;
    // Which rows survive a change log is known only after merging it.
    if (rows.hasChanges())
        return BinaryCount::NeedsRows;
    *count = static_cast<int>(rows.status.size());
    return BinaryCount::Counted;
}

// Reads up to maxRows rows from the beginning of a file, of which `bytes` may be just a part.
// NeedsMoreBytes asks for a longer part, NeedsWholeFile means that rows depend on one another, and
// Refused is the only result that sets the error. *out changes only on Read.
HeadRead readBinaryHead(const QByteArray& bytes, qint64 fileSize, int maxRows, RecordStore* out, QString* error) {
    const bool whole = bytes.size() >= fileSize;
    ByteReader in(bytes);
    BinaryHeader header;
    QString fault;
    if (!readHeader(in, fileSize, &header, &fault)) {
        // With part of a file, running short is expected; any other fault would remain however
        // many bytes were added.
        if (!whole && fault == truncatedFault())
            return HeadRead::NeedsMoreBytes;
        *error = fault;
        return HeadRead::Refused;
    }
    if (!header.changeLog.empty())
        return HeadRead::NeedsWholeFile;
    RecordStore store(header.defs);
    // remaining() is negative when the declared header ends beyond the bytes held, hence the lower
    // limit of 0.
    store.reserve(std::max(0, std::min(maxRows, int(in.remaining() / (1 + header.bitmapBytes())) + 1)));
    const int fieldCount = static_cast<int>(header.descriptors.size());
    const int bitmapBytes = header.bitmapBytes();
    // The answer when bytes run out inside a row: a longer part may help, unless this was already
    // the whole file.
    const auto cut = [&] {
        if (!whole)
            return HeadRead::NeedsMoreBytes;
        *error = truncatedFault();
        return HeadRead::Refused;
    };
    // The end of the bytes ends the rows only when the whole file is here. Otherwise the next read
    // fails and cut() asks for more, even if the cut fell exactly between two rows.
    while (store.recordCount() < maxRows && !(whole && in.atEnd())) {
        quint8 status = 0;
        const uchar* bitmap = nullptr;
        if (!in.number(&status) || !in.bytes(bitmapBytes, &bitmap))
            return cut();
        // A row of a change log is known only with the rows after it.
        if (status != 0)
            return HeadRead::NeedsWholeFile;
        const int id = store.append();
        for (int f = 0; f < fieldCount; ++f) {
            const unsigned fieldStatus = fieldStatusOf(bitmap, unsigned(f));
            if (fieldStatus == 2)
                return HeadRead::NeedsWholeFile;
            if (fieldStatus == 3) {
                *error = QStringLiteral("stato di campo sconosciuto nel record %1.").arg(id + 1);
                return HeadRead::Refused;
            }
            if (fieldStatus == 0 && !readValue(in, header.descriptors[f], &store, id, f, &fault)) {
                // A text in fault means that the value itself is bad, while an empty one means
                // that its bytes are missing.
                if (!fault.isEmpty()) {
                    *error = fault;
                    return HeadRead::Refused;
                }
                return cut();
            }
        }
    }
    // A packet that ends before the records asked for must hold no more than it declares.
    if (store.recordCount() < maxRows && static_cast<quint32>(store.recordCount()) < header.recordCount) {
        *error =
            QStringLiteral("il file è troncato: %1 record su %2.").arg(store.recordCount()).arg(header.recordCount);
        return HeadRead::Refused;
    }
    *out = std::move(store);
    return HeadRead::Read;
}

// Writes rows in the store's natural order, all with status 0 and no change log, so inherited
// fields never occur and null is the only mark in the bitmaps.
QByteArray writeBinary(const RecordStore& store) {
    ByteWriter w;
    const int fieldCount = store.fieldCount();
    // Just an estimate to limit reallocations; the buffer grows when texts need more.
    w.bytes.reserve(64 + store.recordCount() * (8 + fieldCount * 6));
    w.number<quint32>(kSignature);
    w.number<quint32>(1);
    w.number<quint32>(18);
    w.number<quint16>(static_cast<quint16>(fieldCount));
    w.number<quint32>(static_cast<quint32>(store.recordCount()));
    w.number<quint32>(3);
    w.number<quint16>(0); // header size, filled in below
    for (const FieldDef& def : store.defs()) {
        const Layout layout = layoutOf(def);
        w.name(def.name);
        w.number<quint16>(layout.size);
        w.number<quint16>(layout.type);
        w.number<quint16>(0);
        if (def.kind == FieldKind::String) {
            w.number<quint16>(1);
            w.name(QStringLiteral("WIDTH"));
            w.number<quint16>(2);
            w.number<quint16>(tUInt);
            w.number<quint16>(static_cast<quint16>(def.size));
        } else if (def.kind == FieldKind::AutoInc) {
            w.number<quint16>(1);
            w.textProperty("SUBTYPE", "Autoinc");
        } else if (def.kind == FieldKind::Memo) {
            w.number<quint16>(1);
            w.textProperty("SUBTYPE", "Text");
        } else {
            w.number<quint16>(0);
        }
    }
    w.number<quint16>(1);
    w.name(QStringLiteral("AUTOINCVALUE"));
    w.number<quint16>(4);
    w.number<quint16>(tInt);
    w.number<qint32>(store.nextAutoInc());
    // The size field is at offset 22, after 4 + 4 + 4 + 2 + 4 + 4 bytes. A header over 65535 bytes
    // is declared as 65535, which readHeader() ignores because it has already read further.
    qToLittleEndian<quint16>(static_cast<quint16>(std::min<qsizetype>(w.bytes.size(), 0xFFFF)), w.bytes.data() + 22);

    const int bitmapBytes = (fieldCount + 3) / 4;
    QByteArray bitmap(bitmapBytes, '\0');
    for (int id : store.naturalOrder()) {
        w.number<quint8>(0);
        bitmap.fill('\0');
        for (int f = 0; f < fieldCount; ++f) {
            // Sets status 1, null, in the layout fieldStatusOf() reads: field 5 sets bit 2 of byte
            // 1. The value loop below must skip exactly the same fields.
            if (store.isNull(id, f))
                bitmap[f / 4] = char(bitmap[f / 4] | (1 << ((f % 4) * 2)));
        }
        w.bytes.append(bitmap);
        for (int f = 0; f < fieldCount; ++f) {
            if (store.isNull(id, f))
                continue;
            const FieldDef& def = store.defs()[f];
            switch (def.kind) {
            case FieldKind::AutoInc:
            case FieldKind::Integer:
                w.number<qint32>(static_cast<qint32>(store.integer(id, f)));
                break;
            case FieldKind::SmallInt:
                w.number<qint16>(static_cast<qint16>(store.integer(id, f)));
                break;
            case FieldKind::Byte:
                w.number<quint8>(static_cast<quint8>(store.integer(id, f)));
                break;
            case FieldKind::Boolean:
                w.number<qint16>(store.integer(id, f) ? 1 : 0);
                break;
            case FieldKind::Float:
                w.number<double>(store.real(id, f));
                break;
            case FieldKind::DateTime:
                // The reverse of the subtraction in readValue(). Milliseconds up to year 9999 stay
                // far below 2^53, so the double holds them exactly.
                w.number<double>(static_cast<double>(store.integer(id, f)) + kTimestampEpochMs);
                break;
            case FieldKind::String:
            case FieldKind::Memo: {
                const CellText text = store.text(id, f);
                // A named variable, because the view passed below points into it and a temporary
                // would be gone by then. It stays empty when the cell already holds code page
                // bytes.
                const QByteArray converted = text.isCodePage() ? QByteArray() : text.toCodePage();
                w.text(text.isCodePage() ? text.codePageBytes() : QByteArrayView(converted), layoutOf(def).size);
                break;
            }
            }
        }
    }
    return w.bytes;
}

} // namespace datapacket
