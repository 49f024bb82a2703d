#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// A data tree of a school in a temporary folder: the students folder and the archives folder,
// apart as an installation may have them.
struct BackupTree {
    QTemporaryDir dir;
    QString stu = dir.path() + QStringLiteral("/Allievi/");
    QString all = dir.path() + QStringLiteral("/Schede/");
    QString bak = dir.path() + QStringLiteral("/Backup/");

    BackupTree() {
        QDir().mkpath(stu);
        QDir().mkpath(all);
    }

    static void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file below the students and archives folders with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        for (const QString& folder : {stu, all}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                files.insert(path, get(path));
            }
        }
        return files;
    }

    // Some bytes that deflate to something between nothing and very little.
    static QByteArray contents(int seed, int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 x = 2463534242u + quint32(seed) * 7919u;
        for (int i = 0; i < size; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            bytes[i] = char(i % 7 == 0 ? (x & 0xFF) : 'A' + (x % 5));
        }
        return bytes;
    }
};
