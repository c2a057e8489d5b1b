// Text is drawn from runs of pixels worked out once per glyph; they must set exactly the
// pixels that stroking the glyph's lines sets, clipped or not, in every face and size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "font_ink.h"
#include "platform/graph/font_format.h"
#include "platform/graph/graph_draw.h"
#include "platform/graph/graph_text.h"

namespace {

using FontRuns = FontPageTest;

// The glyphs of text drawn stroke by stroke with the line rasteriser, left and bottom
// justified at (x, y) of the viewport.
void StrokeText(const SizedFont& s, int x, int y, const std::string& text, int color) {
    double pen = graphSettings.vpX1 + x;
    const int oy = graphSettings.vpY1 + y;
    for (unsigned char c : text) {
        const int ox = static_cast<int>(std::lround(pen));
        int points = 0, px = 0, py = 0;
        const LoadedFont& f = *s.font;
        for (uint32_t i = f.first[c]; i < f.first[c] + f.count[c]; ++i) {
            if (f.xs[i] == fontimg::kPenUp) {
                if (points == 1) DrawSolidSegment(px, py, px, py, color);
                points = 0;
                continue;
            }
            const int nx = ox + static_cast<int>(std::lround(f.xs[i] * s.sx));
            const int ny = oy + static_cast<int>(std::lround(f.ys[i] * s.sy));
            if (points > 0) DrawSolidSegment(px, py, nx, ny, color);
            px = nx, py = ny;
            ++points;
        }
        pen += s.advance[c];
    }
}

TEST_F(FontRuns, EveryGlyphMatchesItsStrokesInEveryFaceAndSize) {
    static uint8_t runs[kPageHeight][kPageWidth];
    // A viewport that cuts glyphs at all four edges, then the whole screen, where glyphs
    // whole on the page come close to its right edge too.
    for (const ClipBox view : {ClipBox{20, 15, 600, 460}, ClipBox{0, 0, 639, 479}})
    for (int font = 0; font <= 9; ++font) {
        SetViewPort(view.x1, view.y1, view.x2, view.y2, true);
        SetTextJustify(LeftText, BottomText);
        for (int size = 1; size <= kTextSizes; ++size) {
            SetTextStyle(font, 0, size);
            ASSERT_EQ(GraphResult(), grOk) << "font " << font;
            const SizedFont& s = SizedGlyphs(textFonts[font], size);
            // Sixteen lines of sixteen codes, each in its own colour, spread over and past the viewport.
            auto line = [](int k) {
                std::string t;
                for (int c = 16 * k; c < 16 * k + 16; ++c) t += static_cast<char>(c == 0 ? ' ' : c);
                return t;
            };
            // On the whole screen every other line ends at its right edge, give or take a pixel or two.
            const bool whole = view.x1 == 0;
            auto lx = [&](int k) {
                return whole && k % 2 ? 639 - TextWidth(line(k)) + k % 4 - 2 : -12 + (k % 3) * 9;
            };
            auto ly = [size](int k) { return -8 + k * (8 + 3 * size); };
            auto drawLines = [&] {
                for (int k = 0; k < 16; ++k) {
                    SetColor(1 + k % 15);
                    OutTextXY(lx(k), ly(k), line(k));
                }
            };
            ClearDevice();
            drawLines();
            std::memcpy(runs, graphPage.pixels, sizeof runs);
            // Drawn again over a cleared page, twice: the second time each text sets its glyphs
            // where it placed them before, clipped ones and whole ones alike.
            for (int again = 1; again <= 2; ++again) {
                ClearDevice();
                drawLines();
                EXPECT_EQ(std::memcmp(runs, graphPage.pixels, sizeof runs), 0)
                    << "drawn again (" << again << ") view " << view.x1 << " font " << font << " size " << size;
            }
            ClearDevice();
            for (int k = 0; k < 16; ++k) StrokeText(s, lx(k), ly(k), line(k), 1 + k % 15);
            int differ = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < kPageHeight; ++y)
                for (int x = 0; x < kPageWidth; ++x)
                    if (runs[y][x] != graphPage.pixels[y][x] && differ++ == 0) firstX = x, firstY = y;
            EXPECT_EQ(differ, 0) << "view " << view.x1 << " font " << font << " size " << size << ", first at " << firstX << ", "
                                 << firstY;
            EXPECT_GT(PageInk().pixels, 500) << "font " << font << " size " << size;
        }
    }
}

}  // namespace

