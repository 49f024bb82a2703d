// The results window of a student with 40, 400 and 4,000 exam sheets (answered archives and
// histories made by the demo's generators): the menu's "Risultati" to the window's settled picture
// (its fade, when the option asks for one and a compositing manager shows it, over; the wait
// cursor gone; its first paint done). Each opening runs in a process of its own with the
// student's files already open, as after a login, so that it is a program's first (the charts
// module loaded on the way). Target: at most 150 ms with 40 sheets, about the same with 4,000.
//
//   bench_results_opening [--openings N]          (default 5)
//   bench_results_opening --open ROOT STUDENT     one opening alone: prints its milliseconds

#include "core/InstallPaths.h"
#include "demo/DemoMasters.h"
#include "demo/DemoStudentWork.h"
#include "engine/QuizSession.h"
#include "results/FormRisultati.h"
#include "settings/Opzioni.h"
#include "widgets/DialogScript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSheets[] = {40, 400, 4000};
constexpr double kTargetMs = 150;
constexpr double kFlatRatio = 1.5;

void usePaths(const QString& root) {
    installPaths().PathMst = root;
    installPaths().PathAll = root + QStringLiteral("Schede/");
}

bool makeStudents(const QString& root) {
    usePaths(root);
    QDir().mkpath(installPaths().PathAll);
    QString error;
    bool made = demo::writeFullSizeMaster(root, *demo::demoMasterFor(mqAuto), &error);
    int student = 0;
    for (const int sheets : kSheets) {
        demo::StudentWorkPlan plan = demo::demoStudentWork();
        plan.sheets = sheets;
        plan.sheetDays = std::max(90, sheets / 4);
        made = made && demo::writeStudentWork(root, ++student, plan, QDateTime::currentDateTime(), &error);
    }
    if (!made)
        std::fprintf(stderr, "bench_results_opening: %s\n", qPrintable(error));
    return made;
}

// The window made, shown and left to settle in its own loop, as the menu's button does it.
int openWindow(const QString& root, int student) {
    usePaths(root);
    DialogScript noPerson; // a failure shows in the figures, never waits for a person
    QuizSession session;
    if (!session.ApriArchivioAllievo(student, false, mqAuto))
        return 1;
    double ms = -1;
    bool charted = false;
    QElapsedTimer timer;
    // Looks at the window between the events of its loop; once its opening is over, its paints are
    // taken and it closes.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TFormRisultati* form = liveForm<TFormRisultati>();
        if (!form || !form->isVisible() || form->windowOpacity() < 1 || QApplication::overrideCursor())
            return;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ms = timer.nsecsElapsed() / 1e6;
        charted = form->Chart_vT != nullptr;
        watch.stop();
        form->close();
    });
    watch.start();
    timer.start();
    MostraRisultati(session.CdsAllievo(), session.CdsStoricoSchede(), 3);
    if (ms < 0 || !charted) {
        std::fprintf(stderr, "bench_results_opening: the window %s\n",
                     ms < 0 ? "did not settle" : "has no chart: the charts module did not load");
        return 1;
    }
    std::printf("%.2f\n", ms);
    return 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    if (argc == 4 && std::strcmp(argv[1], "--open") == 0)
        return openWindow(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    int openings = 5;
    if (argc == 3 && std::strcmp(argv[1], "--openings") == 0)
        openings = std::max(1, std::atoi(argv[2]));
    QTemporaryDir folder;
    const QString root = folder.path() + QLatin1Char('/');
    if (!folder.isValid() || !makeStudents(root))
        return 1;
    std::printf("load %s\n", bench::machineLoad().constData());
    std::printf("%8s %22s\n", "sheets", "opening ms (median)");
    std::vector<double> medians;
    int student = 0;
    for (const int sheets : kSheets) {
        ++student;
        std::vector<double> times;
        for (int i = 0; i < openings; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--open"), root, QString::number(student)});
            if (!child.waitForFinished(120000) || child.exitCode() != 0) {
                std::fprintf(stderr, "bench_results_opening: the opening with %d sheets failed\n", sheets);
                return 1;
            }
            times.push_back(child.readAllStandardOutput().trimmed().toDouble());
        }
        medians.push_back(median(times));
        std::printf("%8d %22.1f\n", sheets, medians.back());
    }
    std::printf("load %s; targets: at most %.0f ms with %d sheets, at most %.1fx that with %d\n",
                bench::machineLoad().constData(), kTargetMs, kSheets[0], kFlatRatio, kSheets[2]);
    return medians.front() <= kTargetMs && medians.back() <= kFlatRatio * medians.front() ? 0 : 1;
}
