#pragma once

// The toolbox's media volume, clip masking, data-file probes and statement triplets.
class TrkToolsMedia {
public:
};
