// Started with its standard streams closed or its console piped into a closed reader, the
// program still writes its run log alone into kvelin.log and ends as it would on a terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/sim_run.h"

namespace {

enum class Stream { Open, Closed, BrokenPipe };

struct StreamsCase {
    const char* name;
    Stream in, out, err;
    std::vector<std::string> simOptions;
    std::string script;
    int exitCode;
};

// Runs kvelin-sim in the case's directory with each standard stream open on a file of its
// own, closed, or a pipe that nobody reads. The raw wait status, so that a death by signal shows.
int RunWithStreams(const SimCase& c, const StreamsCase& s) {
    c.Put(".script", s.script);
    std::vector<std::string> args = {KVELIN_SIM, "--script", c.Path(".script")};
    args.insert(args.end(), s.simOptions.begin(), s.simOptions.end());
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(c.dir.c_str()) != 0) _exit(126);
        // An ignored SIGPIPE would stay ignored across exec and hide the broken pipe.
        signal(SIGPIPE, SIG_DFL);
        const Stream how[3] = {s.in, s.out, s.err};
        const char* files[3] = {"/dev/null", ".stdout", ".stderr"};
        for (int fd = 0; fd < 3; ++fd) {
            int fresh = -1;
            if (how[fd] == Stream::Open) {
                fresh = fd == 0 ? open(files[fd], O_RDONLY) : open(files[fd], O_WRONLY | O_CREAT | O_TRUNC, 0644);
            } else if (how[fd] == Stream::BrokenPipe) {
                int p[2];
                if (pipe(p) != 0) _exit(126);
                close(p[0]);
                fresh = p[1];
            }
            if (fresh >= 0 && fresh != fd) {
                dup2(fresh, fd);
                close(fresh);
            }
        }
        for (int fd = 0; fd < 3; ++fd)
            if (how[fd] == Stream::Closed) close(fd);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The log as the program writes it: its header, then step lines and their OK! marks only.
bool OnlyLogBytes(const std::string& log) {
    const std::string header = "Logovaci soubor programu Kvelinada? (verze 1.12)\r\n";
    if (log.compare(0, header.size(), header) != 0) return false;
    size_t pos = header.size();
    while (pos < log.size()) {
        if (log.compare(pos, 2, "\xFE ") != 0) return false;
        size_t end = log.find("\r\n", pos);
        if (end == std::string::npos) return log.compare(log.size() - 5, 5, "     ") == 0;
        if (log.compare(end - 8, 8, "     OK!") != 0) return false;
        pos = end + 2;
    }
    return false;  // the last step stays open
}

}  // namespace

TEST(StandardStreams, ClosedOrBrokenStreamsNeverReachTheRunLog) {
    using S = Stream;
    const std::vector<StreamsCase> cases = {
        {"stdout closed", S::Open, S::Closed, S::Open, {}, "key k\n", 0},
        {"stderr closed, a run-time error", S::Open, S::Open, S::Closed, {"--fault", "write:zaznam.spk:101"},
         "key h\n", 101},
        {"all three closed", S::Closed, S::Closed, S::Closed, {}, "key k\n", 0},
        {"stdout a pipe nobody reads", S::Open, S::BrokenPipe, S::Open, {}, "key k\n", 0},
    };
    for (const StreamsCase& s : cases) {
        SCOPED_TRACE(s.name);
        SimCase c;
        c.Put("kvelin.ini", "0\r\n0\r\n");
        int status = RunWithStreams(c, s);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), s.exitCode) << c.Get(".stderr");
        const std::string log = c.Get("kvelin.log");
        EXPECT_TRUE(OnlyLogBytes(log)) << U8(log);
        const std::vector<std::string> steps = LogSteps(log);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), s.exitCode == 0 ? "Konec programu ..." : "Zapis poctu hracu do Zaznamu");
        EXPECT_EQ(c.Get("kvelin.ini"), "0\r\n0\r\n");
        // Where a stream is open, the console's text and the report still reach it.
        if (s.out == S::Open && s.exitCode == 0) {
            EXPECT_NE(c.Get(".stdout").find("Dekuji za spusteni programu"), std::string::npos);
        }
        if (s.err == S::Open && s.exitCode != 0) {
            EXPECT_NE(c.Get(".stderr").find("Runtime error 101"), std::string::npos);
        }
    }
}
