#pragma once

#include <QByteArray>
#include <QString>

namespace signature {

// True when `signatureFile` holds exactly the 64-byte detached Ed25519ph signature of the whole
// of `file` under `publicKey` (32 bytes). The file is hashed in pieces, so its size costs no
// memory; anything but a regular file is refused without being read.
bool verifyDetachedSignature(const QString& file, const QString& signatureFile, const QByteArray& publicKey,
                             QString& error);

} // namespace signature
