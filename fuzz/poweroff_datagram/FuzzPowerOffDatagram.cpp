// Any datagram on the power-off port: only an order keyed with the school's secret, fresh and
// never seen, is accepted, and only once.
#include "shell/PowerOffOrder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray secret(32, '\x42');
    static const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'773'568'800'000LL, Qt::UTC);
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    poweroff::OrderGuard guard;
    const poweroff::Verdict verdict = guard.check(datagram, secret, now);
    if (verdict == poweroff::Verdict::Accepted) {
        // Only a datagram made with the secret gets here; whatever it is, it is never taken twice.
        if (guard.check(datagram, secret, now) != poweroff::Verdict::Repeated)
            std::abort();
    }
    if (guard.check(datagram, QByteArray(), now) == poweroff::Verdict::Accepted)
        std::abort(); // without a secret nothing is an order
    poweroff::RefusalThrottle throttle;
    throttle.note(QString::fromLatin1(datagram.left(40)), qint64(size));
    return 0;
}
