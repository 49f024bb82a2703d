/*
 * Makes the demo's video clips by running ffmpeg on generated test pictures with a caption. Both
 * public builders hand each clip to buildClip, which encodes it to a partial file, renames it and
 * masks it. Without ffmpeg they report success and make nothing, so the tree can still be built.
 * The first clip that fails ends the run, and the clips finished before it stay on disk.
 */
#include "demo/DemoClips.h"

#include "toolbox/ClipMasking.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace demo {

// Searches the PATH at each call and returns an empty string when the program is not found.
QString ffmpegProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

namespace {

// A clip takes well under a second; a stuck encoder must not stall the build of the tree.
constexpr int kEncodeTimeoutMs = 30000;
constexpr int kClipSeconds = 2;
constexpr int kLessonSeconds = 10;

// The caption goes through a file, so that no character of it needs escaping for the filter.
// How a clip is encoded: the comment clips are short and silent MP4; the lessons run longer with
// a tone as their sound, as MP4 or as an MPEG program stream.
struct ClipKind {
    // The defaults describe a comment clip, so buildClip called without a kind makes one of those.
    int seconds = kClipSeconds;
    bool tone = false;
    bool mpegProgramStream = false;
};

bool encodeClip(const QString& fileName, const QString& caption, int hue, const ClipKind& kind, QString* error) {
    // The file is deleted when this object goes out of scope, so it must live until ffmpeg has
    // ended.
    QTemporaryFile captionFile;
    // Without the flush the caption could still be in Qt's buffer when ffmpeg opens the file.
    if (!captionFile.open() || captionFile.write(caption.toUtf8()) < 0 || !captionFile.flush()) {
        *error = QStringLiteral("impossibile preparare la didascalia del filmato ") + fileName;
        return false;
    }
    // The hue rotation gives clips different colours from the same test picture; the caption is
    // centred, 16 pixels above the bottom edge.
    const QString filter =
        QStringLiteral(
            "hue=h=%1,drawtext=textfile='%2':fontcolor=white:fontsize=16:line_spacing=4:box=1:boxcolor=black@0.6:"
            "boxborderw=6:x=(w-tw)/2:y=h-th-16")
            .arg(hue)
            .arg(captionFile.fileName());
    QProcess ffmpeg;
    // ffmpeg reports its errors on standard error; merging the channels lets readAll below put
    // them in the message.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // -nostdin keeps ffmpeg from waiting for console input, and -y lets it replace a partial file
    // left by an interrupted run.
    QStringList arguments = {QStringLiteral("-nostdin"),
                             QStringLiteral("-hide_banner"),
                             QStringLiteral("-loglevel"),
                             QStringLiteral("error"),
                             QStringLiteral("-y"),
                             QStringLiteral("-f"),
                             QStringLiteral("lavfi"),
                             QStringLiteral("-i"),
                             QStringLiteral("testsrc2=size=320x240:rate=15:duration=%1").arg(kind.seconds)};
    // A second input supplies the sound; its pitch follows the hue, so a hue of 60 gives 500 Hz.
    if (kind.tone)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                  << QStringLiteral("sine=frequency=%1:duration=%2").arg(440 + hue).arg(kind.seconds);
    arguments << QStringLiteral("-vf") << filter;
    // The container is named with -f in both branches because ffmpeg cannot tell it from the
    // ".part" ending.
    if (kind.mpegProgramStream)
        arguments << QStringLiteral("-c:v") << QStringLiteral("mpeg2video") << QStringLiteral("-q:v")
                  << QStringLiteral("4") << QStringLiteral("-c:a") << QStringLiteral("mp2") << QStringLiteral("-f")
                  << QStringLiteral("vob");
    else
        arguments << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-pix_fmt")
                  << QStringLiteral("yuv420p") << QStringLiteral("-movflags") << QStringLiteral("+faststart")
                  << (kind.tone ? QStringLiteral("-c:a") : QStringLiteral("-an"))
                  << (kind.tone ? QStringLiteral("aac") : QString()) << QStringLiteral("-f") << QStringLiteral("mp4");
    // A silent clip leaves an empty string where the audio codec would stand, and ffmpeg would
    // take it as a file name.
    arguments.removeAll(QString());
    arguments << fileName;
    ffmpeg.start(ffmpegProgram(), arguments);
    const bool finished = ffmpeg.waitForFinished(kEncodeTimeoutMs);
    // Reached on a timeout and also when ffmpeg could not be started. The short second wait lets
    // the killed process end before its QProcess is destroyed.
    if (!finished) {
        ffmpeg.kill();
        ffmpeg.waitForFinished(1000);
    }
    if (finished && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0)
        return true;
    *error = QStringLiteral("ffmpeg non ha creato il filmato ") + fileName + QStringLiteral(": ") +
             QString::fromLocal8Bit(ffmpeg.readAll()).trimmed();
    return false;
}

// Encoded under a temporary name, then given its playable name and masked in place.
bool buildClip(const QString& base, const QString& caption, int hue, QString* error, const ClipKind& kind = {}) {
    const QString partial = base + QStringLiteral(".part");
    const QString extension = kind.mpegProgramStream ? QStringLiteral(".MPG") : QStringLiteral(".MP4");
    const QString playable = base + extension;
    if (!encodeClip(partial, caption, hue, kind, error)) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite, so a file already there under the playable name makes the
    // build fail.
    if (!QFile::rename(partial, playable)) {
        QFile::remove(partial);
        *error = QStringLiteral("impossibile rinominare ") + partial;
        return false;
    }
    QString reason;
    if (clipmasking::convert(playable, clipmasking::Direction::Mask, {extension}, reason) !=
        clipmasking::Outcome::Converted) {
        // Removes the clip so that none is left unmasked under its final name.
        QFile::remove(playable);
        *error = QStringLiteral("impossibile mascherare ") + playable + QStringLiteral(": ") + reason;
        return false;
    }
    return true;
}

} // namespace

