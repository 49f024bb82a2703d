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
// lower-case hexadecimal. The key is the school's random secret (shell/PowerOffSecret.h), which
// every station reads from the shared data tree; the school and teacher codes are no part of it,
// since they are short, guessable and written in clear in other files.
namespace poweroff {

inline constexpr quint16 Port = 26769;
// How far the sender's clock may be from the receiver's.
inline constexpr qint64 MaxClockSkewMs = 120 * 1000;
inline constexpr int MaxDatagramSize = 512;

QByteArray encodeOrder(const QByteArray& secret, const QDateTime& when, const QByteArray& nonce);
// With a fresh random nonce.
QByteArray encodeOrder(const QByteArray& secret, const QDateTime& when);

enum class Verdict {
    Accepted,
    NotAnOrder, // any other datagram
    BadMac,     // another key or a changed text
    Stale,      // the time is too far from ours
    Repeated,   // an order already accepted (the sender repeats each order, and so may an intruder)
};

// The orders a station accepted: nonce (hex) -> time of the order.
using AcceptedOrders = QHash<QByteArray, qint64>;

// Checks orders and remembers the ones it accepted for as long as their time is fresh. With a
// state file they are remembered across a restart too: an order caught on the wire cannot be
// played again to a station that was just switched back on.
class OrderGuard {
public:
    explicit OrderGuard(const QString& stateFile = {});

    Verdict check(const QByteArray& datagram, const QByteArray& secret, const QDateTime& now);
    // Why the state of the last accepted order could not be kept (empty when it was): the order is
    // carried out all the same, but a replay after a restart would then pass.
    QString saveError() const { return m_saveError; }

private:
    void forgetOlderThan(qint64 nowMs);
    void load();
    void save();

    QString m_stateFile;
    QString m_saveError;
    AcceptedOrders m_accepted;
};

// The state file's lines "<nonce> <time>", one per accepted order; a line that is not one is
// skipped, and no more orders are taken than a guard remembers.
AcceptedOrders acceptedOrdersFromText(const QByteArray& state);
QByteArray acceptedOrdersText(const AcceptedOrders& accepted);

// Refused datagrams are logged at most once a minute per sender, with how many there were: a
// flood of bad datagrams does not flood the log.
class RefusalThrottle {
public:
    static constexpr qint64 IntervalMs = 60 * 1000;

    // The refusals of `sender` to report now, this one included; 0 while that sender's line of
    // this minute is already written.
    int note(const QString& sender, qint64 nowMs);

private:
    struct Sender {
        qint64 lastLineMs = 0;
        int pending = 0;
    };
    QHash<QString, Sender> m_senders;
};

} // namespace poweroff
