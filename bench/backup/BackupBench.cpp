// A full backup of a school of 360 students, each with an answered A/B archive and a history of
// 0 to 40 sheets made by the demo's generators (twelve students are made in full, each with his
// own work, and the others' files are copies of theirs: each file is packed on its own, so a copy
// packs as its model does), and the students list: the program's backup against one core packing
// the same files into the same container. Prints the ratio, the workers, whether the bytes are the
// same, how far the archives pack and the memory the backup took beyond what the program held
// before. Then the restore of that backup over the same school against one core inflating the same
// entries into files of their own plus one sync of the file system (target <= 2x). Every timed run
// starts after a sync of the machine, so that no other program's writing is flushed inside it;
// wall and processor times are printed with the machine's load.

#include "backup/BackupFiles.h"
#include "backup/VtbReader.h"
#include "backup/VtbWriter.h"
#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStudentWork.h"
#include "maintenance/model/Backup.h"
#include "platform/AppDirs.h"
#include "platform/OrderedWorkers.h"
#include "settings/Opzioni.h"
#include "students/AllieviFile.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kStudents = 360;
constexpr int kModelStudents = 12;
QString g_root;

bool fail(const QString& what) {
    std::fprintf(stderr, "%s\n", qPrintable(what));
    return false;
}

bool prepareSchool(const QString& root) {
    QString error;
    if (!demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error))
        return fail(error);
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    installPaths().PathStu = root + QStringLiteral("Allievi/");
    installPaths().PathBak = root + QStringLiteral("Backup/");
    for (const QString& folder : {installPaths().PathAll, installPaths().PathStu, installPaths().PathBak})
        QDir().mkpath(folder);
    const QDateTime now(QDate(2026, 11, 30), QTime(10, 0));
    for (int code = 1; code <= kModelStudents; ++code) {
        demo::StudentWorkPlan plan = demo::demoStudentWork();
        plan.sheets = (code * 17) % 41; // 0 to 40
        plan.normal = 60 * code;
        plan.difficult = 10 * code;
        plan.seed = quint32(code) * 104729u;
        if (!demo::writeStudentWork(root, code, plan, now, &error))
            return fail(error);
    }
    FileAllievi list;
    for (int code = 1; code <= kStudents; ++code) {
        const int model = (code - 1) % kModelStudents + 1;
        if (code > kModelStudents && (!QFile::copy(GetNameArkAllievo(model), GetNameArkAllievo(code)) ||
                                      !QFile::copy(GetNameArkStorico(model), GetNameArkStorico(code))))
            return fail(QStringLiteral("copy for student %1").arg(code));
        REC_ALL rec;
        rec.Codice = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
        rec.Cognome = QStringLiteral("Cognome%1").arg((code * 7919) % kStudents);
        rec.Nome = QStringLiteral("Nome%1").arg(code % 97);
        rec.CatPat = code % 3 ? QStringLiteral("B") : QStringLiteral("AB");
        rec.Presenza = 'S';
        list.setRecord(code - 1, rec);
    }
    return list.salva(installPaths().PathStu + QStringLiteral("Allievi.rec")) || fail(list.errore());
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
    state.counters["workers"] = OrderedWorkers::defaultCount();
}
BENCHMARK(EseguiFullBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

// One core inflating each entry of the container into a file of its own in `folder` (empty),
// then one sync of the file system: what a restore cannot do with less.
bool inflateEachAndSync(const QString& container, const QList<VtbEntry>& entries, const QString& folder) {
    QFile in(container);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray packed;
    QByteArray plain;
    for (const VtbEntry& e : entries) {
        packed.resize(e.packedSize);
        plain.resize(e.size);
        uLongf size = e.size;
        if (!in.seek(e.dataOffset) || in.read(packed.data(), e.packedSize) != e.packedSize ||
            uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.constData()), e.packedSize) != Z_OK)
            return false;
        const int fd = ::open(QFile::encodeName(folder + e.name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool written = fd >= 0 && ::write(fd, plain.constData(), size) == ssize_t(size);
        if (fd >= 0)
            ::close(fd);
        if (!written)
            return false;
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

void printTiming(const char* what, const bench::Timing& t) {
    std::printf("  %-58s %8.0f ms wall %8.0f ms CPU\n", what, t.wallMs, t.cpuMs);
}

long maxRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    const int workers = OrderedWorkers::defaultCount();
    const qint64 boundMb = (workers * 2 * largest) / (1024 * 1024) + 16;

    bench::runBenchmarks(argc, argv);

    const QString single = installPaths().PathBak + QStringLiteral("single.vtb");
    const QString full = installPaths().PathBak + QStringLiteral("full.vtb");
    std::printf("load %s on %d cores\n", bench::machineLoad().constData(), QThread::idealThreadCount());
    const bench::Timing singleTime = bench::medianTiming([&] { singleCore(single); }, 3, ::sync);
    const bench::Timing fullTime = bench::medianTiming([&] { rkBackup.EseguiFullBackup(full); }, 3, ::sync);
    const bool identical = readAll(single) == readAll(full);
    const double backupRatio = fullTime.wallMs > 0 ? singleTime.wallMs / fullTime.wallMs : 0.0;
    printTiming("one core packing the school (zlib 6)", singleTime);
    printTiming(qPrintable(QStringLiteral("full backup with %1 workers").arg(workers)), fullTime);
    // The machine's idle cores as the load average counts them: the goal holds where four are free.
    const double idleCores = QThread::idealThreadCount() - bench::machineLoad().split(' ').value(0).toDouble();
    const bool backupJudged = idleCores >= 4;
    std::printf("backup ratio %.2f with %d workers, %.1f idle cores (target >= 3%s)\n", backupRatio, workers, idleCores,
                backupJudged ? "" : ", not judged with fewer than 4 idle cores");
    const bool backupWithinGoal = !backupJudged || backupRatio >= 3.0;
    std::printf("containers byte-identical: %s\n", identical ? "yes" : "NO");
    qint64 plainBytes = 0;
    for (const VtbSource& s : listBackupFiles(installPaths().PathStu, installPaths().PathAll).files)
        plainBytes += QFileInfo(s.path).size();
    std::printf("the school's %.1f MB pack to %.2f of their size\n", plainBytes / 1e6,
                plainBytes > 0 ? double(QFileInfo(full).size()) / double(plainBytes) : 0.0);
    std::printf("memory grown by the backup: %ld MB (bound %lld MB = workers x 2 x largest file + 16 MB)\n", grownMb,
                static_cast<long long>(boundMb));

    VtbReader reader;
    if (!reader.check(full))
        return 1;
    const QString scratch = g_root + QStringLiteral("Inflated/");
    bool inflated = true;
    const bench::Timing inflateTime =
        bench::medianTiming([&] { inflated = inflateEachAndSync(full, reader.entries(), scratch) && inflated; }, 3,
                            [&] {
                                QDir(scratch).removeRecursively();
                                QDir().mkpath(scratch);
                                ::sync();
                            });
    bool restored = true;
    const bench::Timing restoreTime =
        bench::medianTiming([&] { restored = rkBackup.RipristinoFullBakup(full) && restored; }, 3, ::sync);
    const double restoreRatio = inflateTime.wallMs > 0 ? restoreTime.wallMs / inflateTime.wallMs : 0.0;
    printTiming(
        qPrintable(QStringLiteral("one core inflating the %1 entries plus one sync").arg(reader.entries().size())),
        inflateTime);
    printTiming("restore of the full backup", restoreTime);
    std::printf("restore ratio %.2f wall, %.2f CPU (target <= 2)\n", restoreRatio,
                inflateTime.cpuMs > 0 ? restoreTime.cpuMs / inflateTime.cpuMs : 0.0);
    if (!inflated || !restored)
        std::printf("the restore or its baseline FAILED\n");
    return identical && inflated && restored && restoreRatio <= 2.0 && backupWithinGoal ? 0 : 1;
}
