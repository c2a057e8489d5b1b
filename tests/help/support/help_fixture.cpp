// What the help viewer's tests share: help files built from lines, runs through the main menu, screenshots.
#include "help_fixture.h"

#include <png.h>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

const Box kPositionBox = {500, 2, 636, 36};
const Box kGoToBox = {260, 210, 390, 270};

std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

std::string NumberedLines(int n, const std::string& stem) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += stem + std::to_string(i) + "\r\n";
    return s;
}

std::string Repeated(int n, const std::string& line) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\r\n";
    return s;
}

Shot LoadShot(const std::string& path) {
    // The simplified libpng API needs a zeroed struct with its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Shot shot;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
    // Chosen before the size is computed: PNG_IMAGE_SIZE depends on the format, and RGB gives
    // three bytes a pixel whatever the file holds.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return shot;
    // Filled in only after decoding has worked, so a missing or broken file gives 0 x 0 with empty
    // rgb, which the functions below test for.
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height);
    for (size_t i = 0; i < shot.rgb.size(); ++i)
        shot.rgb[i] = (uint32_t(bytes[3 * i]) << 16) | (uint32_t(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    return shot;
}

std::vector<std::pair<int, int>> Ink(const Shot& shot, Box box) {
    std::vector<std::pair<int, int>> ink;
    if (shot.rgb.empty()) return ink;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x) {
            // At checks no bounds, so the box must lie inside the screenshot.
            uint32_t p = shot.At(x, y);
            if (p != kShotColour[8] && p != kShotColour[0]) ink.emplace_back(x, y);
        }
    return ink;
}

std::vector<std::pair<int, int>> InColour(const Shot& shot, Box box, uint32_t rgb) {
    std::vector<std::pair<int, int>> found;
    if (shot.rgb.empty()) return found;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
            if (shot.At(x, y) == rgb) found.emplace_back(x, y);
    return found;
}

bool SameRegion(const Shot& a, const Shot& b, Box box) {
    // A screenshot that could not be loaded matches nothing, not even another such one, so a
    // failed run cannot pass as equal pictures.
    if (a.rgb.empty() || b.rgb.empty()) return false;
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
            if (a.At(x, y) != b.At(x, y)) return false;
    return true;
}

Box HelpRow(int row) {
    // Rows are 12 pixels apart and each box is 11 high: row 1 covers y 45 to 55, row 2 covers 57
    // to 67.
    int y = 50 + 12 * (row - 1);
    return {4, y - 5, 635, y + 5};
}

int HelpRun::Count(const std::string& step) const {
    int n = 0;
    for (const auto& s : steps) n += s == step;
    return n;
}

int HelpRun::Sounds(int hz) const {
    // The space after the number keeps 80 from also counting 800.
    return static_cast<int>(TraceEvents(result.trace, "sound " + std::to_string(hz) + " ").size());
}

std::vector<std::string> HelpRun::ViewerSteps() const {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& s : steps) {
        // Set before the push and cleared after it, so the opening and closing steps are both
        // kept; a second visit to the viewer is appended.
        if (s == "Kontrola pritomnosti napovedy") in = true;
        if (in) out.push_back(s);
        if (s == "Uzavreni napovedy") in = false;
    }
    return out;
}

HelpRun RunHelp(SimCase& c, const std::string& helpFile, const std::string& body,
                const std::vector<std::string>& simOptions) {
    c.Put("kvelin.ini", "1\r\n0\r\n");
    // An empty text still creates an empty HELP.TXT.
    if (helpFile != "<none>") c.Put("HELP.TXT", helpFile);
    std::vector<std::string> options = {"--no-cursor"};
    options.insert(options.end(), simOptions.begin(), simOptions.end());
    HelpRun run;
    // The line ends around the body keep its last command apart from the final key.
    run.result = c.Run("key n\n" + body + "\nkey k\n", options);
    run.steps = LogSteps(c.Get("kvelin.log"));
    run.helpAfter = c.Get("HELP.TXT");
    return run;
}

const Shot& ReferencePosition(int percent) {
    static std::map<int, Shot> cache;
    auto it = cache.find(percent);
    if (it != cache.end()) return it->second;
    SimCase c;
    // For 35 this gives 34 "#Normal" lines, "#End" and 65 lines "x", 100 in all.
    std::string file = Repeated(percent - 1, "#Normal") + "#End\r\n" + Repeated(65, "x");
    RunHelp(c, file, "screenshot " + c.Path("ref.png") + "\nkey q\n");
    // Later insertions into a std::map do not move its elements, so references handed out earlier
    // stay valid.
    return cache[percent] = LoadShot(c.Path("ref.png"));
}
