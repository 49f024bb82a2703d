/*
 * Builds small packages and asks installerIsBuild whether each is the expected program in the
 * expected version. Name and version are read from inside the package, so a fitting file name does
 * not help.
 */
#include "platform/InstallerPackage.h"

#include "support/TestEnvironment.h"
#include "support/net/StandInPackage.h"

#include <QFile>

#include <gtest/gtest.h>

// The check the update makes before it hands a package over, against packages the system's own
// package tool made.
TEST(InstallerIdentity, OnlyTheProgramsPackageOfTheOfferedBuildPasses) {
    TestFolder tmp;
    const struct {
        const char* name;
        const char* version;
        bool passes;
        // A part of the message that must appear. The rows 9.99.9990 and vantorigo-dati begin like
        // the right values, so a comparison of beginnings would let them pass.
        const char* reason;
    } cases[] = {
        {"vantorigo", "9.99.999", true, ""},
        {"vantorigo", "9.99.998", false, "è \"vantorigo\" versione \"9.99.998\", non vantorigo versione 9.99.999"},
        {"vantorigo", "9.99.9990", false, "versione \"9.99.9990\""},
        {"vantorigo-dati", "9.99.999", false, "è \"vantorigo-dati\" versione \"9.99.999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const QString file = tmp.file(QStringLiteral("pacchetto.deb"));
        QFile::remove(file);
        QString error;
        ASSERT_TRUE(
            testsupport::buildStandInPackage(file, QString::fromLatin1(c.version), &error, QString::fromLatin1(c.name)))
            << qPrintable(error);
        // The same string served the building step; it is emptied so that the check alone can fill
        // it.
        error.clear();
        EXPECT_EQ(platform::installerIsBuild(file, QStringLiteral("9.99.999"), &error), c.passes);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << qPrintable(error);
    }

    const QString notAPackage = tmp.file(QStringLiteral("vantorigo_9.99.999_amd64.deb"));
    QFile bytes(notAPackage);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    // These bytes begin like the archive format of a .deb but hold no package, under a perfectly
    // good file name.
    bytes.write("!<arch>\nnon un pacchetto");
    bytes.close();
    QString error;
    EXPECT_FALSE(platform::installerIsBuild(notAPackage, QStringLiteral("9.99.999"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("il file non è un pacchetto leggibile: ") + notAPackage))
        << qPrintable(error);
    // A missing file is refused too, and the error argument may be left out.
    EXPECT_FALSE(platform::installerIsBuild(tmp.file(QStringLiteral("manca.deb")), QStringLiteral("9.99.999")));
    EXPECT_FALSE(platform::installerIsBuild(notAPackage, QString(), &error));
}
