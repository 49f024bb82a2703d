// The teacher's register of a big school: its first opening with 100, 1,000 and 9,999 students,
// each with a year's work, an answered archive and a history of 40 sheets made by the demo's
// generators. Eight students are made in full; the others' files are copies of theirs, every
// student's files his own on the disk as a school's are (links to eight files would be read from
// eight files' cached pages). Each size is opened in a process of its own, so that its peak memory
// is the opening's: the time of a fresh register's LoadSituazione into the options window's grid,
// shown, and the grid's paint (median of 5), with the page cache warm (after one unmeasured
// opening) and cold (the students' files put out of the page cache before each opening, their
// folder entries left cached), the process's peak resident memory, where the time off the
// processor went (waiting for a processor, or blocked, with the bytes the disk gave), and, up to
// 1,000 students, the data-set engine loading every student's whole archive, what the register did
// before it read the custom record alone. Targets at 9,999 students: <= 1 s, <= 80 MB.
//
//   bench_register_scale [--school DIR] [STUDENTS...]     (default 100 1000 9999)
//   bench_register_scale --open DIR [--cold]              opens the school left in DIR alone
//   bench_register_scale --grow DIR STUDENTS              makes DIR's school that big
// With --school the school is made in DIR and left there (for a profiler, with --open); --grow
// gives an installation's data folder (its Allievi/ and Schede/) that many students, copies of its
// student 0001, for the register timed on the screen (register_screen.py).

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "dataset/ClientDataSet.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStudentWork.h"
#include "register/GrAllieviDelegate.h"
#include "register/model/SituazioneAllievi.h"
#include "students/AllieviFile.h"
#include "students/InfoCustomRecord.h"
#include "students/QuizFiles.h"
#include "students/RecAll.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "ProcessWaits.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kModelStudents = 8;
constexpr int kRuns = 5;
constexpr double kTargetMs = 1000;
constexpr double kTargetMb = 80;
const char* const kCategories[] = {"AB", "B", "AB", "AM", "B", "AB", "C", "B"};

bool fail(const QString& what) {
    std::fprintf(stderr, "bench_register_scale: %s\n", qPrintable(what));
    return false;
}

void usePaths(const QString& root) {
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
    installPaths().PathStu = root + QStringLiteral("Allievi/");
}

// Students 1..8 in full, each with his own amount of work and languages.
bool makeModelStudents(const QString& root) {
    QString error;
    if (!demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error))
        return fail(error);
    QDir().mkpath(root + QStringLiteral("Schede"));
    QDir().mkpath(root + QStringLiteral("Allievi"));
    usePaths(root);
    const QDateTime now(QDate(2026, 11, 30), QTime(10, 0));
    for (int code = 1; code <= kModelStudents; ++code) {
        demo::StudentWorkPlan plan = demo::demoStudentWork();
        plan.sheets = 40; // a year's exam sheets
        plan.normal = 40 * code;
        plan.seed = quint32(code) * 7919u;
        if (!demo::writeStudentWork(root, code, plan, now, &error))
            return fail(error);
        ClientDataSet archive;
        TInfoCustomAllievo info = InfoCustomIniziale(mqAuto);
        if (!archive.LoadFromFile(GetNameArkAllievo(code)) || !LeggiInfoCustom(archive, info))
            return fail(archive.ErrorString());
        info.LinguaTxtDom = static_cast<TLinguaggioId>(code % 4);
        info.LinguaCommnt = static_cast<TLinguaggioId>((code + 1) % 5);
        if (!ScriviInfoCustom(archive, info) || !archive.SaveToFile(GetNameArkAllievo(code)))
            return fail(archive.ErrorString());
    }
    return true;
}

// The students list of `students` and every student's two files, copies of the first
// `models` students' files, written to the disk so that the page cache may let them go.
bool makeSchool(const QString& root, int students, int models = kModelStudents) {
    for (int code = models + 1; code <= students; ++code) {
        const int model = (code - 1) % models + 1;
        for (const auto& name : {&GetNameArkAllievo, &GetNameArkStorico}) {
            if (QFile::exists(name(code)))
                continue;
            if (!QFile::copy(name(model), name(code)))
                return fail(QStringLiteral("files of student %1").arg(code));
        }
    }
    ::sync();
    FileAllievi list;
    for (int code = 1; code <= students; ++code) {
        REC_ALL rec;
        rec.Codice = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
        rec.Cognome = QStringLiteral("Cognome%1").arg((code * 7919) % students);
        rec.Nome = QStringLiteral("Nome%1").arg(code % 97);
        rec.CatPat = QLatin1String(kCategories[code % 8]);
        rec.Presenza = 'S';
        list.setRecord(code - 1, rec);
    }
    return list.salva(installPaths().PathStu + QStringLiteral("Allievi.rec")) || fail(list.errore());
}

