/*
 * Checks the path an offered update takes before it is installed: the package and its signature
 * are copied into a private work folder, verified there, handed to an install command and removed.
 * The fixture builds real packages with dpkg-deb, signs them with a throwaway key pair and offers
 * them from a separate cache folder. Tests then look at the returned path, the error text and the
 * folders left in the work folder. The last test covers reading the public key from disk, where
 * owner and permissions decide whether it is accepted.
 */
#include "updater/UpdateVerifier.h"
#include "updater/UpdateInstallation.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct KeyPair {
    // The buffers need their full size before the key pair is generated, because libsodium writes
    // straight into them.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair() {
        // sodium_init() returns 0 the first time and 1 when the library is already initialised, so
        // a second KeyPair in the same process is fine; a negative value is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
                            reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    // Signs with libsodium's multi-part interface, which hashes the data first. Its result differs
    // from that of the one-shot crypto_sign_detached(), so the verifying side has to use the
    // multi-part calls too.
    QByteArray sign(const QByteArray& bytes) const {
        crypto_sign_state state;
        crypto_sign_init(&state);
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        QByteArray signature(crypto_sign_BYTES, '\0');
        // The length output may be null because the signature has the fixed size
        // crypto_sign_BYTES.
        crypto_sign_final_create(&state, reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                                 reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return signature;
    }
};

// Creates missing parent folders and replaces an existing file. The bytes reach the disk when the
// QFile is destroyed at the end of the function.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray read(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with real package bytes then
    // fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UpdateVerifierTest : public testing::Test {
protected:
    // A small package as dpkg-deb builds it.
    QByteArray package(const QString& name, const QString& version, const QByteArray& content = "1") {
        // The counter gives every package its own source folder, so two with the same name and
        // version do not overwrite each other.
        const QString root = tmp.path() + "src-" + QString::number(++m_built) + "/";
        put(root + "DEBIAN/control", QStringLiteral("Package: %1\nVersion: %2\nArchitecture: all\nMaintainer: Prova "
                                                    "<prova@example.org>\nDescription: prova\n")
                                         .arg(name, version)
                                         .toUtf8());
        // The content ends up in the package, which is how two packages with equal name and
        // version get different bytes.
        put(root + "usr/share/doc/" + name + "/contenuto", content);
        // Dropping the trailing slash puts the result beside the source folder: src-1/ gives
        // src-1.deb.
        const QString out = root.chopped(1) + ".deb";
        QProcess build;
        // --root-owner-group records root as owner of the packed files without the test having to
        // run as root.
        build.start("dpkg-deb", {"--root-owner-group", "--build", root, out});
        EXPECT_TRUE(build.waitForFinished(60000));
        EXPECT_EQ(build.exitCode(), 0) << build.readAllStandardError().toStdString();
        return read(out);
    }
    // The package offered in a folder its user can write, with its signature beside it.
    QString offer(const QByteArray& bytes, const QByteArray& signature) {
        // The offered name is the same whatever the bytes are, so a verdict must come from the
        // package's content and not from its file name.
        const QString file = tmp.path() + "cache/vantorigo_1.00.017_all.deb";
        put(file, bytes);
        put(file + ".sig", signature);
        return file;
    }
    // A verified copy sits in a folder of its own inside the work folder, so a folder still listed
    // here is a copy that was not removed.
    QStringList copiesLeft() const { return QDir(work).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    TestFolder tmp;
    KeyPair maker;
    // Members are initialised in the order they are declared: tmp and maker must stay above work
    // and verifier, which use them.
    const QString work = tmp.path() + "root/updates";
    UpdateVerifier verifier{work, maker.publicKey, "1.00.016"};
    int m_built = 0;
};

} // namespace

