#pragma once

// The toolbox's strings, numbers, dates and yes/no words.
class TrkToolsText {
public:
};
