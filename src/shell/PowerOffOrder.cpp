#include "shell/PowerOffOrder.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

namespace poweroff {

namespace {

const QByteArray Magic = QByteArrayLiteral("VTPWR1");
const QByteArray Order = QByteArrayLiteral("POWER_OFF");
constexpr int NonceBytes = 16;
constexpr int MacBytes = 32;
// Accepted orders are remembered only while fresh; even a flood of valid ones stays bounded.
constexpr int MaxRemembered = 1024;

QByteArray keyFor(const QString& schoolCode, const QString& teacherCode) {
    const QByteArray material = QByteArrayLiteral("Vantorigo power-off\n") + schoolCode.trimmed().toUpper().toUtf8() +
                                '\n' + teacherCode.trimmed().toUpper().toUtf8();
    return QCryptographicHash::hash(material, QCryptographicHash::Sha256);
}

QByteArray macOf(const QByteArray& signedPart, const QString& schoolCode, const QString& teacherCode) {
    return QMessageAuthenticationCode::hash(signedPart, keyFor(schoolCode, teacherCode), QCryptographicHash::Sha256);
}

bool isLowerHex(const QByteArray& text, int bytes) {
    if (text.size() != bytes * 2)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QByteArray encodeOrder(const QString& schoolCode, const QString& teacherCode, const QDateTime& when,
                       const QByteArray& nonce) {
    const QByteArray signedPart =
        Magic + ' ' + Order + ' ' + QByteArray::number(when.toMSecsSinceEpoch()) + ' ' + nonce.toHex();
    return signedPart + ' ' + macOf(signedPart, schoolCode, teacherCode).toHex();
}

QByteArray encodeOrder(const QString& schoolCode, const QString& teacherCode, const QDateTime& when) {
    QByteArray nonce(NonceBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), NonceBytes / 4);
    return encodeOrder(schoolCode, teacherCode, when, nonce);
}

Verdict OrderGuard::check(const QByteArray& datagram, const QString& schoolCode, const QString& teacherCode,
                          const QDateTime& now) {
    if (datagram.size() > MaxDatagramSize)
        return Verdict::NotAnOrder;
    const QList<QByteArray> fields = datagram.split(' ');
    if (fields.size() != 5 || fields[0] != Magic || fields[1] != Order)
        return Verdict::NotAnOrder;
    bool isNumber = false;
    const qint64 sentMs = fields[2].toLongLong(&isNumber);
    if (!isNumber || fields[2].startsWith('+') || !isLowerHex(fields[3], NonceBytes) ||
        !isLowerHex(fields[4], MacBytes))
        return Verdict::NotAnOrder;

    const QByteArray signedPart = datagram.left(datagram.lastIndexOf(' '));
    if (!constantTimeEqual(QByteArray::fromHex(fields[4]), macOf(signedPart, schoolCode, teacherCode)))
        return Verdict::BadMac;

    const qint64 nowMs = now.toMSecsSinceEpoch();
    if (sentMs < nowMs - MaxClockSkewMs || sentMs > nowMs + MaxClockSkewMs)
        return Verdict::Stale;
    forgetOlderThan(nowMs);
    if (m_accepted.contains(fields[3]))
        return Verdict::Repeated;
    if (m_accepted.size() >= MaxRemembered)
        m_accepted.erase(std::min_element(m_accepted.begin(), m_accepted.end()));
    m_accepted.insert(fields[3], sentMs);
    return Verdict::Accepted;
}

void OrderGuard::forgetOlderThan(qint64 nowMs) {
    // An order older than the skew is refused as stale anyway, so its nonce may go.
    for (auto it = m_accepted.begin(); it != m_accepted.end();)
        it = it.value() < nowMs - MaxClockSkewMs ? m_accepted.erase(it) : std::next(it);
}

} // namespace poweroff
