/*
 * Answers the questions of the platform's SystemFacts interface from plain public fields instead
 * of asking the machine. Each override returns the current value of its field, so a test can
 * change a fact between two calls and the next call sees it. The defaults describe an unelevated,
 * unconnected Debian computer, and no setup is needed before use.
 */
#pragma once

#include "platform/SystemFacts.h"

// Facts as the test sets them.
class FakeSystemFacts final : public platform::SystemFacts {
public:
    QString computerName() override { return name; }
    bool isAdministratorAccount() override { return administrator; }
    bool isElevated() override { return elevated; }
    bool isConnected() override { return connected; }
    QString operatingSystem() override { return system; }
    QString systemBuild() override { return build; }
    QString userName() override { return user; }
    QString ipAddress() override { return ip; }
    QString workgroup() override { return group; }
    QString processorName() override { return cpu; }
    qint64 freeVirtualMemory() override { return freeMemory; }
    QString displayAdapter() override { return adapter; }
    int refreshRate() override { return refreshHz; }

    QString name = QStringLiteral("AULA-01");
    bool administrator = false;
    bool elevated = false;
    bool connected = false;
    QString system = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    QString build = QStringLiteral("6.1.0-18-amd64");
    QString user = QStringLiteral("docente");
    QString ip = QStringLiteral("192.168.1.20");
    QString group = QStringLiteral("scuola.lan");
    QString cpu = QStringLiteral("Intel(R) Core(TM) i5-8250U CPU  @ 1.60GHz");
    // 3.5 GiB, that is 3221225472 + 536870912 = 3758096384 bytes. The LL makes the first product
    // 64-bit, as 3 GiB does not fit an int.
    qint64 freeMemory = 3LL * 1024 * 1024 * 1024 + 512 * 1024 * 1024;
    QString adapter = QStringLiteral("i915 [8086:5917]");
    int refreshHz = 60;
};
