// The idle map cursor's script call, and the gate sparkles: prizes of kind 4 that turn back a
// degree, advance 4 degrees along their circle, close in on a radius of 16 and are placed at their
// target each tick, and go at the age of 120.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "objects/active.h"

namespace {

using GateSparkles = SequenceTest;

TEST_F(GateSparkles, TheIdleCursorIsHandedOverEveryTickInPlayOnTheMapMenu) {
    struct Case {
        double cursor_check, mode;
        const RuntimeString& menu;
        bool called;
    };
    const Case cases[] = {{1, 0, str_ingame, true}, {0, 0, str_ingame, false}, {1, 5, str_ingame, false},
                          {1, 0, str_pause, false}};
    for (const Case& c : cases) {
        set_num(f.instances_Data_editor_2, 9, c.cursor_check);
        set_num(f.instances_Data_general, 2, c.mode);
        set_str(f.instances_Data_editor, 2, c.menu);
        h.clear_records();
        h.tick(2);
        EXPECT_EQ(calls_of({"mapcursor_idle"}).size(), c.called ? 2u : 0u) << c.cursor_check << " " << c.mode;
    }
}

TEST_F(GateSparkles, ASparkleCirclesInTowardsItsRadiusAndGoesWhenOld) {
    auto* sparkle = static_cast<Active*>(make(f.instances_Prize, 0, 0, 1));
    auto* other = static_cast<Active*>(make(f.instances_Prize, 5, 5, 1));
    set_num(sparkle, 0, 4);
    set_num(other, 0, 3);  // an ending prize: the prize events of state 2 would take it to the counter
    // As the loop "gateeffect" leaves a new one: off the screen, radius and age 0.
    set_num(sparkle, 3, -10);
    set_num(sparkle, 4, -10);
    set_num(sparkle, 7, 90);
    sparkle->set_angle(0, false);
    f.gate_sparkle_turn();
    EXPECT_EQ(sparkle->get_angle(), 359) << "a degree back";
    sparkle->set_angle(0, false);
    set_num(sparkle, 9, 33);
    h.clear_records();
    h.tick();
    // Later in the tick the prizes' spin (every prize of state 2 or more) sets the angle again.
    EXPECT_EQ(sparkle->get_angle(), 33);
    EXPECT_EQ(num(sparkle, 7), 94);
    EXPECT_NEAR(num(sparkle, 10), 1.6, 1e-12);
    EXPECT_EQ(position_x(sparkle), -10);
    EXPECT_EQ(position_y(sparkle), -10);
    EXPECT_EQ(num(sparkle, 3), -10) << "the orbit pass keeps the target of a sparkle without a unit";
    // The orbit pass sets the target; the sparkle is placed there, truncated.
    set_num(sparkle, 3, 120.9);
    set_num(sparkle, 4, -7.9);
    h.tick(9);
    EXPECT_EQ(position_x(sparkle), 120);
    EXPECT_EQ(position_y(sparkle), -7);
    EXPECT_NEAR(num(sparkle, 10), 16 * (1 - std::pow(0.9, 10)), 1e-9);
    EXPECT_EQ(sparkle->get_angle(), 33);
    EXPECT_EQ(num(other, 7), 0) << "other kinds are not touched";
    EXPECT_EQ(num(other, 10), 0);  // its place is the prize events' and the floating motion's
    set_num(sparkle, 5, 119);
    h.tick();
    EXPECT_FALSE(destroyed(sparkle));
    set_num(sparkle, 5, 120);
    set_num(other, 5, 500);
    h.tick();
    EXPECT_TRUE(destroyed(sparkle));
    EXPECT_FALSE(destroyed(other));

    // Around its unit: at cell (2, 1) of a 24-pixel grid whose corner is at (100, 50), a sparkle of
    // radius 0 goes to the cell's centre.
    f.instances_Game_topleft.newest->set_position(100, 50);
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1);
    set_num(f.instances_Data_general_2, 12, 1);
    FrameObject* unit = make(f.instances_object001, 0, 0);
    set_num(unit, 3, 2), set_num(unit, 4, 1);
    FrameObject* circling = make(f.instances_Prize, 0, 0, 1);
    set_num(circling, 0, 4);
    set_num(circling, 6, fixed_value(unit));
    h.tick();
    EXPECT_EQ(position_x(circling), 160);
    EXPECT_EQ(position_y(circling), 86);
}

}  // namespace
