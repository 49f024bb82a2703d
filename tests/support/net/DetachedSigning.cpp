/*
 * Derives a signing key pair from a seed and writes a file's detached signature with libsodium.
 */
#include "support/net/DetachedSigning.h"

#include <QFile>
#include <QSaveFile>

#include <sodium.h>

namespace testsupport {

SigningKeyPair signingKeyPair(const QByteArray& seed) {
    SigningKeyPair pair;
    // A seed of the wrong length gives a pair with both keys empty. sodium_init() returns 1 when
    // already initialised, so only a negative result is a failure.
    if (seed.size() != crypto_sign_SEEDBYTES || sodium_init() < 0)
        return pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                             reinterpret_cast<unsigned char*>(pair.secretKey.data()),
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    return pair;
}

bool signFile(const QString& file, const QByteArray& secretKey, const QString& signatureFile) {
    QFile in(file);
    if (secretKey.size() != crypto_sign_SECRETKEYBYTES || sodium_init() < 0 || !in.open(QIODevice::ReadOnly))
        return false;
    crypto_sign_state state;
    // The multi-part form signs a hash of the whole file, so its signature verifies only through
    // the matching multi-part calls, not crypto_sign_verify_detached.
    crypto_sign_init(&state);
    while (!in.atEnd()) {
        // At most 1 MiB is held at once: a file of 2.5 MiB goes in as three pieces.
        const QByteArray piece = in.read(1 << 20);
        if (piece.isEmpty())
            return false;
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(piece.constData()), piece.size());
    }
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_final_create(&state, signature, nullptr, reinterpret_cast<const unsigned char*>(secretKey.constData()));
    // The signature file takes its name only at commit(), so a failed write leaves an earlier one
    // as it was.
    QSaveFile out(signatureFile);
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char*>(signature), sizeof signature) == sizeof signature && out.commit();
}

} // namespace testsupport
