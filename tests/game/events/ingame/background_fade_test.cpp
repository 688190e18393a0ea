// The background colour's fade toward its target, tick by tick (a rising component settles one
// below its target), the custom particles wrapping around the play field, and the background
// particles' time signal.
#include "game/events/ingame/map_test.h"
#include "support/frame_clock.h"

namespace {

// Fixture for the fade tests, adding helpers that set the fade's colours and read back the shown
// background colour.
class BackgroundFade : public MapTest {
protected:
    // Writes the targets to numbers 9 to 11 and the current components to numbers 12 to 14 of
    // Data_sprite, so number 12 holds the current red.
    void colours(double r, double g, double b, double target_r, double target_g, double target_b) {
        const double values[] = {target_r, target_g, target_b, r, g, b};
        for (int k = 0; k < 6; ++k) set_num(f.instances_Data_sprite, 9 + k, values[k]);
    }
    // Byte 0 is the lowest 8 bits; the tests read red there.
    uint32_t shown(int byte) { return (f.background_colour >> (8 * byte)) & 0xFF; }
};

// Red closes a fifth of its gap each tick: 0 + 255/5 = 51, then 51 + 204/5 = 91.8. Green falls the
// same way, 255 - 51 = 204, and blue stays at 7.
TEST_F(BackgroundFade, AFifthOfTheWayPerTickARisingComponentSettlingOneBelow) {
    colours(0, 255, 7, 255, 0, 7);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_sprite, 12), 51);
    EXPECT_EQ((std::vector<uint32_t>{shown(0), shown(1), shown(2)}), (std::vector<uint32_t>{51, 204, 7}));
    h.tick();
    EXPECT_DOUBLE_EQ(num(f.instances_Data_sprite, 12), 91.8);
    EXPECT_EQ(shown(0), 91u);
    // After 200 ticks red is still short of 255, since each step only closes a fifth of the gap.
    h.tick(198);
    EXPECT_LT(num(f.instances_Data_sprite, 12), 255);
    EXPECT_GT(num(f.instances_Data_sprite, 13), 0);
    EXPECT_EQ(shown(0), 254u) << "255 shows as 254";
    EXPECT_EQ(shown(1), 0u);
    EXPECT_EQ(f.background_colour >> 24, 255u);
}

TEST_F(BackgroundFade, BlinkingSlowsTheFadeAndAReachedColourIsLeftAlone) {
    // With number 24 of Data_general_5 set, the step shrinks: 0 toward 100 moves only to 5.
    set_num(f.instances_Data_general_5, 24, 1);
    colours(0, 0, 0, 100, 0, 0);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_sprite, 12), 5);
    colours(10, 20, 30, 10, 20, 30);
    f.set_background_colour(0x123456);
    h.tick();
    EXPECT_EQ(f.background_colour, 0xFF123456u) << "another colour stays";
}

TEST_F(BackgroundFade, CustomParticlesWrapAroundThePlayField) {
    struct Case {
        double x, y;
        bool fixed;
        double x_after, y_after;
    };
    // Past 854 or below 0 across, x moves by 854 (855 to 1, -1 to 853); past 480 or below 0 down,
    // y moves by 480. Fixed particles stay put.
    const Case cases[] = {
        {855, 100, false, 1, 100}, {854, 100, false, 854, 100}, {-1, 100, false, 853, 100},
        {100, 481, false, 100, 1}, {100, -2, false, 100, 478},  {855, -1, true, 855, -1},
        {0, 0, false, 0, 0},       {100, 480, false, 100, 480},  // on an edge: no wrap
    };
    f.wanted_camera_x = f.wanted_camera_y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        FrameObject* p = make("Level_customparticle");
        set_num(p, 0, 1);  // already placed: the floating motion keeps its exact position
        set_num(p, 3, c.x), set_num(p, 4, c.y);
        set_flag(p, 1, c.fixed);
        h.tick();
        EXPECT_EQ(num(p, 3), c.x_after);
        EXPECT_EQ(num(p, 4), c.y_after);
        p->destroy();
    }
}

TEST_F(BackgroundFade, TheBackgroundParticlesHearTheTimeDuringPlay) {
    // 2.5009 seconds is 2500.9 ms, sent as 2500.
    clock_at(f, 2.5009);
    EXPECT_EQ(tick_calls_to("backparticles_update"), Strings{"backparticles_update(integer 2500)"})
        << "the frame's time in whole milliseconds";
    // Number 18 of Data_general_3 is set here for the screen transition.
    set_num(f.instances_Data_general_3, 18, 1);
    EXPECT_TRUE(tick_calls_to("backparticles_update").empty()) << "during a screen transition";
    set_num(f.instances_Data_general_3, 18, 0);
    set_str(f.instances_Data_editor, 2, str_main);
    EXPECT_TRUE(tick_calls_to("backparticles_update").empty());
}

}  // namespace