bool ffmpegAvailable() {
    return !ffmpegProgram().isEmpty();
}

bool buildExplanationClips(const QString& videoFolder, const QList<DemoStatement>& statements, QString* error) {
    if (!ffmpegAvailable())
        return true;
    const QString folder = videoFolder + QStringLiteral("Explain/");
    // Also creates missing parents; videoFolder must end with a slash, as the names are simply
    // joined.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("impossibile creare la cartella ") + folder;
        return false;
    }
    int hue = 0;
    for (const DemoStatement& s : statements) {
        const QString base = folder + s.blocco + QLatin1Char('_') + QString::number(s.domanda) + QStringLiteral("_00");
        const QString caption = QStringLiteral("Video di commento\nDomanda %1 - %2").arg(s.blocco).arg(s.domanda);
        if (!buildClip(base, caption, hue, error))
            return false;
        // Steps of 120 degrees give three distinct colourings, and the fourth clip looks like the
        // first again.
        hue += 120;
    }
    return true;
}

// Writes straight into videoFolder without creating it, so the folder must exist already.
bool buildLessonClips(const QString& videoFolder, QString* error) {
    if (!ffmpegAvailable())
        return true;
    struct DemoLesson {
        int numero;
        const char* titolo;
        bool mpegProgramStream;
    };
    const DemoLesson lessons[] = {
        {21, "La strada", false},
        {1, "Segnali di pericolo", true},
        {678, "Documenti", false},
        {20, "Primo soccorso", false},
    };
    // The four lessons get hues 60, 140, 220 and 300, and so tones of 500, 580, 660 and 740 Hz.
    int hue = 60;
    for (const DemoLesson& lesson : lessons) {
        ClipKind kind;
        kind.seconds = kLessonSeconds;
        kind.tone = true;
        kind.mpegProgramStream = lesson.mpegProgramStream;
        // Lesson 21 becomes "Flm21", to which buildClip adds the extension that suits the format.
        const QString base = videoFolder + QStringLiteral("Flm") + QString::number(lesson.numero);
        const QString caption = QStringLiteral("Video lezione\n") + QString::fromUtf8(lesson.titolo);
        if (!buildClip(base, caption, hue, error, kind))
            return false;
        hue += 80;
    }
    return true;
}

} // namespace demo
