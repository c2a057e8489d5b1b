// Registering the font images: their numbers, and images that are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "font_ink.h"
#include "platform/graph/font_format.h"

namespace {

// Gives each test a writable copy to spoil, so the shared image stays as it was for the tests that
// follow.
std::vector<unsigned char> Copy(const BgiImage& img) { return {img.data, img.data + img.size}; }

// Stores x low byte first, whatever the host's byte order: 0x40000000 becomes 00 00 00 40. The
// caller must leave four bytes from at onwards, since nothing here checks the vector's size.
void PutU32(std::vector<unsigned char>& v, std::size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>(x >> (8 * i));
}

// A registration that fails leaves its code for GraphResult; read it back and clear it.
int Register(const std::vector<unsigned char>& img, int& lastError) {
    // A buffer of exactly the image's size, so that a read past its end is a real overrun
    // (the sanitizer builds catch it) and not a read of a neighbour's bytes.
    std::unique_ptr<unsigned char[]> exact(new unsigned char[img.size() ? img.size() : 1]);
    // An empty vector may hand out a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (!img.empty()) std::memcpy(exact.get(), img.data(), img.size());
    // Reading the result clears it, so a code left by an earlier call can't be taken for this
    // registration's.
    GraphResult();
    int r = RegisterBGIfont(exact.get(), img.size());
    lastError = GraphResult();
    return r;
}

}  // namespace

using FontRegistration = GraphPageTest;

TEST_F(FontRegistration, EachImageGetsTheNumberOfItsInternalName) {
    // Registered in the start-up order, which differs from the numbers.
    const NamedImage* order[] = {&kFontImages[3], &kFontImages[2], &kFontImages[0],
                                 &kFontImages[4], &kFontImages[5], &kFontImages[7],
                                 &kFontImages[6], &kFontImages[1], &kFontImages[8]};
    for (const NamedImage* f : order) {
        EXPECT_EQ(RegisterBGIfont(f->image->data, f->image->size), f->number) << f->name;
        EXPECT_EQ(GraphResult(), grOk) << f->name;
        // Five zeroed bytes: the four copied from the image leave a terminator behind them.
        char name[5] = {};
        std::memcpy(name, f->image->data + fontimg::kOffName, 4);
        // The literal packs nine four-letter names in number order, so number n starts at (n - 1)
        // * 4: font 5 starts at 16, which is "SCRI".
        EXPECT_EQ(std::string(name), std::string("TRIPLITTSANSGOTHSCRISIMPTSCRLCOMEURO").substr((f->number - 1) * 4, 4));
    }
    // A second registration of the same image is harmless and gives the same number.
    EXPECT_EQ(RegisterBGIfont(EuroFontImage.data, EuroFontImage.size), EuroFont);
}

TEST_F(FontRegistration, SpoiltImagesAreRefusedWithTheirCodes) {
    using namespace fontimg;
    const std::vector<unsigned char> good = Copy(SimplexFontImage);
    const std::size_t n = good.size();
    uint32_t vertexCount = ReadU32(good.data() + kOffVertexCount);

    struct Case {
        const char* what;
        std::vector<unsigned char> image;
        int code;
    };
    std::vector<Case> cases;
    // Each call starts again from the good image, so a case carries only its own fault and its
    // code can't come from an earlier one.
    auto with = [&](const char* what, int code, auto change) {
        std::vector<unsigned char> img = good;
        change(img);
        cases.push_back({what, img, code});
    };
    with("bad signature", grInvalidFont, [](auto& v) { v[0] = 'X'; });
    with("bad version", grInvalidFont, [](auto& v) { v[kOffVersion] = 2; });
    with("unknown name", grInvalidFontNum, [](auto& v) { std::memcpy(&v[kOffName], "ABCD", 4); });
    with("name of the built-in font", grInvalidFontNum, [](auto& v) { std::memcpy(&v[kOffName], "DFLT", 4); });
    with("size field too large", grInvalidFont, [&](auto& v) { PutU32(v, kOffTotalSize, static_cast<uint32_t>(n + 1)); });
    // The offset itself still lies inside the image; only offset plus table length shows the
    // overrun.
    with("glyph table past the end", grInvalidFont, [&](auto& v) { PutU32(v, kOffGlyphTable, static_cast<uint32_t>(n - 10)); });
    // Close to the top of 32 bits: adding 16 already gives 0, so a sum kept in 32 bits would look
    // like a small, valid end.
    with("glyph table offset wraps", grInvalidFont, [](auto& v) { PutU32(v, kOffGlyphTable, 0xFFFFFFF0u); });
    with("vertices past the end", grInvalidFont, [&](auto& v) { PutU32(v, kOffVertices, static_cast<uint32_t>(n - 4)); });
    with("vertex count too large", grInvalidFont, [&](auto& v) { PutU32(v, kOffVertexCount, vertexCount + 1); });
    // 0x40000000 times 4 is 2^32, so a byte count worked out in 32 bits at four bytes a vertex
    // would come out as 0.
    with("vertex count wraps", grInvalidFont, [](auto& v) { PutU32(v, kOffVertexCount, 0x40000000u); });
    with("glyph runs past the vertices", grInvalidFont, [&](auto& v) {
        // 'A' is 65, so this overwrites the first four bytes of the entry 65 places into the
        // table. The value is the last valid vertex index, so it is the glyph's length that
        // carries it past the end.
        PutU32(v, kHeaderSize + 'A' * kGlyphEntrySize, vertexCount - 1);
    });
    with("glyph count wrong", grInvalidFont, [](auto& v) { v[kOffGlyphCount] = 255; });
    with("zero scale", grInvalidFont, [](auto& v) { v[kOffScaleX] = 0, v[kOffScaleX + 1] = 0; });
    // The cuts run from no bytes at all, through a header with nothing after it, to a single byte
    // missing.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{20}, std::size_t{kHeaderSize},
                            std::size_t{kHeaderSize + 100}, n / 2, n - 1}) {
        std::vector<unsigned char> img(good.begin(), good.begin() + static_cast<long>(cut));
        cases.push_back({"truncated", img, grInvalidFont});
    }

    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(Register(c.image, error), c.code) << c.what << " (" << c.image.size() << " bytes)";
        EXPECT_EQ(error, c.code) << c.what;
    }
    // Called directly because Register passes a real buffer even for an empty image; here the size
    // is plausible and only the pointer is bad.
    EXPECT_EQ(RegisterBGIfont(nullptr, 100), grInvalidFont);
    EXPECT_EQ(GraphResult(), grInvalidFont);
}

