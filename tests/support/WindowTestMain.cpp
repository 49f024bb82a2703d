// The main of the test programs of windows.
#include "support/TestRun.h"

#include "core/MessageService.h"
#include "toolbox/ui/WindowTools.h"

#include <QApplication>

int main(int argc, char** argv) {
    const TestSandbox sandbox;
    QApplication app(argc, argv);
    // The windows' tests answer the real boxes through DialogScript.
    setMessages(&windowTools);
    return runAllTests(argc, argv);
}
