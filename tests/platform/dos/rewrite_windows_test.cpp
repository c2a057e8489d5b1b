// Rewriting on Windows: a file that another program holds for a moment (a virus scanner) is
// still replaced once it lets go; one held for good keeps its old contents and the close fails.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "platform/dosfiles.h"
#include "platform/dos/temp_dir_fixture.h"

namespace {

using RewriteWindowsTest = TempDirTest;

// Opens the file as a scanner does: reading, and letting nobody rename or erase it meanwhile.
HANDLE HoldAsAScanner(const char* name) {
    return ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

TEST_F(RewriteWindowsTest, AFileHeldForAMomentIsReplacedOnceItIsLetGo) {
    Put("kvelin.ini", "1\r\n1\r\n");
    HANDLE held = HoldAsAScanner("kvelin.ini");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo([held] {
        ::Sleep(300);
        ::CloseHandle(held);
    });
    EXPECT_EQ(RewriteWith("kvelin.ini", "0"), 0);
    letGo.join();
    EXPECT_EQ(Get("kvelin.ini"), "0\r\n");
    EXPECT_EQ(Listing(), "kvelin.ini") << "no scratch file is left";
}

TEST_F(RewriteWindowsTest, AFileHeldForGoodKeepsItsContentsAndTheCloseFails) {
    Put("kvelin.ini", "1\r\n1\r\n");
    HANDLE held = HoldAsAScanner("kvelin.ini");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RewriteWith("kvelin.ini", "0"), 101);
    ::CloseHandle(held);
    EXPECT_EQ(Get("kvelin.ini"), "1\r\n1\r\n");
    EXPECT_EQ(Listing(), "kvelin.ini") << "the scratch file is gone";
}
