#include "platform/SystemFacts.h"

#include "platform/FacilitySlot.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

bool inGroup(const char* groupName) {
    const group* g = ::getgrnam(groupName);
    if (!g)
        return false;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return ::getegid() == g->gr_gid;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int n = ::getgroups(count, groups.data());
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<std::size_t>(i)] == g->gr_gid)
            return true;
    return ::getegid() == g->gr_gid;
}

const QString NotFound = QStringLiteral("Non rilevato");

// The kernel's small text files; never more than a screenful is needed from them.
QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

// "key: value" lines of /proc/cpuinfo, /proc/meminfo and uevent files ("KEY=value").
QString lineValue(const QByteArray& text, const QByteArray& key, char separator) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype at = line.indexOf(separator);
        if (at > 0 && line.left(at).trimmed() == key)
            return QString::fromUtf8(line.mid(at + 1).trimmed());
    }
    return {};
}

qint64 meminfoBytes(const QByteArray& meminfo, const QByteArray& key) {
    bool ok = false;
    const qint64 kib = lineValue(meminfo, key, ':').section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    return ok ? kib * 1024 : -1;
}

class LinuxSystemFacts final : public SystemFacts {
public:
    QString computerName() override { return QSysInfo::machineHostName(); }

    bool isAdministratorAccount() override {
        return ::getuid() == 0 || inGroup("sudo") || inGroup("wheel") || inGroup("admin");
    }

    bool isElevated() override { return ::geteuid() == 0; }

    bool isConnected() override {
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& iface : interfaces) {
            const auto flags = iface.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
                flags.testFlag(QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
                const QHostAddress ip = entry.ip();
                if (!ip.isLoopback() && !ip.isLinkLocal())
                    return true;
            }
        }
        return false;
    }

    QString operatingSystem() override { return QSysInfo::prettyProductName(); }
    QString systemBuild() override { return QSysInfo::kernelVersion(); }

    QString userName() override {
        if (const passwd* pw = ::getpwuid(::getuid()))
            return QString::fromLocal8Bit(pw->pw_name);
        return qEnvironmentVariable("USER", NotFound);
    }

    QString ipAddress() override {
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
            const auto flags = iface.flags();
            if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
                continue;
            for (const QNetworkAddressEntry& entry : iface.addressEntries())
                if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                    return entry.ip().toString();
        }
        return NotFound;
    }

    QString workgroup() override {
        const QString domain = QHostInfo::localDomainName();
        return domain.isEmpty() ? NotFound : domain;
    }

    QString processorName() override {
        const QString name = lineValue(readSmallFile(QStringLiteral("/proc/cpuinfo")), "model name", ':');
        return name.isEmpty() ? QSysInfo::currentCpuArchitecture() : name;
    }

    qint64 freeVirtualMemory() override {
        const QByteArray meminfo = readSmallFile(QStringLiteral("/proc/meminfo"));
        const qint64 available = meminfoBytes(meminfo, "MemAvailable");
        if (available < 0)
            return -1;
        return available + qMax<qint64>(0, meminfoBytes(meminfo, "SwapFree"));
    }

    QString displayAdapter() override {
        const QDir drm(QStringLiteral("/sys/class/drm"));
        for (const QString& card : drm.entryList({QStringLiteral("card?")}, QDir::Dirs | QDir::System, QDir::Name)) {
            const QString device = drm.filePath(card) + QStringLiteral("/device/");
            const QString driver = lineValue(readSmallFile(device + QStringLiteral("uevent")), "DRIVER", '=');
            if (driver.isEmpty())
                continue;
            const auto id = [&device](const char* name) {
                return QString::fromLatin1(readSmallFile(device + QLatin1String(name)).trimmed())
                    .remove(QStringLiteral("0x"));
            };
            return QStringLiteral("%1 [%2:%3]").arg(driver, id("vendor"), id("device"));
        }
        return QStringLiteral("Non rilevata");
    }

    int refreshRate() override {
        const QScreen* screen =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? qRound(screen->refreshRate()) : 0;
    }
};

FacilitySlot<SystemFacts, LinuxSystemFacts> g_slot;

} // namespace

SystemFacts& systemFacts() {
    return g_slot.get();
}

void setSystemFacts(SystemFacts* f) {
    g_slot.install(f);
}

} // namespace platform
