#include "RegisterFixture.h"

#include "core/InstallPaths.h"
#include "demo/DemoTree.h"
#include "platform/AppDirs.h"
#include "settings/Opzioni.h"

#include <QFileInfo>

// The demo's school: a server and a client station on one tree, and a register with sheets to show.
TEST_F(RegisterTest, DemoSchoolShowsItsStudentsWithTheirSheets) {
    const QString root = folder.path() + QStringLiteral("demo/");
    demo::DemoTreeOptions options;
    options.small = true;
    QString error;
    ASSERT_TRUE(demo::buildDemoTree(root, options, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + "Client/Program/Vantorigo.xml"));

    // Each station reads its own settings: the client finds the server's tree and folder.
    for (const auto& [station, mode] :
         {std::pair{"Program/", omVtScServer}, std::pair{"Client/Program/", omVtScClient}}) {
        platform::setExecutablePathForTesting(root + QLatin1String(station) + "Vantorigo");
        TOpzioni settings;
        settings.RW_Opzioni(ofmRead, "test");
        EXPECT_EQ(OperateMode, mode);
        EXPECT_EQ(installPaths().PathStu, root + "Allievi/");
        EXPECT_EQ(installPaths().PathVrp, root + "Program/");
    }
    platform::setExecutablePathForTesting(folder.programDir() + "Vantorigo");

    OperateMode = omVtScServer;
    situa.LoadSituazione(AllieviGrid::ColCodice);
    EXPECT_EQ(situa.Caption, "Elenco allievi: 8 allievi in totale");
    EXPECT_FALSE(situa.ColoriErrore);
    EXPECT_EQ(column(AllieviGrid::ColSchede), QStringList({"20", "12", "6", "3", "-", "8", "4", "5"}));
    EXPECT_EQ(column(AllieviGrid::ColLinguaTesti), QStringList({"0", "1", "0", "2", "0", "0", "0", "0"}));
    EXPECT_EQ(column(AllieviGrid::ColMedia).at(4), "-");
    EXPECT_NE(column(AllieviGrid::ColMedia).at(0), "-");
}
