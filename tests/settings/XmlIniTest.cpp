/*
 * Checks TXmlIni, which keeps sections as XML elements and keys as their attributes. A file is
 * loaded by the constructor, changed in memory by the Write methods, and put on disk by Save, by a
 * successful deletion, or by the destructor if changes are pending. That is why many tests hold
 * the object in its own braces and look at the file only after they close. Results are judged by
 * exact bytes, by file times set back beforehand, and by the .xmb copy of the previous contents.
 */
#include "settings/XmlIni.h"

#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so whether a file exists has to be tested
// separately.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// For comparisons that print readably when they fail.
std::string readText(const QString& path) {
    return readAll(path).toStdString();
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Puts the file's time well in the past, so that any rewrite shows.
QDateTime ageFile(const QString& path) {
    // The time is read back from the disk instead of returning this value, because a file system
    // may store it with less precision and a later comparison would then fail.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(old, QFileDevice::FileModificationTime);
    return QFileInfo(path).lastModified();
}

class XmlIniTest : public testing::Test {
protected:
    QString file(const QString& name = QStringLiteral("Vantorigo.xml")) const { return tmp.file(name); }
    TestFolder tmp;
};

} // namespace

TEST_F(XmlIniTest, NewDocumentIsWrittenOnlyWhenAValueChanges) {
    { TXmlIni ini(file()); }
    // Opening a name that does not exist is no error, and without a change the destructor writes
    // nothing.
    EXPECT_FALSE(QFile::exists(file()));

    {
        TXmlIni ini(file());
        ini.WriteString("Opzioni", "Vuota", ""); // equal to the missing value: nothing to keep
    }
    EXPECT_FALSE(QFile::exists(file()));

    {
        TXmlIni ini(file());
        ini.WriteString("Opzioni", "Nome", "Scuola \"Guida\" & <C>");
    }
    // Quotes, "&" and "<" are escaped, while ">" stays as it is, which XML allows inside an
    // attribute.
    EXPECT_EQ(readText(file()), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<RK_XmlIni>\n"
                                            "  <Opzioni Nome=\"Scuola &quot;Guida&quot; &amp; &lt;C>\" />\n"
                                            "</RK_XmlIni>\n"));
    EXPECT_FALSE(QFile::exists(file("Vantorigo.xmb"))); // there was no earlier file to copy
    TXmlIni again(file());
    EXPECT_EQ(again.ReadString("Opzioni", "Nome", "x"), "Scuola \"Guida\" & <C>");
}

TEST_F(XmlIniTest, SectionsAndKeysKeepTheOrderOfTheirFirstWrite) {
    {
        TXmlIni ini(file());
        ini.WriteString("Zeta", "b", "1");
        ini.WriteString("Alfa", "z", "2");
        ini.WriteString("Zeta", "a", "3");
        ini.WriteInteger("Alfa", "y", -4);
        ini.WriteBoolean("Zeta", "b", true); // "1" already: no change
        ini.WriteString("Zeta", "b", "5");   // changes in place
    }
    // Zeta stays first, and b stays before a although its last value was written after a.
    EXPECT_EQ(readText(file()), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<RK_XmlIni>\n"
                                            "  <Zeta b=\"5\" a=\"3\" />\n"
                                            "  <Alfa z=\"2\" y=\"-4\" />\n"
                                            "</RK_XmlIni>\n"));
}

TEST_F(XmlIniTest, AnExistingFileKeepsItsDeclarationRootAndOtherNodes) {
    writeAll(file(), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<?xml-stylesheet type=\"text/xsl\" href=\"vista.xsl\"?>\n"
                     "<!-- scuola -->\n"
                     "<Radice><Opzioni a=\"1\"/><Opzioni a=\"seconda\"/></Radice>\n");
    {
        TXmlIni ini(file());
        EXPECT_EQ(ini.ReadString("Opzioni", "a", ""), "1"); // the first of two equal names
        // Writing follows the same rule as reading: the first Opzioni gets the new key and the
        // second stays as it was.
        ini.WriteString("Opzioni", "b", "2");
        ini.WriteString("Nuova", "c", "3");
    }
    // The root keeps its own name, Radice, and a new section goes last inside it. Only the layout
    // changes: the elements were on one line and are indented when saved.
    EXPECT_EQ(readText(file()), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                            "<?xml-stylesheet type=\"text/xsl\" href=\"vista.xsl\"?>\n"
                                            "<!-- scuola -->\n"
                                            "<Radice>\n"
                                            "  <Opzioni a=\"1\" b=\"2\" />\n"
                                            "  <Opzioni a=\"seconda\" />\n"
                                            "  <Nuova c=\"3\" />\n"
                                            "</Radice>\n"));
}

