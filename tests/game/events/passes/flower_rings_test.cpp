// A flower's rings: set up with up to five rings of 8b + 9 petals, turned about the centre ring by
// ring, and blown apart when the flower withers.
#include "../in_game_test.h"

#include <algorithm>

#include "game/events/functions/function_results.h"
#include "game/events/interface_test.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

using FlowerRings = InGameTest<>;

// Each case puts the wanted ring count in the centre's value 7 and runs the setup pass once. Ring
// b holds 8b + 9 petals, so 2 wanted rings make 9 + 17 = 26 petals, 7 are cut to 5 rings and 125
// petals, and -1 or 0 make none.
TEST_F(FlowerRings, ACentreGetsUpToFiveRings) {
    struct Case {
        double wanted;
        int32_t petals;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 9 + 17}, Case{7, 9 + 17 + 25 + 33 + 41}}) {
        SCOPED_TRACE(c.wanted);
        // Both lists are emptied and the tick lets the queued destroys run, so each case counts
        // only the petals its own centre makes.
        destroy_all(f.instances_Flower_petal);
        destroy_all(f.instances_Flower_center);
        h.tick();
        f.group_ingame = 1;
        FrameObject* centre = make("Flower_center");
        // The centre starts at 1 in value 0, so the check below shows that the pass moves it to 2
        // even when it makes no petal.
        set_num(centre, 0, 1);
        set_num(centre, 7, c.wanted);
        select_all(&f.instances_Flower_center);
        run_pass(f.instances_Flower_center, f.flower_setup_pass_slot, &Frames::flower_setup_pass);
        EXPECT_EQ(instance_count(f.instances_Flower_petal), c.petals);
        EXPECT_EQ(num(centre, 0), 2);
        // Value 14 keeps the capped count as given, so the -1 case reads back -1.
        EXPECT_EQ(num(centre, 14), std::min(5.0, c.wanted));
        if (c.petals == 0) continue;
        FrameObject* last = f.instances_Flower_petal.newest;
        // Rings count from 0, so 2 wanted rings end at ring 1 and 7 end at ring 4.
        const double ring = std::min(5.0, c.wanted) - 1;
        EXPECT_EQ(num(last, 8), ring);
        // Ring b has 8b + 9 petals numbered from 0, so its last is 8b + 8: 16 for ring 1, 40 for
        // ring 4.
        EXPECT_EQ(num(last, 10), ring * 8 + 8);
        EXPECT_EQ(num(last, 6), ring * 8 + 8) << "the last petal of the outer ring";
        // Value 5 of each petal names the centre it belongs to.
        EXPECT_TRUE(holds(last, 5, centre));
    }
}

// The layer loop runs once with the slot on one centre while the data value names another, then
// with 12, which names no instance; neither run makes a petal.
TEST_F(FlowerRings, ABuildNamingAnotherFlowerMakesNoRing) {
    FrameObject* centre = make("Flower_center");
    FrameObject* other = make("Flower_center");
    f.flower_setup_pass_slot = centre;
    set_num(f.instances_Data_vars, 0, fixed_value(other));
    f.run_loop<Loop::flower_petallayers>(2);
    set_num(f.instances_Data_vars, 0, 12);
    f.run_loop<Loop::flower_petallayers>(2);
    EXPECT_EQ(instance_count(f.instances_Flower_petal), 0);
}

// Value 9 sets kind 2 and value 7 a single ring of 9 petals. With no colour string on the centre,
// the petals take palette cell (0, 0), compared without the colour's top byte.
TEST_F(FlowerRings, AKindTwoFlowerWithoutAColourTakesTheFirstPaletteCell) {
    FrameObject* centre = make("Flower_center");
    set_num(centre, 9, 2);
    set_num(centre, 7, 1);
    select_all(&f.instances_Flower_center);
    run_pass(f.instances_Flower_center, f.flower_setup_pass_slot, &Frames::flower_setup_pass);
    ASSERT_EQ(instance_count(f.instances_Flower_petal), 9);
    EXPECT_EQ(f.instances_Flower_petal.newest->colour & 0xFFFFFF, palette_colour(0, 0));
}

