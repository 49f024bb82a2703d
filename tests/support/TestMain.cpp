// The main of the test programs that link no widget library.
#include "support/TestRun.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    const TestSandbox sandbox;
    QGuiApplication app(argc, argv);
    return runAllTests(argc, argv);
}
