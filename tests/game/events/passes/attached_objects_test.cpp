// The passes that keep decorations with their owners: prizes circling their unit, a flower's
// centre and its rings, effects that go with a hidden unit, and the level icons' number badges.
#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"

#include "objects/active.h"

namespace {

// run_on narrows the instance's own type list to that one instance and runs the given pass over it
// through the pass's slot.
class AttachedObjects : public InGameTest<> {
protected:
    // The template accepts any pointer to a Frames member pass.
    template <class Pass>
    void run_on(FrameObject* o, FrameObject*& slot, Pass pass) {
        select_only(f.instance_lists[o->type_id], o);
        run_pass(f.instance_lists[o->type_id], slot, pass);
    }
};

// Cell size 24 (Data_general number 9) with k = 2 puts the unit's cell (1, 2) at ox + 48 and oy +
// 96. Adding half the scaled cell, 24, gives the centre at ox + 72 and oy + 120.
TEST_F(AttachedObjects, APrizeCirclesTheCentreOfItsUnitsCell) {
    FrameObject* origin = newest(f.instances_Game_topleft);
    const double ox = position_x(origin), oy = position_y(origin);
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1);
    set_num(f.instances_Data_general_2, 12, 2);  // k = 2
    FrameObject* unit = make("object001");
    set_num(unit, 3, 1);
    set_num(unit, 4, 2);
    const double cx = ox + 24 * 1 * 2 + 24, cy = oy + 24 * 2 * 2 + 24;  // the cell's centre
    struct Case {
        double angle, x, y;
    };
    // Each expected point lies 4 pixels from the centre. 90 degrees lowers y and 270 raises it, as
    // screen y grows downward.
    for (const Case& c : {Case{90, cx, cy - 4}, Case{0, cx + 4, cy}, Case{180, cx - 4, cy}, Case{270, cx, cy + 4}}) {
        FrameObject* prize = make("Prize");
        set_num(prize, 6, fixed_value(unit));
        set_num(prize, 7, c.angle);
        set_num(prize, 10, 2);
        run_on(prize, f.foreach_prize_orbit_slot, &Frames::foreach_prize_orbit);
        EXPECT_NEAR(num(prize, 3), c.x, 1e-9) << c.angle;
        EXPECT_NEAR(num(prize, 4), c.y, 1e-9) << c.angle;
    }
    // A prize whose number 6 refers to no live unit is left alone: its x stays 5.
    FrameObject* orphan = make("Prize");
    set_num(orphan, 6, stale_value());
    set_num(orphan, 3, 5);
    run_on(orphan, f.foreach_prize_orbit_slot, &Frames::foreach_prize_orbit);
    EXPECT_EQ(num(orphan, 3), 5) << "no unit: left where it is";
}

TEST_F(AttachedObjects, AFlowerGrowsTheRingsItWantsAndThenStops) {
    FrameObject* flower = make("Flower_center");
    // Number 7 is the count of rings wanted. Each run grows number 10 by 8 up to 24 and sets the
    // petal loop's index to size + 1 (9, 17, 25), then stops at 0.
    set_num(flower, 7, 3);
    const double sizes[] = {8, 16, 24, 24};
    const int petals[] = {9, 17, 25, 0};
    for (int i = 0; i < 4; ++i) {
        // Resetting the index first shows whether this run set it.
        f.loop(Loop::flower_petals).index = 0;
        run_on(flower, f.foreach_flower_grow_slot, &Frames::foreach_flower_grow);
        EXPECT_EQ(num(flower, 10), sizes[i]) << i;
        EXPECT_EQ(f.loop(Loop::flower_petals).index, petals[i]) << i;
    }
    // After growing, number 14 holds the ring count and Data_vars number 0 refers to the flower.
    EXPECT_EQ(num(flower, 14), 3);
    EXPECT_EQ(num(f.instances_Data_vars, 0), fixed_value(flower));
}

TEST_F(AttachedObjects, AFlowerFollowsItsUnitAndEffectsGoWithAHiddenUnit) {
    FrameObject* unit = make("object001", 120, 80);
    // The flower's number 13 matches the unit's number 20 (6). That is how the follow pass pairs
    // them, copying the unit's position into the flower's place and numbers 3 and 4.
    set_num(unit, 20, 6);
    FrameObject* flower = make("Flower_center");
    set_num(flower, 13, 6);
    run_on(flower, f.foreach_flower_follow_slot, &Frames::foreach_flower_follow);
    EXPECT_EQ(position_x(flower), position_x(unit));
    EXPECT_EQ(num(flower, 3), position_x(unit));
    EXPECT_EQ(num(flower, 4), position_y(unit));

    // An effect naming the unit in number 22 always gets flag 15. It is destroyed only when the
    // unit is hidden.
    for (bool shown : {true, false}) {
        unit->set_visible(shown);
        FrameObject* effect = make("Background_effect");
        set_num(effect, 22, fixed_value(unit));
        run_on(effect, f.foreach_effect_owner_check_slot, &Frames::foreach_effect_owner_check);
        EXPECT_TRUE(flag(effect, 15));
        EXPECT_EQ(destroyed(effect), !shown) << shown;
    }
}

