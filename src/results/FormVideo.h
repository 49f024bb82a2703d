#pragma once

#include "shell/GlobalForm.h"

class TFormVideo;
extern TFormVideo* FormVideo;

// The video-lesson player.
class TFormVideo : public TGlobalForm<TFormVideo> {
    Q_OBJECT
public:
    TFormVideo();
};
