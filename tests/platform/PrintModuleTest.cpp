#include "platform/PrintBackend.h"
#include "platform/PrintModule.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Printing is rare: its library loads when the first list is printed, and a missing module
// leaves the rest of the program working with the reason at hand.
TEST(PrintModuleTest, LoadsOnTheFirstRequestAndReportsAMissingModule) {
    platform::setPrintModuleFolderForTesting(QString());
    EXPECT_FALSE(platform::printModuleRequested());
    EXPECT_NE(platform::printBackend(), nullptr) << platform::printModuleError().toStdString();
    EXPECT_TRUE(platform::printModuleRequested());
    EXPECT_TRUE(platform::printModuleError().isEmpty());

    TestFolder empty;
    platform::setPrintModuleFolderForTesting(empty.path());
    EXPECT_EQ(platform::printBackend(), nullptr);
    EXPECT_TRUE(platform::printModuleError().startsWith("Modulo di stampa non disponibile: "))
        << platform::printModuleError().toStdString();
    platform::setPrintModuleFolderForTesting(QString());
}

} // namespace
