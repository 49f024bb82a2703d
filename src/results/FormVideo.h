#pragma once

#include "engine/ClipPlayback.h"
#include "results/VideoEngine.h"
#include "results/VideoLayout.h"
#include "shell/GlobalForm.h"

#include <QPointer>

class QPushButton;
class VideoClipPlayer;
class VideoDisplay;

class TFormVideo;
extern TFormVideo* FormVideo;

// The video window. Opened modally from the main menu it is the video-lesson window, whose
// contents are still to come; for the quiz form it plays a question's clip in the floating video
// window (FormVfloat). It owns the one playback engine of every clip.
class TFormVideo : public TGlobalForm<TFormVideo>, public TQuizVideo {
    Q_OBJECT
public:
    TFormVideo();
    ~TFormVideo() override;

    QPushButton* BtUscita = nullptr;
    VideoClipPlayer* Player = nullptr;
    // The display of the lessons in the window itself; none until the lesson window has one.
    VideoDisplay* Schermo = nullptr;
    TVideoSize SizeVideoW = vsVovrW;
    TVideoSize SizeVideoF = vsVovrF;

    VideoEngine& engine() { return m_engine; }
    const VideoLayoutHosts& hosts() const { return m_hosts; }

    // Lays the clip's display out for `VidSz` and remembers it as the engine's VideoSIZE.
    void SetSize(TVideoSize VidSz);
    // Full size and back, for a lesson on show.
    void ClickSuSchermo();
    void FormClick();
    // Play/pause of the clip on show, acknowledged by the pop-up.
    void JfB_PLAYClick();

    bool startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                   QString& error) override;
    bool clipShowing() const override;
    void replayClip() override;
    // Chiudi: stops the clip, hides the floating window and lets the clip file go.
    void closeClip() override;

private:
    // The display that receives the pictures in the current layout (VideoDisplay).
    QPointer<VideoDisplay> m_display;
    VideoLayoutHosts m_hosts;
    VideoEngine m_engine;
};
