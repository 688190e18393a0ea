// The passes over in-game instances, run over selections as their starting events run them:
// markers and decorations that follow their unit, new counter digits, headings of moving pieces
// and the two developer shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/events/in_game_test.h"
#include "objects/ini.h"

namespace {

using InGamePasses = InGameTest<>;

// Each case runs the marker pass over one marker whose value 1 names its unit. A marker of an
// object000 or level unit ends shown only when the unit and its layer are both visible. A hidden
// marker of an edge stays hidden, and with the unit gone the marker keeps its own visibility.
TEST_F(InGamePasses, BlockedMarkersFollowTheirUnitsVisibility) {
    struct Case {
        const char* unit_type;  // null: the marker's unit is gone
        bool unit_visible, unit_layer_visible, marker_visible;
        bool marker_after;
    };
    const Case cases[] = {
        {"object000", true, true, false, true},    {"object000", false, true, true, false},
        {"object000", true, false, true, false},   {"object000", true, true, true, true},
        {"object000", false, true, false, false},  {"level", true, true, false, true},
        {"edge", true, true, false, false},        // not an in-game unit
        {nullptr, true, true, false, false},       {nullptr, false, false, true, true},
    };
    for (const Case& c : cases) {
        FrameObject* marker = make("Ingame_blocked");
        FrameObject* unit = c.unit_type ? make(c.unit_type) : nullptr;
        // With no unit, value 1 holds a stale value that names no live instance.
        set_num(marker, 1, unit ? fixed_value(unit) : stale_value());
        if (unit) {
            unit->set_visible(c.unit_visible);
            // Clearing this flag hides only the unit's layer; the unit itself stays visible.
            if (!c.unit_layer_visible) unit->flags &= ~object_layer_visible;
        }
        marker->set_visible(c.marker_visible);
        select_only(f.instances_Ingame_blocked, marker);
        run_pass(f.instances_Ingame_blocked, f.foreach_blocked_marker_slot, &Frames::foreach_blocked_marker);
        EXPECT_EQ(is_shown(marker), c.marker_after) << (c.unit_type ? c.unit_type : "gone") << c.unit_visible
                                                   << c.unit_layer_visible << c.marker_visible;
    }
    FrameObject* marker = make("Ingame_blocked");
    set_num(marker, 1, fixed_value(make("object000")));
    marker->set_visible(false);
    // With the in-game group off the pass does nothing, so this marker stays hidden though its
    // unit is visible.
    f.group_ingame = 0;
    run_pass_over_all(f.instances_Ingame_blocked, f.foreach_blocked_marker_slot, &Frames::foreach_blocked_marker);
    EXPECT_FALSE(is_shown(marker));
}

// The decoration moves to its unit's place plus an offset picked by the unit's side in value 5.
// Whole sides 0 to 3 read the pairs (3,4), (6,7), (8,9) and (10,11), truncated, and any other side
// adds nothing. The direction is the side times 8, so side 1.5 gives 12 and side 4 gives 0.
TEST_F(InGamePasses, DecorationsTakeTheirUnitsPlaceAndSideOffset) {
    struct Case {
        double side;
        int32_t dx, dy;  // the offset the side chooses
        int32_t direction;
    };
    const Case cases[] = {{0, 1, 2, 0}, {1, 3, 4, 8}, {2, 5, 6, 16}, {3, 7, 8, 24}, {4, 0, 0, 0}, {1.5, 0, 0, 12}};
    for (const Case& c : cases) {
        FrameObject* unit = make("object000", 100, 60);
        set_num(unit, 5, c.side);
        set_num(unit, 14, 9);
        set_num(unit, 10, 4);
        set_str(unit, 7, RuntimeString("decor"));
        FrameObject* decor = make("Level_decor", 5, 5);
        // Places are positions: neither action point moves the decoration.
        give_action_point(unit, 7, 9);
        give_action_point(decor, 2, 3);
        set_num(decor, 0, fixed_value(unit));
        set_num(decor, 1, 1);  // stays
        const double pairs[][2] = {{3, 4}, {6, 7}, {8, 9}, {10, 11}};
        for (int k = 0; k < 4; ++k) {
            // Pair k holds 2k + 1.7 and 2k + 2.7, which truncate to the case's offsets: side 2
            // reads (5.7, 6.7) and moves by (5, 6).
            set_num(decor, int(pairs[k][0]), 2 * k + 1 + 0.7);
            set_num(decor, int(pairs[k][1]), 2 * k + 2 + 0.7);
        }
        select_only(f.instances_Level_decor, decor);
        run_pass(f.instances_Level_decor, f.foreach_level_decor_anchor_slot, &Frames::foreach_level_decor_anchor);
        EXPECT_EQ(position_x(decor), 100 + c.dx) << c.side;
        EXPECT_EQ(position_y(decor), 60 + c.dy) << c.side;
        EXPECT_EQ(num(decor, 5), c.side);
        EXPECT_EQ(decor->get_direction(), c.direction) << c.side;
        // The unit's value 14 arrives in value 13 and its value 10 in value 12, and value 2
        // becomes 1.
        EXPECT_EQ(num(decor, 13), 9);
        EXPECT_EQ(num(decor, 12), 4);
        EXPECT_EQ(num(decor, 2), 1);
        // Because value 1 marks the decoration as staying, it is kept and the unit's string 7 is
        // untouched.
        EXPECT_EQ(str(unit, 7), "decor");
        EXPECT_FALSE(destroyed(decor));
    }
}

// A decoration whose value 1 is 0 is removed and empties its unit's string 7. Decorations naming
// no unit, or an object that is not a level object, are neither moved nor changed.
TEST_F(InGamePasses, ADecorationWithoutTextGoesWithItsUnitsTextAndAnOrphanStays) {
    FrameObject* unit = make("edge", 10, 10);  // a level object
    set_str(unit, 7, RuntimeString("decor"));
    FrameObject* decor = make("Level_decor", 5, 5);
    set_num(decor, 0, fixed_value(unit));
    FrameObject* orphan = make("Level_decor", 5, 5);
    f.group_ingame = 0;  // the update that makes the stale value leaves the decorations alone
    set_num(orphan, 0, stale_value());
    f.group_ingame = 1;
    FrameObject* wrong = make("Level_decor", 5, 5);
    set_num(wrong, 0, fixed_value(make("Letter")));  // not a level object
    run_pass_over_all(f.instances_Level_decor, f.foreach_level_decor_anchor_slot, &Frames::foreach_level_decor_anchor);
    EXPECT_TRUE(destroyed(decor));
    EXPECT_EQ(str(unit, 7), "");
    for (FrameObject* stays : {orphan, wrong}) {
        EXPECT_FALSE(destroyed(stays));
        EXPECT_EQ(stays->get_x(), 5);
        EXPECT_EQ(num(stays, 2), 0);
    }
}

// The pass runs over the qualifier's selection of objects whose flag 1 is clear, as its event
// picks them. Each gets four digits and its flag set, so the older counter, already flagged, gets
// none.
TEST_F(InGamePasses, ANewCounterGetsFourDigitsThatHoldIt) {
    FrameObject* older = make("Hud_prizecount");
    FrameObject* counter = make("Editor_counter");
    set_flag(older, 1, true);  // has its digits
    int32_t fresh = 0;
    select_where(f.qualifier_14, [](FrameObject* o) { return !flag(o, 1); });
    for_selected(f.qualifier_14, [&](FrameObject*, int32_t) { ++fresh; });
    // Digits that exist before the pass are subtracted, so only the new ones are counted.
    int32_t before = f.instances_Hud_counter.instance_count();  // the digits of the frame's own counters
    run_pass(f.qualifier_14, f.counter_digits_pass_slot, &Frames::counter_digits_pass);
    EXPECT_TRUE(flag(counter, 1));
    ASSERT_EQ(f.instances_Hud_counter.instance_count() - before, 4 * fresh);
    std::vector<std::vector<double>> digits;  // position, place value, base of the counter's digits
    select_all(&f.instances_Hud_counter);
    for_selected(f.instances_Hud_counter, [&](FrameObject* d, int32_t) {
        EXPECT_NE(object_from_fixed(num(d, 0)), older);
        if (object_from_fixed(num(d, 0)) != counter) return;
        EXPECT_EQ(d->get_x(), 38);
        EXPECT_EQ(d->get_y(), -129);
        EXPECT_EQ(d->layer, &f.layers[1]);
        digits.push_back({num(d, 2), num(d, 3), num(d, 4)});
    });
    // Sorting makes the check independent of the order the digits are made in. Each digit holds
    // its position, a place value of 10 to the power of that position, and base 10.
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, (std::vector<std::vector<double>>{{0, 1, 10}, {1, 10, 10}, {2, 100, 10}, {3, 1000, 10}}));
}

