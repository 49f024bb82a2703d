// The textbook's page turns: the first turn after the book opens against a later one, each from
// the press to the new page painted (the crossfade on the way when the option asks for it). The
// book is the demo's A/B manual; each opening runs in a process of its own, so that its first turn
// is a program's first (pictures decoded, fonts and styles met for the first time). Target: the
// first turn at most twice a later one.
//
//   bench_textbook [--openings N]          (default 7)
//   bench_textbook --turns BOOK fade|plain   one opening alone: prints its first and later turns

#include "demo/DemoTree.h"
#include "packages/JfPkgImages.h"
#include "settings/Opzioni.h"
#include "textbook/FormLibro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kLaterTurns = 9;
constexpr double kTargetRatio = 2.0;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A page's turn: the press, then everything the window does until it has painted.
double turnMs(TFormLibro& form) {
    QElapsedTimer timer;
    timer.start();
    form.BtPagPostClick();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

int turns(const QString& bookFile, bool fade) {
    Opzioni.Param_EDisplay.SetParameter(QStringLiteral("PImgsFormsFade"),
                                        fade ? QStringLiteral("Abilitata") : QStringLiteral("Disabilitata"));
    TJfPkgImages book;
    QString error;
    if (!book.SetPkgName(QStringLiteral("BKM2013"), &error) || !book.LoadFromFile(bookFile, &error)) {
        std::fprintf(stderr, "bench_textbook: %s\n", qPrintable(error));
        return 1;
    }
    TFormLibro form(&book, 1);
    form.show();
    // The opening's own fade and paints are over before the first press, as a student's would be.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    const double first = turnMs(form);
    std::vector<double> later;
    for (int i = 0; i < kLaterTurns; ++i)
        later.push_back(turnMs(form));
    std::printf("%.2f %.2f\n", first, median(later));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    bench::quietProgram();
    if (argc == 4 && std::strcmp(argv[1], "--turns") == 0)
        return turns(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "fade") == 0);
    int openings = 7;
    if (argc == 3 && std::strcmp(argv[1], "--openings") == 0)
        openings = std::max(1, std::atoi(argv[2]));

    QTemporaryDir folder;
    QString error;
    if (!folder.isValid() || !demo::buildDemoData(folder.path(), {}, &error)) {
        std::fprintf(stderr, "bench_textbook: %s\n", qPrintable(error));
        return 1;
    }
    const QString book = folder.path() + QStringLiteral("/Book/BKM2013.PIM");
    std::printf("load %s\n", bench::machineLoad().constData());
    std::printf("%-22s %14s %14s %8s\n", "page turn", "first ms", "later ms", "ratio");
    bool met = true;
    for (const char* mode : {"fade", "plain"}) {
        std::vector<double> firsts, laters;
        for (int i = 0; i < openings; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--turns"), book, QLatin1String(mode)});
            if (!child.waitForFinished(120000) || child.exitCode() != 0) {
                std::fprintf(stderr, "bench_textbook: an opening failed: %s\n",
                             child.readAllStandardError().constData());
                return 1;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
            firsts.push_back(figures.value(0).toDouble());
            laters.push_back(figures.value(1).toDouble());
        }
        const double first = median(firsts);
        const double later = median(laters);
        const double ratio = later > 0 ? first / later : 0;
        std::printf("%-22s %14.2f %14.2f %8.2f\n", std::strcmp(mode, "fade") == 0 ? "with the crossfade" : "without it",
                    first, later, ratio);
        met = met && ratio <= kTargetRatio;
    }
    std::printf("load %s; target: the first turn at most %.0fx a later one (median of %d openings)\n",
                bench::machineLoad().constData(), kTargetRatio, openings);
    return met ? 0 : 1;
}
