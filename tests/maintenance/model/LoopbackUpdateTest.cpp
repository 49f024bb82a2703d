/*
 * Runs the updater end to end against an HTTPS server on the local machine, with no faked network.
 * Each test starts a server and lets publish() put up a page, a package and its signature; the
 * environment variables then lead rkUpdate.TestUpgrades() to that site. Scripted answers stand for
 * the user, and the outcome is read from the boxes shown, the start requests caught by shell.fake
 * and the files left on disk. Answers have to be pushed before TestUpgrades(), which asks for them
 * while it runs.
 */
#include "UpdateFixture.h"

#include "core/InstallPaths.h"
#include "support/net/DetachedSigning.h"
#include "support/net/LoopbackHttpsServer.h"
#include "support/net/StandInPackage.h"

#include <QFileInfo>

using testsupport::LoopbackHttpsServer;

// The real network module against a loopback HTTPS site, trusted and keyed through the
// environment as the demo is.
class LoopbackUpdateTest : public UpdateTest {
protected:
    // The body can use keys because members are initialised before it, wherever they are declared
    // in the class. The update address is not set here: it is known only once a server listens, so
    // publish() sets it.
    LoopbackUpdateTest() {
        platform::setNetworkBackendForTesting(nullptr);
        qputenv("VANTORIGO_UPDATE_CA", LoopbackHttpsServer::certificateFile().toUtf8());
        qputenv("VANTORIGO_UPDATE_KEY", keys.publicKey.toHex());
    }
    ~LoopbackUpdateTest() override {
        // Environment variables belong to the whole process, so they are removed here or they
        // would reach the tests that run afterwards.
        for (const char* name : {"VANTORIGO_UPDATE_URL", "VANTORIGO_UPDATE_CA", "VANTORIGO_UPDATE_KEY"})
            qunsetenv(name);
    }

    // The page names the package of build 9.99.999 for the running build; the installer is signed.
    // What the site holds under that name is the package `name` of `version`.
    void publish(LoopbackHttpsServer& server, const QString& version = QStringLiteral("9.99.999"),
                 const QString& name = QStringLiteral("vantorigo")) {
        // A failed ASSERT ends publish() alone, not the test that called it; the address is asked
        // for only after listening has succeeded.
        ASSERT_TRUE(server.listen());
        qputenv("VANTORIGO_UPDATE_URL", server.url(QString()).toUtf8());
        server.serveBytes("/files/SoftwareUpd.htm",
                          "<p>Vantorigo_" + build().toLatin1() + " " + newer().toLatin1() + "</p>");
        // The file is called newer() whatever version and name are built into it, which is how a
        // test can offer one package under another's name.
        const QString installer = tmp.path() + "sito/" + newer();
        QDir().mkpath(tmp.path() + "sito");
        QString error;
        ASSERT_TRUE(testsupport::buildStandInPackage(installer, version, &error, name)) << qPrintable(error);
        QFile built(installer);
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        // The bytes are kept as served; signing writes a separate .sig file beside the installer.
        published = built.readAll();
        ASSERT_TRUE(testsupport::signFile(installer, keys.secretKey, installer + ".sig"));
        server.serveFile("/files/" + newer(), installer);
        server.serveFile("/files/" + newer() + ".sig", installer + ".sig");
    }

    QByteArray published; // the installer's bytes
    const testsupport::SigningKeyPair keys = testsupport::signingKeyPair(QByteArray(32, 's'));
    // With this setting the user is asked twice, before the download and before the setup, so a
    // complete update takes two "Si" answers.
    ScopedOption conferma{Opzioni.Param_EBakUpd, QStringLiteral("PConfermaUpdate"),
                          QStringLiteral("Prima del download e del setup")};
};

TEST_F(LoopbackUpdateTest, SignedInstallerOverHttpsIsOfferedAndStartedFromAPrivateCopy) {
    LoopbackHttpsServer server;
    publish(server);
    script.pushAnswer("Si");
    script.pushAnswer("Si");

    EXPECT_TRUE(rkUpdate.TestUpgrades());

    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    expectStartedCopyOf(installPaths().PathBak + newer(), published);
    EXPECT_EQ(QFileInfo(installPaths().PathBak + newer()).size(), published.size());
}

// A signature vouches for a package's bytes, not for the build they are: the maker's older
// package, or another package of his, under the newer package's name is never handed over.
TEST_F(LoopbackUpdateTest, ASignedPackageThatIsNotTheOfferedBuildIsRefused) {
    // Each case is wrong in one respect only: the first has the right name with version 9.99.998
    // instead of 9.99.999, the second the right version with another name.
    const struct {
        const char* version;
        const char* name;
    } cases[] = {{"9.99.998", "vantorigo"}, {"9.99.999", "vantorigo-dati"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpsServer server;
        publish(server, QString::fromLatin1(c.version), QString::fromLatin1(c.name));
        // "Si" accepts the download and "Ok" closes the error box; the question about the setup is
        // never reached.
        script.pushAnswer("Si");
        script.pushAnswer("Ok");

        EXPECT_FALSE(rkUpdate.TestUpgrades());

        EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
        EXPECT_TRUE(script.shownTexts().last().contains("File non accessibile oppure corrotto."))
            << script.shownTexts().last().toStdString();
        EXPECT_TRUE(shell.fake.requests.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(installPaths().PathBak + newer()));
        EXPECT_EQ(QDir(platform::installerCopiesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList())
            << "no copy left";
        EXPECT_TRUE(logged(QStringLiteral("non vantorigo versione 9.99.999")));
        // Both cases share one fixture, so the updater's state is reset by hand, and the label
        // hook is set again after that.
        rkUpdate.ResetForTesting();
        rkUpdate.hooks.label = [this](const QString& text) { labels << text; };
    }
}

TEST_F(LoopbackUpdateTest, UntrustedCertificateOrCutBodyOffersNothing) {
    {
        // The site is complete and properly signed, but its certificate is not the one named in
        // VANTORIGO_UPDATE_CA. The single "Ok" shows that no download is even proposed.
        LoopbackHttpsServer stranger(QStringLiteral(VT_STRANGER_CERT_DIR "/stranger-cert.pem"),
                                     QStringLiteral(VT_STRANGER_CERT_DIR "/stranger-key.pem"));
        publish(stranger);
        script.pushAnswer("Ok");
        EXPECT_FALSE(rkUpdate.TestUpgrades());
        EXPECT_TRUE(script.shownTexts().last().startsWith(
            "Connessione a Internet non disponibile oppure il server non è raggiungibile;"));
        EXPECT_EQ(rkUpdate.StatusDownld, sdErrore);
    }
    LoopbackHttpsServer server;
    publish(server);
    // This has to follow publish(), which serves the whole package at the same path. Only 1000
    // bytes are sent where 300000 are announced; the page is sound, so the download is still
    // offered and accepted before it fails.
    server.serveWrongLength("/files/" + newer(), QByteArray(1000, 'i'), 300000);
    script.pushAnswer("Si");
    script.pushAnswer("Ok");
    EXPECT_FALSE(rkUpdate.TestUpgrades());
    EXPECT_TRUE(script.shownTexts().last().startsWith("Aggiornamenti Vantorigo da internet\nAggiornamento "));
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join(" | ").toStdString();
    EXPECT_TRUE(shell.fake.requests.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installPaths().PathBak + newer()));
}
