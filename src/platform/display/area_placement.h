// Where the 640 x 480 picture lies on a screen of any size: the one rule of the window and the page.
#pragma once

// The screen area that the picture comes in: the graphics page (the text screen is centred in it).
constexpr int kAreaW = 640;
constexpr int kAreaH = 480;

// The picture's rectangle in an area of device pixels (black bars around it).
struct AreaPlacement {
    int x = 0, y = 0;
    int w = kAreaW, h = kAreaH;
    int whole = 1;  // the whole factor when the picture is the area scaled by one, else 0
};

// The largest 4:3 rectangle that fits outW x outH, centred, shown at a whole scale where one
// fills it (to a pixel); with wholeScalesOnly, the largest whole scale that fits instead (an
// area smaller than the picture still gets the picture made smaller).
AreaPlacement PlaceArea(int outW, int outH, bool wholeScalesOnly);
