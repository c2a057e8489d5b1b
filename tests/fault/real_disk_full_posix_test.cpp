// A real file system that fills up under the program (a small tmpfs or ext4 image, as root): whatever write
// meets the full disk, every file is as it was or whole, no scratch file stays, and the run
// ends with the report of the place where the failure showed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "fault/support/side_run.h"
#include "support/sim_run.h"

namespace {

constexpr long kPage = 4096;
const std::string kGoodIni = "1\r\n0\r\nthird line\r\n";
const std::string kScore = "4711,\r\n";
const std::string kOldPass = "# older pass\r\n";
const std::string kHelp = Lines(60, "Radek napovedy");
const std::string kCredits = "Titulek\r\n";
// Every file the program writes, over and over, so that the growing run log fills the disk at a
// different place for every amount of room: the disk test, the settings, the high score, the
// game record, the help position, then the full quit.
const std::string kOnePass = "key n\nkey PgDn\nkey g\ntype 1\nkey Enter\nkey q\n" + kNewGame + "key CtrlR\n";
const std::string kWholeRun = kOnePass + kOnePass + kOnePass + kOnePass + kOnePass + kOnePass +
                              "key End\nkey Enter\nwait 300\nkey Enter\n";

// Where a run's script and console go: outside the small disk.
std::string SidePath() { return "/tmp/kvelin-small-disk-" + std::to_string(getpid()); }

// The two kinds of small disk: a tmpfs, which takes whole pages and never delays a failure,
// and an ext4 image on a loop device, with 1 KiB blocks, directory blocks and inodes of its own.
enum class DiskKind { Tmpfs, Ext4 };

// "" when the kind of disk can be made here; else why not.
std::string WhyNoDisk(DiskKind kind) {
    if (geteuid() != 0) return "needs root to mount a small file system";
    if (kind == DiskKind::Ext4 && (access("/usr/sbin/mkfs.ext4", X_OK) != 0 || access("/dev/loop-control", F_OK) != 0))
        return "needs mkfs.ext4 (e2fsprogs) and loop devices for the ext4 image";
    return "";
}

// A case directory with a small file system mounted on it, unmounted again before the directory goes.
struct SmallDisk {
    const SimCase& c;
    bool mounted = false;
    std::string why;  // when not mounted
    std::string image;
    SmallDisk(const SimCase& cs, DiskKind kind, long bytes) : c(cs) {
        if (kind == DiskKind::Tmpfs) {
            const std::string opts = "size=" + std::to_string(bytes) + ",mode=0700";
            mounted = mount("kvelin-test", c.dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) == 0;
            if (!mounted) why = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        image = SidePath() + ".img";
        const std::string make = "truncate -s " + std::to_string(bytes) + " " + image +
                                 " && /usr/sbin/mkfs.ext4 -q -F -b 1024 -m 0 -N 32 -O ^has_journal " + image +
                                 " && mount -o loop,nosuid,nodev " + image + " " + c.dir + " 2>/dev/null";
        mounted = std::system(make.c_str()) == 0;
        if (mounted)
            chmod(c.dir.c_str(), 0700);
        else
            why = "making or loop-mounting the ext4 image failed";
    }
    ~SmallDisk() {
        if (mounted) umount2(c.dir.c_str(), MNT_DETACH);
        if (!image.empty()) unlink(image.c_str());
    }
    // Fills the disk with a filler file, then gives back `units` times `unit` bytes of it.
    void LeaveFree(long units, long unit) const {
        int fd = open(c.Path("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string block(kPage, 'x');
        long size = 0;
        for (;;) {
            ssize_t n = write(fd, block.data(), block.size());
            if (n <= 0) break;
            size += n;
        }
        const long keep = size - size % kPage - units * unit;
        if (ftruncate(fd, keep < 0 ? 0 : keep) != 0) std::abort();
        close(fd);
    }
};

// "" when the log is missing or is the beginning of a whole log, cut off anywhere: the header,
// step lines numbered from 0 and closed with "OK!", then part of a line; else what is wrong.
std::string CutLogFault(const std::string& log) {
    const std::string header = "Logovaci soubor programu Kvelinada? (verze 1.12)\r\n";
    if (log.size() <= header.size()) return header.compare(0, log.size(), log) == 0 ? "" : "a header that differs";
    if (log.compare(0, header.size(), header) != 0) return "no header line";
    size_t pos = header.size();
    for (int n = 0;; ++n) {
        const std::string start = "\xFE " + std::to_string(n) + " -> ";
        const std::string rest = log.substr(pos, start.size());
        if (start.compare(0, rest.size(), rest) != 0) return "step " + std::to_string(n) + " misnumbered";
        const size_t end = log.find("\r\n", pos);
        if (end == std::string::npos) return "";  // the line the disk cut off, or the open step
        if (log.compare(end - 8, 8, "     OK!") != 0) return "step " + std::to_string(n) + " not closed";
        pos = end + 2;
        if (pos == log.size()) return "";
    }
}

bool ValidScore(const std::string& s) { return s == kScore || s == "0" || s == "0\r\n"; }

// Runs the whole run on a small disk with less and less room left, until one has room enough
// for it to end normally, and checks every file after each run.
void FillUpUnderTheProgram(DiskKind kind, long diskBytes, long unit, long maxUnits) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"kvelin.exe", ""}, {"kvelin.ini", kGoodIni}, {"record.dat", kScore},
        {"zaznam.spk", kOldPass}, {"HELP.TXT", kHelp}, {"credits.tex", kCredits}};
    // First, with room: what a whole run leaves.
    std::string wholePass;
    {
        SimCase c;
        SmallDisk disk(c, kind, diskBytes);
        // A container may be root and still have no right to mount.
        if (!disk.mounted) GTEST_SKIP() << disk.why;
        for (const auto& [n, b] : files) c.Put(n, b);
        SimResult r = FinishSideRun(StartSideRun(c.dir, SidePath(), kWholeRun));
        ASSERT_EQ(r.exitCode, 0) << r.err << U8(r.out);
        wholePass = c.Get("zaznam.spk");
    }
    int failures = 0;
    // The free-memory figures in the log lines shift where its writes meet the end of the room.
    for (const char* memory : {"600000", "1000000", "150000"}) {
        bool sawNormalEnd = false;
        for (long units = 0; units <= maxUnits && !sawNormalEnd; ++units) {
            SCOPED_TRACE(std::to_string(units * unit) + " bytes free, memory " + memory);
            SimCase c;
            SmallDisk disk(c, kind, diskBytes);
            ASSERT_TRUE(disk.mounted);
            for (const auto& [n, b] : files) c.Put(n, b);
            disk.LeaveFree(units, unit);
            SimResult r = FinishSideRun(StartSideRun(c.dir, SidePath(), kWholeRun, {"--memavail", memory}));
            const std::string console = U8(r.out);
            const std::string report = r.err.substr(0, r.err.find('\n'));
            std::printf("%6ld bytes free: exit %d %s, the log's open step \"%s\"\n", units * unit, r.exitCode,
                        report.c_str(), OpenStep(c.Get("kvelin.log")).c_str());
            switch (r.exitCode) {
                case 0: sawNormalEnd = true; break;
                case 2:
                    ++failures;
                    EXPECT_TRUE(console.find("Nelze provadet R/W oprace na disku !!!") != std::string::npos ||
                                console.find("Nelze zapisovat do souboru KVELIN.INI") != std::string::npos ||
                                console.find("Nelze vytvorit aktualizovat soubor KVELIN.INI") != std::string::npos)
                        << console;
                    break;
                case 101:
                    ++failures;
                    EXPECT_NE(r.err.find("Runtime error 101"), std::string::npos) << r.err;
                    break;
                default: ADD_FAILURE() << "exit " << r.exitCode << ": " << r.err << console;
            }
            const std::string ini = c.Get("kvelin.ini");
            EXPECT_TRUE(ini == kGoodIni || TwoValidLines(ini)) << ini;
            EXPECT_TRUE(ValidScore(c.Get("record.dat"))) << c.Get("record.dat");
            const std::string pass = c.Get("zaznam.spk");
            EXPECT_TRUE(pass == kOldPass || pass == wholePass) << pass;
            EXPECT_EQ(c.Get("HELP.TXT"), kHelp);
            EXPECT_EQ(c.Get("credits.tex"), kCredits);
            EXPECT_EQ(CutLogFault(c.Get("kvelin.log")), "");
            for (const std::string& left : Leftovers(c))
                EXPECT_TRUE(left == "temp.tmp" && console.find("Nelze provadet R/W") != std::string::npos)
                    << "left behind: " << left;

            // With room again, the next run starts cleanly and ends normally.
            c.Remove("filler");
            c.Remove("temp.tmp");
            SimResult again = FinishSideRun(StartSideRun(c.dir, SidePath(), kQuit));
            EXPECT_EQ(again.exitCode, 0) << again.err << U8(again.out);
            EXPECT_TRUE(TwoValidLines(c.Get("kvelin.ini")));
            EXPECT_TRUE(Leftovers(c).empty());
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_TRUE(sawNormalEnd) << maxUnits * unit << " bytes free should be room enough for a whole run";
    }
    // A disk that never filled up under the program would show nothing.
    EXPECT_GT(failures, 0);
}

}  // namespace

TEST(RealDiskFull, EveryFileIsAsItWasOrWholeWhereverATmpfsFillsUp) {
    if (std::string why = WhyNoDisk(DiskKind::Tmpfs); !why.empty()) GTEST_SKIP() << why;
    FillUpUnderTheProgram(DiskKind::Tmpfs, 256 * 1024, kPage, 16);
}

TEST(RealDiskFull, EveryFileIsAsItWasOrWholeWhereverAnExt4ImageFillsUp) {
    if (std::string why = WhyNoDisk(DiskKind::Ext4); !why.empty()) GTEST_SKIP() << why;
    FillUpUnderTheProgram(DiskKind::Ext4, 512 * 1024, 1024, 64);
}
