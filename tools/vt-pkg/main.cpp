// vt-pkg: lists, unpacks and builds the package files (road signs, textbooks, variables).
#include "PkgTool.h"

#include "packages/JfPkgHost.h"
#include "platform/ToolArguments.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const JfPkgHost host; // the messages every package error is worded from
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runPkgTool(platform::toolArguments(argc, argv), out, err);
}
