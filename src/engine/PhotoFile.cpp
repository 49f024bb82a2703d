#include "engine/PhotoFile.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "platform/PhotoMask.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

bool decodeStoredPhoto(const QByteArray& stored, QImage& photo) {
    QImage decoded;
    if (!decoded.loadFromData(platform::unmaskPhoto(stored), "JPEG"))
        return false;
    photo = decoded;
    return true;
}

bool DecodificaFoto(const QString& FileName, QImage& photo) {
    const QString fileName = localPath(FileName);
    if (!QFileInfo::exists(fileName))
        return false;
    const std::optional<QByteArray> stored = platform::readRegularFile(fileName, MaxPhotoFileBytes);
    if (!stored || !decodeStoredPhoto(*stored, photo)) {
        PlayBeep(1);
        return false;
    }
    return true;
}
