#pragma once

class QWidget;

// The question a client station asks before it obeys the server's power-off order. It stays
// open for showMs and gives 3 when the person pressed "Rimanda" in that time, 2 when it timed out
// or was closed, and 0 when it could not be shown.
int AskPowerOffQuestion(QWidget* owner, int showMs);
