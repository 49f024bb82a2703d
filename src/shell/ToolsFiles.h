#pragma once

// The toolbox's files, folders, processes, registry and system facts.
class TrkToolsFiles {
public:
};
