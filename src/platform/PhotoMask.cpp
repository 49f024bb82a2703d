#include "platform/PhotoMask.h"

namespace platform {

namespace {

// xorshift32: small, fast and the same on every machine; any seed but 0 keeps it going.
constexpr quint32 KeySeed = 0x564B5250u;

QByteArray xorWithKeyStream(const QByteArray& input) {
    QByteArray output(input.size(), Qt::Uninitialized);
    quint32 state = KeySeed;
    for (qsizetype i = 0; i < input.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        output[i] = char(quint8(input[i]) ^ quint8(state >> 24));
    }
    return output;
}

} // namespace

QByteArray maskPhoto(const QByteArray& jpeg) {
    return xorWithKeyStream(jpeg);
}

QByteArray unmaskPhoto(const QByteArray& stored) {
    return xorWithKeyStream(stored);
}

} // namespace platform
