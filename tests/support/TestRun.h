#pragma once

#include <QTemporaryDir>

// What every test program's main does around its application object:
//     const TestSandbox sandbox;            // before the application object
//     QGuiApplication app(argc, argv);
//     return runAllTests(argc, argv);

// For the program's lifetime the environment points into a temporary folder of its own, and the
// locale is the school's.
class TestSandbox {
public:
    TestSandbox();
    TestSandbox(const TestSandbox&) = delete;
    TestSandbox& operator=(const TestSandbox&) = delete;

private:
    QTemporaryDir m_dir;
};

// Installs the platform fakes every test runs with and runs the tests; fails the run when a test
// reached the machine's own drives.
int runAllTests(int argc, char** argv);
