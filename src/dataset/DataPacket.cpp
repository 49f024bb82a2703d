#include "dataset/DataPacket.h"

#include "platform/Cp1252.h"

#include <QSet>

#include <algorithm>

namespace datapacket {

namespace {
const char kBinarySignature[] = "\x96\x19\xE0\xBD";

// Names both forms can carry: the XML form writes them as attribute names, the binary form in the
// Windows code page (a letter outside it would come back as "?", a name loading then refuses).
bool isPlainName(const QString& name) {
    if (name.size() > 255 || !(name.front().isLetter() || name.front() == QLatin1Char('_')) ||
        !platform::cp1252::canEncode(name))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.');
    });
}
} // namespace

bool withinMemoryBudget(qsizetype bytesUsed, qsizetype packetSize) {
    return bytesUsed <= 64 * 1024 * 1024 + 32 * packetSize;
}

bool looksLikeBinary(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray::fromRawData(kBinarySignature, 4));
}

bool isXmlName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

bool read(const QByteArray& bytes, RecordStore* out, QString* error) {
    if (bytes.isEmpty()) {
        *error = QStringLiteral("il file è vuoto.");
        return false;
    }
    return looksLikeBinary(bytes) ? readBinary(bytes, out, error) : readXml(bytes, out, error);
}

bool countRecords(const QByteArray& bytes, int* count, QString* error) {
    if (looksLikeBinary(bytes)) {
        switch (countBinary(bytes, count, error)) {
        case BinaryCount::Counted:
            return true;
        case BinaryCount::Refused:
            return false;
        case BinaryCount::NeedsRows:
            break;
        }
    }
    RecordStore rows;
    if (!read(bytes, &rows, error))
        return false;
    *count = rows.recordCount();
    return true;
}

QString checkDefinitions(const QList<FieldDef>& defs) {
    if (defs.isEmpty())
        return QStringLiteral("nessun campo definito.");
    // A table has a few dozen fields, compared in turn without a copy of their names; a set of
    // lowered names keeps a hostile packet's thousands from costing their square.
    constexpr qsizetype kComparedInTurn = 64;
    QSet<QString> names;
    const auto seenBefore = [&](const QString& name) {
        const QString lowered = name.toLower();
        const bool seen = names.contains(lowered);
        names.insert(lowered);
        return seen;
    };
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const FieldDef& def = defs[i];
        if (def.name.isEmpty())
            return QStringLiteral("un campo non ha nome.");
        if (!isPlainName(def.name))
            return QStringLiteral("il nome di campo \"%1\" non è valido.").arg(def.name);
        const bool twice =
            defs.size() <= kComparedInTurn
                ? std::any_of(defs.begin(), defs.begin() + i,
                              [&](const FieldDef& d) { return d.name.compare(def.name, Qt::CaseInsensitive) == 0; })
                : seenBefore(def.name);
        if (twice)
            return QStringLiteral("il campo \"%1\" è definito due volte.").arg(def.name);
        if (def.kind == FieldKind::String && (def.size < 1 || def.size > 0xFFFF))
            return QStringLiteral("il campo \"%1\" ha una lunghezza non valida (%2).").arg(def.name).arg(def.size);
    }
    return {};
}

} // namespace datapacket
