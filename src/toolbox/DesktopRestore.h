#pragma once

#include <QColor>

// Undoes what the running program changed on the desktop: the highlight colour goes back to
// oldHighlight, the saved display mode comes back (when the settings ask for it), the task bar
// shows again, and daily logs five or more days old are deleted. Every step is tried even when
// an earlier one fails, so that as little as possible stays changed; False when one failed.
bool RestoreDesktop(const QColor& oldHighlight);
