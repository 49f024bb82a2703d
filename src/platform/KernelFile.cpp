/*
 * Reads at most `limit` bytes; longer content is cut without notice.
 */
#include "platform/KernelFile.h"

#include <QFile>

namespace platform {

QByteArray readKernelFile(const QString& path, qint64 limit) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(limit) : QByteArray();
}

} // namespace platform
