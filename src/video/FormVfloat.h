#pragma once

#include "shell/RegisteredForm.h"
#include "video/model/VideoLayout.h"

#include <array>

class VideoDisplay;

// The floating video window: a frameless display laid over the window that plays a clip (the
// lessons' video panel, the quiz form's figure, the crossroads trainer's screen), with the masks
// and rounded frame of its layout.
class TFormVfloat : public RegisteredForm<TFormVfloat> {
    Q_OBJECT
public:
    static constexpr ProgramForm kForm = ProgramForm::Vfloat;

    TFormVfloat();

    VideoDisplay* FloatDisplay = nullptr;
    QWidget* RoundMaskFloat = nullptr;
    QWidget* MaskFloatL = nullptr;
    QWidget* MaskFloatR = nullptr;
    QWidget* MaskFloatT = nullptr;
    QWidget* MaskFloatB = nullptr;
    QWidget* HotspResize = nullptr;
    // The crossroads trainer's click areas over the display, placed and bound by the trainer.
    std::array<QWidget*, 5> VfHotspot{};

    // Lays the window out as `layout` says (SetSize of the floating layouts).
    void applica(const VideoLayout& layout);
    // Shows the window above the window it belongs to, fading in when the teacher allows it.
    void mostra();
    // Hides it, fading out when the teacher allows it.
    void chiudi();
    // A click on the display: a quiz clip near its end mark plays again, anything else pauses or
    // goes on.
    void FloatDisplayClick();
    bool roundedCorners() const { return m_rounded; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyRegion();

    bool m_rounded = false;
};
