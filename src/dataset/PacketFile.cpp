#include "dataset/PacketFile.h"

#include "dataset/DataPacket.h"
#include "dataset/RecordCountMemo.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

namespace datapacket {

std::optional<QByteArray> readFile(const QString& fileName, QString* error) {
    if (fileName.isEmpty()) {
        *error = QStringLiteral("Nome del file non indicato.");
        return std::nullopt;
    }
    if (!QFileInfo::exists(fileName)) {
        *error = QStringLiteral("Il file \"%1\" non esiste.").arg(fileName);
        return std::nullopt;
    }
    QString reason;
    std::optional<QByteArray> bytes = platform::readRegularFile(fileName, kMaxFileSize, &reason);
    if (!bytes)
        *error = QStringLiteral("Impossibile leggere l'archivio: %1.").arg(reason);
    return bytes;
}

QString invalidPacket(const QString& sourceName, const QString& reason) {
    return QStringLiteral("Il file \"%1\" non è un archivio valido: %2").arg(sourceName, reason);
}

bool countRecordsInFile(const QString& fileName, int* count, QString* error) {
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

} // namespace datapacket
