// Turns a Linux console font (PSF1 or PSF2, gzip or plain, 8 x 16 with a Unicode table) into a C++ table of 256 glyphs indexed by CP852 byte.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/cp852.h"
#include "platform/host/write_beside.h"

namespace {

// Reads a font file whole, cuts it into glyphs and a map from code point to glyph number, and
// writes 256 of those glyphs out as C++ source. main runs the stages in order and stops at the
// first that fails; each failing stage has already printed its reason through Fail. Each output
// byte is turned into a code point, which is looked up in the map, so the order of glyphs in the
// font does not matter. Block shapes are drawn only when the map has no entry for them.
constexpr int kHeight = 16;
using Glyph = std::vector<uint8_t>;

// Bytes 1 to 31 and 127 show the symbols of the PC's character ROM rather than control codes.
constexpr char32_t kLowSymbols[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The constant false result lets a caller print its message and give up in one return statement.
bool Fail(const std::string& text) {
    std::fprintf(stderr, "confont: %s\n", text.c_str());
    return false;
}

// gzread reads plain files unchanged too.
bool ReadWhole(const char* path, std::vector<uint8_t>& data) {
    gzFile f = gzopen(path, "rb");
    if (!f) return Fail(std::string("cannot open ") + path);
    uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    // The loop ends both at the end of the data, where n is 0, and on a read or decompression
    // error, where n is -1.
    bool ok = n == 0;
    gzclose(f);
    return ok ? true : Fail(std::string("cannot read ") + path);
}

// The top byte is widened to unsigned first, since a value of 0x80 or more shifted by 24 would not
// fit in a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Glyphs and the code points that each one draws (the first glyph found for a code point wins).
bool ParsePsf(const std::vector<uint8_t>& d, std::vector<Glyph>& glyphs, std::map<char32_t, int>& byCode) {
    std::size_t count = 0, size = 0, start = 0;
    bool psf2 = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        if (!(d[2] & 0x02)) return Fail("the font has no Unicode table");
        count = (d[2] & 0x01) ? 512 : 256;
        size = d[3];
        start = 4;
    } else if (d.size() >= 32 && Le32(d.data()) == 0x864AB572u) {
        psf2 = true;
        start = Le32(&d[8]);
        if (!(Le32(&d[12]) & 1)) return Fail("the font has no Unicode table");
        count = Le32(&d[16]);
        size = Le32(&d[20]);
        if (Le32(&d[24]) != kHeight || Le32(&d[28]) != 8) return Fail("the font is not 8 x 16");
    } else {
        return Fail("not a PSF font");
    }
    // At 8 pixels across, a row takes one byte, so a glyph's size in bytes equals its height.
    if (size != kHeight) return Fail("the font is not 8 x 16");
    // Must come before the slicing below, which trusts these numbers. With size known to be 16,
    // the glyph data is at most 65536 bytes.
    if (count > 4096 || start + count * size > d.size()) return Fail("the font file is cut short");
    for (std::size_t g = 0; g < count; ++g)
        glyphs.emplace_back(d.begin() + start + g * size, d.begin() + start + (g + 1) * size);

    // The Unicode table starts right after the last glyph and has one run of entries per glyph, in
    // glyph order. With a 4-byte header and 256 glyphs it starts at 4 + 256 * 16 = 4100.
    std::size_t i = start + count * size;
    for (std::size_t g = 0; g < count && i < d.size(); ++g) {
        bool inSequence = false;  // after the sequence marker, combining sequences follow; they name no single code point
        while (i < d.size()) {
            char32_t cp;
            if (psf2) {
                uint8_t b = d[i];
                // Neither 0xFF nor 0xFE can occur in UTF-8 text, so both are tested before
                // decoding.
                if (b == 0xFF) { ++i; break; }
                if (b == 0xFE) { ++i; inSequence = true; continue; }
                std::size_t at = i;
                cp = cp852::DecodeUtf8(reinterpret_cast<const char*>(d.data()), d.size(), at);
                // The loop gets ahead only if the decoder has moved this position past the
                // character.
                i = at;
            } else {
                if (i + 1 >= d.size()) return Fail("the Unicode table is cut short");
                // Low byte first: 3A 26 gives 0x263A.
                cp = d[i] | d[i + 1] << 8;
                i += 2;
                if (cp == 0xFFFF) break;
                if (cp == 0xFFFE) { inSequence = true; continue; }
            }
            if (!inSequence) byCode.emplace(cp, static_cast<int>(g));
        }
    }
    return true;
}

// Block elements that some fonts lack are plain geometry.
bool MakeBlock(char32_t cp, const std::map<char32_t, int>& byCode, const std::vector<Glyph>& glyphs, Glyph& out) {
    // Cleared first, so a code point not handled here leaves a blank glyph behind.
    out.assign(kHeight, 0);
    switch (cp) {
    case 0x2580:  // upper half
        for (int r = 0; r < kHeight / 2; ++r) out[r] = 0xFF;
        return true;
    case 0x2584:  // lower half
        for (int r = kHeight / 2; r < kHeight; ++r) out[r] = 0xFF;
        return true;
    case 0x2588:
        for (int r = 0; r < kHeight; ++r) out[r] = 0xFF;
        return true;
    case 0x2593: {  // dark shade: the light shade turned over
        // Without a light shade to invert, rows alternate 0xDD and 0x77: six of eight pixels lit,
        // with the gaps shifted by two from row to row.
        auto light = byCode.find(0x2591);
        for (int r = 0; r < kHeight; ++r)
            out[r] = light != byCode.end() ? static_cast<uint8_t>(~glyphs[light->second][r])
                                           : static_cast<uint8_t>(r % 2 ? 0x77 : 0xDD);
        return true;
    }
    default:
        return false;
    }
}

bool WriteTable(const char* path, const std::vector<Glyph>& table, const char* source) {
    std::string text =
        "// The 8 x 16 console font, one glyph per CP852 byte; made at build time by confont from\n// ";
    text += source;
    text += ".\n#include \"platform/console/console_font.h\"\n\nconst uint8_t kConsoleFont[256][16] = {\n";
    char line[160];
    for (int b = 0; b < 256; ++b) {
        std::snprintf(line, sizeof line, "    {");
        text += line;
        for (int r = 0; r < kHeight; ++r) {
            // The last of the 16 values gets no comma.
            std::snprintf(line, sizeof line, "0x%02X%s", table[b][r], r + 1 < kHeight ? ", " : "");
            text += line;
        }
        std::snprintf(line, sizeof line, "},  // %02X\n", b);
        text += line;
    }
    text += "};\n";
    if (!WriteFileBeside(path, text)) return Fail(std::string("cannot write ") + path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: confont FONT.psf[.gz] OUTPUT.cpp\n");
        return 2;
    }
    std::vector<uint8_t> data;
    std::vector<Glyph> glyphs;
    std::map<char32_t, int> byCode;
    if (!ReadWhole(argv[1], data) || !ParsePsf(data, glyphs, byCode)) return 1;

    std::vector<Glyph> table(256, Glyph(kHeight, 0));
    std::string missing;
    for (int b = 0; b < 256; ++b) {
        char32_t cp = b < 32 ? kLowSymbols[b] : b == 127 ? char32_t(0x2302) : cp852::ToUnicode(static_cast<unsigned char>(b));
        // Only byte 0 of the low table has no symbol; its glyph stays blank.
        if (cp == 0) continue;
        auto it = byCode.find(cp);
        if (it != byCode.end()) {
            table[b] = glyphs[it->second];
        } else if (!MakeBlock(cp, byCode, glyphs, table[b]) && b >= 32 && b != 127) {
            char hex[16];
            std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(cp));
            // Collected rather than reported at once, so one run names every character the font
            // lacks.
            missing += hex;
        }
    }
    // The ROM symbols below 32 are a nicety and may stay blank; letters and lines may not.
    if (!missing.empty()) {
        Fail(std::string(argv[1]) + " lacks" + missing);
        return 1;
    }
    return WriteTable(argv[2], table, argv[1]) ? 0 : 1;
}
