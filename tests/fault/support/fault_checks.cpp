// Checks shared by the fault tests: the run log's shape, the settings file, leftovers.
#include "fault/support/fault_checks.h"

#include <dirent.h>

#include <string>

// Walks the log with pos at the start of each step, where the exact mark and the expected number
// must stand, so a gap, a repeat or a stray line fails right there. The one way to succeed is to
// reach a step with no CR LF after it. A log that stops after closed step 4 therefore gives "step
// 5 missing or misnumbered", since no open step follows.
std::string LogFault(const std::string& log) {
    const std::string header = "Logovaci soubor programu Kvelinada? (verze 1.12)\r\n";
    if (log.compare(0, header.size(), header) != 0) return "no header line";
    size_t pos = header.size();
    for (int n = 0;; ++n) {
        const std::string start = "\xFE " + std::to_string(n) + " -> ";
        if (log.compare(pos, start.size(), start) != 0) return "step " + std::to_string(n) + " missing or misnumbered";
        size_t end = log.find("\r\n", pos);
        if (end == std::string::npos) {
            const std::string last = log.substr(pos);
            // The size is tested first because size() - 5 would wrap around on a shorter string.
            if (last.size() < 5 || last.compare(last.size() - 5, 5, "     ") != 0) return "the open step lacks its blanks";
            if (last.find("OK!") != std::string::npos) return "the open step has its OK!";
            return "";
        }
        const std::string line = log.substr(pos, end - pos);
        if (line.size() < 8 || line.compare(line.size() - 8, 8, "     OK!") != 0)
            return "step " + std::to_string(n) + " is not closed with OK!";
        pos = end + 2;
    }
}

// The last step is the open one only if the log is whole, so callers check LogFault as well.
std::string OpenStep(const std::string& log) {
    std::vector<std::string> steps = LogSteps(log);
    return steps.empty() ? "" : steps.back();
}

bool TwoValidLines(const std::string& ini) {
    // Text from the first 0x1A byte on, the DOS end-of-file mark, is ignored; without one, find
    // gives npos and substr keeps everything.
    const std::string text = ini.substr(0, ini.find('\x1a'));
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size() && lines.size() < 2) {
        // CR ends a line and an LF right after it is skipped, so "1\r0" holds two lines, while
        // "1\n0" is a single line and fails. The second line may lack its CR, and whatever follows
        // it is not looked at.
        size_t cr = text.find('\r', i);
        std::string line = text.substr(i, cr == std::string::npos ? std::string::npos : cr - i);
        lines.push_back(line);
        if (cr == std::string::npos) break;
        i = cr + 1;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return lines.size() == 2 && (lines[0] == "0" || lines[0] == "1") && (lines[1] == "0" || lines[1] == "1");
}

std::vector<std::string> Leftovers(const SimCase& c) {
    std::vector<std::string> found;
    if (DIR* d = opendir(c.dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            std::string upper = name;
            for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
            // The two scratch names match in any letter case, as the program may spell them either
            // way on a case-sensitive disk. rfind with position 0 tests only for the prefix.
            if (upper == "TEMP.TMP" || upper == "PRAC.TMP" || name.rfind(".~", 0) == 0) found.push_back(name);
        }
        closedir(d);
    }
    return found;
}

std::string Lines(int n, const std::string& line) {
    std::string s;
    s.reserve(static_cast<size_t>(n) * (line.size() + 2));
    for (int i = 0; i < n; ++i) s += line + "\r\n";
    return s;
}
