#include "platform/DebuggerProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(DebuggerProbe, TracerPidIsReadFromTheStatusText) {
    struct Case {
        const char* status;
        qint64 pid;
    };
    const Case cases[] = {
        {"Name:\tVantorigo\nState:\tS (sleeping)\nTracerPid:\t0\nUid:\t1000\n", 0},
        {"Name:\tVantorigo\nTracerPid:\t4242\n", 4242},
        {"TracerPid:\t  77  ", 77},
        {"Name:\tVantorigo\n", 0},               // no such line
        {"TracerPid:\tabc\n", 0},                // not a number
        {"TracerPid:\t-5\n", 0},                 // never a negative id
        {"XTracerPid:\t12\nTracerPid:\t0\n", 0}, // only a line that starts with the key
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::tracerPidFromStatus(QByteArray(c.status)), c.pid) << c.status;
}

} // namespace
