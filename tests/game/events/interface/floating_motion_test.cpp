// Floating objects: placed once from where they were made, moved by a fifth of their velocity from
// their exact position, in frame coordinates or from the level area's top left.
#include "game/events/interface_test.h"

namespace {

using FloatingMotion = InterfaceTest;

TEST_F(FloatingMotion, FreshObjectsArePlacedAndMovedFromTheirExactPosition) {
    FrameObject* blob = make("Transition_blob", 100, 50);
    set_num(blob, 1, 5);
    set_num(blob, 2, -2.5);
    FrameObject* relative = make("Victoryblob", 200, 100);
    set_num(relative, 25, 1);
    set_num(relative, 1, 5);
    set_num(relative, 2, 5);
    FrameObject* given = make("Prize", 7, 7);  // made placed, at the exact position its maker gave
    set_num(given, 0, 1);
    set_num(given, 3, 40.5);
    set_num(given, 4, -0.5);
    FrameObject* aside = make("Hud_bonus", 9, 9);
    set_num(aside, 25, 2);
    set_num(aside, 1, 10);
    h.tick();
    EXPECT_EQ(num(blob, 0), 1);
    EXPECT_EQ(num(blob, 3), 101);
    EXPECT_EQ(num(blob, 4), 49.5);
    EXPECT_EQ(position_x(blob), 101);
    EXPECT_EQ(position_y(blob), 49);
    // Relative to Game_topleft at (188, -160).
    EXPECT_EQ(num(relative, 3), 200 - 188 + 1);
    EXPECT_EQ(position_x(relative), 201);
    EXPECT_EQ(position_y(relative), 101);
    EXPECT_EQ(position_x(given), 40);
    EXPECT_EQ(position_y(given), 0) << "-0.5 shows at 0";
    EXPECT_EQ(num(aside, 0), 1) << "marked, but neither placed nor moved";
    EXPECT_EQ(position_x(aside), 9);
    h.tick(4);
    EXPECT_EQ(position_x(blob), 105);
    EXPECT_EQ(position_y(blob), 47);
    // A relative one goes along when the level area moves.
    f.instances_Game_topleft.newest->set_x(178);
    f.instances_Game_topleft.newest->set_y(-150);
    h.tick();
    EXPECT_EQ(position_x(relative), 196);
    EXPECT_EQ(position_y(relative), 116);
}

TEST_F(FloatingMotion, ParticlesAreAimedAwayFromTheirCentreAndFollowersRunTheirPass) {
    FrameObject* particle = make("effect_glow", 10, 10);
    FrameObject* launched = make("effect_glow", 20, 20);
    set_num(launched, 1, 3);  // launched with a speed of its own: aimed all the same
    FrameObject* follower = make("Hud_prize", 10, 10);
    set_num(follower, 19, 12345);
    h.clear_records();
    h.tick();
    EXPECT_NEAR(num(particle, 6), -45, 1e-9) << "down and to the right of its centre (0, 0)";
    EXPECT_NEAR(num(launched, 6), -45, 2);
    EXPECT_EQ(num(particle, 0), 1);
    EXPECT_EQ(h.pass_count("foreach_decoration_track"), 1);
    set_num(particle, 6, 7);
    h.tick();
    EXPECT_EQ(num(particle, 6), 7) << "aimed once";
}

}  // namespace