TEST_F(XmlIniTest, StyleSheetInstructionNamesTheFileWithoutItsFolder) {
    {
        TXmlIni ini(file(), "/percorso/stili/Argomenti.xsl");
        ini.WriteString("Lista_Argomenti", "Totale", "2");
    }
    // Only the head of the file matters here, so the section below it is not compared.
    EXPECT_TRUE(readAll(file()).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<?xml-stylesheet type=\"text/xsl\" href=\"Argomenti.xsl\"?>\n"
                                           "<RK_XmlIni>\n"));
}

TEST_F(XmlIniTest, UnchangedWritesLeaveFileAndCopyAlone) {
    { TXmlIni(file()).WriteString("Opzioni", "k", "v"); }
    const QByteArray before = readAll(file());
    const QDateTime time = ageFile(file());
    {
        TXmlIni ini(file());
        // Copies are confirmed to be switched on, so the missing .xmb at the end is due to the
        // unchanged value alone.
        ASSERT_TRUE(ini.Backup());
        ini.WriteString("Opzioni", "k", "v");
        EXPECT_FALSE(ini.Modified());
        // Both this call and the destructor after it have to notice that nothing is pending.
        ini.Save();
    }
    EXPECT_EQ(QFileInfo(file()).lastModified(), time);
    EXPECT_EQ(readAll(file()), before);
    EXPECT_FALSE(QFile::exists(file("Vantorigo.xmb")));
}

TEST_F(XmlIniTest, BackupCopyHoldsThePreviousContents) {
    { TXmlIni(file()).WriteString("Opzioni", "k", "vecchio"); }
    const QByteArray previous = readAll(file());
    TXmlIni ini(file());
    ini.WriteString("Opzioni", "k", "nuovo");
    ini.Save();
    // The copy is the file as it stood before this save: "vecchio" in the copy, "nuovo" in the
    // file.
    EXPECT_EQ(readAll(file("Vantorigo.xmb")), previous);
    const QByteArray current = readAll(file());
    EXPECT_TRUE(current.contains("k=\"nuovo\""));

    // Both files are set back in time after the real save. If the idle Save below still made a
    // copy, the previous contents would be replaced by the current ones and lost.
    const QDateTime fileTime = ageFile(file());
    const QDateTime copyTime = ageFile(file("Vantorigo.xmb"));
    ini.Save();
    EXPECT_EQ(QFileInfo(file()).lastModified(), fileTime);
    EXPECT_EQ(QFileInfo(file("Vantorigo.xmb")).lastModified(), copyTime);

    ini.setBackup(false);
    ini.WriteString("Opzioni", "k", "terzo");
    ini.Save();
    // With copies off, the .xmb still holds "vecchio", not the "nuovo" that this save replaced.
    EXPECT_EQ(readAll(file("Vantorigo.xmb")), previous);
}