namespace {

// A text drawn again comes back whole, whatever touched its pixels in between; drawn again
// with nothing in between it changes nothing (and the page does not count as changed).
TEST_F(FontRuns, ATextDrawnAgainComesBackOverWhateverTouchedIt) {
    struct Overdraw {
        const char* name;
        void (*draw)();
    };
    const Overdraw cases[] = {
        {"a bar over half of it", [] { SetFillStyle(SolidFill, 4); Bar(300, 230, 400, 260); }},
        {"one pixel of its ink", [] {
             for (int y = 0; y < kPageHeight; ++y)
                 for (int x = 0; x < kPageWidth; ++x)
                     if (graphPage.pixels[y][x] == 14) return PutPixel(x, y, 0);
         }},
        {"a line across it", [] { SetColor(0); Line(250, 240, 420, 241); }},
        {"the same text in black", [] { SetColor(0); OutTextXY(320, 240, "Kvelinada"); }},
        {"a cleared viewport", [] { SetViewPort(330, 200, 360, 280, true); ClearViewPort(); SetViewPort(0, 0, 639, 479, true); }},
        {"a new mode", [] { SetGraphMode(VGAHi); }},
    };
    for (const Overdraw& o : cases) {
        ClearDevice();
        SetTextStyle(GothicFont, 0, 6);
        SetTextJustify(CenterText, CenterTextV);
        SetColor(14);
        OutTextXY(320, 240, "Kvelinada");
        static uint8_t drawn[kPageHeight][kPageWidth];
        std::memcpy(drawn, graphPage.pixels, sizeof drawn);
        ASSERT_GT(PageInk().pixels, 1000) << o.name;
        // Twice: the second time the text is drawn from its glyphs as placed the first time.
        for (int round = 1; round <= 2; ++round) {
            o.draw();
            ASSERT_NE(std::memcmp(drawn, graphPage.pixels, sizeof drawn), 0) << o.name << " changed nothing";
            // What lies outside the text may stay changed; every pixel of the text is back.
            SetTextStyle(GothicFont, 0, 6);
            SetTextJustify(CenterText, CenterTextV);
            SetColor(14);
            OutTextXY(320, 240, "Kvelinada");
            int missing = 0;
            for (int y = 0; y < kPageHeight; ++y)
                for (int x = 0; x < kPageWidth; ++x) missing += drawn[y][x] == 14 && graphPage.pixels[y][x] != 14;
            EXPECT_EQ(missing, 0) << o.name << ", round " << round;
        }
    }
}

TEST_F(FontRuns, ARegisteredFontReplacesWhatADrawnTextLooksLike) {
    // The same text in the same slot, drawn again once a different face has been registered
    // under that number, is drawn in the new face.
    SetTextStyle(SmallFont, 0, 4);
    SetColor(15);
    ClearDevice();
    OutTextXY(100, 100, "Kvelinada");
    const Ink small = PageInk();
    auto image = std::vector<unsigned char>(SimplexFontImage.data, SimplexFontImage.data + SimplexFontImage.size);
    std::memcpy(image.data() + 10, "LITT", 4);  // the Simplex strokes under the Small font's name
    ASSERT_EQ(RegisterBGIfont(image.data(), image.size()), SmallFont);
    // Drawn over the old face: the new strokes add ink the old ones did not have.
    OutTextXY(100, 100, "Kvelinada");
    EXPECT_GT(PageInk().pixels, small.pixels);
    ASSERT_EQ(RegisterBGIfont(SmallFontImage.data, SmallFontImage.size), SmallFont);
}

}  // namespace
