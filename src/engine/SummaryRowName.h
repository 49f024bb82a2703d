#pragma once

#include <QString>

// The sheet position a summary row's component stands for, from its name: every digit of it read
// as one number ("d12" and "i12" give 12). 0 when the name has no digit or too many.
int PosizioneDaNomeRiepilogo(const QString& nome);
