// The window's snapshot files: scratch names that somebody planted, and folders without hard links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/temp_dir_fixture.h"
#include "platform/sdl/sdl_snapshot_file.h"

namespace {

// Both runs of the FAT test save this same picture, which is what lets that test compare the two
// files byte for byte.
const std::vector<uint32_t> kPicture(640 * 480, 0xFF5555FFu);
// The hex escape ends at the P, which is no hex digit, so the string holds 8 bytes, the length
// that IsPng compares.
const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

// The scratch names that the window tries first, in order.
std::string ScratchName(int n) {
    // For process 123 the names run .snimek-123.part, .snimek-123-1.part, .snimek-123-2.part. The
    // process asking is the one named, so a forked child gets names of its own.
    return ".snimek-" + std::to_string(getpid()) + (n ? "-" + std::to_string(n) : "") + ".part";
}

bool IsPng(const std::string& bytes) { return bytes.size() > 1000 && bytes.compare(0, 8, kPngSignature) == 0; }

using SnapshotFile = TempDirTest;

// Three obstacles take the first three scratch names, so the snapshot can only be saved by passing
// over them to a later one.
TEST_F(SnapshotFile, PlantedLinksAndFifosAtTheScratchNamesAreLeftAlone) {
    Put("target.txt", "precious");
    ASSERT_EQ(symlink("target.txt", ScratchName(0).c_str()), 0);
    ASSERT_EQ(mkfifo(ScratchName(1).c_str(), 0600), 0);
    // A check that follows links finds nothing at a dangling link, yet the name is taken; only a
    // check of the link itself, or an exclusive create, notices it.
    ASSERT_EQ(symlink("/nonexistent/dangling", ScratchName(2).c_str()), 0);
    // Number 1 is taken as well, so the new snapshot has to be snimek002.png.
    Put("snimek001.png", "an older snapshot");

    std::string error;
    // A FIFO opened for writing blocks until somebody reads it: the test would hang here.
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "snimek002.png") << error;
    EXPECT_TRUE(Get("target.txt") == "precious") << "the link's target was written";
    EXPECT_EQ(Get("snimek001.png"), "an older snapshot");
    EXPECT_TRUE(IsPng(Get("snimek002.png")));
    struct stat st;
    // lstat looks at the name itself; stat would follow a link and report its target as a regular
    // file.
    ASSERT_EQ(lstat("snimek002.png", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the snapshot is a link";
    // A count of 2 would mean that the file was linked to its final name and its scratch name
    // never removed.
    EXPECT_EQ(st.st_nlink, 1u) << "the snapshot shares its inode with a scratch name";
    ASSERT_EQ(lstat(ScratchName(0).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat(ScratchName(1).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // In byte order '-' comes before '.', so scratch names 1 and 2 stand ahead of name 0.
    EXPECT_EQ(Listing(), ScratchName(1) + " " + ScratchName(2) + " " + ScratchName(0) +
                             " snimek001.png snimek002.png target.txt");
}

TEST_F(SnapshotFile, AFifoAtTheFirstScratchNameHoldsNothingUp) {
    // In a child of its own, so that an open that blocks on the FIFO fails the test, not hangs
    // it; the scratch names are the child's.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGALRM's default action ends the child after 5 seconds, which the parent then sees as
        // WIFSIGNALED.
        alarm(5);
        if (mkfifo(ScratchName(0).c_str(), 0600) != 0) _exit(2);
        std::string error;
        // _exit ends the child here; returning would run the fixture's TearDown and the later
        // tests a second time, in the copy.
        _exit(SdlWriteSnapshotFile(kPicture, 640, 480, error) == "snimek001.png" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? "the snapshot blocked on the FIFO" : "no snimek001.png");
    // ScratchName would put the parent's pid in the name, so the child's is built by hand.
    const std::string fifo = ".snimek-" + std::to_string(child) + ".part";
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SnapshotFile, NumbersGoOnPastTakenNamesAndStopAtTheLast) {
    std::string error;
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "snimek001.png") << error;
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "snimek002.png") << error;
    // With 1 and 2 written above, these empty files take the rest of the numbers up to 999; the
    // next call must return an empty name and give the reason in error.
    for (int n = 3; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "snimek%03d.png", n);
        Put(name, "");
    }
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "");
    EXPECT_NE(error.find("no free snapshot name"), std::string::npos) << error;
    EXPECT_EQ(Listing().find(".part"), std::string::npos) << "a scratch file was left";
}

// A FAT image through FUSE: no hard links, and no rename that refuses to replace.
class FatFolder : public SnapshotFile {
protected:
    // A skip here leaves out the test's body, but TearDown still runs, with mounted_ still false.
    void SetUp() override {
        SnapshotFile::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a FAT image through FUSE";
        if (access("/usr/sbin/mkfs.fat", X_OK) != 0 || access("/usr/bin/fusefat", X_OK) != 0 ||
            access("/dev/fuse", F_OK) != 0)
            GTEST_SKIP() << "needs mkfs.fat (dosfstools), fusefat and /dev/fuse";
        mkdir("mnt", 0755);
        // The steps are joined by &&, so a failure in any of them gives a nonzero result and the
        // test is skipped.
        std::string cmd = "truncate -s 4M fat.img && /usr/sbin/mkfs.fat fat.img >/dev/null && "
                          "/usr/bin/fusefat -o rw+ fat.img mnt >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "mounting the FAT image through FUSE failed";
        // Set before the chdir is checked, so that TearDown unmounts even if that fails.
        mounted_ = true;
        ASSERT_EQ(chdir("mnt"), 0);
    }
    // The order matters: a working directory inside the mount would keep it busy, and the unmount
    // names mnt relative to dir_. Only then does the base class clean up.
    void TearDown() override {
        if (mounted_) {
            (void)chdir(dir_.c_str());
            (void)std::system("fusermount -u mnt");
        }
        SnapshotFile::TearDown();
    }
    bool mounted_ = false;
};

TEST_F(FatFolder, SnapshotsAreSavedWithoutHardLinks) {
    // The probe proves that link really fails here, as otherwise the test would show nothing. It
    // is removed again so that the two snapshots are the only files counted at the end.
    Put("probe", "x");
    ASSERT_NE(link("probe", "probe2"), 0) << "this FAT folder has hard links after all";
    ASSERT_EQ(unlink("probe"), 0);
    std::string error;
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "snimek001.png") << error;
    EXPECT_EQ(SdlWriteSnapshotFile(kPicture, 640, 480, error), "snimek002.png") << error;
    const std::string first = Get("snimek001.png");
    EXPECT_TRUE(IsPng(first));
    EXPECT_EQ(Get("snimek002.png"), first);
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 2u) << "a scratch file was left";
}

}  // namespace