// Value 6 gets the heading in degrees from the reference point (values 23 and 24) to the piece,
// with y growing down the screen: (0, -10) from the origin is 90, and (4, 9) from (4, 1) is -90.
TEST_F(InGamePasses, MovingPiecesHeadFromTheirReferencePoint) {
    struct Case {
        double x, y, ref_x, ref_y, degrees;
    };
    // (-5, 3) from (-2, 3) points left and gives -180 rather than 180. A piece on its reference
    // point gives 0, which must not be negative zero.
    const Case cases[] = {
        {10, 0, 0, 0, 0}, {0, -10, 0, 0, 90}, {-5, 3, -2, 3, -180}, {4, 9, 4, 1, -90}, {1, -1, 0, 0, 45}, {3, 3, 3, 3, 0},
    };
    for (const Case& c : cases) {
        FrameObject* o = make("effect_bling");
        set_num(o, 3, c.x);
        set_num(o, 4, c.y);
        set_num(o, 23, c.ref_x);
        set_num(o, 24, c.ref_y);
        select_only(f.instances_effect_bling, o);
        run_pass(f.instances_effect_bling, f.mover_heading_slot, &Frames::mover_heading);
        EXPECT_NEAR(num(o, 6), c.degrees, 1e-9) << c.x << "," << c.y;
        EXPECT_FALSE(std::signbit(num(o, 6)) && num(o, 6) == 0) << "negative zero";
    }
}

