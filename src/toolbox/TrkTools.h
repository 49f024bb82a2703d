#pragma once

#include "toolbox/ToolsDisplay.h"
#include "toolbox/ToolsFiles.h"
#include "toolbox/ToolsMedia.h"
#include "toolbox/ToolsText.h"

// The program's utility toolbox, one object for the whole run. Its routines are grouped by kind,
// one base class each, so that every group lives in files of its own. None needs a window: the
// message boxes are the message service (core/MessageService.h) and what works on windows is
// the windows' own toolbox object (toolbox/ui/WindowTools.h).
// The parts hold no Qt objects at construction: the toolbox exists before the application object.
class TrkTools : public TrkToolsText, public TrkToolsFiles, public TrkToolsDisplay, public TrkToolsMedia {
public:
    TrkTools() = default;
    TrkTools(const TrkTools&) = delete;
    TrkTools& operator=(const TrkTools&) = delete;
};

extern TrkTools rkTools;
