#include "shell/PowerOffListener.h"

#include "core/Log.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

PowerOffListener::PowerOffListener(QObject* parent) : QObject(parent) {}

PowerOffListener::~PowerOffListener() {
    setActive(false);
}

void PowerOffListener::setEndpoint(const QString& ipv4Address, quint16 port) {
    const bool wasActive = isActive();
    setActive(false);
    m_address = ipv4Address;
    m_port = port;
    if (wasActive)
        setActive(true);
}

bool PowerOffListener::setActive(bool active) {
    if (active == isActive())
        return true;
    if (!active) {
        // Deactivation may come from a handler of the notifier's own signal: it goes later.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
        ::close(m_socket);
        m_socket = -1;
        return true;
    }
    const auto refuse = [this](const QString& reason) {
        WriteLog({}, 3,
                 QStringLiteral("TFormLogin.IdUDPServer > Porta UDP %1 non disponibile - Errore: %2")
                     .arg(m_port)
                     .arg(reason));
        return false;
    };
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(m_port);
    if (::inet_pton(AF_INET, m_address.toLatin1().constData(), &endpoint.sin_addr) != 1)
        return refuse(QStringLiteral("indirizzo non valido: ") + m_address);
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return refuse(systemError(errno));
    // Another program of the school may listen on the same port; the server's orders come as
    // broadcasts.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0) {
        const int error = errno;
        ::close(fd);
        return refuse(systemError(error));
    }
    m_socket = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PowerOffListener::readPending);
    return true;
}

void PowerOffListener::readPending() {
    // A datagram larger than any order is read cut short; it is no order either way.
    char buffer[poweroff::MaxDatagramSize + 1];
    while (m_socket >= 0) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t size =
            ::recvfrom(m_socket, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return; // nothing more waiting (or a passing error the next datagram clears)
        }
        char sender[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
        emit datagramReceived(QByteArray(buffer, static_cast<int>(size)), QString::fromLatin1(sender));
    }
}
