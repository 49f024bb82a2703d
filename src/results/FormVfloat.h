#pragma once

#include "shell/GlobalForm.h"

class VideoDisplay;

class TFormVfloat;
extern TFormVfloat* FormVfloat;

// The floating video window: a frameless display laid over the window that plays a clip.
class TFormVfloat : public TGlobalForm<TFormVfloat> {
    Q_OBJECT
public:
    TFormVfloat();

    VideoDisplay* FloatDisplay = nullptr;

    // Shows the window over `area` (global coordinates), above the active window.
    void mostraSu(const QRect& area);
};
