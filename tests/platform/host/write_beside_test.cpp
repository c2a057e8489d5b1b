// Files written beside their target and renamed: whole or not at all, and nothing left beside.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/dos/temp_dir_fixture.h"
#include "platform/host/write_beside.h"

namespace {

using WriteBeside = TempDirTest;

TEST_F(WriteBeside, ReplacesTheTargetWholeAndLeavesNothingBeside) {
    Put("out.bin", "the old contents");
    // The explicit length keeps the embedded zero byte: 3 letters, the zero, 5 letters and CR LF
    // make 11, where a plain literal would stop after "new".
    const std::string bytes("new\0bytes\r\n", 11);
    ASSERT_TRUE(WriteFileBeside("out.bin", bytes));
    EXPECT_EQ(Get("out.bin"), bytes);
    EXPECT_EQ(Listing(), "out.bin");
}

TEST_F(WriteBeside, AFailureKeepsWhatWasThereAndSaysWhy) {
    struct Case {
        const char* what;
        const char* target;
        int error;
        const char* listing;
    };
    // The file inside shows that a refused write leaves the folder's contents alone; the listing
    // still reads just "taken", without it.
    std::filesystem::create_directory("taken");
    Put("taken/inside", "kept");
    for (const Case& c : {Case{"a folder that does not exist", "missing/out.bin", ENOENT, "taken"},
                          Case{"a folder in the target's place", "taken", EISDIR, "taken"}}) {
        // Cleared on each pass, so the ENOENT of the first case cannot linger into the second,
        // which expects EISDIR.
        errno = 0;
        EXPECT_FALSE(WriteFileBeside(c.target, "bytes")) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
        EXPECT_EQ(Listing(), c.listing) << c.what;
        EXPECT_EQ(Get("taken/inside"), "kept") << c.what;
    }
}

TEST_F(WriteBeside, BytesThatCannotBeMadeLeaveTheTargetAsItWas) {
    Put("out.bin", "the old contents");
    bool scratchOpen = false;
    EXPECT_FALSE(WriteFileBeside("out.bin", [&](std::string& bytes) {
        // Looked up inside the callback, since the scratch file must be gone again once the call
        // returns.
        scratchOpen = Exists("out.bin.part");
        bytes = "half";
        // Set before returning false; this value must outlast the removal of the scratch file to
        // reach the caller.
        errno = ENOMEM;
        return false;
    }));
    EXPECT_TRUE(scratchOpen) << "the bytes are made once the file beside is open";
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(Get("out.bin"), "the old contents");
    EXPECT_EQ(Listing(), "out.bin");
}

}  // namespace
