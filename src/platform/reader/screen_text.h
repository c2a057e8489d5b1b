// What is on the screen as text: the graphics texts as drawn and wiped, the highlight, the text screen's rows.
// Only code under src/platform includes this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A text on the screen: CP852, its box in screen pixels (edges included), whether it lies in the
// highlight, and the number of the visual line it belongs to (0 the top one). fresh is the
// announcements' own mark: not there when they last told the screen.
struct ScreenText {
    std::string text;
    int x1, y1, x2, y2;
    bool highlighted = false;
    int line = 0;
    bool fresh = false;
};

// The graphics library's part. A text drawn in black wipes the same text where it lies; a text
// drawn again over itself (bold, a shadow one pixel off) stays one text. clip is the box the
// text is drawn into: a text whose middle lies outside it is not seen.
void NoteTextDrawn(const std::string& cp852, int x1, int y1, int x2, int y2, int colour,
                   int clipX1, int clipY1, int clipX2, int clipY2);
// A fill or a clear of this screen box: the texts whose middle it covers are gone, and so is the
// highlight when the fill covers all of it.
void NoteAreaPainted(int x1, int y1, int x2, int y2);
void NoteGraphicsPageCleared();  // a new graphics page, or none

// The texts now on the screen in reading order, lines from the top and each line from the left:
// the graphics page's, or the text screen's rows (each row one text, 8 x 16 pixels a cell).
std::vector<ScreenText> ScreenTexts(bool graphics);
// Changes whenever the graphics page's texts or the highlight change (the text screen is read afresh).
uint64_t ScreenTextGeneration();
void ScreenTextResetForTests();
