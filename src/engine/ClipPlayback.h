#pragma once

#include "engine/ClipTable.h"
#include "platform/MaskedClipReader.h"

#include <functional>
#include <memory>

class QRect;

// Starts a planned clip in the video window. The window plugs in how it plays: it receives the
// opened clip (to keep while it plays, handing playable() to its player) and
// answers false with the reason when the clip cannot be started.
using TClipPlayer =
    std::function<bool(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, QString& error)>;

// The crossroads window's table as the quiz form reads it: unset while the table is not open;
// otherwise it gives the marks of a crossroads, or false when it holds no such record.
using TCrossroadsTable = std::function<bool(const QString& incrocio, int& start, int& end)>;
// Fills a crossroads plan's marks from the table. A table that is not open or lacks the crossroads
// is logged and reported, and the clip is still tried without marks.
void markCrossroads(TClipPlan& plan, const TCrossroadsTable& table);

// The quiz form's PlayVideo once the clip is planned: logs, opens the clip read-only and plays it.
// A missing clip is logged and reported unless the teacher hides missing media; a clip that
// fails to start is logged and reported. The stored clip is never changed. True when it plays.
bool playClip(TVideoType type, const TClipPlan& plan, const TClipPlayer& player);

// The video window as the quiz form drives it. The results layer, which owns the window, hands it
// to the quiz form at start (TFormSimVr::Hooks::video).
class TQuizVideo {
public:
    virtual ~TQuizVideo() = default;
    // Opens the clip and starts it from plan.start in the floating window, laid over `area`
    // (global coordinates). On failure nothing stays open and `error` tells why.
    virtual bool startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                           QString& error) = 0;
    // A clip is on show in the floating window.
    virtual bool clipShowing() const = 0;
    // Plays the clip on show again from its start.
    virtual void replayClip() = 0;
    // Stops the clip, hides the floating window and lets the clip file go.
    virtual void closeClip() = 0;
};
