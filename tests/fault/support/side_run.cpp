// Simulator runs whose own files live outside the directory they run in.
#include "fault/support/side_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // An empty or missing file puts s into its fail state here, and the result is the empty
    // string.
    s << in.rdbuf();
    return s.str();
}

}  // namespace

SideRun StartSideRun(const std::string& dir, const std::string& side, const std::string& script,
                     const std::vector<std::string>& simOptions, const std::vector<std::string>& programArgs) {
    { std::ofstream(side + ".script", std::ios::binary) << script; }
    std::vector<std::string> args = {KVELIN_SIM, "--script", side + ".script"};
    args.insert(args.end(), simOptions.begin(), simOptions.end());
    // The option --no-cursor and the argument /nolog, for example, give --script a.script
    // --no-cursor -- /nolog.
    args.push_back("--");
    args.insert(args.end(), programArgs.begin(), programArgs.end());
    const std::string out = side + ".out", err = side + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        // side must be an absolute path: the parent writes the script from its own directory,
        // while the child opens the output files after the change to dir.
        if (chdir(dir.c_str()) != 0) _exit(126);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int n = open("/dev/null", O_RDONLY);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and the unflushed output that
        // the child copied from the test process.
        _exit(127);
    }
    return {pid, side};
}

SimResult FinishSideRun(const SideRun& run) {
    int status = 0;
    waitpid(run.pid, &status, 0);
    SimResult r;
    // A run ended by signal 15 gives 128 + 15 = 143, as a shell reports it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(run.side + ".out");
    r.err = ReadAll(run.side + ".err");
    for (const char* ext : {".script", ".out", ".err"}) ::unlink((run.side + ext).c_str());
    return r;
}
