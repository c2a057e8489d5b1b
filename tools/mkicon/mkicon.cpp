// mkicon: draws the program's icon with its own graphics library and fonts (the menu's
// backdrop, its light blue question mark and its Gothic lettering) and writes it as PNG at
// each size a desktop asks for, and one size as a C++ source for the window's own icon.
//
//   mkicon OUTDIR WINDOW_ICON.cpp WINDOW_SIZE
//
// writes OUTDIR/icon-N.png for N = 16, 32, 48, 64, 128 and 256, the web page's icon-192.png,
// icon-512.png and icon-maskable-512.png, and WINDOW_ICON.cpp with the bytes of icon-WINDOW_SIZE.png.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bgi_images.h"
#include "platform/graph.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_state.h"
#include "platform/host/png_encoder.h"
#include "platform/host/write_beside.h"
#include "platform/sim/sim.h"
#include "platform/system.h"
#include "ui/backdrop.h"

// The tool draws with the platform alone; the program itself never runs.
void ProgramMain() {}

namespace {

struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    int w() const { return x2 - x1 + 1; }
    int h() const { return y2 - y1 + 1; }
};

// A black page, marked changed so that the text code draws every text on it anew.
void ClearPage() {
    SetViewPort(0, 0, kPageWidth - 1, kPageHeight - 1, true);
    ClearViewPort();
}

// Where text drawn left- and top-justified at (0, 0) puts its ink: drawn on a cleared page
// at a place with room all round and measured; the page is then put back as it was.
Box InkOf(int font, int size, const std::string& text) {
    constexpr int kOx = 200, kOy = 120;
    static uint8_t saved[kPageHeight][kPageWidth];
    std::memcpy(saved, graphPage.pixels, sizeof saved);
    const GraphSettings settings = graphSettings;
    ClearPage();
    SetTextStyle(font, 0, size);
    SetTextJustify(LeftText, TopText);
    SetColor(15);
    OutTextXY(kOx, kOy, text);
    Box b{kPageWidth, kPageHeight, -1, -1};
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x)
            if (graphPage.pixels[y][x]) {
                b.x1 = std::min(b.x1, x - kOx);
                b.y1 = std::min(b.y1, y - kOy);
                b.x2 = std::max(b.x2, x - kOx);
                b.y2 = std::max(b.y2, y - kOy);
            }
    std::memcpy(graphPage.pixels, saved, sizeof saved);
    StampRect(0, 0, kPageWidth - 1, kPageHeight - 1);
    graphSettings = settings;
    return b.x2 < 0 ? Box{} : b;
}

// Text whose ink is centred on (cx, cy), its strokes made `weight` pixels wide the way the
// program makes bold text, by drawing it again one pixel further right (and here also lower);
// with a shadow, the same in black one pixel further down and right first.
void CentredText(int font, int size, const std::string& text, int cx, int cy, int color,
                 int weight, bool shadow) {
    Box b = InkOf(font, size, text);
    int x = cx - (b.x1 + b.x2 + weight) / 2, y = cy - (b.y1 + b.y2 + weight) / 2;
    SetTextStyle(font, 0, size);
    SetTextJustify(LeftText, TopText);
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        SetColor(pass == 0 ? 0 : color);
        int off = pass == 0 ? 1 : 0;
        for (int dy = 0; dy < weight; ++dy)
            for (int dx = 0; dx < weight; ++dx) OutTextXY(x + dx + off, y + dy + off, text);
    }
}

// The backdrop as the menu paints it, on a square of n pixels: the pattern, the light blue
// border and (where there is room) the blue one inside it.
void Backdrop(int n) {
    SetViewPort(0, 0, n - 1, n - 1, true);
    SetFillPattern(kBackdropPattern, 8);
    SetColor(9);
    Bar3D(0, 0, n - 1, n - 1, 0, true);
    if (n >= 32) {
        SetColor(1);
        Bar3D(1, 1, n - 2, n - 2, 0, true);
    }
}

// What each size shows, drawn at `scale` times smaller and enlarged: the large ones the
// title's light blue question mark behind a Gothic K, the small ones a heavier Triplex K
// and then none of the question mark to blur into it. Centres are in the drawn pixels.
struct Lettering {
    int font, size;
    const char* text;
    int color, weight;
    bool shadow;
    int cx, cy;
};
struct Design {
    int pixels, scale;
    Lettering marks[2];
    int count;
    // The web page's icons: a name of their own; for the maskable one (which a phone crops to
    // a circle or a rounded square) the lettering inset from every edge; the large ones drawn
    // at half their size (the page is 480 pixels high) and written enlarged.
    const char* name = nullptr;
    int inset = 0;
    int enlarge = 1;
};
const Design kDesigns[] = {
    {16, 1, {{SmallFont, 6, "K", 15, 2, false, 8, 8}}, 1},
    {32, 1, {{TriplexFont, 4, "K", 15, 2, false, 16, 16}}, 1},
    {48, 1, {{SansSerifFont, 5, "?", 9, 2, false, 36, 21}, {TriplexFont, 5, "K", 15, 2, true, 19, 25}}, 2},
    {64, 1, {{SansSerifFont, 7, "?", 9, 2, false, 45, 26}, {TriplexFont, 7, "K", 15, 2, true, 26, 33}}, 2},
    {128, 1, {{SansSerifFont, 10, "?", 9, 3, false, 88, 52}, {GothicFont, 9, "K", 15, 3, true, 54, 66}}, 2},
    {256, 2, {{SansSerifFont, 10, "?", 9, 3, false, 88, 52}, {GothicFont, 9, "K", 15, 3, true, 54, 66}}, 2},
    {192, 3, {{SansSerifFont, 7, "?", 9, 2, false, 45, 26}, {TriplexFont, 7, "K", 15, 2, true, 26, 33}}, 2,
     "icon-192"},
    {256, 2, {{SansSerifFont, 10, "?", 9, 3, false, 88, 52}, {GothicFont, 9, "K", 15, 3, true, 54, 66}}, 2,
     "icon-512", 0, 2},
    // The lettering within the circle that every mask keeps (80 % across): the middle half.
    {256, 1, {{SansSerifFont, 10, "?", 9, 3, false, 88, 52}, {GothicFont, 9, "K", 15, 3, true, 54, 66}}, 2,
     "icon-maskable-512", 64, 2},
};

