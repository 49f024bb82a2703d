#include "engine/PhotoFile.h"

#include "core/LocalPath.h"
#include "core/Log.h"
#include "platform/PhotoMask.h"

#include <QFile>

bool DecodificaFoto(const QString& FileName, QImage& photo) {
    QFile file(localPath(FileName));
    if (!file.exists())
        return false;
    QImage decoded;
    const bool ok = file.size() <= MaxPhotoFileBytes && file.open(QIODevice::ReadOnly) &&
                    decoded.loadFromData(platform::unmaskPhoto(file.readAll()), "JPEG");
    if (!ok) {
        PlayBeep(1);
        return false;
    }
    photo = decoded;
    return true;
}
