// Run-time conversions between UTF-8 and code page 852.
#include "platform/cp852.h"

// Both directions go one character at a time through the table in cp852.h; only the way into CP852
// can lose characters.
std::string Utf8ToCp852(std::string_view utf8, bool* allMapped) {
    std::string out;
    bool ok = true;
    std::size_t i = 0;
    while (i < utf8.size()) {
        int b = cp852::FromUnicode(cp852::DecodeUtf8(utf8.data(), utf8.size(), i));
        if (b < 0) {
            ok = false;
            // A malformed sequence decodes to 0xFFFFFFFF, which the table lacks, so it becomes '?'
            // too.
            b = '?';
        }
        out += static_cast<char>(b);
    }
    if (allMapped) *allMapped = ok;
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0159 gives C5 99: 0x159 >> 6 is 5, the low six bits are 0x19.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp852ToUtf8(std::string_view cp) {
    std::string out;
    // Every byte has a code point below U+10000, so three UTF-8 bytes are enough.
    for (unsigned char b : cp) AppendUtf8(out, cp852::ToUnicode(b));
    return out;
}
