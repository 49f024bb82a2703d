#pragma once

#include <QString>

// The sheet position a summary row's component stands for, from its name: every digit of it read
// as one number ("d12" and "i12" give 12). 0 when the name has no digit or too many.
int PosizioneDaNomeRiepilogo(const QString& nome);

// The sheet position a component of the moped summary stands for: "d<j>" (stem) and "i<j>" (road
// sign) the first statement of question j, 3j − 2; "a<j>_<k>" its statement k, 3(j − 1) + k; j is
// 1..10 and k 1..3. 0 for any other name.
int PosizioneDaNomeRiepilogoCig(const QString& nome);
