// Starting and waiting for a run of the simulated PC, and the cases' folders, on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "support/sim_run.h"

namespace {

// The runs started and not yet waited for, by process number.
std::map<pid_t, HANDLE> running;

std::wstring Wide(const std::string& s) { return std::filesystem::path(s).wstring(); }

// One argument quoted as the C runtime of the child reads it back.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &sa,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

pid_t SpawnIn(const std::string& dir, const std::vector<std::string>& args, const std::string& outPath,
              const std::string& errPath) {
    std::wstring line;
    for (const std::string& a : args) line += (line.empty() ? L"" : L" ") + Quoted(Wide(a));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    si.hStdOutput = Inheritable(Wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    si.hStdError = Inheritable(Wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    PROCESS_INFORMATION pi{};
    const bool started = ::CreateProcessW(Wide(args[0]).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          Wide(dir).c_str(), &si, &pi);
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError}) ::CloseHandle(h);
    if (!started) return -1;
    ::CloseHandle(pi.hThread);
    running[static_cast<pid_t>(pi.dwProcessId)] = pi.hProcess;
    return static_cast<pid_t>(pi.dwProcessId);
}

int ExitCodeOf(int status) { return status; }

int WaitForRun(pid_t pid) {
    auto it = running.find(pid);
    // A run that could not start is as one whose program was not found.
    if (it == running.end()) return 127;
    ::WaitForSingleObject(it->second, INFINITE);
    DWORD code = 127;
    ::GetExitCodeProcess(it->second, &code);
    ::CloseHandle(it->second);
    running.erase(it);
    return static_cast<int>(code);
}

// A death test runs again in a process of its own, from the start of the test: the cases'
// folders are named by the run (a folder that the first process makes and its children inherit
// by name), the test and their order in the test, so that the second process works in the
// folder that the first one then looks at, as a forked one would.
std::string MakeCaseDirectory() {
    namespace fs = std::filesystem;
    // Counted within the test: the process a death test starts runs that test alone.
    static std::string lastTest;
    static int made = 0;
    const char* root = std::getenv("KVELIN_CASE_ROOT");
    std::string rootDir = root ? root : "";
    if (rootDir.empty()) {
        std::random_device seed;
        std::mt19937_64 pick(seed());
        for (std::error_code ec;;) {
            const fs::path dir = fs::temp_directory_path() / ("kvelin-cases-" + std::to_string(pick() % 1000000000));
            if (fs::create_directory(dir, ec)) {
                rootDir = dir.generic_string();
                break;
            }
            if (ec) std::abort();
        }
        ::SetEnvironmentVariableA("KVELIN_CASE_ROOT", rootDir.c_str());
        _putenv_s("KVELIN_CASE_ROOT", rootDir.c_str());
        // The run's folder goes at its end, with what its cases left (unless they are kept).
        static const std::string keep = rootDir;
        if (!std::getenv("KVELIN_KEEP_CASES"))
            std::atexit([] {
                std::error_code ec;
                fs::remove_all(keep, ec);
            });
    }
    std::string test = "case";
    if (const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : test)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    if (test != lastTest) {
        lastTest = test;
        made = 0;
    }
    const fs::path dir = fs::path(rootDir) / (test + "-" + std::to_string(++made));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) std::abort();
    return dir.generic_string();
}
