#pragma once

#include "platform/PlayableClip.h"

#include <QString>
#include <QUrl>

// A source the media pipeline reads a stored clip through, straight from its file and in the
// pipeline's own thread, serving the clip's standard first bytes in place of its mask.
//
// Why not the player's device input: it answers the pipeline's reads through calls queued to the
// window thread, and a seek racing a pending read hands the pipeline the bytes of the old place
// (a wrong picture) or too few of them, which the pipeline takes for the clip's end. Reading in
// the pipeline's thread leaves no queue to race.
namespace clipfilesource {

// Registers the source with the media framework, once for the process; false with the reason when
// it cannot be.
bool registerOnce(QString& error);

// The address under which the registered source serves `clip`.
QUrl addressOf(const platform::PlayableClip& clip);

} // namespace clipfilesource
