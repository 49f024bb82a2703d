#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// The school server's order to switch the client stations off, as one UDP datagram of printable
// ASCII:
//
//     VTPWR1 POWER_OFF <time> <nonce> <mac>
//
// <time> is the sender's clock in milliseconds since 1970-01-01 UTC (decimal), <nonce> 16 random
// bytes and <mac> the HMAC-SHA256 of everything before the blank that precedes it, both in
// lower-case hexadecimal. The key is the SHA-256 of "Vantorigo power-off\n" + school code + "\n"
// + teacher code (UTF-8, each trimmed and upper-cased), the codes every station of a school
// shares through its settings. Only a station that knows them can give the order.
namespace poweroff {

inline constexpr quint16 Port = 26769;
// How far the sender's clock may be from the receiver's.
inline constexpr qint64 MaxClockSkewMs = 120 * 1000;
inline constexpr int MaxDatagramSize = 512;

QByteArray encodeOrder(const QString& schoolCode, const QString& teacherCode, const QDateTime& when,
                       const QByteArray& nonce);
// With a fresh random nonce.
QByteArray encodeOrder(const QString& schoolCode, const QString& teacherCode, const QDateTime& when);

enum class Verdict {
    Accepted,
    NotAnOrder, // any other datagram
    BadMac,     // the codes do not match or the text was changed
    Stale,      // the time is too far from ours
    Repeated,   // an order already accepted (the sender repeats each order, and so may an intruder)
};

// Checks orders and remembers the ones it accepted for as long as their time is fresh.
class OrderGuard {
public:
    Verdict check(const QByteArray& datagram, const QString& schoolCode, const QString& teacherCode,
                  const QDateTime& now);

private:
    void forgetOlderThan(qint64 nowMs);

    QHash<QByteArray, qint64> m_accepted; // nonce -> time of the order
};

} // namespace poweroff
