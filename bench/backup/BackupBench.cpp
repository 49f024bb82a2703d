// A full backup of a school of 360 students (each with the demo's full A/B archive and a history
// of 20 sheets): the program's backup against one core packing the same files into the same
// container. Prints the ratio, the workers, whether the bytes are the same and the memory the
// backup took beyond what the program held before.

#include "backup/BackupFiles.h"
#include "backup/VtbWriter.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStatements.h"
#include "engine/QuizSession.h"
#include "maintenance/model/Backup.h"
#include "platform/AppDirs.h"
#include "settings/Opzioni.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kStudents = 360;
constexpr int kSheets = 20;
QString g_root;

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A history of 20 sheets of 30 answers, as text records of a few hundred bytes each.
QByteArray history(int student) {
    QByteArray bytes;
    for (int sheet = 1; sheet <= kSheets; ++sheet) {
        bytes += QByteArray::number(student) + ';' + QByteArray::number(sheet) + ";2026-11-" +
                 QByteArray::number(1 + sheet) + ';';
        for (int q = 0; q < 30; ++q)
            bytes += QByteArray::number((student * 7919 + sheet * 104729 + q * 31) % 7144 + 1) +
                     ((student + sheet + q) % 5 ? ";S" : ";N");
        bytes += "\r\n";
    }
    return bytes;
}

bool prepareSchool(const QString& root) {
    QString error;
    if (!demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    installPaths().PathStu = root + QStringLiteral("Allievi/");
    installPaths().PathBak = root + QStringLiteral("Backup/");
    for (const QString& folder : {installPaths().PathAll, installPaths().PathStu, installPaths().PathBak})
        QDir().mkpath(folder);
    QuizSession session;
    if (!session.CreaNuovoAllievo(1, mqAuto))
        return false;
    QFile archive(installPaths().PathAll + QStringLiteral("NQA0001.RKD"));
    if (!archive.open(QIODevice::ReadOnly))
        return false;
    const QByteArray nqa = archive.readAll();
    for (int code = 1; code <= kStudents; ++code) {
        const QString c = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
        if (!writeBytes(installPaths().PathAll + QStringLiteral("NQA") + c + QStringLiteral(".RKD"), nqa) ||
            !writeBytes(installPaths().PathAll + QStringLiteral("STS") + c + QStringLiteral(".RKD"), history(code)))
            return false;
    }
    QByteArray list;
    for (int code = 1; code <= kStudents; ++code)
        list += QByteArray::number(code).rightJustified(4, '0') + QByteArray(480, char('A' + code % 26));
    return writeBytes(installPaths().PathStu + QStringLiteral("Allievi.rec"), list);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool singleCore(const QString& file) {
    return VtbWriter(1).write(file, listBackupFiles(installPaths().PathStu, installPaths().PathAll).files);
}

void SingleCoreWriter(benchmark::State& state) {
    for (auto _ : state)
        if (!singleCore(installPaths().PathBak + QStringLiteral("single.vtb")))
            state.SkipWithError("the single-core writer failed");
}
BENCHMARK(SingleCoreWriter)->Unit(benchmark::kMillisecond)->Iterations(3);

void EseguiFullBackup(benchmark::State& state) {
    for (auto _ : state)
        if (!rkBackup.EseguiFullBackup(installPaths().PathBak + QStringLiteral("full.vtb")))
            state.SkipWithError("the backup failed");
    state.counters["workers"] = VtbWriter::defaultWorkers();
}
BENCHMARK(EseguiFullBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 medianMs(const std::function<bool()>& run) {
    QList<qint64> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        times.append(timer.elapsed());
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    QTemporaryDir folder;
    g_root = folder.path() + QLatin1Char('/');
    QDir().mkpath(g_root + QStringLiteral("Program"));
    platform::setExecutablePathForTesting(g_root + QStringLiteral("Program/Vantorigo"));
    Opzioni.Param_EBakUpd.SetParameter(QStringLiteral("PConfermaBackup"), QStringLiteral("Disabilitato"));
    if (!folder.isValid() || !prepareSchool(g_root))
        return 1;

    // Memory first, while the process holds only the school's preparation.
    const long before = maxRssKb();
    if (!rkBackup.EseguiFullBackup(installPaths().PathBak + QStringLiteral("full.vtb")))
        return 1;
    const long grownMb = (maxRssKb() - before) / 1024;
    qint64 largest = 0;
    for (const VtbSource& s : listBackupFiles(installPaths().PathStu, installPaths().PathAll).files)
        largest = std::max(largest, QFileInfo(s.path).size());
    const int workers = VtbWriter::defaultWorkers();
    const qint64 boundMb = (workers * 2 * largest) / (1024 * 1024) + 16;

    bench::runBenchmarks(argc, argv);

    const qint64 single = medianMs([] { return singleCore(installPaths().PathBak + QStringLiteral("single.vtb")); });
    const qint64 full =
        medianMs([] { return rkBackup.EseguiFullBackup(installPaths().PathBak + QStringLiteral("full.vtb")); });
    const bool identical = readAll(installPaths().PathBak + QStringLiteral("single.vtb")) ==
                           readAll(installPaths().PathBak + QStringLiteral("full.vtb"));
    std::printf("single core %lld ms, full backup %lld ms, ratio %.2f with %d workers (target >= 3 on 4 idle cores)\n",
                static_cast<long long>(single), static_cast<long long>(full), full > 0 ? double(single) / full : 0.0,
                workers);
    std::printf("containers byte-identical: %s\n", identical ? "yes" : "NO");
    std::printf("memory grown by the backup: %ld MB (bound %lld MB = workers x 2 x largest file + 16 MB)\n", grownMb,
                static_cast<long long>(boundMb));
    return identical ? 0 : 1;
}
