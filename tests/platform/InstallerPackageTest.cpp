/*
 * Runs the command that hands an update over to the system installer, with shell scripts in place
 * of the real tools. The command waits for a given process to end, calls the privilege prompt with
 * the update helper and the package, and then runs the launcher if there is one. The scripts leave
 * files behind, and the tests read order and arguments from those.
 */
#include "platform/InstallerPackage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

void writeScript(const QString& path, const QByteArray& body) {
    QDir().mkpath(QFileInfo(path).path());
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The shebang is added here, so callers pass only the body; the file is made executable once
    // it is closed and complete.
    script.write("#!/bin/sh\n" + body);
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

QStringList lines(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                                          : QStringList();
}

} // namespace

// The hand-over runs with a stand-in for the privilege prompt that only notes what it was asked.
TEST(InstallerPackage, TheHandOverWaitsForTheProgramInstallsBehindThePromptAndStartsItAgain) {
    TestFolder tmp;
    const QString asked = tmp.file("pkexec.txt");
    const QString restarted = tmp.file("restarted");
    // Each argument goes on a line of its own, so a path split at its spaces would show up as
    // extra lines.
    writeScript(tmp.file("bin/pkexec"), "printf '%s\\n' \"$@\" > '" + asked.toUtf8() + "'\n");
    // The program comes back only after the installer has run.
    writeScript(tmp.file("launcher"), "[ -f '" + asked.toUtf8() + "' ] && touch '" + restarted.toUtf8() + "'\n");
    const QString package = tmp.path() + "Backup $HOME \"x\"/" + platform::installerFileName("1.00.016");

    QProcess program;
    program.start("sleep", {"60"});
    ASSERT_TRUE(program.waitForStarted());
    const QStringList command = platform::packageInstallCommand(package, program.processId(), tmp.file("launcher"));
    QProcess handOver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", tmp.file("bin") + ":" + env.value("PATH"));
    handOver.setProcessEnvironment(env);
    handOver.start(command.first(), command.mid(1));
    ASSERT_TRUE(handOver.waitForStarted());
    EXPECT_FALSE(handOver.waitForFinished(500)) << "the program still runs";
    EXPECT_FALSE(QFile::exists(asked));

    program.kill();
    // Waiting also reaps the killed child; until then its process id would still exist and could
    // pass for a running program.
    program.waitForFinished();
    ASSERT_TRUE(handOver.waitForFinished(30000));
    EXPECT_EQ(lines(asked), QStringList({platform::updateHelperPath(), package}));
    EXPECT_TRUE(QFile::exists(restarted));
}

TEST(InstallerPackage, WithoutALauncherNothingStartsAgain) {
    TestFolder tmp;
    writeScript(tmp.file("bin/pkexec"), "exit 126\n"); // the prompt cancelled
    // This process id is above the highest that Linux gives out, so there is nothing to wait for.
    const QStringList command = platform::packageInstallCommand(tmp.file("p.deb"), 999999999, {});
    QProcess handOver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", tmp.file("bin") + ":" + env.value("PATH"));
    handOver.setProcessEnvironment(env);
    handOver.start(command.first(), command.mid(1));
    ASSERT_TRUE(handOver.waitForFinished(30000));
    EXPECT_EQ(handOver.exitCode(), 0) << "an empty restart command is skipped, not run";
}
