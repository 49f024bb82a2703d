#pragma once

#include "shell/GlobalForm.h"

class TFormPlayPause;
extern TFormPlayPause* FormPlayPause;

// The play/pause control over the floating video.
class TFormPlayPause : public TGlobalForm<TFormPlayPause> {
    Q_OBJECT
public:
    TFormPlayPause();
};
