// Rewriting a file that has contents: the scratch file beside it is this process's own and never a link's way elsewhere.
#include <unistd.h>

#include <string>

#include "platform/dosfiles.h"
#include "platform/sim/sim.h"
#include "platform/dos/temp_dir_fixture.h"

namespace {

class RewriteTest : public TempDirTest {};

}  // namespace

TEST_F(RewriteTest, TheScratchFileCarriesTheProcessNumber) {
    Put("data.txt", "old\r\n");
    TextFile f;
    Assign(f, "data.txt");
    ASSERT_EQ(Rewrite(f), 0);
    EXPECT_EQ(Listing(), ".~data.txt." + std::to_string(getpid()) + ".new data.txt");
    ASSERT_EQ(WriteLn(f, "new"), 0);
    ASSERT_EQ(Close(f), 0);
    EXPECT_EQ(Listing(), "data.txt");
    EXPECT_EQ(Get("data.txt"), "new\r\n");
}

// Another run's scratch files, under the old fixed name or its own number, are not ours to remove.
TEST_F(RewriteTest, OtherRunsScratchFilesAreLeftAlone) {
    Put("data.txt", "old\r\n");
    const std::string other = ".~data.txt." + std::to_string(getppid()) + ".new";
    Put(".~data.txt.new", "someone's");
    Put(other, "another run's");
    ASSERT_EQ(RewriteWith("data.txt", "new"), 0);
    EXPECT_EQ(Get("data.txt"), "new\r\n");
    EXPECT_EQ(Get(".~data.txt.new"), "someone's");
    EXPECT_EQ(Get(other), "another run's");
}

// A link planted where this process's scratch file goes is not written through.
TEST_F(RewriteTest, APlantedLinkAtTheScratchNameIsNotFollowed) {
    Put("data.txt", "old\r\n");
    Put("victim", "keep me");
    const std::string mine = ".~data.txt." + std::to_string(getpid()) + ".new";
    ASSERT_EQ(::symlink("victim", mine.c_str()), 0);
    ASSERT_EQ(RewriteWith("data.txt", "new"), 0);
    EXPECT_EQ(Get("data.txt"), "new\r\n");
    EXPECT_EQ(Get("victim"), "keep me");
    struct stat st;
    ASSERT_EQ(::lstat("data.txt", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Listing(), "data.txt victim");
}

// A file with a second name stays one file: both names show the new contents.
TEST_F(RewriteTest, AHardLinkedFileIsRewrittenInPlace) {
    Put("data.txt", "old\r\n");
    ASSERT_EQ(::link("data.txt", "backup.txt"), 0);
    ASSERT_EQ(RewriteWith("data.txt", "new"), 0);
    EXPECT_EQ(Get("data.txt"), "new\r\n");
    EXPECT_EQ(Get("backup.txt"), "new\r\n");
    EXPECT_EQ(Listing(), "backup.txt data.txt");
}
