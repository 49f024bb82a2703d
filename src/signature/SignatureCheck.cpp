/*
 * Checks a file against a detached signature with libsodium's multi-part calls. The key and the
 * signature are checked for length first, then the file is fed to the hash piece by piece, and the
 * verdict comes only after its last byte. Each failure returns false with an Italian message in
 * `error`; on success `error` is left as it was.
 */
#include "signature/SignatureCheck.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <sodium.h>

namespace signature {

namespace {

constexpr qint64 kPiece = 1024 * 1024;

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

bool verifyDetachedSignature(const QString& file, const QString& signatureFile, const QByteArray& publicKey,
                             QString& error) {
    // The length comes first because libsodium reads 32 bytes from a bare pointer. sodium_init()
    // returns 1 when already initialised, so only a negative value is a failure.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0) {
        error = QStringLiteral("Chiave pubblica per la verifica della firma non valida.");
        return false;
    }
    QString reason;
    const std::optional<QByteArray> signature = platform::readRegularFile(signatureFile, crypto_sign_BYTES, &reason);
    if (!signature) {
        error = QStringLiteral("Firma non utilizzabile: %1").arg(reason);
        return false;
    }
    // A shorter file would let the final check read past the end of the buffer.
    if (signature->size() != crypto_sign_BYTES) {
        error = QStringLiteral("Firma di lunghezza errata (%1 byte invece di %2): %3")
                    .arg(signature->size())
                    .arg(crypto_sign_BYTES)
                    .arg(signatureFile);
        return false;
    }
    QFile in;
    if (!platform::openRegularFile(in, file, &reason)) {
        error = QStringLiteral("File da verificare non accessibile: %1").arg(reason);
        return false;
    }
    crypto_sign_state state;
    crypto_sign_init(&state);
    QByteArray piece(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(piece.data(), kPiece);
        if (read < 0) {
            error = QStringLiteral("Errore di lettura di %1: %2").arg(file, in.errorString());
            return false;
        }
        if (read == 0)
            break;
        // Only the bytes just read count: the rest of the buffer is uninitialised or left from the
        // piece before.
        crypto_sign_update(&state, bytes(piece), static_cast<unsigned long long>(read));
    }
    // Older libsodium headers take the signature through a non-const pointer.
    QByteArray signatureBytes = *signature;
    // The multi-part calls verify Ed25519ph, so a plain Ed25519 signature of the same file fails
    // here.
    if (crypto_sign_final_verify(&state, reinterpret_cast<unsigned char*>(signatureBytes.data()), bytes(publicKey)) !=
        0) {
        error = QStringLiteral("Firma non valida per %1").arg(file);
        return false;
    }
    return true;
}

} // namespace signature
