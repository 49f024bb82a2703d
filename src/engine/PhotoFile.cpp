#include "engine/PhotoFile.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "engine/JpegStructure.h"
#include "platform/PhotoMask.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

bool decodeStoredPhoto(const QByteArray& stored, QImage& photo) {
    const QByteArray jpeg = platform::unmaskPhoto(stored);
    // The decoder would allocate whatever size the header declares before finding out that the
    // rest of the file is no picture.
    if (checkJpegStructure(jpeg) != JpegStructure::Sound)
        return false;
    QImage decoded;
    if (!decoded.loadFromData(jpeg, "JPEG"))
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
