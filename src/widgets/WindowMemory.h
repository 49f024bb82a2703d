#pragma once

class QWidget;

// Gives a made, hidden top-level window the memory its picture is drawn in, at its present size,
// and fetches each page of it once: the system supplies a page at its first use, a cost better
// paid while the user is still choosing than in the window's first paint. The window keeps that
// memory while it is hidden and shown again at the same size.
void fetchWindowMemory(QWidget* window);
