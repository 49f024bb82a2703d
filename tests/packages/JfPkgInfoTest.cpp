/*
 * Checks what the package classes have in common, using image, string and variable packages in
 * turn: building file names, composing error texts, loading and saving, change signals, and lookup
 * by name. The host supplies folders, message texts and the reserved packages, and the fixture
 * sets it up for nearly all tests; one test leaves it out to show the fallbacks. Packages enter
 * the lookup when they are named and leave it when they are destroyed.
 */
#include "PkgBytes.h"

#include "packages/JfPkgError.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgStrings.h"
#include "packages/JfPkgVars.h"
#include "platform/AppDirs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Packages are locals of the test bodies, so they are gone before the environment is torn down.
class JfPkgInfoTest : public testing::Test {
protected:
    PackageEnvironment env;
};

} // namespace

TEST_F(JfPkgInfoTest, FileNamesTakeTheDefaultExtensionInTheProgramFolder) {
    TJfPkgImages images;
    const QString program = platform::executableDir();
    // The default extension is added only to a name that has none: "Signal" becomes "Signal.pim",
    // while "Libro.dat" stays as it is.
    EXPECT_EQ(images.GetFileName(QStringLiteral("Signal.pim")), program + QStringLiteral("Signal.pim"));
    EXPECT_EQ(images.GetFileName(QStringLiteral("Signal")), program + QStringLiteral("Signal.pim"));
    EXPECT_EQ(images.GetFileName(QStringLiteral("Libro.dat")), program + QStringLiteral("Libro.dat"));
    images.SetDefaultExt(QStringLiteral(".bk"));
    EXPECT_EQ(images.GetFileName(QStringLiteral("Libro")), program + QStringLiteral("Libro.bk"));

    // Backslashes are turned into slashes and a closing slash is added, so a file name can be
    // appended directly.
    env.host.SetPath(QStringLiteral("Pacchetti\\Segni"));
    EXPECT_EQ(images.GetPath(), program + QStringLiteral("Pacchetti/Segni/"));
    TJfPkgVars vars;
    // Variable packages follow a folder setting of their own, apart from the general path set
    // above.
    env.host.SetPathPkgVars(QStringLiteral("Vars/"));
    EXPECT_EQ(vars.GetFileName(QStringLiteral("Vrw")), program + QStringLiteral("Vars/Vrw.pva"));
}

TEST_F(JfPkgInfoTest, ErrorTextsFollowTheMessageRules) {
    // A non-empty name goes in front in parentheses and a full stop is added at the end; an empty
    // name leaves the parentheses out.
    EXPECT_EQ(jfpkg::numberedMessage(QStringLiteral("Pkg"), 23, {10000}),
              QString::fromUtf8("(Pkg) Numero identificativo ' 10000 ' troppo grande."));
    EXPECT_EQ(jfpkg::numberedMessage(QString(), 22, {-1}),
              QString::fromUtf8("Numero identificativo ' -1 ' non corretto."));
    EXPECT_EQ(jfpkg::numberedMessage(QString(), 30, {QStringLiteral("A//B")}),
              QStringLiteral("Patch 'A//B' incorretta. (PkgVars)."));
    // A number without a text still yields a message, which names the number.
    EXPECT_EQ(jfpkg::numberedMessage(QString(), 5), QStringLiteral("Message Unknown (System) (5)."));
    // Texts with one of these last characters get no full stop.
    for (const char* text : {"Fine?", "Riga\n", "Dati:", "Cento%", "A\\"})
        EXPECT_EQ(jfpkg::composeMessage({}, QLatin1String(text)), QLatin1String(text));
    // Arguments are used up from left to right. The unknown %x stays as written, and so does the
    // last %s, for which no argument is left.
    EXPECT_EQ(jfpkg::formatMessage(QStringLiteral("%s %d%% %x %s"), {QStringLiteral("a"), 5}),
              QStringLiteral("a 5% %x %s"));
}

