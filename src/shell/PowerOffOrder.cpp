/*
 * Builds and checks the signed power-off datagram, and limits how often refusals are reported.
 * Encoding and checking share macOf, so both sides sign the same bytes: everything before the last
 * blank. OrderGuard tests a datagram for shape, signature, clock and repetition in that order; one
 * that passes all four enters m_accepted and goes to the state file, which the constructor reads
 * back. RefusalThrottle works apart from the guard and keeps its counts in memory only.
 */
#include "shell/PowerOffOrder.h"

#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace poweroff {

namespace {

const QByteArray Magic = QByteArrayLiteral("VTPWR1");
const QByteArray Order = QByteArrayLiteral("POWER_OFF");
// Has to stay a multiple of 4, since the nonce is filled as whole quint32 values: 16 bytes are 4
// of them.
constexpr int NonceBytes = 16;
constexpr int MacBytes = 32;
// Accepted orders are remembered only while fresh; even a flood of valid ones stays bounded.
constexpr int MaxRemembered = 1024;
// One line per remembered order ("<nonce> <time>"), with room to spare.
constexpr qint64 MaxStateFileBytes = MaxRemembered * 64;
// Senders whose refusals are counted at one time; spoofed addresses cannot grow it further.
constexpr int MaxSenders = 256;
const QString OtherSenders = QStringLiteral("altri mittenti");

QByteArray macOf(const QByteArray& signedPart, const QByteArray& secret) {
    return QMessageAuthenticationCode::hash(signedPart, secret, QCryptographicHash::Sha256);
}

// QByteArray::fromHex skips characters that are not digits instead of failing, so text is tested
// here before it is decoded; 16 bytes need exactly 32 characters.
bool isLowerHex(const QByteArray& text, int bytes) {
    if (text.size() != bytes * 2)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Gathers the differences of all bytes with OR instead of returning at the first, so the time
// taken does not tell how many leading bytes matched.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QByteArray encodeOrder(const QByteArray& secret, const QDateTime& when, const QByteArray& nonce) {
    const QByteArray signedPart =
        Magic + ' ' + Order + ' ' + QByteArray::number(when.toMSecsSinceEpoch()) + ' ' + nonce.toHex();
    return signedPart + ' ' + macOf(signedPart, secret).toHex();
}

QByteArray encodeOrder(const QByteArray& secret, const QDateTime& when) {
    QByteArray nonce(NonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), NonceBytes / 4);
    return encodeOrder(secret, when, nonce);
}

OrderGuard::OrderGuard(const QString& stateFile) : m_stateFile(stateFile) {
    load();
}

Verdict OrderGuard::check(const QByteArray& datagram, const QByteArray& secret, const QDateTime& now) {
    if (datagram.size() > MaxDatagramSize)
        return Verdict::NotAnOrder;
    // split keeps empty pieces, so a doubled or trailing blank gives more than five fields and the
    // datagram is refused.
    const QList<QByteArray> fields = datagram.split(' ');
    if (fields.size() != 5 || fields[0] != Magic || fields[1] != Order)
        return Verdict::NotAnOrder;
    bool isNumber = false;
    const qint64 sentMs = fields[2].toLongLong(&isNumber);
    if (!isNumber || fields[2].startsWith('+') || !isLowerHex(fields[3], NonceBytes) ||
        !isLowerHex(fields[4], MacBytes))
        return Verdict::NotAnOrder;

    const QByteArray signedPart = datagram.left(datagram.lastIndexOf(' '));
    // HMAC accepts an empty key too, so a missing secret needs its own test here.
    if (secret.isEmpty() || !constantTimeEqual(QByteArray::fromHex(fields[4]), macOf(signedPart, secret)))
        return Verdict::BadMac;

    const qint64 nowMs = now.toMSecsSinceEpoch();
    // Both ends are inclusive: an order 120000 ms old passes, one of 120001 ms is stale.
    // forgetOlderThan uses the same lower bound, so it drops no nonce whose order would still pass
    // here.
    if (sentMs < nowMs - MaxClockSkewMs || sentMs > nowMs + MaxClockSkewMs)
        return Verdict::Stale;
    forgetOlderThan(nowMs);
    if (m_accepted.contains(fields[3]))
        return Verdict::Repeated;
    // min_element compares the hash's values, so a full table gives up the order with the earliest
    // sending time.
    if (m_accepted.size() >= MaxRemembered)
        m_accepted.erase(std::min_element(m_accepted.begin(), m_accepted.end()));
    // The sender's time is kept, not the arrival time: an order stamped 120 s ahead can stay for
    // 240 s, just as long as it would pass the clock test.
    m_accepted.insert(fields[3], sentMs);
    save();
    return Verdict::Accepted;
}

