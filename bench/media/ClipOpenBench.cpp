// Opening a clip until its first frame is on show, as the student waits for it: a masked MJPEG AVI
// of the crossroads kind (440 x 350) and an H.264 MP4 of the lesson kind (640 x 480), each once as
// the first clip of the run and then re-opened. Needs ffmpeg to make the clips; offscreen.

#include "platform/MaskedClipReader.h"
#include "toolbox/ClipMasking.h"
#include "video/model/VideoClipPlayer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString g_avi;
QString g_mp4;

bool encode(const QString& file, const QStringList& codec, const QString& size) {
    QProcess ffmpeg;
    ffmpeg.start(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                 QStringList{"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("testsrc2=size=%1:rate=25:duration=4").arg(size)} +
                     codec + QStringList{file});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

bool masked(const QString& playable) {
    QString error;
    return clipmasking::convert(playable, clipmasking::Direction::Mask,
                                {QStringLiteral(".AVI"), QStringLiteral(".MP4")},
                                error) == clipmasking::Outcome::Converted;
}

// Open to the first frame on show, in milliseconds; -1 when the clip did not open or show.
double openToFirstFrame(VideoClipPlayer& player, const QString& file) {
    QElapsedTimer timer;
    timer.start();
    auto clip = std::make_unique<platform::MaskedClipReader>(file);
    if (!clip->open(QIODevice::ReadOnly))
        return -1;
    bool shown = false;
    QString error;
    if (!player.open(
            std::move(clip), [&shown](const QImage&) { shown = true; }, error))
        return -1;
    player.setPositionMs(0);
    const QDeadlineTimer deadline(10000);
    while (!shown && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!shown)
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    player.close();
    return ms;
}

void reopen(benchmark::State& state, const QString& file) {
    VideoClipPlayer player;
    openToFirstFrame(player, file); // the first open of a run is measured apart
    for (auto _ : state) {
        const double ms = openToFirstFrame(player, file);
        if (ms < 0) {
            state.SkipWithError("the clip did not show");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void ReopenMjpegAvi(benchmark::State& state) {
    reopen(state, g_avi);
}
void ReopenH264Mp4(benchmark::State& state) {
    reopen(state, g_mp4);
}

} // namespace

BENCHMARK(ReopenMjpegAvi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ReopenH264Mp4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

int main(int argc, char** argv) {
    bench::silentMediaOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const QString avi = folder.filePath(QStringLiteral("Crs604.AVI"));
    const QString mp4 = folder.filePath(QStringLiteral("Flm1.MP4"));
    if (!encode(avi, {"-c:v", "mjpeg", "-q:v", "5", "-f", "avi"}, QStringLiteral("440x350")) ||
        !encode(mp4, {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart", "-f", "mp4"},
                QStringLiteral("640x480")) ||
        !masked(avi) || !masked(mp4)) {
        std::fprintf(stderr, "ffmpeg could not make the clips\n");
        return 1;
    }
    g_avi = folder.filePath(QStringLiteral("Crs604.RKA"));
    g_mp4 = folder.filePath(QStringLiteral("Flm1.RKS"));
    {
        VideoClipPlayer player;
        std::printf("first open of the run: MJPEG AVI %.1f ms\n", openToFirstFrame(player, g_avi));
        VideoClipPlayer other;
        std::printf("first open of an H.264 MP4: %.1f ms\n", openToFirstFrame(other, g_mp4));
    }
    bench::runBenchmarks(argc, argv);
    return 0;
}
