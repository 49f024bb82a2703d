/*
 * Keeps the shared power-off key as hexadecimal text in a file and makes a new one when no valid
 * key can be read. Reading goes through secretFromText, so a damaged file counts as no key.
 * serverOrder joins this to encodeOrder: it gets or makes the key, then signs an order with it.
 */
#include "shell/PowerOffSecret.h"

#include "platform/PathMap.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "shell/PowerOffOrder.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <sys/stat.h>

namespace poweroff {

namespace {

// 64 digits and a line end, with room for a CR LF written by hand.
constexpr qint64 MaxSecretFileBytes = 128;

// True for empty text as well; secretFromText tests the length first.
bool isHexDigits(const QByteArray& text) {
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace

QString secretFile(const QString& studentsFolder) {
    return platform::PathMap::resolveFile(studentsFolder, QStringLiteral("Spegnimento.key"));
}

QByteArray readSecret(const QString& studentsFolder, QString* error) {
    const QString fileName = secretFile(studentsFolder);
    const std::optional<QByteArray> bytes = platform::readRegularFile(fileName, MaxSecretFileBytes, error);
    if (!bytes)
        return {};
    const QByteArray secret = secretFromText(*bytes);
    if (secret.isEmpty() && error)
        *error = QStringLiteral("il file \"%1\" non contiene una chiave valida").arg(fileName);
    return secret;
}

// Surrounding white space is dropped, then exactly 64 digits in either case must remain for the 32
// bytes.
QByteArray secretFromText(const QByteArray& contents) {
    const QByteArray digits = contents.trimmed();
    if (digits.size() != SecretBytes * 2 || !isHexDigits(digits))
        return {};
    return QByteArray::fromHex(digits);
}

QByteArray ensureSecret(const QString& studentsFolder, QString* error, bool* made) {
    if (made)
        *made = false;
    // The reason is not asked for: a failed read leads to a new key, and only a failed write is an
    // error to the caller.
    QByteArray secret = readSecret(studentsFolder);
    if (!secret.isEmpty())
        return secret;
    secret.resize(SecretBytes);
    // The resized bytes are uninitialised until this fills them all, as 32 / 4 = 8 quint32 values.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), SecretBytes / 4);
    const QByteArray text = secret.toHex() + '\n';
    // A new installation may have no student yet, nor their folder.
    QDir().mkpath(studentsFolder);
    platform::SaveFile file(secretFile(studentsFolder));
    bool saved = file.open();
    if (saved) {
        // Owner only where the file system keeps such rights; a share that does not still works.
        (void)::fchmod(file.device().handle(), S_IRUSR | S_IWUSR);
        // commit runs only after a complete write, so a failed write does not put a partial key in
        // place.
        saved = file.write(text) && file.commit();
    }
    if (!saved) {
        if (error)
            *error = QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(file.fileName(), file.errorString());
        // The new key is given up when it could not be saved, since the stations could never read
        // it and would refuse orders signed with it.
        return {};
    }
    if (made)
        *made = true;
    return secret;
}

QByteArray serverOrder(const QString& studentsFolder, const QDateTime& now, QString* error) {
    const QByteArray secret = ensureSecret(studentsFolder, error);
    // Each call draws a fresh nonce, so two orders with the same time still differ.
    return secret.isEmpty() ? QByteArray() : encodeOrder(secret, now);
}

QString acceptedOrdersFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vantorigo/Spegnimento.dat");
}

} // namespace poweroff
