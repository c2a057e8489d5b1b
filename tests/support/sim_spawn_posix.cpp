// Starting and waiting for a run of the simulated PC, and the cases' folders, on a POSIX system.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/sim_run.h"

// Starts the child and returns its pid at once, so the caller can act on it while it runs.
// WaitForRun later collects the wait status, which ExitCodeOf turns into one number. The child
// enters dir before anything else, so relative paths are looked up there.
pid_t SpawnIn(const std::string& dir, const std::vector<std::string>& args, const std::string& outPath,
              const std::string& errPath) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int n = open("/dev/null", O_RDONLY);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

std::string MakeCaseDirectory() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvelin-case-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    return buf.data();
}

int WaitForRun(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}