TEST_F(FontRegistration, ARefusedImageLeavesTheRegisteredFontInPlace) {
    ASSERT_EQ(RegisterBGIfont(SimplexFontImage.data, SimplexFontImage.size), SimplexFont);
    std::vector<unsigned char> bad = Copy(SimplexFontImage);
    // Only the vertex count is spoilt; the name is still that of the font registered above, so the
    // refusal concerns a number already in use.
    PutU32(bad, fontimg::kOffVertexCount, 0x7FFFFFFF);
    int error = 0;
    EXPECT_EQ(Register(bad, error), grInvalidFont);
    Ink ink = TextInk(SimplexFont, 4, LeftText, TopText, 10, 10, "Simplex");
    EXPECT_FALSE(ink.empty());
}

TEST_F(FontRegistration, UnregisteredFontFallsBackToTheBuiltInOne) {
    // Number 10 has no face: nothing ever registers it.
    GraphResult();
    SetTextStyle(10, 0, 4);
    EXPECT_EQ(GraphResult(), grFontNotFound);
    Ink lcom = TextInk(10, 4, LeftText, TopText, 10, 10, "Text");
    Ink builtIn = TextInk(DefaultFont, 4, LeftText, TopText, 10, 10, "Text");
    // Without this, two blank drawings would satisfy the comparison below.
    EXPECT_FALSE(builtIn.empty());
    EXPECT_EQ(lcom.pixels, builtIn.pixels);
    // 42 gets a different code from 10: it is refused as a number, while 10 is a number with no
    // font behind it.
    SetTextStyle(42, 0, 4);
    EXPECT_EQ(GraphResult(), grInvalidFontNum);
}

TEST(FontLiteral, CzechLettersBecomeTheirCodePageBytes) {
    // The bytes of code page 852 for the letters the screens use.
    std::string_view s = "Příliš žluťoučký kůň úpěl ďábelské ódy"_cp;
    const unsigned char expected[] = {0x50, 0xFD, 0xA1, 0x6C, 0x69, 0xE7, 0x20, 0xA7, 0x6C, 0x75, 0x9C, 0x6F,
                                      0x75, 0x9F, 0x6B, 0xEC, 0x20, 0x6B, 0x85, 0xE5, 0x20, 0xA3, 0x70, 0xD8,
                                      0x6C, 0x20, 0xD4, 0xA0, 0x62, 0x65, 0x6C, 0x73, 0x6B, 0x82, 0x20, 0xA2,
                                      0x64, 0x79};
    // One byte per character makes 38, where UTF-8 would need 53. Asserting the size first also
    // keeps memcmp from reading past the end of s.
    ASSERT_EQ(s.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(s.data(), expected, sizeof expected), 0);
    std::string_view caps = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"_cp;
    const unsigned char capBytes[] = {0xB5, 0xAC, 0xD2, 0x90, 0xB7, 0xD6, 0xD5, 0xE0,
                                      0xFC, 0xE6, 0x9B, 0xE9, 0xDE, 0xED, 0xA6};
    ASSERT_EQ(caps.size(), sizeof capBytes);
    EXPECT_EQ(std::memcmp(caps.data(), capBytes, sizeof capBytes), 0);
    EXPECT_EQ(std::string("Kč"_cp), std::string("K\x9F"));
}
