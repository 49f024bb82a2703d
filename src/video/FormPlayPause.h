#pragma once

#include "shell/RegisteredForm.h"
#include "video/model/PlayPauseSteps.h"

#include <QElapsedTimer>
#include <QTimer>

#include <vector>

// The small sign that acknowledges a command given to a playing clip: it grows and pulses over
// the middle of the floating video window and goes by itself, or stays dim as a wait sign while
// a clip opens. It animates on a timer, so the command it acknowledges never waits for it, a step
// every 2 ms by the clock and a frame at most every display refresh.
class TFormPlayPause : public RegisteredForm<TFormPlayPause> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::PlayPause;

    static constexpr int kStepMs = 2;

    TFormPlayPause();

    TaniPlaymode PlayMode = amNone;

    // Shows the pop-up for `mode` over the floating window `reference` (global).
    void mostra(TaniPlaymode mode, const QRect& reference);
    // Ends the pop-up, the wait sign above all, with a short fade.
    void PlayPauseAniWaitClose();

    int alpha() const { return m_alpha; }
    bool animating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void step();
    void apply(int side, int alpha);

    QTimer m_timer;
    QElapsedTimer m_clock; // since the present steps began
    QRect m_reference;
    std::vector<PlayPauseStep> m_steps;
    std::vector<int> m_fade;
    int m_shown = -1; // the step on show
    int m_alpha = 0;
};

// PlayPauseAni: places the floating window where the clip shows (over the quiz form's figure, or
// the lessons' windowed place) and, when the teacher allows video fades, shows the pop-up.
void PlayPauseAni(TaniPlaymode AniPlaymode);
