#pragma once

#include "platform/Shell.h"

#include <QStringList>

// Records "install <file>" and answers `accept`.
class FakeShell final : public platform::Shell {
public:
    bool runInstaller(const QString& fileName) override {
        requests << QStringLiteral("install ") + fileName;
        return accept;
    }

    QStringList requests;
    bool accept = true;
};
