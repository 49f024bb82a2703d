#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The signer's side of the installers' detached Ed25519ph signatures, for tests, benchmarks and
// the demo update server; the program itself only verifies.
struct SigningKeyPair {
    QByteArray publicKey; // 32 bytes
    QByteArray secretKey; // 64 bytes
};

// The same pair every time for the same 32-byte seed.
SigningKeyPair signingKeyPair(const QByteArray& seed);

// Writes the 64-byte signature of the whole of `file` to `signatureFile`; false when either
// cannot be read or written.
bool signFile(const QString& file, const QByteArray& secretKey, const QString& signatureFile);

} // namespace testsupport
