#pragma once

#include "platform/Shell.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// Records "install <file>" with the bytes the file holds at that moment, and answers `accept`.
class FakeShell final : public platform::Shell {
public:
    bool runInstaller(const QString& fileName) override {
        requests << QStringLiteral("install ") + fileName;
        QFile file(fileName);
        started << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return accept;
    }

    QStringList requests;
    QList<QByteArray> started; // what each request would have run
    bool accept = true;
};
