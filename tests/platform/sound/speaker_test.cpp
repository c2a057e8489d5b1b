// The speaker's tones as the PC's timer really plays them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/speaker.h"

TEST(Speaker, TonesAreQuantisedByTheTimerDivisor) {
    struct Case {
        int hz;
        double played;
    };
    // Divisors are cut to whole numbers, not rounded: 1193182 / 900 is 1325.76, and 1325 is
    // expected.
    const Case cases[] = {
        {19, 1193182.0 / 62799}, {20, 1193182.0 / 59659}, {33, 1193182.0 / 36157},
        {500, 1193182.0 / 2386}, {900, 1193182.0 / 1325}, {19000, 1193182.0 / 62},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(SpeakerFrequency(c.hz), c.played) << c.hz;
    EXPECT_NEAR(SpeakerFrequency(19000), 19244.87, 0.01);
}

TEST(Speaker, EighteenHertzAndBelowPlayNothing) {
    // At 18 Hz the divisor would be 66287, more than the timer's 16 bits hold; 19 Hz needs 62799,
    // which fits.
    for (int hz : {18, 10, 1, 0, -5}) EXPECT_EQ(SpeakerFrequency(hz), 0) << hz;
}