// The lettering goes on a page filled with a colour that the icon never uses, so that the
// shadow's black is told from the backdrop showing through.
constexpr int kSeeThrough = 6;

// One icon on the page's top-left corner: the backdrop at its own size, then the lettering
// drawn apart and laid over it, each drawn pixel made scale x scale.
void DrawIcon(const Design& d) {
    const int n = d.pixels, drawn = (n - 2 * d.inset) / d.scale;
    ClearPage();
    SetFillStyle(SolidFill, kSeeThrough);
    Bar(0, 0, drawn - 1, drawn - 1);
    SetViewPort(0, 0, drawn - 1, drawn - 1, true);
    for (int i = 0; i < d.count; ++i) {
        const Lettering& l = d.marks[i];
        CentredText(l.font, l.size, l.text, l.cx, l.cy, l.color, l.weight, l.shadow);
    }
    std::vector<uint8_t> layer(static_cast<size_t>(drawn) * drawn);
    for (int y = 0; y < drawn; ++y)
        for (int x = 0; x < drawn; ++x) layer[static_cast<size_t>(y) * drawn + x] = graphPage.pixels[y][x];
    ClearPage();
    Backdrop(n);
    const int edge = std::max(n >= 32 ? 2 : 1, d.inset);  // the borders stay in view
    for (int y = edge; y < n - edge; ++y)
        for (int x = edge; x < n - edge; ++x) {
            int c = layer[static_cast<size_t>((y - d.inset) / d.scale) * drawn + (x - d.inset) / d.scale];
            if (c != kSeeThrough) PutPixel(x, y, c);
        }
    SetViewPort(0, 0, kPageWidth - 1, kPageHeight - 1, true);
}

// The page's top-left n / enlarge pixels square, each made enlarge x enlarge, as an n x n RGB
// PNG in memory.
bool EncodeIcon(int n, int enlarge, std::string& out, std::string& error) {
    std::vector<uint32_t> colours(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            colours[static_cast<size_t>(y) * n + x] = graphPage.palette[graphPage.pixels[y / enlarge][x / enlarge] & 15];
    return EncodePng(colours.data(), n, n, out, error);
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    if (WriteFileBeside(path, bytes)) return true;
    std::fprintf(stderr, "mkicon: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

std::string AsSource(const std::string& png, int n) {
    std::string s = "// The window's icon, " + std::to_string(n) + " x " + std::to_string(n) +
                    " pixels, as PNG: made by mkicon, do not edit.\n"
                    "#include \"platform/sdl/sdl_window_icon.h\"\n\n"
                    "const unsigned char kWindowIconPng[] = {";
    for (size_t i = 0; i < png.size(); ++i) {
        if (i % 16 == 0) s += "\n   ";
        s += " " + std::to_string(static_cast<unsigned char>(png[i])) + ",";
    }
    s += "\n};\nconst std::size_t kWindowIconPngSize = sizeof kWindowIconPng;\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mkicon OUTDIR WINDOW_ICON.cpp WINDOW_SIZE\n");
        return 2;
    }
    const std::string outDir = argv[1], sourcePath = argv[2];
    const int windowSize = std::atoi(argv[3]);
    if (std::none_of(std::begin(kDesigns), std::end(kDesigns),
                     [&](const Design& d) { return d.pixels == windowSize; })) {
        std::fprintf(stderr, "mkicon: no icon of %s pixels is made\n", argv[3]);
        return 2;
    }
    SimResetForTests();
    int driver = Detect, mode = 0;
    if (RegisterBGIdriver(EgaVgaDriverImage.data, EgaVgaDriverImage.size) < 0 ||
        RegisterBGIfont(GothicFontImage.data, GothicFontImage.size) < 0 ||
        RegisterBGIfont(SansSerifFontImage.data, SansSerifFontImage.size) < 0 ||
        RegisterBGIfont(TriplexFontImage.data, TriplexFontImage.size) < 0 ||
        RegisterBGIfont(SmallFontImage.data, SmallFontImage.size) < 0) {
        std::fprintf(stderr, "mkicon: %s\n", GraphErrorMsg(GraphResult()).c_str());
        return 1;
    }
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) {
        std::fprintf(stderr, "mkicon: the graphics do not start\n");
        return 1;
    }
    for (const Design& d : kDesigns) {
        const int n = d.pixels * d.enlarge;
        DrawIcon(d);
        std::string png, error;
        if (!EncodeIcon(n, d.enlarge, png, error)) {
            std::fprintf(stderr, "mkicon: cannot encode the %d px icon: %s\n", n, error.c_str());
            return 1;
        }
        std::string path = outDir + "/" + (d.name ? d.name : "icon-" + std::to_string(n)) + ".png";
        if (!WriteWhole(path, png)) return 1;
        if (n == windowSize && !d.name && !WriteWhole(sourcePath, AsSource(png, n))) return 1;
    }
    return 0;
}
