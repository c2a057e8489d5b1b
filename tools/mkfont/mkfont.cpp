// mkfont: turns a Hershey face into one of the program's stroked-font images, as C++ source.
//
//   mkfont NAME HERSHEY_DIR OUTPUT.cpp SYMBOL [--corrupt]
//
// NAME is the four-letter internal name (TRIP, LITT, ..., or DFLT for the built-in font);
// the face, its scales and its weight come from the table below. --corrupt spoils the
// signature, for the build that shows the font error report.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compose.h"
#include "hershey.h"
#include "platform/graph/font_format.h"
#include "platform/host/write_beside.h"

namespace {

struct FaceSpec {
    const char* name;
    const char* file;      // the Hershey face
    double scaleX, scaleY; // pixels per design unit at size 4
    int weight;            // how many parallel strokes the face's own lines have
    double descender;      // descenders shortened to this share (1 = as drawn)
    double monoAdvance;    // fixed pitch in design units, 0 = proportional
    bool tallBraces;       // braces stretched to span the menu rows they group
    double tallMarks;      // marks over capitals flattened to this share, for close lines
    int fitted[2];         // text sizes whose pixels the marks over capitals are laid on (0: none)
};

// The scales are chosen so that the screens lay out as they should: the Small face puts
// the bars of the main menu's help line on its arrowheads and keeps help lines 12 pixels
// apart clear of each other, with the marks over its capitals laid on the pixels of the two
// sizes the screens draw it at; Euro fits the longest menu label left of the values; Gothic
// and SansSerif make one title of "Kvelinada" and its "?"; SansSerif fits the new-game
// labels into their frames.
constexpr FaceSpec kFaces[] = {
    {"TRIP", "rowmant", 1.000, 1.000, 3, 1.0, 0, false, 1.0, {0, 0}},
    {"LITT", "rowmans", 0.317, 0.280, 1, 0.5, 0, false, 0.8, {4, 5}},
    {"SANS", "futuram", 0.850, 0.850, 2, 1.0, 0, true, 1.0, {0, 0}},
    {"GOTH", "gothiceng", 1.400, 1.400, 2, 1.0, 0, false, 1.0, {0, 0}},
    {"SCRI", "scripts", 1.000, 1.000, 1, 1.0, 0, false, 1.0, {0, 0}},
    {"SIMP", "rowmans", 1.000, 1.000, 1, 1.0, 0, false, 1.0, {0, 0}},
    {"TSCR", "scriptc", 1.000, 1.000, 2, 1.0, 0, false, 1.0, {0, 0}},
    {"LCOM", "timesi", 1.000, 1.000, 2, 1.0, 0, false, 1.0, {0, 0}},
    {"EURO", "timesr", 1.500, 1.500, 2, 1.0, 0, false, 1.0, {0, 0}},
    {"DFLT", "rowmans", 0.333, 0.333, 1, 0.8, 24, false, 1.0, {0, 0}},
};

void PutU16(std::vector<unsigned char>& v, std::size_t at, uint16_t x) {
    v[at] = static_cast<unsigned char>(x & 0xFF);
    v[at + 1] = static_cast<unsigned char>(x >> 8);
}
void PutU32(std::vector<unsigned char>& v, std::size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<unsigned char>((x >> (8 * i)) & 0xFF);
}
void AppendI16(std::vector<unsigned char>& v, int x) {
    uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(x));
    v.push_back(static_cast<unsigned char>(u & 0xFF));
    v.push_back(static_cast<unsigned char>(u >> 8));
}

// A scale as the image stores it, in thousandths.
uint16_t Milli(double scale) { return static_cast<uint16_t>(std::lround(scale * 1000)); }

int Grid(double units) { return static_cast<int>(std::lround(units * fontimg::kGridPerUnit)); }

void Reshape(std::vector<Glyph>& ascii, const FaceSpec& face) {
    for (Glyph& g : ascii)
        for (Stroke& s : g.strokes)
            for (Pt& p : s)
                if (p.y > 0) p.y *= face.descender;
    if (face.tallBraces) {
        // Braces of our own, 50 units tall, that group the main menu's rows: a hook at each
        // end and a point in the middle, drawn twice side by side for the face's weight. They
        // stay narrow, so that the label beside the point stays clear of them.
        static const double kBrace[][2] = {
            {-3, -25}, {-1.8, -24.6}, {-0.8, -23.8}, {-0.2, -22.5}, {0, -21}, {0, -5},
            {0.3, -3}, {1.2, -1.3},   {3, 0},        {1.2, 1.3},    {0.3, 3}, {0, 5},
            {0, 21},   {-0.2, 22.5},  {-0.8, 23.8},  {-1.8, 24.6},  {-3, 25},
        };
        for (char c : {'{', '}'}) {
            Glyph& g = ascii[c - 32];
            double dir = c == '}' ? 1 : -1;
            g.strokes.clear();
            for (double dx : {0.0, 0.6}) {
                Stroke s;
                for (const auto& p : kBrace) s.push_back({dir * p[0] + dx - 0.3, p[1] - 0.5});
                g.strokes.push_back(s);
            }
            g.left = -3.5, g.right = 3.5;
        }
    }
    if (std::string(face.name) == "LITT") {
        // The main menu's help line draws "| |" as an up and a down arrow: a little more room
        // after the bar puts the second bar on the second arrowhead, eight pixels on.
        ascii['|' - 32].right += 2;
    }
    if (face.monoAdvance > 0) {
        for (Glyph& g : ascii) {
            double mid = (g.left + g.right) / 2;
            g.left = mid - face.monoAdvance / 2;
            g.right = mid + face.monoAdvance / 2;
        }
    }
}

