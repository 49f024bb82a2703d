#include "platform/ToolArguments.h"

#include <QString>
#include <QStringDecoder>

#include <fcntl.h>

namespace platform {

QStringList toolArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(QByteArrayView(argv[i]));
        if (!utf8.hasError()) {
            arguments << text;
            continue;
        }
        // Kept open until the tool ends: the name stands for this handle.
        const int fd = ::open(argv[i], O_PATH | O_CLOEXEC);
        arguments << (fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : text);
    }
    return arguments;
}

} // namespace platform
