// A student's stick rewritten for another student, the power cut anywhere in it, then the stick
// taken home: it starts (the program's check accepts it), every file on it is the old one or the
// new one, the new stick once the writing ended, and the next writing leaves exactly the new one.
#include "core/Globals.h"
#include "core/StudentSession.h"
#include "disk/CutReplay.h"
#include "disk/FileTreeIo.h"
#include "stick/model/KeyCheck.h"
#include "stick/model/StickTransfer.h"
#include "support/FakeDrives.h"
#include "support/FakeStick.h"
#include "support/ScopedFake.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using Files = QMap<QString, QByteArray>;

// An image of the stick for student `code`, its program and data files random and small, their
// sizes by `version` (a file of the same size and time counts as copied already).
bool makeImage(const QString& mount, int code, const QString& name, int version) {
    FakeStick fake(mount);
    if (!fake.writeComplete(mqAuto, code, QStringLiteral("ROSSI"), name, 300))
        return false;
    for (const TStickFile& f : StickLayout(mqAuto, FakeStick::archiveName(code))) {
        if (f.source.isEmpty())
            continue;
        QByteArray bytes((f.program ? 24'000 : 8'000) + 4096 * version, Qt::Uninitialized);
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        if (!fake.writeFile(f.stickName, bytes))
            return false;
    }
    return true;
}

bool writeStick(const QString& image, const QString& mount, int code) {
    ScopedFake<FakeDrives, platform::setDrives> drives;
    drives.fake.free[mount + QStringLiteral("Vantorigo")] = qint64(1) << 40;
    TStickTransfer writer;
    writer.modo = mqAuto;
    return writer.WriteFileKey(image + QStringLiteral("Vantorigo/"), mount + QStringLiteral("Vantorigo"),
                               QStringLiteral("E:"), FakeStick::archiveName(code));
}

// Run only under the recording library: the writing of the new student's stick.
TEST(StickWrite, DISABLED_Child) {
    ResetGlobalsForTesting();
    studentSession().ModoQuiz = mqAuto;
    ASSERT_TRUE(writeStick(qEnvironmentVariable("VT_STICK_IMAGE"),
                           qEnvironmentVariable("VT_POWERCUT_ROOT") + QLatin1Char('/'), 42));
    powercut::markDone(QStringLiteral("written"));
}

TEST(StickWritePowerCut, TheStickStartsWithTheOldOrTheNewFilesAfterACutAnywhere) {
    ResetGlobalsForTesting();
    studentSession().ModoQuiz = mqAuto;
    TestFolder folder;
    const QString mount = folder.file(QStringLiteral("E/"));
    ASSERT_TRUE(makeImage(folder.file(QStringLiteral("vecchio/")), 7, QStringLiteral("ANNA"), 0));
    ASSERT_TRUE(writeStick(folder.file(QStringLiteral("vecchio/")), mount, 7));
    const Files before = powercut::readTree(mount).files;
    const QString image = folder.file(QStringLiteral("nuovo/"));
    ASSERT_TRUE(makeImage(image, 42, QStringLiteral("GIULIA"), 1));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VT_STICK_IMAGE"), image);
    const powercut::Recording recording =
        powercut::recordChildTest(mount, QStringLiteral("StickWrite.DISABLED_Child"), environment);
    ASSERT_TRUE(recording.error.isEmpty()) << recording.error.toStdString() << recording.output.toStdString();
    const Files after = powercut::dataFilesOf(recording.after);
    ASSERT_NE(after, before);

    QString error;
    const int states = powercut::replayCuts(
        recording, folder.file(QStringLiteral("dopo")), powercut::crashStatesWanted(),
        [&](const powercut::CrashPoint& point) {
            const std::string where = point.where().toStdString();
            const QString stick = point.folder + QStringLiteral("Vantorigo/");
            const TVerdettoKey verdict = PreReadCustomKey(point.folder, QStringLiteral("E:"));
            EXPECT_TRUE(verdict.ok) << where << ": " << verdict.testo.toStdString();
            const Files now = powercut::dataFilesOf(powercut::readTree(point.folder));
            for (const QString& name : QStringList(before.keys()) + QStringList(after.keys()))
                EXPECT_TRUE(now.value(name) == before.value(name) || now.value(name) == after.value(name))
                    << where << ": " << name.toStdString() << " is neither the old nor the new file";
            ClientDataSet archive;
            const QString archiveName = FakeStick::archiveName(verdict.codice.toInt());
            EXPECT_TRUE(archive.LoadFromFile(stick + archiveName)) << where << ": " << archiveName.toStdString();
            if (point.ended) {
                EXPECT_TRUE(now == after) << where << ": " << powercut::differences(now, after).toStdString();
            }
            ASSERT_TRUE(writeStick(image, point.folder, 42)) << where;
            const Files rewritten = powercut::dataFilesOf(powercut::readTree(point.folder));
            EXPECT_TRUE(rewritten == after)
                << where << ": the next writing leaves " << powercut::differences(rewritten, after).toStdString();
        },
        &error);
    ASSERT_GE(states, 0) << error.toStdString();
    EXPECT_GE(states, powercut::crashStatesWanted());
    ResetGlobalsForTesting();
}

} // namespace