// A decoration holding the newest unit takes its place, in frame coordinates (mode 0) or from
// the level's origin (mode 1); any other decoration keeps its numbers.
TEST_F(AttachedObjects, DecorationsTrackTheNewestUnit) {
    FrameObject* older = make("object001", 10, 10);
    FrameObject* unit = make("object001", 120, 80);
    FrameObject* origin = newest(f.instances_Game_topleft);
    struct Case {
        FrameObject* held;
        double mode, x, y;
    };
    // Only the newest unit moves a decoration. Mode 0 takes its frame position, mode 1 subtracts
    // the level origin, mode 2 keeps the preset 7, 7, and so does a decoration holding the older
    // unit.
    for (const Case& c : {Case{unit, 0, 120, 80}, Case{unit, 1, 120.0 - position_x(origin), 80.0 - position_y(origin)},
                          Case{unit, 2, 7, 7}, Case{older, 0, 7, 7}}) {
        FrameObject* decoration = make("effect_glow");
        set_num(decoration, 19, fixed_value(c.held));
        set_num(decoration, 25, c.mode);
        set_num(decoration, 3, 7);
        set_num(decoration, 4, 7);
        run_on(decoration, f.foreach_decoration_track_slot, &Frames::foreach_decoration_track);
        EXPECT_EQ(num(decoration, 3), c.x) << c.mode;
        EXPECT_EQ(num(decoration, 4), c.y) << c.mode;
    }
}

// The create pass copies the icon's numbers 12 and 13 into the badge's numbers 1 and 2 (4.9 stays
// unrounded), and its layer and 1.5 scale. It also marks the icon with flag 10.
TEST_F(AttachedObjects, ABadgeFollowsItsIconAndHidesWithItWhenAsked) {
    FrameObject* icon = make("level", 200, 100);
    icon->set_layer(1);
    static_cast<Active*>(icon)->set_scale(1.5f, false);
    set_num(icon, 12, 4.9);
    set_num(icon, 13, 2);
    set_str(icon, 8, RuntimeString("3,5"));
    // The comma parser needs its delimiters to split the icon's string 8, "3,5", into the badge's
    // numbers 5 and 6.
    give_parser_delimiters(f);
    run_on(icon, f.foreach_levelnum_create_slot, &Frames::foreach_levelnum_create);
    ASSERT_EQ(instance_count(f.instances_Editor_levelnum), 1);
    FrameObject* badge = f.instances_Editor_levelnum.newest;
    EXPECT_TRUE(flag(icon, 10));
    EXPECT_EQ(num(badge, 1), 4.9);
    EXPECT_EQ(num(badge, 2), 2);
    EXPECT_EQ(num(badge, 5), 3);
    EXPECT_EQ(num(badge, 6), 5);
    EXPECT_EQ(badge->layer, &f.layers[1]);
    EXPECT_FLOAT_EQ(static_cast<Active*>(badge)->x_scale, 1.5f);

    // A hidden icon that does not ask for it leaves its badge shown.
    icon->set_visible(false);
    // The update pass copies the icon's number 11 (state) into the badge's number 4 and its number
    // 13 (style) into the badge's direction.
    set_num(icon, 11, 3);
    set_num(icon, 13, 5);
    run_on(icon, f.foreach_levelnum_update_slot, &Frames::foreach_levelnum_update);
    EXPECT_TRUE(badge->flags & object_visible);
    EXPECT_EQ(num(badge, 4), 3) << "the icon's state";
    EXPECT_EQ(badge->get_direction(), 5) << "the icon's style";

    icon->set_position(230, 110);
    icon->set_visible(false);
    // Flag 25 on a hidden icon asks the update to hide its badge as well. The badge still follows
    // the icon to x 230.
    set_flag(icon, 25, true);
    run_on(icon, f.foreach_levelnum_update_slot, &Frames::foreach_levelnum_update);
    EXPECT_EQ(position_x(badge), 230);
    EXPECT_EQ(static_cast<Active*>(badge)->get_frame(), 4);
    EXPECT_FALSE(badge->flags & object_visible);
    EXPECT_TRUE(flag(badge, 25));

    icon->set_visible(true);
    run_on(icon, f.foreach_levelnum_update_slot, &Frames::foreach_levelnum_update);
    // Once hidden, the badge stays hidden when the icon shows again, though its flag 25 is
    // cleared.
    EXPECT_FALSE(badge->flags & object_visible) << "the passes do not show it again";
    EXPECT_FALSE(flag(badge, 25));
}

}  // namespace
