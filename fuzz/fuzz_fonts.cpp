// The font and driver image checks on arbitrary bytes; an image they accept must then draw every character safely.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const uint8_t control = in.Take();
    FuzzFreshMachine("");
    // The library may keep pointing into an image it accepted: keep it until the next input
    // has put the real fonts back.
    static std::vector<unsigned char> image;
    const int code = FuzzRun([&] {
        FuzzGraphicsOn();
        image.assign(in.data, in.data + in.size);
        if (control & 1) {
            int result = RegisterBGIdriver(image.data(), image.size());
            FUZZ_EXPECT(result < 0 || result == VGA);
            return;
        }
        int font = RegisterBGIfont(image.data(), image.size());
        if (font < 0) {
            FUZZ_EXPECT(GraphResult() == font);
            return;
        }
        FUZZ_EXPECT(font >= 1 && font <= 10);
        std::string all;
        for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
        for (int textSize : {1, 4, 10}) {
            SetTextStyle(font, (control >> 1) & 1, textSize);
            (void)TextWidth(all);
            (void)TextHeight(all);
            OutTextXY(320, 240, all);
            OutTextXY(-1000, 5000, all.substr(control % 255));
        }
    });
    FUZZ_EXPECT(code == -1);
    return 0;
}
