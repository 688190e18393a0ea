// Flowers: set-up, growth and rings, withering and removal, petals opening ring by ring.
#include "game/events/interface_test.h"

namespace {

using Flowers = InterfaceTest;

// The flower's numbers here: 0 goes from 1 to 2 once the set-up pass has run, 5 = 1 means growing,
// 7 = 8 is the ring count it wants, and 16 = 1 leaves it hidden. One tick runs the set-up pass and
// the petal motion pass once each.
TEST_F(Flowers, AGrowingFlowerSwellsAndAddsARingEverySixteenTicks) {
    FrameObject* centre = make("Flower_center");
    set_num(centre, 0, 1);
    set_num(centre, 5, 1);
    set_num(centre, 7, 8);
    set_num(centre, 16, 1);
    h.clear_records();
    h.tick();
    EXPECT_EQ(num(centre, 0), 2);
    EXPECT_EQ(h.pass_count("flower_setup_pass"), 1);
    EXPECT_EQ(h.pass_count("flower_petal_motion"), 1);
    EXPECT_FALSE(is_shown(centre)) << "a hidden flower is hidden again after its set-up";

    // From scale 0.5 with the ring timer at 0, each tick adds 0.05 to the scale (0.55 after one,
    // 1.0 by the tenth, then held). Number 8 gains one a tick and the ring timer in number 15
    // wraps after 16 ticks, so the grow pass runs once in them.
    sprite_of(centre)->set_scale(0.5f, false);
    set_num(centre, 15, 0);
    double grown = num(centre, 8);
    h.clear_records();
    h.tick();
    EXPECT_FLOAT_EQ(sprite_of(centre)->x_scale, 0.55f);
    h.tick(15);
    EXPECT_FLOAT_EQ(sprite_of(centre)->x_scale, 1.0f) << "0.05 a tick up to 1";
    EXPECT_EQ(num(centre, 8), grown + 16);
    EXPECT_EQ(num(centre, 15), 0) << "the ring timer went round";
    EXPECT_EQ(h.pass_count("foreach_flower_grow"), 1);
    EXPECT_EQ(h.pass_count("flower_petal_motion"), 16);

    // In bloom the growth counter stops at 64.
    set_num(centre, 5, 3);
    // State 3 is bloom: two ticks from 63 go up to 64 and no further.
    set_num(centre, 8, 63);
    h.tick(2);
    EXPECT_EQ(num(centre, 8), 64);
}

TEST_F(Flowers, BudsSwellToSixTenthsRingsComeOnlyWhenWantedAndFlowersFollowTheirUnit) {
    // The ring timer runs only for a growing flower that wants more than five rings.
    FrameObject* five_rings = make("Flower_center");
    set_num(five_rings, 5, 1);
    set_num(five_rings, 7, 5);
    FrameObject* bud = make("Flower_center");
    set_num(bud, 7, 8);
    FrameObject* swelling = make("Flower_center");
    set_num(swelling, 9, 2);
    FrameObject* plain = make("Flower_center");
    // Both flowers are already set up at half scale, so the first tick shows only the swell.
    for (FrameObject* o : {swelling, plain}) {
        set_num(o, 0, 2);  // set up already
        sprite_of(o)->set_scale(0.5f, false);
    }
    h.tick();
    EXPECT_EQ(num(five_rings, 15), 0);
    EXPECT_EQ(num(bud, 15), 0);
    EXPECT_FLOAT_EQ(sprite_of(swelling)->x_scale, 0.55f);
    EXPECT_FLOAT_EQ(sprite_of(plain)->x_scale, 0.5f);
    // Two more ticks give 0.55, then 0.6, where the swell of a flower with number 9 = 2 stops.
    h.tick(2);
    EXPECT_FLOAT_EQ(sprite_of(swelling)->x_scale, 0.6f);

    // The flower finds its unit by matching its number 13 to the unit's number 20 (7 on both
    // here), and takes that unit's position.
    FrameObject* unit = make("object010", 300, 200);
    set_num(unit, 20, 7);
    set_num(plain, 13, 7);
    h.tick();
    EXPECT_EQ((std::vector<int>{position_x(plain), position_y(plain)}), (std::vector<int>{300, 200}));
}

TEST_F(Flowers, AWitheringFlowerShrinksAndGoesAtThirtyOne) {
    FrameObject* centre = make("Flower_center");
    set_num(centre, 0, 2);
    set_num(centre, 5, 2);
    // Withering counter 29: the first tick takes the scale down by 0.03 to 0.87 and leaves the
    // flower; the second reaches 31, where it is destroyed.
    set_num(centre, 12, 29);
    sprite_of(centre)->set_scale(0.9f, false);
    h.tick();
    EXPECT_FLOAT_EQ(sprite_of(centre)->x_scale, 0.87f);
    EXPECT_FALSE(destroyed(centre));
    h.tick();
    EXPECT_TRUE(destroyed(centre));
}

TEST_F(Flowers, PetalsOpenRingByRing) {
    FrameObject* petal = make("Flower_petal");
    sprite_of(petal)->restore_animation();  // closed: animation 0
    set_num(petal, 9, 1);                // its flower grows
    set_num(petal, 8, 2);                // the third ring
    set_num(petal, 14, 33);              // growth ticks: the delay 2 x 16 + 1 - 33 = 0 is not yet past
    FrameObject* bud_petal = make("Flower_petal");
    set_num(bud_petal, 8, 2);
    // A flower in bloom opens its petals too; the outer kind (16 = 1) opens wider.
    FrameObject* bloom_petal = make("Flower_petal");
    set_num(bloom_petal, 9, 3);
    set_num(bloom_petal, 14, 10);
    FrameObject* outer = make("Flower_petal");
    set_num(outer, 9, 1);
    set_num(outer, 16, 1);
    set_num(outer, 8, 2);
    set_num(outer, 14, 33);
    h.tick();
    EXPECT_EQ(num(petal, 15), 0);
    EXPECT_EQ(sprite_of(petal)->current_animation, 0);
    EXPECT_EQ(num(bud_petal, 11), (2 + 8) * 0.05) << "a bud's petal eases toward ring + 8";
    // Number 15 is ring x 16 + 1 minus the growth ticks; for the bloom petal that is 0 x 16 + 1 -
    // 10 = -9, which is already past its delay.
    EXPECT_EQ(num(bloom_petal, 15), -9);
    EXPECT_NEAR(num(bloom_petal, 11), 8 * 0.05, 1e-12);
    EXPECT_EQ(num(outer, 11), 0) << "not yet past its delay";

    // At 40 growth ticks the delay is 2 x 16 + 1 - 40 = -7, so the petal starts its opening
    // animation, 12.
    set_num(petal, 14, 40);
    set_num(outer, 14, 40);
    h.tick();
    EXPECT_EQ(num(petal, 15), -7);
    EXPECT_EQ(sprite_of(petal)->current_animation, 12) << "opening";
    EXPECT_NEAR(num(petal, 11), (2 * 18 * 4 * 0.16 + 8) * 0.05, 1e-12);
    // The outer petal's target uses 24 and 12 where the inner one uses 18 and 8, and both are
    // reached a twentieth at a time from 0.
    EXPECT_NEAR(num(outer, 11), (2 * 24 * 4 * 0.16 + 12) * 0.05, 1e-12);
    EXPECT_NEAR(num(bud_petal, 11), 0.5 + (10 - 0.5) * 0.05, 1e-12) << "a twentieth of what is left";
    // The 200-tick bound ends the loop if animation 13 never comes, so the expectation below fails
    // instead of the test hanging.
    int ticks = 0;
    while (sprite_of(petal)->current_animation != 13 && ticks < 200) {
        h.tick();
        ++ticks;
    }
    EXPECT_EQ(sprite_of(petal)->current_animation, 13) << "open once the opening animation has run out";
}

}  // namespace
