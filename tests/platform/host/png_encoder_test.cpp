// The PNG encoder: what it encodes decodes to the same colours, and a picture it cannot encode is a reason, not a message on stderr.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/png_encoder.h"

namespace {

struct Decoded {
    bool ok = false;
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

Decoded Decode(const std::string& png) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return d;
    image.format = PNG_FORMAT_RGB;
    d.width = image.width;
    d.height = image.height;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    return d;
}

TEST(PngEncoder, EveryColourComesBackWhereItWasAndTheTopByteIsNotLookedAt) {
    // Three columns, two rows: a row mixed up with its columns would show.
    const std::vector<uint32_t> colours = {0xFF0000AAu, 0x00123456u, 0x80FFFFFFu,
                                           0xFFFF5555u, 0x00000000u, 0x7F00AA00u};
    std::string png, error;
    ASSERT_TRUE(EncodePng(colours.data(), 3, 2, png, error)) << error;
    EXPECT_TRUE(error.empty());
    const Decoded d = Decode(png);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 3u);
    EXPECT_EQ(d.height, 2u);
    EXPECT_EQ(d.rgb, (std::vector<uint8_t>{0x00, 0x00, 0xAA, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0x55, 0x55, 0x00, 0x00, 0x00, 0x00, 0xAA, 0x00}));
}

TEST(PngEncoder, APictureWithoutPixelsIsAReasonAndNoBytes) {
    const uint32_t colour = 0xFFFFFF;
    for (auto [width, height] : {std::pair{0, 1}, std::pair{1, 0}}) {
        std::string png = "left over", error;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(EncodePng(&colour, width, height, png, error)) << width << " x " << height;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(png.empty());
        EXPECT_NE(error, "");
    }
}

}  // namespace
