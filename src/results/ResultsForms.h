#pragma once

// Registers the media windows that live from the start, and tells the idle work about the
// results window.
void registerResultsForms();
