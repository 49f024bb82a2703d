#pragma once

#include "platform/MediaBackend.h"
#include "video/model/VideoLayout.h"

#include <QString>

#include <functional>
#include <memory>

class VideoClipPlayer;

namespace platform {
class MaskedClipReader;
}

// The one playback engine of every clip: the video lessons, the quiz form's clips and the
// crossroads animations. It keeps the state the windows read (StatoVideo, the positions, the
// marks) and drives the clip player; where a clip ends is decided by whoever owns the clip.
// Positions are in units of 100 ns, marks in frames of 40 ms.
class VideoEngine {
public:
    static constexpr qint64 kUnitsPerMs = 10000;
    static constexpr qint64 kUnitsPerFrame = 40 * kUnitsPerMs;

    // StatoVideo.
    enum : int { svChiuso = 0, svInRiproduzione = 1, svFermo = 2, svInPausa = 3, svAperto = 4 };

    struct Hooks {
        // Where the clip's pictures go.
        platform::VideoPlayback::FrameTarget frames;
        // The crossroads trainer's own end handling (CheckPlayerNotify), for vsCross clips.
        std::function<void()> checkPlayerNotify;
        // A lesson reached its end: the lesson window closes it and may start the next.
        std::function<void()> fineLezione;
        // A lesson clip is open and waits for the lesson window to start it.
        std::function<void()> avviaLezione;
        // Ends the play/pause pop-up, in particular its wait sign.
        std::function<void()> playPauseAniWaitClose;
        // Hides the floating video window.
        std::function<void()> chiudiFinestraMobile;
        // The lesson window resets its controls when a clip closes.
        std::function<void()> azzeraLezione;
    };

    explicit VideoEngine(VideoClipPlayer& player);

    int StatoVideo = svChiuso;
    qint64 DurataVideo = -1;
    qint64 PosizioneVideo = 0;
    QString FileVideo;
    qint64 InizioVideo = 0;
    qint64 FineVideo = 0;
    TVideoSize VideoSIZE = vsNone;
    Hooks hooks;

    // Opens a clip for playing between two marks (frames; Fine below 1: to the end), reporting a
    // failure. Lessons are then started by the lesson window; quiz and crossroads callers start
    // the clip themselves.
    void AvvioVideo(const QString& NomeFile, int Inizio, int Fine, TVideoSize VSize);
    // The same on a clip the caller has opened, with the failure's reason left to the caller.
    bool AvvioClip(std::unique_ptr<platform::MaskedClipReader> clip, int Inizio, int Fine, TVideoSize VSize,
                   QString& error);
    // Loads the file stopped at its start; a failure is logged and shown. Volume goes only into
    // the log line.
    bool OpenVideo(const QString& Filename, int Volume, TVideoSize VSize);

    bool PlayVideo();
    bool PauseVideo();
    bool StopVideo();
    bool RewVideo();
    void GotoVideo(qint64 Point);
    void SetCurrentPosition(qint64 mPos);
    // -1 while nothing is open.
    qint64 GetCurrentPosition();
    // Stops and closes the clip and lets its file go; the file stays as it is on disk.
    void Chiudi();

    // The clip has reached its end mark or its end: handled once, as its layout asks.
    void FineClip();

private:
    bool apri(std::unique_ptr<platform::MaskedClipReader> clip, QString& error);
    void impostaMarche(int Inizio, int Fine);

    VideoClipPlayer& m_player;
};
