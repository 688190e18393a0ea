// The level's units from tick to tick: the appear counter and the opacity at 8, the tracked unit's
// value for the script, the highlight pulse, the stretches in and out, the script's effect tick and
// colour cycle, and the effects that follow their unit.
#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "objects/active.h"
#include "support/frame_clock.h"

namespace {

class UnitAnimation : public SequenceTest {
protected:
    // The selector is given number 0 at 2 so that it neither appears nor adds to the poscorrect
    // counts below.
    void SetUp() override {
        SequenceTest::SetUp();
        // The frame's own editor selector is a level object too: seen and still, it counts nowhere.
        if (FrameObject* selector = f.instances_Editor_selector.newest) set_num(selector, 0, 2);
    }
    // A unit of the level (a sprite-slot object), seen and not appearing.
    Active* unit(double group = 0) {
        // Number 20 holds the unit's group, which the tracking test matches against number 17 of
        // Data_sprite.
        auto* o = static_cast<Active*>(make(f.instances_object005, 100, 100));
        set_num(o, 0, 2);
        set_num(o, 20, group);
        return o;
    }
    // The opacity is the top byte of the packed colour.
    static uint32_t alpha(const FrameObject* o) { return o->colour >> 24; }
};

TEST_F(UnitAnimation, AnAppearingUnitCountsToTwentyAndIsSeenWholeAtEight) {
    // Both units start appearing (number 0 at 1) and fully transparent. Only appearing goes on to
    // poscorrect, because kept has number 10 set to 2.
    Active* appearing = unit();
    Active* kept = unit();
    for (Active* o : {appearing, kept}) {
        set_num(o, 0, 1);
        set_alpha(o, 0);
    }
    set_num(kept, 10, 2);
    h.clear_records();
    h.tick(7);
    EXPECT_EQ(num(appearing, 21), 7);
    EXPECT_EQ(alpha(appearing), 255u) << "every unit without a highlight is opaque";
    EXPECT_EQ(alpha(kept), 0u) << "number 10 at 2 keeps its opacity";
    EXPECT_EQ(h.call_count("poscorrect"), 0);
    h.tick();
    // Each unit once, at 8; the one whose number 10 is 2 asks for no correction.
    EXPECT_EQ(h.call_count("poscorrect"), 1);
    EXPECT_EQ(alpha(kept), 0u);
    set_num(f.instances_Data_sprite, 21, 1);
    // The 20 further ticks stop the counter at 20 and call poscorrect again for no unit.
    h.tick(20);
    EXPECT_EQ(num(appearing, 21), 20);
    EXPECT_EQ(h.call_count("poscorrect"), 1);
}

TEST_F(UnitAnimation, TheTrackedUnitsValueGoesToTheScriptWhenItChanges) {
    Active* tracked = unit(3);
    Active* other = unit(4);
    set_num(tracked, 21, 8);
    set_num(other, 21, 8);
    set_num(tracked, 3, 5);
    set_num(tracked, 4, 6);
    set_num(tracked, 5, 2);
    // Numbers 16 and 17 of Data_sprite make the group-3 unit the tracked one. Over three ticks its
    // number 5 goes to the script once, numbers 3 and 4 are copied to 18 and 19, and number 0 of
    // Data_3d becomes 2.
    set_num(f.instances_Data_sprite, 16, 1);
    set_num(f.instances_Data_sprite, 17, 3);
    h.clear_records();
    h.tick(3);
    EXPECT_EQ(calls_of({"updateanimations"}), Strings{"updateanimations(integer 2)"});
    EXPECT_EQ(num(f.instances_Data_sprite, 18), 5);
    EXPECT_EQ(num(f.instances_Data_sprite, 19), 6);
    EXPECT_EQ(num(f.instances_Data_3d, 0), 2);
    set_num(tracked, 5, 0.5);
    h.tick();
    // A whole value is passed as an integer and a fraction as a number. Setting number 17 to 0
    // tracks no group, so no call is made.
    EXPECT_EQ(calls_of({"updateanimations"}), Strings{"updateanimations(number 0.5)"});
    set_num(tracked, 5, 1);
    set_num(f.instances_Data_sprite, 17, 0);  // no tracked group
    h.tick();
    EXPECT_TRUE(calls_of({"updateanimations"}).empty());
}

TEST_F(UnitAnimation, HighlightedUnitsPulse) {
    Active* lit = unit();
    Active* plain = unit();
    set_flag(lit, 18, true);
    set_alpha(plain, 7);
    // Opacity 255 - trunc(20 x cos(milliseconds x 0.5) + 80): from 155 to 195 and back in 720 ms.
    struct Case {
        double seconds;
        uint32_t alpha;
    };
    // The cosine is in degrees, as the cases show. At about 360 ms it is cos 180, so 20 x -1 + 80
    // = 60 and 255 - 60 = 195.
    const Case cases[] = {{0.0005, 155}, {0.1805, 175}, {0.3605, 195}, {0.5405, 175}, {0.7205, 155}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clock_at(f, c.seconds);
        h.tick();
        EXPECT_EQ(alpha(lit), c.alpha);
    }
    // The plain unit's opacity of 7 is replaced by full opacity because it has no highlight.
    EXPECT_EQ(alpha(plain), 255u);
}

TEST_F(UnitAnimation, ObjectsStretchInAndOutOverFiveTicks) {
    set_num(f.instances_Data_sprite, 1, 1);
    set_num(f.instances_Data_sprite, 2, 2);
    set_num(f.instances_Data_general_2, 12, 1);
    Active* growing = unit();
    Active* shrinking = unit();
    // Number 6 at 1 grows the unit and at 2 shrinks it. The height moves a fifth of the way in
    // each tick, 0.4 each step from 0.4 up to 2.0, or from 1.6 down to 0, after which the
    // shrinking unit is destroyed.
    set_num(growing, 6, 1);
    set_num(shrinking, 6, 2);
    h.tick();
    EXPECT_FLOAT_EQ(growing->x_scale, 2);
    EXPECT_FLOAT_EQ(growing->y_scale, 0.4f) << "asked, then a first step of a fifth";
    EXPECT_FLOAT_EQ(shrinking->y_scale, 1.6f);
    for (float step : {0.8f, 1.2f, 1.6f, 2.0f}) {
        h.tick();
        EXPECT_FLOAT_EQ(growing->y_scale, step);
    }
    EXPECT_FLOAT_EQ(shrinking->y_scale, 0);
    EXPECT_TRUE(destroyed(shrinking));
    h.tick();
    EXPECT_FLOAT_EQ(growing->y_scale, 2.0f) << "left at full height";
    // When the stretch ends, number 6 is set to 99, so the unit stays at full height.
    EXPECT_EQ(num(growing, 6), 99);
    // In the level view a shrinking object goes at once.
    Active* quick = unit();
    set_num(quick, 6, 2);
    set_num(f.instances_Data_sprite, 16, 1);
    h.tick();
    EXPECT_TRUE(destroyed(quick));
}

TEST_F(UnitAnimation, TheEffectTickAndColourCycleRunWhileNothingHoldsUp) {
    for (int k : {14, 18, 22}) set_num(f.instances_Data_general, k, 0);
    // The effect tick runs 99, 100 and then wraps to 1. The colour cycle is called once over ten
    // ticks.
    set_num(f.instances_Data_general, 21, 98);
    set_num(f.instances_Data_general_5, 8, 0);
    h.clear_records();
    h.tick(3);
    EXPECT_EQ(calls_of({"effects"}), (Strings{"effects(integer 99)", "effects(integer 100)", "effects(integer 1)"}));
    h.tick(7);
    EXPECT_EQ(calls_of({"unitcoloureffect"}).size(), 1u) << "every 10th tick";
    for (int i = 0; i < 20; ++i) {
        // The cooldown is set again before every tick so it never reaches 0, and for those 20
        // ticks neither call is made.
        set_num(f.instances_Data_general, 14, 3);  // a cooldown (counted down once a tick) held up
        h.tick();
    }
    EXPECT_TRUE(calls_of({"effects", "unitcoloureffect"}).empty());
    set_num(f.instances_Data_general, 14, 0);
    // Number 22 at 1 stops the effect calls only, so the colour cycle still runs when its tenth
    // tick comes.
    set_num(f.instances_Data_general, 22, 1);
    h.tick(10);
    Strings calls = calls_of({"effects", "unitcoloureffect"});
    EXPECT_EQ(calls, Strings{"unitcoloureffect()"}) << "the colour cycle needs only the cooldown at 0";
}

TEST_F(UnitAnimation, AnEffectFollowsItsUnitsVisibility) {
    Active* owner = unit();
    FrameObject* effect = make(f.instances_effect_glow, 100, 100);
    FrameObject* free_effect = make(f.instances_effect_glow, 100, 100);
    // Number 22 links the effect to its unit through the unit's fixed value. An effect with no
    // unit is shown from the start, while a linked effect is hidden in its first tick and then
    // shown with flag 15 set.
    set_num(effect, 22, fixed_value(owner));
    h.clear_records();
    h.tick();
    EXPECT_FALSE(is_shown(effect)) << "hidden in its first tick";
    EXPECT_TRUE(is_shown(free_effect));
    EXPECT_FALSE(flag(effect, 15));
    h.tick();
    EXPECT_TRUE(flag(effect, 15)) << "shown, then checked against its unit";
    EXPECT_TRUE(is_shown(effect));
    EXPECT_FALSE(destroyed(effect)) << "its unit is shown";
    EXPECT_TRUE(is_shown(free_effect));
}

TEST_F(UnitAnimation, OutOfTheLevelViewRemovedUnitsGoAndTemporaryEffectsAreCleared) {
    Active* removed = unit();
    Active* marked = unit();
    // A unit with number 0 at 4 is destroyed. Flag 20 clears the unit's effect, and the flag is
    // cleared with it. Number 11 decides whether a level icon is shown.
    set_num(removed, 0, 4);
    set_flag(marked, 20, true);
    marked->set_effect(3);
    FrameObject* icon = make(f.instances_level, 10, 10);
    FrameObject* opened = make(f.instances_level, 10, 10);
    set_num(icon, 11, 0);
    set_num(opened, 11, 1);
    h.tick();
    EXPECT_TRUE(destroyed(removed));
    EXPECT_EQ(marked->effect, 0);
    EXPECT_FALSE(flag(marked, 20));
    EXPECT_FALSE(is_shown(icon)) << "a level icon not yet opened is hidden on the map";
    EXPECT_TRUE(is_shown(opened));
}

}  // namespace