// The centre stands at (100, 50); a petal sits at the distance in value 11 and the angle in value
// 12, and each motion pass copies the angle to value 7 before adding the step in value 13.
TEST_F(FlowerRings, PetalsTurnByTheirRingAndFlyApartWhenTheFlowerWithers) {
    FrameObject* centre = make("Flower_center");
    set_num(centre, 3, 100);
    set_num(centre, 4, 50);
    FrameObject* petal = make("Flower_petal");
    set_num(petal, 5, fixed_value(centre));
    set_num(petal, 10, 0);  // no ring count: the ring rotation alone
    set_num(petal, 11, 10);
    set_num(petal, 12, -350);
    set_num(petal, 13, -20);
    set_num(petal, 8, 1);
    auto motion = [&] {
        select_all(&f.instances_Flower_center);
        run_pass(f.instances_Flower_center, f.flower_petal_motion_slot, &Frames::flower_petal_motion);
    };
    // The third of a ring's eight petals: a quarter turn round, 10 out.
    FrameObject* third = make("Flower_petal");
    set_num(third, 5, fixed_value(centre));
    set_num(third, 10, 8);
    set_num(third, 6, 2);
    set_num(third, 11, 10);
    // Centre value 5 is the flower's state: 1 turns the petals, and each petal copies it to value
    // 9.
    set_num(centre, 5, 1);
    motion();
    EXPECT_EQ(num(third, 9), 1) << "the flower's state";
    EXPECT_FLOAT_EQ(static_cast<Active*>(third)->get_angle(), 90.0f);
    EXPECT_EQ(num(petal, 7), -350);
    // 10 x cos -350 = 9.8480775, 10 x sin -350 = 1.7364818
    EXPECT_NEAR(num(petal, 3), 109.8480775, 1e-7);
    // The sine is taken off the centre's y: 50 - 1.7364818.
    EXPECT_NEAR(num(petal, 4), 48.2635182, 1e-7);
    // -350 plus the step of -20 is -370, which fmod by 360 brings to -10.
    EXPECT_EQ(num(petal, 12), -10) << "fmod keeps the sign of the running total";
    EXPECT_EQ(num(third, 7), 90) << "360 / 8 x 2";
    // At 90 degrees and distance 10 the third petal lies straight up: (100, 50 - 10) = (100, 40).
    EXPECT_EQ(num(third, 3), 100);
    EXPECT_EQ(num(third, 4), 40);
    // State 2 withers the flower: each pass shrinks a petal's x scale by 0.03 and pushes it
    // outward. A centre value 12 of 29 leaves the petal in place, and 30 removes it.
    set_num(centre, 5, 2);
    set_num(centre, 12, 29);
    const float scale = static_cast<Active*>(petal)->x_scale;
    motion();
    EXPECT_FLOAT_EQ(static_cast<Active*>(petal)->x_scale, scale - 0.03f);
    EXPECT_EQ(num(petal, 11), 20) << "ring 1 flies out by 10 a tick";
    EXPECT_FALSE(destroyed(petal));
    set_num(centre, 12, 30);
    motion();
    EXPECT_TRUE(destroyed(petal));
}

// Each kind's petals take its palette colour (kind 2 its own cell, and a smaller size); the rings
// turn alternately, the inner ring the fastest; the petals keep the flower's layer and look.
class FlowerPetals : public InterfaceTest {};

// Kinds 0, 1 and 2 take palette cells (1, 3), (4, 1) and the cell (5, 6) named by the centre's
// string, while the centre itself takes (2, 4). Each cell is painted its own colour, so a wrong
// cell shows.
TEST_F(FlowerPetals, EachKindsPetalsTakeItsColourSizeAndTurn) {
    paint_palette(1, 3, 0x111111);
    paint_palette(4, 1, 0x222222);
    paint_palette(5, 6, 0x333333);
    paint_palette(2, 4, 0x444444);
    give_parser_delimiters(f);
    const uint32_t colours[] = {0x111111, 0x222222, 0x333333};
    const double sizes[] = {0.8, 0.8, 0.55};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        destroy_all(f.instances_Flower_petal);
        destroy_all(f.instances_Flower_center);
        h.tick();
        FrameObject* centre = create_instance(f.instances_Flower_center, 0, 0, 1);
        set_num(centre, 9, kind);
        set_num(centre, 7, 2);
        // The centre's value 25 is expected again on every petal.
        set_num(centre, 25, 7);
        set_str(centre, 0, RuntimeString("5,6"));
        select_all(&f.instances_Flower_center);
        run_pass(f.instances_Flower_center, f.flower_setup_pass_slot, &Frames::flower_setup_pass);
        EXPECT_EQ(centre->colour & 0xFFFFFF, 0x444444u);
        ASSERT_EQ(instance_count(f.instances_Flower_petal), 9 + 17);
        each_instance(f.instances_Flower_petal, [&](FrameObject* p) {
            const double ring = num(p, 8);
            EXPECT_EQ(p->colour & 0xFFFFFF, colours[kind]);
            // A petal's x scale grows by 0.05 per ring from 0.8, or from 0.55 for kind 2, so ring
            // 1 of kind 2 is 0.6.
            EXPECT_FLOAT_EQ(static_cast<Active*>(p)->x_scale, float(ring * 0.05 + sizes[kind]));
            // Value 13 is -1 on ring 0 and 0.6 on every outer ring.
            EXPECT_DOUBLE_EQ(num(p, 13), ring == 0 ? -1 : 0.6) << ring;
            EXPECT_EQ(p->layer, &f.layers[1]);
            EXPECT_EQ(num(p, 25), 7);
        });
    }
}

}  // namespace
