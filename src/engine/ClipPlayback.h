#pragma once

#include "engine/ClipTable.h"
#include "platform/MaskedClipReader.h"

#include <functional>
#include <memory>

// Starts a planned clip in the video window. The window plugs in how it plays: it receives the
// opened clip (to keep while it plays, handing playableUrl() to its player with the device) and
// answers false with the reason when the clip cannot be started.
using TClipPlayer =
    std::function<bool(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, QString& error)>;

// The quiz form's PlayVideo once the clip is planned: logs, opens the clip read-only and plays it.
// A missing clip is logged and reported unless the teacher hides missing media; a clip that
// fails to start is logged and reported. The stored clip is never changed. True when it plays.
bool playClip(TVideoType type, const TClipPlan& plan, const TClipPlayer& player);
