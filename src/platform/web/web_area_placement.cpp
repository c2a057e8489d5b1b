// The picture's place for the page's script: the window's rule as a module of its own, which the page compiles as it starts.
#include "platform/display/area_placement.h"

namespace {

// The last answer, where the page reads it: x, y, w, h and the whole scale (0 between them).
int placed[5];

}  // namespace

// Places the picture in an area of areaW x areaH device pixels; the answer lies at the address given back.
extern "C" __attribute__((export_name("place"))) const int* kv_place_area(int areaW, int areaH, int wholeScalesOnly) {
    const AreaPlacement p = PlaceArea(areaW, areaH, wholeScalesOnly != 0);
    placed[0] = p.x;
    placed[1] = p.y;
    placed[2] = p.w;
    placed[3] = p.h;
    placed[4] = p.whole;
    return placed;
}