// A plain TEST without the fixture, so no host exists. The id is still refused, but the text for
// message 22 cannot be looked up.
TEST(JfPkgInfoWithoutHost, MessagesAreUnknownWithoutTheSystemPackage) {
    TestFolder folder;
    TJfPkgImages images;
    images.setObjectName(QStringLiteral("Libro"));
    QString error;
    EXPECT_EQ(images.Images()->Add(-1, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("(Libro) Message Unknown (System) (22)."));
    EXPECT_EQ(FindPkgImages(QStringLiteral("User")), nullptr);
}

TEST_F(JfPkgInfoTest, LoadFileFindsTheFileOrSaysItIsMissing) {
    QWidget form;
    form.setObjectName(QStringLiteral("FormLogin"));
    TJfPkgImages images(&form);
    images.setObjectName(QStringLiteral("JfPkgSignal"));
    QString error;
    EXPECT_TRUE(images.LoadFile(&error)); // no file name: nothing to do

    // Outside loading, a package carried by its owner ignores a file name.
    EXPECT_TRUE(images.SetFileName(QStringLiteral("Signal.pim")));
    EXPECT_EQ(images.FileName(), QString());

    // In this mode setting the name loads the file at once, so a missing file makes the setter
    // itself fail. This error carries the owning form's name, while the LoadFromFile error at the
    // end carries the package's own.
    images.SetInitMode(rimFILE);
    EXPECT_FALSE(images.SetFileName(QStringLiteral("Signal.pim"), &error));
    EXPECT_EQ(error, QStringLiteral("(FormLogin) File '%1Signal.pim' not found.").arg(platform::executableDir()));
    EXPECT_EQ(images.FileName(), QString()); // the previous name is back

    TJfPkgImages source;
    ASSERT_NE(source.Images()->Add(4), nullptr);
    // Saved in capitals and asked for in mixed case: the search has to ignore letter case even
    // where the file system does not.
    ASSERT_TRUE(source.SaveToFile(platform::executableDir() + QStringLiteral("SIGNAL.PIM")));
    ASSERT_TRUE(images.SetFileName(QStringLiteral("Signal.pim"), &error)) << error.toStdString();
    EXPECT_EQ(images.Images()->Count(), 1);
    // Adding items while a file is read must not leave the package marked as changed.
    EXPECT_FALSE(images.Modified());
    EXPECT_FALSE(images.FileModified());

    // A name of blanks counts as no name.
    EXPECT_FALSE(images.LoadFromFile(QStringLiteral("  "), &error));
    EXPECT_EQ(error, QStringLiteral("(JfPkgSignal) Manca la specifica dell'archivio."));
}

TEST_F(JfPkgInfoTest, SavingReplacesTheFileWholeAndClearsModified) {
    TJfPkgVars vars;
    vars.SetInitMode(rimFILE);
    ASSERT_TRUE(vars.WriteString(QStringLiteral("Scuola/Nome"), QStringLiteral("Roma")));
    EXPECT_TRUE(vars.Modified());
    QString error;
    // Saving in file mode adopts the name as given, "Vrw", while the file on disk gets the default
    // extension.
    ASSERT_TRUE(vars.SaveFileEx(QStringLiteral("Vrw"), rimFILE, &error)) << error.toStdString();
    EXPECT_FALSE(vars.Modified());
    EXPECT_EQ(vars.FileName(), QStringLiteral("Vrw"));
    const QString path = platform::executableDir() + QStringLiteral("Vrw.pva");
    // The folder must hold this one file, so no helper file may be left over from the save.
    EXPECT_EQ(QDir(platform::executableDir()).entryList(QDir::Files), QStringList{QStringLiteral("Vrw.pva")});

    TJfPkgVars copy;
    // In rimDFM mode the contents are taken but the file name is not kept. The value saved as
    // "Scuola/Nome" is then found in small letters.
    ASSERT_TRUE(copy.LoadFileEx(QStringLiteral("Vrw.pva"), rimDFM, &error)) << error.toStdString();
    EXPECT_EQ(copy.ReadString(QStringLiteral("scuola/nome"), {}), QStringLiteral("Roma"));
    EXPECT_EQ(copy.FileName(), QString());
    EXPECT_EQ(copy.InitMode(), rimDFM);

    // A folder in the way of the file: the save fails and says so.
    EXPECT_FALSE(vars.SaveToFile(platform::executableDir() + QStringLiteral("nessuna/cartella/x.pva"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Impossibile scrivere il file"))) << error.toStdString();
    // The failed save to another path leaves the earlier file in place.
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(JfPkgInfoTest, ChangesNotifyOutsideLoadingOnly) {
    TJfPkgStrings strings;
    QSignalSpy spy(&strings, &TJfPkgInfo::changed);
    strings.SetDescription(QStringLiteral("Etichette"));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(strings.Modified());
    // Setting the value it already has is no change and sends no signal.
    strings.SetDescription(QStringLiteral("Etichette"));
    EXPECT_EQ(spy.count(), 1);
    // Reset first, so that the last check shows whether a change made during loading sets the mark
    // again.
    strings.SetModified(false);
    strings.BeginLoading();
    strings.SetDescription(QStringLiteral("Altro"));
    // Ending the load does not send the held-back signal later either: the count stays at 1.
    strings.EndLoading();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(strings.Modified());
}

TEST_F(JfPkgInfoTest, RegistryFindsTheActivePackageByName) {
    // Two packages may share a name, but one of them answers for it. The first stays active until
    // the second is activated, and takes over again when that one steps down.
    TJfPkgImages first, second;
    ASSERT_TRUE(first.SetPkgName(QStringLiteral("Libro")));
    ASSERT_TRUE(second.SetPkgName(QStringLiteral("Libro")));
    EXPECT_EQ(FindPkgImages(QStringLiteral("LIBRO")), &first);
    EXPECT_TRUE(first.Active());
    second.SetActive(true);
    EXPECT_EQ(FindPkgImages(QStringLiteral("libro")), &second);
    second.SetActive(false);
    EXPECT_EQ(FindPkgImages(QStringLiteral("Libro")), &first);
    EXPECT_EQ(FindPkgImages(QStringLiteral("  ")), nullptr);
    EXPECT_EQ(FindPkgImages(QStringLiteral("Altro")), nullptr);

    // The reserved names belong to the host, whatever a package calls itself.
    EXPECT_EQ(FindPkgImages(QStringLiteral("user")), env.host.UserImages());
    EXPECT_EQ(FindPkgImages(QStringLiteral("System")), env.host.SystemImages());
    EXPECT_EQ(FindPkgStrings(QStringLiteral("SYSTEM")), env.host.SystemStrings());
    EXPECT_EQ(FindPkgVars(QStringLiteral("User")), env.host.UserVars());
    // The host has no variable package for "System", and the reserved name gives null.
    EXPECT_EQ(FindPkgVars(QStringLiteral("System")), nullptr);
    {
        // The inner block ends this package's life before the last lookup, which must then find
        // nothing instead of a dead pointer.
        TJfPkgVars third;
        ASSERT_TRUE(third.SetPkgName(QStringLiteral("Cfg")));
        EXPECT_EQ(FindPkgVars(QStringLiteral("cfg")), &third);
    }
    EXPECT_EQ(FindPkgVars(QStringLiteral("cfg")), nullptr);
}

TEST_F(JfPkgInfoTest, ReservedNamesAreRefused) {
    QWidget form;
    TJfPkgStrings onForm(&form);
    onForm.setObjectName(QStringLiteral("Testi"));
    TJfPkgImages alone;
    QString error;
    // The reserved name is recognised in any letter case.
    EXPECT_FALSE(onForm.SetPkgName(QStringLiteral("system"), &error));
    EXPECT_EQ(error, QStringLiteral("(Testi) Nome del package incorretto."));
    EXPECT_FALSE(alone.SetPkgName(QStringLiteral("User"), &error));
    // A refused name is not kept; the package stays unnamed.
    EXPECT_EQ(alone.PkgName(), QString());
    EXPECT_TRUE(alone.SetPkgName(QStringLiteral("System"))); // only a form's package may not be "System"
}