void OrderGuard::forgetOlderThan(qint64 nowMs) {
    // An order older than the skew is refused as stale anyway, so its nonce may go.
    for (auto it = m_accepted.begin(); it != m_accepted.end();)
        it = it.value() < nowMs - MaxClockSkewMs ? m_accepted.erase(it) : std::next(it);
}

void OrderGuard::load() {
    if (m_stateFile.isEmpty())
        return;
    // A missing or damaged state only forgets; the next accepted order writes it anew.
    if (const std::optional<QByteArray> bytes = platform::readRegularFile(m_stateFile, MaxStateFileBytes))
        m_accepted = acceptedOrdersFromText(*bytes);
}

void OrderGuard::save() {
    m_saveError.clear();
    if (m_stateFile.isEmpty())
        return;
    const QString folder = QFileInfo(m_stateFile).absolutePath();
    if (!QDir().mkpath(folder))
        m_saveError = QStringLiteral("impossibile creare la cartella \"%1\"").arg(folder);
    else
        platform::saveFile(m_stateFile, acceptedOrdersText(m_accepted), &m_saveError);
}

AcceptedOrders acceptedOrdersFromText(const QByteArray& state) {
    AcceptedOrders accepted;
    for (const QByteArray& line : state.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        bool isNumber = false;
        // isNumber stays false unless the line has exactly two fields, which also skips the empty
        // piece after the last line end.
        const qint64 sentMs = fields.size() == 2 ? fields[1].toLongLong(&isNumber) : 0;
        if (isNumber && isLowerHex(fields[0], NonceBytes) && accepted.size() < MaxRemembered)
            accepted.insert(fields[0], sentMs);
    }
    return accepted;
}

// A line with a 13-digit time takes 32 + 1 + 13 + 1 = 47 bytes, within the 64 per order that
// load() allows for.
QByteArray acceptedOrdersText(const AcceptedOrders& accepted) {
    QByteArray bytes;
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it)
        bytes += it.key() + ' ' + QByteArray::number(it.value()) + '\n';
    return bytes;
}

int RefusalThrottle::note(const QString& sender, qint64 nowMs) {
    // Only a sender with nothing pending may be dropped; removing another would lose refusals not
    // yet reported.
    const auto due = [nowMs](const Sender& s) { return s.pending == 0 && nowMs - s.lastLineMs >= IntervalMs; };
    QString key = sender;
    if (!m_senders.contains(key) && m_senders.size() >= MaxSenders) {
        m_senders.removeIf([&](const auto& entry) { return due(entry.value()); });
        if (m_senders.size() >= MaxSenders)
            key = OtherSenders;
    }
    // Has to be read before operator[], which creates a missing entry. A new sender is thus
    // reported at once, whatever its zero lastLineMs says.
    const bool known = m_senders.contains(key);
    Sender& s = m_senders[key];
    ++s.pending;
    // Refusals at 0, 10, 20 and 60 s return 1, 0, 0 and 3: the last call reports the two held back
    // and itself.
    if (known && nowMs - s.lastLineMs < IntervalMs)
        return 0;
    const int count = s.pending;
    s.pending = 0;
    s.lastLineMs = nowMs;
    return count;
}

} // namespace poweroff
