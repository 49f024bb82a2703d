/*
 * Signs files made on the spot and checks that the module accepts a detached signature only for
 * the same bytes, the matching key and a regular file of the right length. Each refusal must also
 * fill in an error that tells which part was wrong.
 */
#include "NetworkFixture.h"

#include "support/net/DetachedSigning.h"

#include <sys/stat.h>

namespace {

// An ASSERT here leaves only this helper: the test is marked as failed but carries on with its
// next line.
void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace

TEST_F(NetworkModule, SignatureVerifiesOnlyTheSignedFileUnderItsKey) {
    // Fixed input bytes give the same two key pairs in every run.
    const testsupport::SigningKeyPair signer = testsupport::signingKeyPair(QByteArray(32, '\x07'));
    const testsupport::SigningKeyPair stranger = testsupport::signingKeyPair(QByteArray(32, '\x08'));
    const QString installer = folder.file("UPDM_1.99.016.exe");
    const QString signature = installer + ".sig";
    // Past one read piece, so that the streaming hash is what is checked.
    write(installer, QByteArray(3 * 1024 * 1024 + 5, 'i'));
    ASSERT_TRUE(testsupport::signFile(installer, signer.secretKey, signature));
    QString error;
    EXPECT_TRUE(backend().verifySignature(installer, signature, signer.publicKey, error)) << error.toStdString();

    EXPECT_FALSE(backend().verifySignature(installer, signature, stranger.publicKey, error));
    // A key one byte short of 32 must be refused as a bad key, not reported as a signature that
    // does not match.
    EXPECT_FALSE(backend().verifySignature(installer, signature, signer.publicKey.left(31), error));
    EXPECT_TRUE(error.contains("Chiave")) << error.toStdString();

    QFile changed(installer);
    // ReadWrite keeps the existing content, where WriteOnly alone would empty the file. One byte
    // at offset 2097152 changes and the size stays 3145733, so only the hash can tell.
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    changed.seek(2 * 1024 * 1024);
    changed.write("j");
    changed.close();
    EXPECT_FALSE(backend().verifySignature(installer, signature, signer.publicKey, error));
    EXPECT_TRUE(error.contains("Firma non valida")) << error.toStdString();
}

TEST_F(NetworkModule, SignatureFileMustBeExactlySixtyFourRegularBytes) {
    const testsupport::SigningKeyPair signer = testsupport::signingKeyPair(QByteArray(32, '\x07'));
    const QString installer = folder.file("UPDM_1.99.016.exe");
    const QString good = folder.file("good.sig");
    write(installer, "installer");
    ASSERT_TRUE(testsupport::signFile(installer, signer.secretKey, good));
    const QByteArray signature = contentOf(good);
    ASSERT_EQ(signature.size(), 64);

    write(folder.file("short.sig"), signature.left(63));
    // The valid signature plus one zero byte makes 65: the extra byte must not be ignored.
    write(folder.file("long.sig"), signature + '\0');
    // Opening a FIFO for reading normally blocks until someone writes to it, so a check that
    // simply opened the file would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("fifo.sig")).constData(), 0600), 0);
    for (const char* name : {"missing.sig", "short.sig", "long.sig", "fifo.sig"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(backend().verifySignature(installer, folder.file(name), signer.publicKey, error));
        EXPECT_TRUE(error.contains("Firma")) << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(backend().verifySignature(folder.file("missing.exe"), good, signer.publicKey, error));
}

TEST_F(NetworkModule, TrustingCertificatesNeedsAPemFile) {
    write(folder.file("not.pem"), "no certificate here");
    for (const char* name : {"missing.pem", "not.pem"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(backend().trustCertificatesForTesting(folder.file(name), error));
        // The message must name the file, whether it is missing or holds no certificate.
        EXPECT_TRUE(error.contains(folder.file(name))) << error.toStdString();
    }
}
