#pragma once

// The toolbox's display, images and form effects.
class TrkToolsDisplay {
public:
};
