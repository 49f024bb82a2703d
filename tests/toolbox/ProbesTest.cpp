/*
 * Checks the yes or no probes with which rkTools judges files: by size, as XML, as a data set with
 * a number of records, and by whether their folder can be written to. Each test writes suitable
 * and unsuitable files below the temporary root and probes them by their Windows names. A missing
 * or damaged file must give false, not an error.
 */
#include "ToolboxFixture.h"
#include "core/LocalPath.h"
#include "toolbox/XmlCheck.h"

#include "dataset/ClientDataSet.h"
#include "toolbox/TrkTools.h"

#include <unistd.h>

using Probes = ToolboxTest;

TEST_F(Probes, SizeThresholds) {
    struct Case {
        const char* name;
        qint64 size;
        bool (TrkToolsMedia::*probe)(const QString&);
        bool expected;
    };
    // Each pair sits on both sides of a limit: TestBin needs more than 512000 bytes, TestRec more
    // than 483, and TestStr at least one.
    const Case cases[] = {
        {"a.exe", 512000, &TrkToolsMedia::TestBin, false}, {"b.exe", 512001, &TrkToolsMedia::TestBin, true},
        {"a.rec", 483, &TrkToolsMedia::TestRec, false},    {"b.rec", 484, &TrkToolsMedia::TestRec, true},
        {"a.dat", 0, &TrkToolsMedia::TestStr, false},      {"b.dat", 1, &TrkToolsMedia::TestStr, true},
    };
    for (const Case& c : cases) {
        makeFile(QStringLiteral("C/Key/") + c.name, QByteArray(c.size, '\n'));
        EXPECT_EQ((rkTools.*c.probe)(QStringLiteral("C:\\Key\\") + c.name), c.expected) << c.name;
        EXPECT_FALSE((rkTools.*c.probe)(QStringLiteral("C:\\Key\\manca_") + c.name));
    }
}

TEST_F(Probes, XmlNeedsMoreThanOneTopLevelNode) {
    // A declaration or a comment counts as a node beside the root element, so a lone root is
    // refused even though it is well formed. An element left open fails in spite of its
    // declaration. The last case needs its length of 10 because it contains a zero byte.
    const std::pair<QByteArray, bool> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RK_XmlIni><Opzioni/></RK_XmlIni>", true},
        {"<!-- argomenti -->\n<RK_XmlIni/>", true},
        {"<RK_XmlIni/>", false},
        {"<?xml version=\"1.0\"?>\n<RK_XmlIni><Opzioni>", false},
        {QByteArray("\xff\xfe\x00garbage", 10), false},
    };
    for (const auto& [content, expected] : cases) {
        // Every case overwrites the same file, so a verdict left from the previous content would
        // give wrong answers here.
        makeFile("C/Dati/ARG.XML", content);
        EXPECT_EQ(rkTools.TestXml("C:\\Dati\\ARG.XML"), expected) << content.toStdString();
    }
    EXPECT_FALSE(rkTools.TestXml("C:\\Dati\\manca.XML"));
}

// A verdict is kept while the file stays as it was read; a file written again is read again.
TEST_F(Probes, AnXmlVerdictIsKeptForTheFileRead) {
    const QString name = QStringLiteral("C:\\Dati\\OPZ.XML");
    makeFile("C/Dati/OPZ.XML", "<?xml version=\"1.0\"?>\n<RK_XmlIni/>");
    EXPECT_TRUE(rkTools.TestXml(name));
    EXPECT_EQ(xmlcheck::remembered(localPath(name)), true);
    makeFile("C/Dati/OPZ.XML", "<RK_XmlIni/>");
    // No verdict differs from a negative one: rewriting the file drops the old true at once, and
    // only the next TestXml call stores false.
    EXPECT_EQ(xmlcheck::remembered(localPath(name)), std::nullopt);
    EXPECT_FALSE(rkTools.TestXml(name));
    EXPECT_EQ(xmlcheck::remembered(localPath(name)), false);
}

TEST_F(Probes, DataSetsByRecordCount) {
    const QString full = tmp.path() + "root/C/Dati/Master.RKD";
    const QString empty = tmp.path() + "root/C/Dati/Vuoto.RKD";
    QDir().mkpath(tmp.path() + "root/C/Dati");
    for (const auto& [file, records] : {std::pair{full, 3}, std::pair{empty, 0}}) {
        ClientDataSet dataSet;
        dataSet.AddFieldDef("Id", FieldKind::Integer);
        ASSERT_TRUE(dataSet.CreateDataSet());
        for (int i = 1; i <= records; ++i) {
            // Each record is opened by Append, filled and then stored by Post, so the file ends up
            // with exactly the given number of records.
            ASSERT_TRUE(dataSet.Append());
            dataSet.FieldByName("Id").SetAsInteger(i);
            ASSERT_TRUE(dataSet.Post());
        }
        ASSERT_TRUE(dataSet.SaveToFile(file));
    }
    // These 2000 equal bytes are no data set. The probe below expects 0 records, so a failed load
    // mistaken for an empty set would wrongly pass.
    makeFile("C/Dati/Rotto.RKD", QByteArray(2000, '\x01'));

    EXPECT_TRUE(rkTools.TestRkd("C:\\Dati\\master.rkd", 3));
    EXPECT_FALSE(rkTools.TestRkd("C:\\Dati\\master.rkd", 4));
    EXPECT_TRUE(rkTools.TestRkd("C:\\Dati\\Vuoto.RKD", 0));
    // TestCds takes no count and needs at least one record, so it refuses the empty set that
    // TestRkd accepts with 0.
    EXPECT_TRUE(rkTools.TestCds("C:\\Dati\\Master.RKD"));
    EXPECT_FALSE(rkTools.TestCds("C:\\Dati\\Vuoto.RKD"));
    EXPECT_FALSE(rkTools.TestRkd("C:\\Dati\\Rotto.RKD", 0)) << "a damaged file is a failed probe, not a crash";
    EXPECT_FALSE(rkTools.TestCds("C:\\Dati\\Manca.RKD"));
}

TEST_F(Probes, WritableFolderDespiteALeftoverProbeFolder) {
    makeFile("C/Allievi/Allievi.rec");
    // A folder named TestDir is already there. It must not make the probe fail, and the probe may
    // leave nothing else behind, as the listing below shows.
    QDir().mkpath(tmp.path() + "root/C/Allievi/TestDir");
    // Both a file name and a folder with a trailing separator are accepted; either way the folder
    // is what gets tested.
    EXPECT_TRUE(rkTools.TestRdo("C:\\Allievi\\Allievi.rec"));
    EXPECT_TRUE(rkTools.TestRdo("C:\\Allievi\\"));
    EXPECT_EQ(QDir(tmp.path() + "root/C/Allievi").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"TestDir"}));
    EXPECT_FALSE(rkTools.TestRdo("C:\\Manca\\Allievi.rec"));
    // Root may write regardless of permission bits, so the read-only case can only be tested as an
    // ordinary user.
    if (::geteuid() != 0) {
        QFile::setPermissions(tmp.path() + "root/C/Allievi", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(rkTools.TestRdo("C:\\Allievi\\Allievi.rec"));
        // Write permission is given back so that the temporary tree can be cleared away
        // afterwards.
        QFile::setPermissions(tmp.path() + "root/C/Allievi",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