// The peak resident memory of this process (VmHWM), in MB.
double peakMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// The students' files and the list out of the page cache, as after a start of the machine; the
// folders' entries stay.
void evictSchool(int students) {
    QStringList files{installPaths().PathStu + QStringLiteral("Allievi.rec")};
    for (int code = 1; code <= students; ++code)
        files << GetNameArkAllievo(code) << GetNameArkStorico(code);
    for (const QString& file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// In a process of its own: prints the median opening in ms, the peak memory, the rows shown and
// the medians of where the time went (on a processor, waiting for one, blocked; MB read from the
// disk, major faults, voluntary switches).
int openRegister(const QString& root, bool cold) {
    usePaths(root);
    OperateMode = omVtScServer;
    int rows = 0;
    const auto open = [&] {
        TSituazioneAllievi register_;
        register_.InitServer = true;
        // The options window's grid, shown on the list as it loads: it hears every change of a cell.
        QTableView grid;
        grid.setModel(&register_.GrAllievi);
        grid.setItemDelegate(new GrAllieviDelegate(&grid));
        grid.verticalHeader()->hide();
        grid.verticalHeader()->setDefaultSectionSize(24);
        grid.resize(1000, 600);
        grid.show();
        QCoreApplication::processEvents();
        register_.LoadSituazione(2);
        QCoreApplication::processEvents();
        rows = register_.GrAllievi.RowCount() - 1;
    };
    open();
    std::vector<double> walls, running, queued, blocked, diskMb, faults, switches;
    for (int run = 0; run < kRuns; ++run) {
        if (cold)
            evictSchool(rows);
        const bench::ProcessWaits before = bench::ProcessWaits::now();
        QElapsedTimer timer;
        timer.start();
        open();
        const double wall = timer.nsecsElapsed() / 1e6;
        const bench::ProcessWaits spent = bench::ProcessWaits::now() - before;
        walls.push_back(wall);
        running.push_back(spent.runningMs);
        queued.push_back(spent.queuedMs);
        blocked.push_back(std::max(0.0, wall - spent.runningMs - spent.queuedMs));
        diskMb.push_back(spent.diskReadMb);
        faults.push_back(double(spent.majorFaults));
        switches.push_back(double(spent.voluntarySwitches));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("%.1f %.1f %d %.1f %.1f %.1f %.1f %.0f %.0f\n", median(walls), peakMb(), rows, median(running),
                median(queued), median(blocked), median(diskMb), median(faults), median(switches));
    return 0;
}

// An installation's data folder grown to `students`, copies of its student 0001.
int growSchool(const QString& root, int students) {
    usePaths(root);
    return students >= 1 && students <= 9999 && makeSchool(root, students, 1) ? 0 : 1;
}

// What each opening cost before: every student's whole archive loaded by the data-set engine.
double wholeArchiveLoadsMs(int students) {
    return bench::medianMs(
        [&] {
            for (int code = 1; code <= students; ++code) {
                ClientDataSet archive;
                benchmark::DoNotOptimize(archive.LoadFromFile(GetNameArkAllievo(code)));
            }
        },
        3);
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "--cold") == 0)) && std::strcmp(argv[1], "--open") == 0)
        return openRegister(QString::fromLocal8Bit(argv[2]), argc == 4);
    if (argc == 4 && std::strcmp(argv[1], "--grow") == 0)
        return growSchool(QString::fromLocal8Bit(argv[2]) + QLatin1Char('/'), std::atoi(argv[3]));
    QList<int> sizes;
    QString kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--school") == 0 && i + 1 < argc)
            kept = QString::fromLocal8Bit(argv[++i]);
        else
            sizes << std::atoi(argv[i]);
    }
    if (sizes.isEmpty())
        sizes = {100, 1000, 9999};
    QTemporaryDir folder;
    const QString root = (kept.isEmpty() ? folder.path() : kept) + QLatin1Char('/');
    if (!folder.isValid() || !QDir().mkpath(root) || !makeModelStudents(root))
        return 1;
    std::printf("load %s\n", bench::machineLoad().constData());
    std::printf("%8s %6s %12s %14s %10s %12s %10s %10s %9s %7s %9s %20s\n", "students", "cache", "opening ms",
                "us a student", "peak MB", "processor ms", "queued ms", "blocked ms", "disk MB", "faults", "switches",
                "whole archives ms");
    bool met = true;
    for (const int students : sizes) {
        if (students < kModelStudents || students > 9999 || !makeSchool(root, students))
            return 1;
        for (const bool cold : {false, true}) {
            QProcess child;
            QStringList arguments{QStringLiteral("--open"), root};
            if (cold)
                arguments << QStringLiteral("--cold");
            child.start(QCoreApplication::applicationFilePath(), arguments);
            if (!child.waitForFinished(600000) || child.exitCode() != 0)
                return fail(QStringLiteral("the opening of %1 students failed").arg(students));
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            const auto figure = [&](int i) { return figures.value(i).toDouble(); };
            if (figures.value(2).toInt() != students)
                return fail(
                    QStringLiteral("%1 rows shown for %2 students").arg(QString(figures.value(2))).arg(students));
            const QString before = !cold && students <= 1000 ? QString::number(wholeArchiveLoadsMs(students), 'f', 1)
                                                             : QStringLiteral("-");
            std::printf("%8d %6s %12.1f %14.1f %10.1f %12.1f %10.1f %10.1f %9.1f %7.0f %9.0f %20s\n", students,
                        cold ? "cold" : "warm", figure(0), 1000 * figure(0) / students, figure(1), figure(3), figure(4),
                        figure(5), figure(6), figure(7), figure(8), qPrintable(before));
            if (students == 9999)
                met = met && figure(0) <= kTargetMs && figure(1) <= kTargetMb;
        }
    }
    std::printf("load %s; targets at 9,999 students: at most %.0f ms and %.0f MB\n", bench::machineLoad().constData(),
                kTargetMs, kTargetMb);
    return met ? 0 : 1;
}
