// The main of the test programs of windows.
#include "support/TestRun.h"

#include "core/MessageService.h"
#include "toolbox/ui/WindowTools.h"
#include "widgets/KeyOwnership.h"

#include <QApplication>

int main(int argc, char** argv) {
    const TestSandbox sandbox;
    QApplication app(argc, argv);
    // The windows' tests answer the real boxes through DialogScript.
    setMessages(&windowTools);
    // Keys reach the windows by the program's own rule.
    installKeyOwnership();
    return runAllTests(argc, argv);
}
