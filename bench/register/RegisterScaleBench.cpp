// The teacher's register of a big school: its first opening with 100, 1,000 and 9,999 students,
// each with an answered archive and a history of 0 to 40 sheets made by the demo's generators.
// Eight students are made in full; the others' files are links to theirs (a school's disk would
// hold 9,999 archives of about the same size, which a reader reads alike). Each size is opened in
// a process of its own, so that its peak memory is the opening's: the time of a fresh register's
// LoadSituazione into the options window's grid, shown, and the grid's paint (median of 5, after one
// unmeasured opening), the process's peak resident memory,
// and, up to 1,000 students, the data-set engine loading every student's whole archive, what the
// register did before it read the custom record alone. Targets at 9,999 students: <= 1 s, <= 80 MB.
//
//   bench_register_scale [--school DIR] [STUDENTS...]     (default 100 1000 9999)
//   bench_register_scale --open DIR                       opens the school left in DIR alone
// With --school the school is made in DIR and left there (for a profiler, with --open).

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
        plan.sheets = (code * 13) % 41; // 0 to 40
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

// The students list of `students` and every student's two files.
bool makeSchool(const QString& root, int students) {
    for (int code = kModelStudents + 1; code <= students; ++code) {
        const int model = (code - 1) % kModelStudents + 1;
        for (const auto& name : {&GetNameArkAllievo, &GetNameArkStorico}) {
            QFile::remove(name(code));
            if (!QFile::link(name(model), name(code)) && !QFile::copy(name(model), name(code)))
                return fail(QStringLiteral("files of student %1").arg(code));
        }
    }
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

// In a process of its own: prints the median opening in ms, the peak memory and the rows shown.
int openRegister(const QString& root) {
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
    const double ms = bench::medianMs(open, kRuns);
    std::printf("%.1f %.1f %d\n", ms, peakMb(), rows);
    return 0;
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
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
        return openRegister(QString::fromLocal8Bit(argv[2]));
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
    std::printf("%8s %12s %14s %10s %22s\n", "students", "opening ms", "us a student", "peak MB", "whole archives ms");
    bool met = true;
    for (const int students : sizes) {
        if (students < kModelStudents || students > 9999 || !makeSchool(root, students))
            return 1;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), root});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return fail(QStringLiteral("the opening of %1 students failed").arg(students));
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const double ms = figures.value(0).toDouble();
        const double mb = figures.value(1).toDouble();
        if (figures.value(2).toInt() != students)
            return fail(QStringLiteral("%1 rows shown for %2 students").arg(QString(figures.value(2))).arg(students));
        const QString before =
            students <= 1000 ? QString::number(wholeArchiveLoadsMs(students), 'f', 1) : QStringLiteral("-");
        std::printf("%8d %12.1f %14.1f %10.1f %22s\n", students, ms, 1000 * ms / students, mb, qPrintable(before));
        if (students == 9999)
            met = ms <= kTargetMs && mb <= kTargetMb;
    }
    std::printf("load %s; targets at 9,999 students: at most %.0f ms and %.0f MB\n", bench::machineLoad().constData(),
                kTargetMs, kTargetMb);
    return met ? 0 : 1;
}