// The level shortcut works on each level whose value 11 is 2: it writes 3 under the save section
// named by general string 1 and the key in the level's string 3, then sets value 11 to 3. A level
// at 0 is skipped.
TEST_F(InGamePasses, DebugShortcutsCompleteOpenedLevelsAndOpenGates) {
    set_str(f.instances_Data_general, 1, RuntimeString("w"));
    FrameObject* open = make("level");
    set_num(open, 11, 2);
    set_str(open, 3, RuntimeString("1level"));
    FrameObject* closed = make("level");
    set_num(closed, 11, 0);
    set_str(closed, 3, RuntimeString("2level"));
    run_pass_over_all(f.instances_level, f.foreach_debug_complete_level_slot, &Frames::foreach_debug_complete_level);
    INI* save = static_cast<INI*>(f.instances_Ini_save.newest);
    EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("1level")), "3");
    EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("2level")), "");
    EXPECT_EQ(num(open, 11), 3);
    EXPECT_EQ(num(closed, 11), 0);

    // The gate shortcut follows each path's value 16 and sets the named object020 to -2 in value
    // 11. A level, a stale value and the number 12345 change nothing.
    FrameObject* gate = make("object020");
    FrameObject* not_a_unit = make("level");  // a level is no unit of the gate group
    double not_a_unit_state = num(not_a_unit, 11);
    FrameObject* to_gate = make("path");
    set_num(to_gate, 16, fixed_value(gate));
    set_num(make("path"), 16, fixed_value(not_a_unit));
    set_num(make("path"), 16, stale_value());
    set_num(make("path"), 16, 12345);
    run_pass_over_all(f.instances_path, f.foreach_debug_path_gate_slot, &Frames::foreach_debug_path_gate);
    EXPECT_EQ(num(gate, 11), -2);
    EXPECT_EQ(num(not_a_unit, 11), not_a_unit_state);

    // With the in-game group off neither shortcut acts: the gate keeps 0, and nothing is saved
    // under the renamed level.
    f.group_ingame = 0;
    set_num(gate, 11, 0);
    run_pass_over_all(f.instances_path, f.foreach_debug_path_gate_slot, &Frames::foreach_debug_path_gate);
    EXPECT_EQ(num(gate, 11), 0);
    set_str(open, 3, RuntimeString("3level"));
    run_pass_over_all(f.instances_level, f.foreach_debug_complete_level_slot, &Frames::foreach_debug_complete_level);
    EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("3level")), "") << "only in play";
}

}  // namespace
