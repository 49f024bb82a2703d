#pragma once

#include <QStringList>

class QTextStream;

// The commands of vt-pkg: list, extract and build package files. Answers the exit code:
// 0 done, 1 failed (the reason is on `err`), 2 wrong use.
int runPkgTool(const QStringList& arguments, QTextStream& out, QTextStream& err);
