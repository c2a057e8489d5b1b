// Where the picture lies in the window at each size: the rows worked out by hand in area_placements.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/area_placement.h"

namespace {

struct Row {
    int line = 0;
    int outW = 0, outH = 0;
    bool wholeOnly = false;
    AreaPlacement want;
};

const char* const kTable = KVELIN_SOURCE_DIR "/tests/platform/display/area_placements.txt";

// Every row of the table; a line that is neither a row nor a comment fails the test that reads it.
std::vector<Row> TableRows() {
    std::ifstream in(kTable);
    EXPECT_TRUE(in) << "cannot read " << kTable;
    std::vector<Row> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        Row r;
        std::string scales;
        if (!(fields >> r.outW)) continue;  // a comment or an empty line
        r.line = number;
        fields >> r.outH >> scales >> r.want.x >> r.want.y >> r.want.w >> r.want.h >> r.want.whole;
        std::string rest;
        EXPECT_TRUE(fields && (scales == "any" || scales == "whole") && !(fields >> rest))
            << kTable << ":" << number << " is not a row: " << line;
        r.wholeOnly = scales == "whole";
        rows.push_back(r);
    }
    return rows;
}

TEST(AreaPlacement, EveryRowOfTheTableIsWhereTheWindowPutsThePicture) {
    const std::vector<Row> rows = TableRows();
    // The places that the two ways of placing once disagreed on, or that players meet most, are there:
    // a pixel over twice the picture, a 1280 x 800 laptop's page, a phone upright at pixel ratio 3.
    for (auto [w, h] : {std::pair{1281, 961}, {1280, 762}, {1170, 878}}) {
        bool found = false;
        for (const Row& r : rows) found = found || (r.outW == w && r.outH == h && !r.wholeOnly);
        EXPECT_TRUE(found) << w << " x " << h << " has no row in " << kTable;
    }
    for (const Row& c : rows) {
        AreaPlacement p = PlaceArea(c.outW, c.outH, c.wholeOnly);
        std::string what = "line " + std::to_string(c.line) + ": " + std::to_string(c.outW) + " x " +
                           std::to_string(c.outH) + (c.wholeOnly ? " whole" : "");
        EXPECT_EQ(p.x, c.want.x) << what;
        EXPECT_EQ(p.y, c.want.y) << what;
        EXPECT_EQ(p.w, c.want.w) << what;
        EXPECT_EQ(p.h, c.want.h) << what;
        EXPECT_EQ(p.whole, c.want.whole) << what;
    }
}

}  // namespace
