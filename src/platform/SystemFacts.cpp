/*
 * Answers questions about the machine and the account from the C library, the kernel's files and
 * Qt. LinuxSystemFacts has no fields, so its methods ask again at each call. The network answers
 * share interfaceAddresses(); processor, memory and display adapter share readSmallFile() and
 * lineValue(), which picks one value out of a text. Callers reach it all through systemFacts(),
 * where setSystemFacts() can put another object in its place.
 */
#include "platform/SystemFacts.h"

#include "platform/FacilitySlot.h"
#include "platform/KernelFile.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

#include <arpa/inet.h>
#include <grp.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <resolv.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

// The addresses of the interfaces that are up, loopback interfaces left out: the system's own
// list, read without a network library so that the start does not wait for one.
struct InterfaceAddress {
    bool ipv4;
    // 0 for an IPv6 entry, so ipv4 must be checked before this is used.
    quint32 ip;    // IPv4, host order
    bool routable; // neither loopback nor link-local
    bool running;
};

// One entry per address, not per interface: a card with an IPv4 and an IPv6 address appears twice.
// When the system gives no list the result is empty, which isConnected() reads as not connected.
std::vector<InterfaceAddress> interfaceAddresses() {
    std::vector<InterfaceAddress> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface may come without an address, so the pointer is tested before its family is
        // read.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        const bool running = (entry->ifa_flags & IFF_RUNNING) != 0;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const quint32 ip = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
            // 127.0.0.0/8 and 169.254.0.0/16
            found.push_back({true, ip, (ip >> 24) != 127 && (ip >> 16) != 0xA9FE, running});
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
            found.push_back({false, 0, !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_LINKLOCAL(&ip), running});
        }
    }
    ::freeifaddrs(list);
    return found;
}

QString dotted(quint32 ip) {
    // The highest byte comes first, which is why the address must be in host order: 0xC0A8010A
    // gives 192.168.1.10.
    return QStringLiteral("%1.%2.%3.%4").arg(ip >> 24).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
}

// Looks at the groups of the running process, not at the member list of the group database. A
// group added to the account after login is thus not seen until a new session.
bool inGroup(const char* groupName) {
    const group* g = ::getgrnam(groupName);
    if (!g)
        return false;
    // A size of 0 only asks for the number of supplementary groups, which sizes the array for the
    // second call.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return ::getegid() == g->gr_gid;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int n = ::getgroups(count, groups.data());
    // Should the second call fail, n is -1, the loop does not run and only the effective group is
    // compared.
    for (int i = 0; i < n; ++i)
        if (groups[static_cast<std::size_t>(i)] == g->gr_gid)
            return true;
    // The supplementary list need not contain the effective group, so that one is compared
    // separately.
    return ::getegid() == g->gr_gid;
}

const QString NotFound = QStringLiteral("Non rilevato");

// Never more than a screenful is needed from the kernel's files read here.
QByteArray readSmallFile(const QString& path) {
    return readKernelFile(path, 64 * 1024);
}

// "key: value" lines of /proc/cpuinfo, /proc/meminfo and uevent files ("KEY=value").
QString lineValue(const QByteArray& text, const QByteArray& key, char separator) {
    // The first line with the key wins, which matters in /proc/cpuinfo, where the same keys return
    // for each processor.
    for (const QByteArray& line : text.split('\n')) {
        // Only the first separator splits the line, so a value may contain more of them. A line
        // without one, or starting with it, is skipped.
        const qsizetype at = line.indexOf(separator);
        if (at > 0 && line.left(at).trimmed() == key)
            return QString::fromUtf8(line.mid(at + 1).trimmed());
    }
    return {};
}

qint64 meminfoBytes(const QByteArray& meminfo, const QByteArray& key) {
    bool ok = false;
    // "MemAvailable:    2048 kB" gives the value "2048 kB", its first word 2048, and so 2097152
    // bytes. A missing key gives an empty string, which fails to convert and becomes -1.
    const qint64 kib = lineValue(meminfo, key, ':').section(QLatin1Char(' '), 0, 0).toLongLong(&ok);
    return ok ? kib * 1024 : -1;
}

class LinuxSystemFacts final : public SystemFacts {
public:
    QString computerName() override { return QSysInfo::machineHostName(); }

    bool isAdministratorAccount() override {
        // The real user id is used here, while isElevated() looks at the effective one: the
        // account may be an administrator's without the process having root's rights.
        return ::getuid() == 0 || inGroup("sudo") || inGroup("wheel") || inGroup("admin");
    }

    bool isElevated() override { return ::geteuid() == 0; }

    bool isConnected() override {
        for (const InterfaceAddress& address : interfaceAddresses())
            if (address.running && address.routable)
                return true;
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
        for (const InterfaceAddress& address : interfaceAddresses())
            if (address.ipv4)
                return dotted(address.ip);
        return NotFound;
    }

    // The resolver's own domain, as the system's lookups complete names with it.
    QString workgroup() override {
        // Fills _res from the resolver's configuration; defdname is only meaningful after it.
        if (::res_init() != 0)
            return NotFound;
        const QString domain = QString::fromLatin1(_res.defdname);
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
        // A missing SwapFree comes back as -1 and must count as no swap, not take a byte off the
        // sum.
        return available + qMax<qint64>(0, meminfoBytes(meminfo, "SwapFree"));
    }

    QString displayAdapter() override {
        const QDir drm(QStringLiteral("/sys/class/drm"));
        // The "?" stands for exactly one character, so "card0" matches while a connector such as
        // "card0-HDMI-A-1" does not. Sorting by name makes the choice of the first card
        // repeatable.
        for (const QString& card : drm.entryList({QStringLiteral("card?")}, QDir::Dirs | QDir::System, QDir::Name)) {
            const QString device = drm.filePath(card) + QStringLiteral("/device/");
            const QString driver = lineValue(readSmallFile(device + QStringLiteral("uevent")), "DRIVER", '=');
            if (driver.isEmpty())
                continue;
            const auto id = [&device](const char* name) {
                // The kernel writes these ids like "0x1234" with a line end; trimming and dropping
                // the prefix leaves "1234".
                return QString::fromLatin1(readSmallFile(device + QLatin1String(name)).trimmed())
                    .remove(QStringLiteral("0x"));
            };
            return QStringLiteral("%1 [%2:%3]").arg(driver, id("vendor"), id("device"));
        }
        return QStringLiteral("Non rilevata");
    }

    int refreshRate() override {
        // Screens exist only with a QGuiApplication; under a plain QCoreApplication, or with no
        // application object, the answer is 0.
        const QScreen* screen =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
        return screen ? qRound(screen->refreshRate()) : 0;
    }
};

FacilitySlot<SystemFacts, LinuxSystemFacts> g_systemFactsSlot;

} // namespace

SystemFacts& systemFacts() {
    return g_systemFactsSlot.get();
}

void setSystemFacts(SystemFacts* f) {
    g_systemFactsSlot.install(f);
}

} // namespace platform
