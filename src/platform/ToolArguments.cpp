/*
 * Turns the raw argument bytes into names Qt can open. An argument in valid UTF-8 passes
 * unchanged, options included; for another, throughHandle() makes a /proc/self/fd path. The first
 * that cannot be turned ends the whole conversion.
 */
#include "platform/ToolArguments.h"

#include <QByteArray>
#include <QStringDecoder>

#include <fcntl.h>

namespace platform {

namespace {

std::optional<QString> utf8(QByteArrayView bytes) {
    // Stateless makes a sequence cut short at the end an error, where a stateful decoder would
    // wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? std::nullopt : std::optional<QString>(text);
}

// The argument through a handle on its folder or on itself; empty when neither opens.
QString throughHandle(const QByteArray& argument) {
    const qsizetype slash = argument.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : argument.left(slash);
    const std::optional<QString> last = utf8(QByteArrayView(argument).sliced(slash + 1));
    // An empty last part (a trailing slash), "." and ".." name no entry in a folder, so these go
    // to the handle on the argument itself.
    if (last && !last->isEmpty() && *last != QLatin1String(".") && *last != QLatin1String("..")) {
        // The handle stays open on purpose: the returned path is valid only while it is. O_PATH
        // merely locates the folder and needs no right to read it.
        const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0)
            return QStringLiteral("/proc/self/fd/%1/%2").arg(fd).arg(*last);
    }
    const int fd = ::open(argument.constData(), O_PATH | O_CLOEXEC);
    return fd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(fd) : QString();
}

} // namespace

std::optional<QStringList> toolArguments(int argc, char** argv, QString* error) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (const std::optional<QString> text = utf8(bytes)) {
            arguments << *text;
            continue;
        }
        const QString name = throughHandle(bytes);
        if (name.isEmpty()) {
            if (error)
                *error = QStringLiteral("l'argomento \"%1\" non è testo UTF-8 e non indica un file o una cartella "
                                        "raggiungibile: nessun file viene scritto sotto un altro nome")
                             .arg(QString::fromUtf8(bytes));
            return std::nullopt;
        }
        arguments << name;
    }
    return arguments;
}

} // namespace platform
