// Text in code page 852: UTF-8 literals in the source become CP852 bytes at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp852 {

// Unicode code points of bytes 128..255 of code page 852.
inline constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// The CP852 byte for a code point, or -1 when the code page lacks it.
constexpr int FromUnicode(char32_t c) {
    if (c < 128) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (kHigh[i] == c) return 128 + i;
    return -1;
}

// The code point that a CP852 byte stands for.
constexpr char32_t ToUnicode(unsigned char b) { return b < 128 ? b : kHigh[b - 128]; }

// Decodes one UTF-8 sequence starting at s[i]; advances i.
constexpr char32_t DecodeUtf8(const char* s, std::size_t n, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFFFFFFu;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= n) return 0xFFFFFFFFu;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <Utf8Literal L>
consteval std::size_t EncodedLength() {
    std::size_t i = 0, len = 0;
    while (i < sizeof(L.text) - 1) {
        DecodeUtf8(L.text, sizeof(L.text) - 1, i);
        ++len;
    }
    return len;
}

// Not constexpr on purpose: reaching it during constant evaluation stops the build.
inline void CharacterMissingFromCodePage852() {}

template <Utf8Literal L>
consteval std::array<char, EncodedLength<L>()> Encode() {
    std::array<char, EncodedLength<L>()> out{};
    std::size_t i = 0, k = 0;
    while (i < sizeof(L.text) - 1) {
        int b = FromUnicode(DecodeUtf8(L.text, sizeof(L.text) - 1, i));
        if (b < 0) CharacterMissingFromCodePage852();
        out[k++] = static_cast<char>(b);
    }
    return out;
}

template <Utf8Literal L>
inline constexpr auto kEncoded = Encode<L>();

}  // namespace cp852

// "Nápověda"_cp is the CP852 text of the literal; it converts to std::string.
template <cp852::Utf8Literal L>
constexpr std::string_view operator""_cp() {
    return std::string_view(cp852::kEncoded<L>.data(), cp852::kEncoded<L>.size());
}

// Run-time conversions, for tools, tests and the windowed console.
std::string Utf8ToCp852(std::string_view utf8, bool* allMapped = nullptr);
std::string Cp852ToUtf8(std::string_view cp);
// Appends one code point (below U+10000) as UTF-8.
void AppendUtf8(std::string& out, char32_t c);
