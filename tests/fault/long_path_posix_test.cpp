// A game directory whose path is longer than a path may be once a file name is added to it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fault/support/fault_checks.h"
#include "support/sim_run.h"

namespace {

const std::string kGoodIni = "1\r\n0\r\n";

// A chain of folders below a case directory whose whole path is `length` characters long.
struct DeepFolder {
    const SimCase& base;
    std::vector<std::string> steps;  // each relative to the one before
    int fd = -1;

    DeepFolder(const SimCase& c, std::size_t length) : base(c) {
        fd = open(c.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        std::size_t now = c.dir.size();
        while (now < length) {
            // "/" and a name of at most 200 characters, the last one cut to the length.
            std::size_t take = std::min<std::size_t>(200, length - now - 1);
            if (take == 0) take = 1;
            std::string name(take, 'd');
            name[0] = 'a' + static_cast<char>(steps.size() % 26);
            EXPECT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
            int next = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = next;
            steps.push_back(name);
            now += 1 + take;
        }
    }
    // std::filesystem removes by whole paths, which fail past the system's limit; rm walks down.
    ~DeepFolder() {
        close(fd);
        if (!steps.empty()) (void)std::system(("rm -rf '" + base.dir + "/" + steps[0] + "'").c_str());
    }
    std::size_t Length() const {
        std::size_t n = base.dir.size();
        for (const auto& s : steps) n += 1 + s.size();
        return n;
    }
    void Put(const std::string& name, const std::string& bytes) const {
        int f = openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(f, 0);
        ASSERT_EQ(write(f, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(f);
    }
    std::string Get(const std::string& name) const {
        int f = openat(fd, name.c_str(), O_RDONLY | O_CLOEXEC);
        if (f < 0) return "";
        std::string bytes;
        char buf[4096];
        for (ssize_t n; (n = read(f, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
        close(f);
        return bytes;
    }
    // Runs the simulated PC in the folder, reached one step at a time as a shell's cd does.
    int Run(const std::string& script, std::string& err) const {
        Put("script", script);
        pid_t pid = fork();
        if (pid == 0) {
            if (chdir(base.dir.c_str()) != 0) _exit(126);
            for (const auto& s : steps)
                if (chdir(s.c_str()) != 0) _exit(126);
            int e = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int o = open("/dev/null", O_RDWR);
            dup2(o, 0);
            dup2(o, 1);
            dup2(e, 2);
            execl(KVELIN_SIM, KVELIN_SIM, "--script", "script", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        err = Get("stderr.txt");
        return ExitCodeOf(status);
    }
};

}  // namespace

// The settings are saved at the quit and the high score reset by Ctrl+R, however long the path
// to the folder: past 4,073 characters the scratch file's whole path would pass the system's
// limit, and past 4,096 the folder has no whole path that the system would take at all.
TEST(LongPath, TheSettingsAreSavedAndCtrlRWorksInAFolderOfAnyPathLength) {
    for (std::size_t length : {4100u, 4640u}) {
        SCOPED_TRACE("a path of " + std::to_string(length) + " characters");
        SimCase c;
        DeepFolder deep(c, length);
        ASSERT_EQ(deep.Length(), length);
        deep.Put("kvelin.exe", "");
        deep.Put("kvelin.ini", "0\r\n1\r\n");
        deep.Put("record.dat", "4711,\r\n");
        std::string err;
        // The first start finds the settings as they are; Ctrl+R rewrites the high score, the
        // quit rewrites the settings.
        EXPECT_EQ(deep.Run(kNewGame + "key CtrlR\n" + kQuit, err), 0) << err;
        EXPECT_EQ(deep.Get("record.dat"), "0\r\n");
        EXPECT_EQ(deep.Get("kvelin.ini"), "0\r\n1\r\n");
        const std::string log = deep.Get("kvelin.log");
        EXPECT_EQ(LogFault(log), "") << log;
        EXPECT_EQ(OpenStep(log).find("Konec programu"), 0u) << OpenStep(log);
    }
}
