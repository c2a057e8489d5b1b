// The DOS text-file reader on arbitrary bytes: lines, characters and numbers against a plain model of the rules.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/dosfiles.h"

namespace {

// The text is everything before the first Ctrl+Z.
std::string Text(const uint8_t* data, size_t size) {
    std::string all(reinterpret_cast<const char*>(data), size);
    return all.substr(0, all.find('\x1a'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFreshMachine("");
    FuzzPut("f.txt", data, size);
    const std::string text = Text(data, size);

    TextFile f;
    Assign(f, "F.TXT");  // letter case does not matter
    FUZZ_EXPECT(Reset(f) == 0);
    std::vector<std::string> lines;
    while (!Eof(f)) {
        std::string line;
        FUZZ_EXPECT(ReadLn(f, line) == 0);
        lines.push_back(line);
        FUZZ_EXPECT(lines.size() <= text.size());  // every line takes at least one byte
    }
    FUZZ_EXPECT(lines == DosLines(text));
    std::string past = "x";
    FUZZ_EXPECT(ReadLn(f, past) == 0 && past.empty());
    FUZZ_EXPECT(Close(f) == 0);

    FUZZ_EXPECT(Reset(f) == 0);
    std::string chars;
    for (;;) {
        char c = 0;
        FUZZ_EXPECT(ReadChar(f, c) == 0);
        if (c == '\x1a') break;
        chars += c;
        FUZZ_EXPECT(chars.size() <= text.size());
    }
    FUZZ_EXPECT(chars == text);
    FUZZ_EXPECT(Close(f) == 0);

    // Numbers: each read either gives a number or fails with 106 and stays where it was.
    FUZZ_EXPECT(Reset(f) == 0);
    for (size_t reads = 0; !Eof(f); ++reads) {
        FUZZ_EXPECT(reads <= text.size());
        long n = 0;
        int rc = ReadIntLn(f, n);
        if (rc != 0) {
            FUZZ_EXPECT(rc == 106);
            break;
        }
    }
    FUZZ_EXPECT(Close(f) == 0);
    return 0;
}
