/*
 * Sends one ready-made datagram over a plain UDP socket to a list of IPv4 addresses. targets()
 * picks the list anew for each send: a set endpoint wins, then the loopback broadcast outside real
 * mode, then what the system's interfaces report. Failures are gathered per address, so one bad
 * target does not stop the others.
 */
#include "shell/PowerOffSender.h"

#include "platform/SafeMode.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString senderSystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QStringList interfaceBroadcasts(QString* error) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        *error = senderSystemError(errno);
        return {};
    }
    QStringList addresses;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(flags & IFF_UP) || !(flags & IFF_BROADCAST) ||
            (flags & IFF_LOOPBACK) || !i->ifa_broadaddr)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* broadcast = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        if (::inet_ntop(AF_INET, &broadcast->sin_addr, text, sizeof text)) {
            const QString address = QString::fromLatin1(text);
            // Two interfaces on the same network share a broadcast address, which would otherwise
            // get every repeat twice.
            if (!addresses.contains(address))
                addresses.append(address);
        }
    }
    ::freeifaddrs(list);
    if (addresses.isEmpty())
        *error = QStringLiteral("nessuna interfaccia di rete attiva con indirizzo di broadcast");
    return addresses;
}

} // namespace

void PowerOffSender::setEndpoint(const QString& ipv4Address, quint16 port) {
    m_address = ipv4Address;
    m_port = port;
}

QStringList PowerOffSender::targets(QString* error) const {
    QString reason;
    QStringList addresses;
    if (hasEndpoint())
        addresses = {m_address};
    else if (!platform::isRealMode())
        addresses = {QString::fromLatin1(LoopbackBroadcast)};
    else
        addresses = interfaceBroadcasts(&reason);
    // Written on success too, where it clears an older message.
    if (error)
        *error = reason;
    return addresses;
}

// Unlike in targets(), error must not be null here: it is written on every path and is empty on
// success.
bool PowerOffSender::send(const QByteArray& datagram, QString* error) const {
    QString reason;
    const QStringList addresses = targets(&reason);
    if (addresses.isEmpty()) {
        *error = reason;
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = senderSystemError(errno);
        return false;
    }
    // Without SO_BROADCAST the system refuses a send to a broadcast address.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    QStringList failures;
    for (const QString& address : addresses) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        // inet_pton returns 0 for malformed text without setting errno, hence the fixed message
        // instead of the system's.
        if (::inet_pton(AF_INET, address.toLatin1().constData(), &to.sin_addr) != 1) {
            failures << address + QStringLiteral(": indirizzo non valido");
            continue;
        }
        // All repeats carry the same nonce, so a receiver's OrderGuard accepts one and calls the
        // rest Repeated. A failed send ends the repeats for this address only.
        for (int i = 0; i < Repeats; ++i) {
            if (::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                         sizeof to) != datagram.size()) {
                failures << address + QStringLiteral(": ") + senderSystemError(errno);
                break;
            }
        }
    }
    ::close(fd);
    *error = failures.join(QStringLiteral("; "));
    return failures.isEmpty();
}
