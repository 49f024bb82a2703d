/*
 * Runs a program with the recording library preloaded and gathers the folder's contents before and
 * after it, together with the logged calls. recordRun hands the folder and the log's path over in
 * environment variables, waits for the run, then reads the tree and the log. A failed run is told
 * in the recording's error field. markDone is the other side, called from inside the recorded
 * program.
 */
#include "disk/WriterRecording.h"

#include "disk/FileTreeIo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace powercut {

Recording recordRun(const QString& root, const QString& program, const QStringList& arguments,
                    const QProcessEnvironment& environment) {
    Recording recording;
    recording.root = root;
    recording.before = readTree(root);
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("calls.log"));
    QProcessEnvironment recorded = environment;
    recorded.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VT_POWERCUT_SHIM));
    recorded.insert(QStringLiteral("VT_POWERCUT_ROOT"), root);
    recorded.insert(QStringLiteral("VT_POWERCUT_LOG"), log);
    // In a sanitizer build the library comes before the sanitizer's runtime, which refuses that
    // order unless told it is wanted.
    const QString asan = recorded.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    recorded.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                                                        QStringLiteral("verify_asan_link_order=0"));
    QProcess run;
    run.setProcessEnvironment(recorded);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, arguments);
    // Ten minutes, in milliseconds; a run still going by then is reported as an error below.
    const bool ended = run.waitForFinished(600000);
    recording.output = QString::fromLocal8Bit(run.readAll());
    recording.after = readTree(root);
    if (!ended || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        recording.error = QStringLiteral("the writer did not end well (%1)").arg(run.exitCode());
    else if (QString why; !readLog(log, &recording.records, &why))
        recording.error = why;
    else if (recording.records.empty())
        recording.error = QStringLiteral("nothing recorded: the recording library was not loaded");
    return recording;
}

// The second flag is needed because GoogleTest skips DISABLED_ tests even when the filter names
// them.
Recording recordChildTest(const QString& root, const QString& name, const QProcessEnvironment& environment) {
    return recordRun(root, QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=") + name, QStringLiteral("--gtest_also_run_disabled_tests")},
                     environment);
}

// Looked up by name, so the program needs no link to the library; the result, null included, is
// kept for later calls.
void markDone(const QString& what) {
    using Mark = void (*)(const char*);
    static const auto mark = reinterpret_cast<Mark>(::dlsym(RTLD_DEFAULT, "vt_powercut_mark"));
    if (mark)
        mark(what.toUtf8().constData());
}

} // namespace powercut