TEST_F(XmlIniTest, ReadsFallBackToDefaultsAndRefuseBadNumbers) {
    writeAll(file(), "<?xml version=\"1.0\"?><RK_XmlIni><Opzioni n=\"12\" b=\"0\" bad=\"12a\" v=\"\"/></RK_XmlIni>");
    TXmlIni ini(file());
    EXPECT_EQ(ini.ReadString("opzioni", "n", "def"), "def"); // names compare with their case
    EXPECT_EQ(ini.ReadString("Opzioni", "N", "def"), "def");
    EXPECT_EQ(ini.ReadString("Opzioni", "v", "def"), ""); // present though empty
    EXPECT_EQ(ini.ReadInteger("Opzioni", "n", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Altro", "n", 7), 7);
    // The default is the opposite of the stored value, so a reader that ignored the file would be
    // caught.
    EXPECT_FALSE(ini.ReadBoolean("Opzioni", "b", true));
    EXPECT_TRUE(ini.ReadBoolean("Opzioni", "manca", true));
    // The default stands in only for a missing key. A key that is there but does not hold a valid
    // number or truth value throws, and an empty value counts as such.
    EXPECT_THROW(ini.ReadInteger("Opzioni", "bad", 0), TXmlIniError);
    EXPECT_THROW(ini.ReadBoolean("Opzioni", "v", false), TXmlIniError);
}

TEST_F(XmlIniTest, DeletionsSaveAtOnceAndReportWhatIsMissing) {
    { TXmlIni(file()).WriteString("A", "k", "1"); }
    const QDateTime time = ageFile(file());
    TXmlIni ini(file());
    ini.setBackup(false);
    EXPECT_FALSE(ini.DeleteSection("Manca"));
    EXPECT_FALSE(ini.DeleteKey("A", "manca"));
    EXPECT_FALSE(ini.DeleteKey("Manca", "k"));
    // A deletion that finds nothing returns false and does not save.
    EXPECT_EQ(QFileInfo(file()).lastModified(), time);

    ini.WriteString("B", "x", "2"); // pending until the next save
    // Deleting a key saves the whole document, so the waiting B section reaches the disk with it
    // and nothing is pending any more.
    EXPECT_TRUE(ini.DeleteKey("A", "k"));
    EXPECT_FALSE(ini.Modified());
    EXPECT_TRUE(readAll(file()).contains("<B x=\"2\" />"));
    EXPECT_FALSE(readAll(file()).contains("k="));

    // Section A is still there after losing its only key, so deleting it succeeds.
    EXPECT_TRUE(ini.DeleteSection("A"));
    EXPECT_FALSE(readAll(file()).contains("<A"));
}

TEST_F(XmlIniTest, DamagedOrOversizedFilesAreRefused) {
    // Among them are an empty file, a declaration without a root element, an attribute that is
    // never closed, and a file one byte over the size limit.
    const QByteArray cases[] = {
        "",
        "<?xml version=\"1.0\"?>",
        "<RK_XmlIni><Opzioni a=\"1></RK_XmlIni>",
        "\xff\xfe\x00<",
        QByteArray(TXmlIni::MaxFileSize + 1, ' '),
    };
    for (const QByteArray& bytes : cases) {
        writeAll(file(), bytes);
        // The constructor itself throws, so no object exists whose destructor could save over the
        // damaged file. The message is cut to 40 bytes to keep the oversized case out of the
        // output.
        EXPECT_THROW(TXmlIni ini(file()), TXmlIniError) << bytes.left(40).toStdString();
        EXPECT_EQ(readAll(file()), bytes); // never rewritten
    }
}

TEST_F(XmlIniTest, ValuesAlwaysLeaveAFileAnyXmlReaderAccepts) {
    // XML 1.0 allows no control characters below the space except tab, line feed and carriage
    // return. The codes 1, 31 and 0 are therefore dropped from the value, while the tab and the
    // text on both sides are kept.
    const QString typed = QStringLiteral("Autoscuola à€\x01\x1f\tfine") + QChar(0) + QStringLiteral("dopo");
    {
        TXmlIni ini(file());
        ini.WriteString("Opzioni", "Nome", typed);
    }
    const QByteArray bytes = readAll(file());
    EXPECT_FALSE(bytes.contains("&#01;"));
    EXPECT_FALSE(bytes.contains('\x01'));
    TXmlIni ini(file());
    EXPECT_EQ(ini.ReadString("Opzioni", "Nome", ""), QStringLiteral("Autoscuola à€\tfinedopo"));
}

TEST_F(XmlIniTest, WriteFailureReachesTheCaller) {
    // The folder does not exist. That passes as a new document when opening, and shows only when
    // saving.
    TXmlIni ini(tmp.file("manca/Vantorigo.xml"));
    ini.WriteString("Opzioni", "k", "v");
    EXPECT_THROW(ini.Save(), TXmlIniError);
    EXPECT_TRUE(ini.Modified()); // still pending; the destructor logs its own failure
}

TEST_F(XmlIniTest, ASettingsFileOrCopyThatIsALinkOutOfTheFolderIsNeverWrittenThrough) {
    TestFolder elsewhere;
    const QString outside = elsewhere.file("altro.xml");
    const QByteArray theirs = "<Configurazione><Opzioni k=\"loro\"/></Configurazione>\n";
    for (const char* linked : {"Vantorigo.xml", "Vantorigo.xmb"}) {
        SCOPED_TRACE(linked);
        // Removing a link takes away the link, not its target. The first round leaves
        // Vantorigo.xml as a link, and without this step the second round would write its own
        // contents through it into the outside file.
        QFile::remove(file());
        QFile::remove(file("Vantorigo.xmb"));
        if (QLatin1String(linked) == QLatin1String("Vantorigo.xmb"))
            writeAll(file(), "<Configurazione><Opzioni k=\"nostro\"/></Configurazione>\n");
        writeAll(outside, theirs);
        ASSERT_TRUE(QFile::link(outside, file(QString::fromLatin1(linked))));

        TXmlIni ini(file());
        ini.WriteString("Opzioni", "k", "nuovo");
        if (QLatin1String(linked) == QLatin1String("Vantorigo.xml")) {
            EXPECT_THROW(ini.Save(), TXmlIniError);
        } else {
            ini.Save(); // the settings themselves are ours to write; the copy is not kept
            EXPECT_TRUE(readAll(file()).contains("k=\"nuovo\""));
        }
        // In both rounds the outside file keeps its bytes, and the link still points to it instead
        // of having been replaced.
        EXPECT_EQ(readAll(outside), theirs);
        EXPECT_EQ(QFileInfo(file(QString::fromLatin1(linked))).symLinkTarget(), outside);
    }
}

TEST(XmlIniDefaultName, FollowsTheExecutable) {
    // The folder comes first, because the default file name is built from the program's folder and
    // name: Vantorigo gives Vantorigo_ini.xml.
    TestFolder tmp;
    TXmlIni ini;
    EXPECT_EQ(ini.FileName(), tmp.programDir() + "Vantorigo_ini.xml");
}