TEST_F(UpdateVerifierTest, OnlyTheMakersNewerVantorigoPackageIsInstalled) {
    const QByteArray good = package("vantorigo", "1.00.017");
    const QByteArray other = package("vantorigo", "1.00.017", "altro contenuto");
    const QByteArray older = package("vantorigo", "1.00.015");
    const QByteArray same = package("vantorigo", "1.00.016");
    const QByteArray foreign = package("altro", "9.00.000");
    KeyPair stranger;
    struct Case {
        const char* name;
        QByteArray bytes;
        QByteArray signature;
        const char* reason;
    };
    // The bad packages carry a correct signature for their own bytes unless the signature is the
    // point, so the later checks are really reached. The foreign package has the high version
    // 9.00.000, which leaves its name as the reason for refusal.
    const Case refused[] = {
        {"swapped package", other, maker.sign(good), "firma non valida"},
        {"older package", older, maker.sign(older), "non è più recente di quella installata 1.00.016"},
        {"same version", same, maker.sign(same), "non è più recente"},
        {"wrong name", foreign, maker.sign(foreign), "il pacchetto è \"altro\", non vantorigo"},
        {"signed by another key", good, stranger.sign(good), "firma non valida"},
        {"cut signature", good, maker.sign(good).left(40), "Firma di lunghezza errata"},
        {"no package at all", "non un pacchetto", maker.sign("non un pacchetto"), "non è un pacchetto leggibile"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(verifier.verify(offer(c.bytes, c.signature), error), "");
        // The reason is checked too, because an empty path alone would not show which rule refused
        // the package.
        EXPECT_NE(error.indexOf(QString::fromUtf8(c.reason)), -1) << error.toStdString();
        EXPECT_TRUE(copiesLeft().isEmpty()) << "a refused copy is removed";
    }

    const QString offered = offer(good, maker.sign(good));
    QString error;
    const QString copy = verifier.verify(offered, error);
    ASSERT_FALSE(copy.isEmpty()) << error.toStdString();
    EXPECT_TRUE(copy.startsWith(work + "/"));
    EXPECT_EQ(read(copy), good);
    // What the user changes after the check is not what apt installs.
    put(offered, other);
    EXPECT_EQ(read(copy), good);
    // The folder holding the copy must be closed to group and others; the mask 0777 drops the file
    // type bits before the comparison.
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(QFileInfo(copy).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(aptInstallCommand(copy).last(), copy);
    // An accepted copy stays until the caller discards it, and discarding removes its folder as
    // well.
    verifier.discard(copy);
    EXPECT_TRUE(copiesLeft().isEmpty());
}

// Root's folder keeps no package once the install command has answered, whatever it answered:
// the verified copy is there while the command runs, and gone after.
TEST_F(UpdateVerifierTest, RootsHelperLeavesNoCopyAfterTheInstallSucceedsOrFails) {
    const QByteArray good = package("vantorigo", "1.00.017");
    struct Case {
        const char* name;
        QStringList command; // the copy follows
        int status;
    };
    // The shell takes the argument after the script as $0, which here is the verified copy. test
    // -s succeeds only for an existing file that is not empty, so exit code 9 would reveal a
    // missing copy. A normal exit passes its status through, 0 or 100, while a killed or unstarted
    // command becomes 1.
    const Case cases[] = {
        {"installed", {"/bin/sh", "-c", "test -s \"$0\" && exit 0; exit 9"}, 0},
        {"refused by the package manager", {"/bin/sh", "-c", "test -s \"$0\" && exit 100; exit 9"}, 100},
        {"killed", {"/bin/sh", "-c", "test -s \"$0\" && kill -9 $$; exit 9"}, 1},
        {"not started", {tmp.path() + "nessun-programma"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString ran;
        UpdateInstallation installation{work, maker.publicKey, "1.00.016"};
        // The hook replaces the real install command and records the path it receives, so the test
        // can check afterwards that this very file is gone.
        installation.installCommand = [&](const QString& copy) {
            ran = copy;
            return c.command + QStringList{copy};
        };
        QString error;
        EXPECT_EQ(installOfferedUpdate(installation, offer(good, maker.sign(good)), error), c.status);
        // A failing command shows in the returned status alone; the error text stays empty because
        // the package itself was accepted.
        EXPECT_EQ(error, "");
        EXPECT_TRUE(ran.startsWith(work + "/")) << ran.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ran));
        EXPECT_EQ(copiesLeft(), QStringList());
    }

    // A refused package is never handed to the command.
    UpdateInstallation installation{work, maker.publicKey, "1.00.017"};
    // The return type is spelled out because a bare {} gives the compiler nothing to deduce it
    // from.
    installation.installCommand = [](const QString&) -> QStringList {
        ADD_FAILURE() << "a refused package was installed";
        return {};
    };
    QString error;
    EXPECT_EQ(installOfferedUpdate(installation, offer(good, maker.sign(good)), error), 1);
    EXPECT_TRUE(error.contains("non è più recente")) << error.toStdString();
    EXPECT_EQ(copiesLeft(), QStringList());
}

TEST_F(UpdateVerifierTest, SpecialFilesAreNotRead) {
    const QString fifo = tmp.path() + "cache/vantorigo_1.00.017_all.deb";
    QDir().mkpath(tmp.path() + "cache");
    // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
    // here, so a verifier that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_EQ(verifier.verify(fifo, error), "");
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(verifier.verify(tmp.path() + "manca.deb", error), "");
    EXPECT_TRUE(copiesLeft().isEmpty());
}

TEST_F(UpdateVerifierTest, TheKeyIsTrustedOnlyFromItsOwnersFile) {
    const QString key = tmp.path() + "update-key";
    // The key file holds hexadecimal text with a final newline, which the reader has to tolerate.
    put(key, maker.publicKey.toHex() + "\n");
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString error;
    // The expected owner is a parameter, so the test can pass its own user id and needs no root
    // rights.
    EXPECT_EQ(readTrustedKey(key, getuid(), error), maker.publicKey);
    EXPECT_FALSE(readTrustedKey(key, getuid() + 1, error)) << "another owner";
    // Anyone but its owner who could write it could choose what root installs.
    for (const mode_t mode : {0666, 0664, 0646, 0620, 0602}) {
        ::chmod(QFile::encodeName(key).constData(), mode);
        // The modes vary the write bit of the group and of others, separately and together; one
        // such bit is enough to refuse the key.
        EXPECT_FALSE(readTrustedKey(key, getuid(), error)) << "writable by others: " << std::oct << mode;
        EXPECT_TRUE(error.startsWith("Chiave di verifica non attendibile")) << error.toStdString();
    }
    for (const mode_t mode : {0400, 0600, 0644}) {
        ::chmod(QFile::encodeName(key).constData(), mode);
        EXPECT_EQ(readTrustedKey(key, getuid(), error), maker.publicKey) << std::oct << mode;
    }
    // The file keeps the accepted mode 0644 from the last round, so it is the content that fails:
    // eight digits give 4 bytes and not 32.
    put(key, "19c1446f");
    EXPECT_FALSE(readTrustedKey(key, getuid(), error)) << "too short";
    const QString link = tmp.path() + "link-key";
    QFile::link(key, link);
    EXPECT_FALSE(readTrustedKey(link, getuid(), error)) << "a link";
}
