// vt-compose on the banks that used to give repeated groups: the tool prints one line per
// position ("position chapter IdMaster Blocco") before its report.
#include "SelectionFixture.h"

#include "core/InstallPaths.h"
#include "demo/DemoExamBank.h"

#include <QDir>
#include <QProcess>
#include <QSet>

namespace {

class ComposeToolTest : public SelectionTest {
protected:
    // The data tree vt-compose reads: master and topic list at its top, the archive of student 1,
    // answered through but for `open` Blocchi per chapter, in Schede/.
    void writeTree(TModalitaQuiz mode, int blocks, int open) {
        const QList<demo::DemoStatement> bank = demo::examBank(mode, blocks);
        const demo::DemoMaster& plan = *demo::demoMasterFor(mode);
        const TMasterFiles files = MasterFilesForModeQuiz(mode);
        installPaths().PathMst = folder.path();
        installPaths().PathAll = folder.path() + QStringLiteral("Schede/");
        ASSERT_TRUE(QDir().mkpath(installPaths().PathAll));
        QString error;
        ASSERT_TRUE(demo::writeMaster(installPaths().PathMst + files.master, plan, bank, &error))
            << error.toStdString();
        ASSERT_TRUE(demo::writeTopicList(installPaths().PathMst + files.topics, plan, demo::topicsOf(plan), &error));
        ASSERT_TRUE(session.LoadMasterFilesForModeQuiz(mode));
        const QString archiveFile = GetNameArkAllievo(1);
        ASSERT_TRUE(session.MakeDataSet(archiveFile, &session.CdsMaster(), true));
        ClientDataSet archive;
        ASSERT_TRUE(archive.LoadFromFile(archiveFile));
        demo::answerAllBut(archive, demo::openBlocks(bank, open));
        ASSERT_TRUE(archive.SaveToFile(archiveFile)) << archive.ErrorString().toStdString();
    }

    // The sheet's lines, or none when the tool failed.
    QStringList compose(const QString& mode, int seed) {
        QProcess tool;
        tool.start(QStringLiteral(VT_COMPOSE_TOOL),
                   {"--root", folder.path(), "--mode", mode, "--seed", QString::number(seed), "--student", "1"});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0) {
            ADD_FAILURE() << "vt-compose " << mode.toStdString() << " seed " << seed << ": "
                          << tool.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).split(QStringLiteral("\n\n")).first().split('\n');
    }
};

TEST_F(ComposeToolTest, GroupSheetsOnNearlyAnsweredBanksHoldEveryBloccoOnce) {
    struct Case {
        TModalitaQuiz mode;
        QString code;
        int blocks, open, positions;
    };
    for (const Case& c : {Case{mqCapB, "KB", 540, 11, 60}, Case{mqCig, "CG", 70, 1, 30}}) {
        SCOPED_TRACE(c.code.toStdString());
        writeTree(c.mode, c.blocks, c.open);
        for (int seed = 1; seed <= 20; ++seed) {
            const QStringList lines = compose(c.code, seed);
            ASSERT_EQ(lines.size(), c.positions) << "seed " << seed;
            QSet<QString> ids, blocchi;
            for (const QString& line : lines) {
                const QStringList fields = line.split(' ');
                ASSERT_GE(fields.size(), 4) << line.toStdString(); // the question's text follows
                ids.insert(fields[2]);
                blocchi.insert(fields[3]);
            }
            EXPECT_EQ(ids.size(), c.positions) << "seed " << seed;
            EXPECT_EQ(blocchi.size(), c.positions / 3) << "seed " << seed;
        }
    }
}

} // namespace
