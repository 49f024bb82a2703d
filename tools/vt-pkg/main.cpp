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
    QString error;
    const std::optional<QStringList> args = platform::toolArguments(argc, argv, &error);
    if (!args) {
        err << "vt-pkg: " << error << ".\n";
        return 2;
    }
    return runPkgTool(*args, out, err);
}
