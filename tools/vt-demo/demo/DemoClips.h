#pragma once

#include "demo/DemoStatements.h"

#include <QList>
#include <QString>

namespace demo {

// Short clips of our own for the video buttons: a coloured test pattern with a caption, drawn by
// ffmpeg and stored masked like the clips of a real installation. Each statement gets its
// comment clip "<videoFolder>Explain/<Blocco>_<Domanda>_00.RKS".
//
// Clips are an extra: without ffmpeg none is made and the tree stays complete. False with the
// reason when ffmpeg exists but a clip could not be made; no half-made clip is left behind.
bool ffmpegAvailable();
// The ffmpeg on the path; empty without one.
QString ffmpegProgram();
bool buildExplanationClips(const QString& videoFolder, const QList<DemoStatement>& statements, QString* error);
// Four video lessons of ten seconds with a tone as their sound, "<videoFolder>Flm<n>": 21, 678
// and 20 stored masked as ".RKS", 1 as ".RKV" (an MPEG program stream).
bool buildLessonClips(const QString& videoFolder, QString* error);

} // namespace demo
