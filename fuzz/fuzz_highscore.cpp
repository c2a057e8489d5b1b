// The high-score field reader on arbitrary bytes, against the field rule: a leading 0, or up to 28 digits and a comma.
#include <string>

#include "fuzz_support.h"
#include "scores/highscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFreshMachine("");
    std::string all(reinterpret_cast<const char*>(data), size);
    const bool noFile = size == 1 && data[0] == 0xFF;  // one input stands for a missing file
    if (noFile) {
        std::remove("record.dat");
    } else {
        FuzzPut("record.dat", data, size);
    }
    std::string score = "untouched";
    const int code = FuzzRun([&] { ReadHighScore(score); });

    std::string expected;
    bool valid;
    const std::string text = all.substr(0, all.find('\x1a'));
    if (noFile) {
        expected = "0";
        valid = true;
        FUZZ_EXPECT(FuzzGet("record.dat") == "0");
    } else if (!text.empty() && text[0] == '0') {
        expected = "0";
        valid = true;
    } else {
        size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        valid = digits < text.size() && text[digits] == ',' && digits <= 28;
        expected = text.substr(0, digits);
    }
    if (valid) {
        FUZZ_EXPECT(code == -1);
        FUZZ_EXPECT(score == expected);
    } else {
        FUZZ_EXPECT(code == 1);
    }
    return 0;
}
