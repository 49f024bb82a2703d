#pragma once

namespace platform {

// Whether a save waits until its file is on the disk, so that it survives a power cut, or only
// replaces the file atomically: the latter for a scratch file that is saved again or copied
// elsewhere moments later, where a power cut costs nothing but doing the work again.
enum class Durability { Synced, Unsynced };

} // namespace platform