std::vector<unsigned char> BuildImage(const FaceSpec& face, const std::array<Glyph, 256>& glyphs,
                                      const FaceShape& shape) {
    using namespace fontimg;
    std::vector<unsigned char> img(kHeaderSize + kGlyphCount * kGlyphEntrySize, 0);
    std::vector<unsigned char> verts;
    uint32_t vertexCount = 0;
    double ascent = 0, descent = 0;
    for (int c = 0; c < kGlyphCount; ++c) {
        const Glyph& g = glyphs[c];
        uint32_t first = vertexCount;
        for (const Stroke& s : g.strokes) {
            for (const Pt& p : s) {
                AppendI16(verts, Grid(p.x - g.left));
                AppendI16(verts, Grid(p.y));
                ++vertexCount;
                ascent = std::min(ascent, p.y);
                descent = std::max(descent, p.y);
            }
            AppendI16(verts, kPenUp);
            AppendI16(verts, 0);
            ++vertexCount;
        }
        std::size_t at = kHeaderSize + c * kGlyphEntrySize;
        PutU32(img, at, first);
        PutU16(img, at + 4, static_cast<uint16_t>(vertexCount - first));
        PutU16(img, at + 6, static_cast<uint16_t>(static_cast<int16_t>(Grid(g.right - g.left))));
    }
    std::memcpy(img.data() + kOffSignature, kSignature, sizeof kSignature);
    PutU16(img, kOffVersion, kVersion);
    std::memcpy(img.data() + kOffName, face.name, 4);
    PutU16(img, kOffGlyphCount, kGlyphCount);
    PutU16(img, kOffCapTop, static_cast<uint16_t>(static_cast<int16_t>(Grid(shape.capTop))));
    PutU16(img, kOffXTop, static_cast<uint16_t>(static_cast<int16_t>(Grid(shape.xTop))));
    PutU16(img, kOffDescent, static_cast<uint16_t>(static_cast<int16_t>(Grid(descent))));
    PutU16(img, kOffAscent, static_cast<uint16_t>(static_cast<int16_t>(Grid(ascent))));
    PutU16(img, kOffScaleX, Milli(face.scaleX));
    PutU16(img, kOffScaleY, Milli(face.scaleY));
    PutU32(img, kOffGlyphTable, kHeaderSize);
    PutU32(img, kOffVertices, static_cast<uint32_t>(img.size()));
    PutU32(img, kOffVertexCount, vertexCount);
    img.insert(img.end(), verts.begin(), verts.end());
    PutU32(img, kOffTotalSize, static_cast<uint32_t>(img.size()));
    return img;
}

bool WriteSource(const std::string& path, const std::string& symbol, const FaceSpec& face,
                 const std::vector<unsigned char>& img) {
    std::ostringstream out;
    out << "// Made by mkfont from the Hershey face " << face.file << ": the " << face.name
            << " stroked font.\n";
    out << "#include \"platform/bgi_images.h\"\n#include \"platform/graph/font_format.h\"\n\n";
    out << "namespace {\nalignas(4) const unsigned char kData[" << img.size() << "] = {";
    for (std::size_t i = 0; i < img.size(); ++i) {
        if (i % 20 == 0) out << "\n   ";
        out << ' ' << static_cast<int>(img[i]) << ',';
    }
    out << "\n};\n}  // namespace\n\n";
    out << "extern const BgiImage " << symbol << " = {kData, sizeof kData};\n";
    return WriteFileBeside(path, out.str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: mkfont NAME HERSHEY_DIR OUTPUT.cpp SYMBOL [--corrupt]\n";
        return 2;
    }
    std::string name = argv[1], dir = argv[2], output = argv[3], symbol = argv[4];
    bool corrupt = argc > 5 && std::string(argv[5]) == "--corrupt";
    const FaceSpec* face = nullptr;
    for (const FaceSpec& f : kFaces)
        if (name == f.name) face = &f;
    if (!face) {
        std::cerr << "mkfont: unknown font name " << name << "\n";
        return 2;
    }
    std::string error;
    std::vector<Glyph> ascii = LoadHersheyFile(dir + "/" + face->file + ".jhf", error);
    if (ascii.empty()) {
        std::cerr << "mkfont: " << error << "\n";
        return 1;
    }
    Reshape(ascii, *face);
    double minX, maxX, capTop, xTop, maxY;
    if (!InkExtent(ascii['H' - 32], minX, maxX, capTop, maxY) ||
        !InkExtent(ascii['x' - 32], minX, maxX, xTop, maxY)) {
        std::cerr << "mkfont: the face has no H or x to measure\n";
        return 1;
    }
    FaceShape shape{capTop, xTop, face->weight, face->tallMarks, fontimg::kGridPerUnit, {}};
    for (int size : face->fitted)
        if (size > 0)
            shape.fittedSizes.push_back({fontimg::PixelsPerStep(Milli(face->scaleX), size),
                                         fontimg::PixelsPerStep(Milli(face->scaleY), size)});
    std::array<Glyph, 256> glyphs = ComposeCodePage(ascii, shape);
    std::vector<unsigned char> img = BuildImage(*face, glyphs, shape);
    if (corrupt) img[0] ^= 0xFF;
    if (!WriteSource(output, symbol, *face, img)) {
        std::cerr << "mkfont: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
