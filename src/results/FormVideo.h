#pragma once

#include "engine/ClipPlayback.h"
#include "shell/GlobalForm.h"

class QPushButton;
class VideoClipPlayer;

class TFormVideo;
extern TFormVideo* FormVideo;

// The video window. Opened modally from the main menu it is the video-lesson window, whose
// contents are still to come; for the quiz form it plays a question's clip in the floating video
// window (FormVfloat).
class TFormVideo : public TGlobalForm<TFormVideo>, public TQuizVideo {
    Q_OBJECT
public:
    TFormVideo();

    QPushButton* BtUscita = nullptr;
    VideoClipPlayer* Player = nullptr;

    bool startClip(std::unique_ptr<platform::MaskedClipReader> clip, const TClipPlan& plan, const QRect& area,
                   QString& error) override;
    bool clipShowing() const override;
    void replayClip() override;
    // Chiudi: stops the clip, hides the floating window and lets the clip file go.
    void closeClip() override;
};
