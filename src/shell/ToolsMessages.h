#pragma once

// The toolbox's message boxes, notices and the scrambling of option values.
class TrkToolsMessages {
public:
};
