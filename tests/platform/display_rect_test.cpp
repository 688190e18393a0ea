/*
 * Checks how update_display_rect places the game picture in a window for each mode, reading the
 * result back through get_display_rect after every call. A table of window sizes, modes and
 * factors is checked field by field, then one call with a given game size.
 */
#include <gtest/gtest.h>

#include "platform/display_rect.h"

namespace {

TEST(DisplayRect, PlacesThePictureInTheWindowByMode) {
    struct Case {
        int window_width, window_height, mode, factor;
        // Picture corners are x1, y1, x2, y2. With a factor of 2, the 1708 x 960 target centred in
        // 854 x 480 starts at (854 - 1708) / 2 = -427 and ends at 1281, so it may overhang the
        // window.
        DisplayRect expected;  // target, window, picture
    } cases[] = {
        {1000, 480, 0, -1, {854, 480, 1000, 480, 73, 0, 927, 480}},      // keep the aspect: bars left and right
        {854, 600, 0, -1, {854, 480, 854, 600, 0, 60, 854, 540}},        // bars above and below
        {1000, 1000, 1, -1, {854, 480, 1000, 1000, 73, 260, 927, 740}},  // whole steps of 1
        {800, 400, 1, -1, {0, 0, 800, 400, 400, 200, 400, 200}},         // no whole step fits
        {1000, 600, 2, -1, {1000, 600, 1000, 600, 0, 0, 1000, 600}},     // stretched
        {854, 480, 3, 2, {1708, 960, 854, 480, -427, -240, 1281, 720}},  // twice the game size
    };
    for (const Case& c : cases) {
        update_display_rect(-1, -1, c.window_width, c.window_height, c.mode, c.factor);
        const DisplayRect& r = get_display_rect();
        const DisplayRect& e = c.expected;
        SCOPED_TRACE(testing::Message() << c.window_width << " x " << c.window_height << " mode " << c.mode);
        EXPECT_EQ(r.target_width, e.target_width);
        EXPECT_EQ(r.target_height, e.target_height);
        EXPECT_EQ(r.window_width, e.window_width);
        EXPECT_EQ(r.window_height, e.window_height);
        // In the first case, (1000 - 854) / 2 = 73 gives equal bars, and the picture ends at 73 +
        // 854 = 927.
        EXPECT_EQ(r.x1, e.x1);
        EXPECT_EQ(r.y1, e.y1);
        EXPECT_EQ(r.x2, e.x2);
        EXPECT_EQ(r.y2, e.y2);
    }
    update_display_rect(320, 200, 1000, 480, 0, -1);
    EXPECT_EQ(get_display_rect().target_width, 320) << "a given game size is the target size";
    EXPECT_EQ(get_display_rect().target_height, 200);
}

}  // namespace
