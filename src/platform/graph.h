// The graphics library: one 640 x 480 page in 16 colours, drawing settings and stroked fonts.
//
// Coordinates are relative to the viewport's top-left corner and drawing is clipped to it
// when clipping is on. After InitGraph and SetGraphMode: colour 15, background 0, solid
// fill in 15, solid thin lines, the built-in font, left and top justification, the whole
// screen as viewport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Error codes, as GraphResult gives them.
enum GraphError {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
};

enum GraphDriverNumber { Detect = 0, VGA = 9 };
enum GraphModeNumber { VGALo = 0, VGAMed = 1, VGAHi = 2 };

enum FillStyle { EmptyFill = 0, SolidFill = 1, InterleaveFill = 9, UserFill = 12 };
enum LineStyle { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum LineThickness { NormWidth = 1, ThickWidth = 3 };
enum FontNumber {
    DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4,
    ScriptFont = 5, SimplexFont = 6, TriplexScrFont = 7, LcomFont = 8, EuroFont = 9,
};
enum TextJustH { LeftText = 0, CenterText = 1, RightText = 2 };
enum TextJustV { BottomText = 0, CenterTextV = 1, TopText = 2 };

// Images linked into the program: a result below 0 is an error (GraphResult tells which),
// otherwise the driver's or the font's number. A font's number comes from its internal name.
int RegisterBGIdriver(const unsigned char* image, std::size_t size);
int RegisterBGIfont(const unsigned char* image, std::size_t size);

void InitGraph(int& driver, int& mode, const std::string& path);
int GraphResult();  // the last error code; reading it resets it to grOk
std::string GraphErrorMsg(int code);
void CloseGraph();
void RestoreCrtMode();        // the text screen, until SetGraphMode
void SetGraphMode(int mode);  // back to graphics, cleared, default settings
int GetGraphMode();

void ClearDevice();
void ClearViewPort();
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
int GetMaxX();
int GetMaxY();

void SetColor(int color);  // only the low four bits count
int GetColor();
void SetBkColor(int color);  // takes effect at once on every pixel of index 0
int GetBkColor();
void SetFillStyle(int pattern, int color);
void SetFillPattern(const uint8_t pattern[8], int color);  // bit 7 leftmost; 1 = colour, 0 = background
void SetLineStyle(int style, unsigned pattern, int thickness);

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);

void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
void OutTextXY(int x, int y, const std::string& text);  // CP852
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);
