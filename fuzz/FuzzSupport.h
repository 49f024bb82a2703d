#pragma once

// Shared by the fuzz targets: the application object some readers expect, the input as bytes, and
// a scratch folder in memory for the few readers that work only on a file.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

inline void fuzzApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process for scratch files, removed at exit: in the file system in memory when
// there is one, so that a file written for each input never waits for a disk.
inline QString fuzzScratchFolder() {
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/vt-fuzz-XXXXXX"));
    if (!dir.isValid())
        std::abort();
    return dir.path() + QLatin1Char('/');
}

// Writes the input over the scratch file `name` and returns its full name.
inline QString fuzzInputFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString fileName = fuzzScratchFolder() + name;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return fileName;
}
