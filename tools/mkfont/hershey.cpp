// Reading Hershey .jhf records: number, vertex count, then coordinate pairs offset from 'R'.
#include "hershey.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// The Hershey faces put their baseline nine units below the coordinate origin.
constexpr int kBaseline = 9;

bool ParseNumber(const std::string& s, std::size_t pos, std::size_t len, int& out) {
    if (pos + len > s.size()) return false;
    std::string field = s.substr(pos, len);
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    if (i == field.size()) return false;
    out = 0;
    for (; i < field.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(field[i]))) return false;
        out = out * 10 + (field[i] - '0');
    }
    return true;
}

}  // namespace

std::vector<Glyph> LoadHersheyFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return {};
    }
    // A record may wrap over several lines: the vertex count says how long it is, so the
    // lines are joined first and the records are cut from the joined text.
    std::string all, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        all += line;
    }
    std::vector<Glyph> glyphs;
    std::size_t pos = 0;
    while (pos < all.size()) {
        if (all.find_first_not_of(' ', pos) == std::string::npos) break;
        int number = 0, count = 0;
        if (!ParseNumber(all, pos, 5, number) || !ParseNumber(all, pos + 5, 3, count) || count < 1) {
            std::ostringstream msg;
            msg << path << ": bad record header at offset " << pos;
            error = msg.str();
            return {};
        }
        pos += 8;
        if (pos + 2 * static_cast<std::size_t>(count) > all.size()) {
            error = path + ": record runs past the end of the file";
            return {};
        }
        Glyph g;
        g.present = true;
        g.left = all[pos] - 'R';
        g.right = all[pos + 1] - 'R';
        Stroke cur;
        for (int i = 1; i < count; ++i) {
            char cx = all[pos + 2 * i], cy = all[pos + 2 * i + 1];
            if (cx == ' ' && cy == 'R') {
                if (!cur.empty()) g.strokes.push_back(cur);
                cur.clear();
                continue;
            }
            cur.push_back({static_cast<double>(cx - 'R'), static_cast<double>(cy - 'R' - kBaseline)});
        }
        if (!cur.empty()) g.strokes.push_back(cur);
        glyphs.push_back(g);
        pos += 2 * static_cast<std::size_t>(count);
    }
    if (glyphs.size() != 96) {
        error = path + ": expected 96 glyphs, found " + std::to_string(glyphs.size());
        return {};
    }
    return glyphs;
}
