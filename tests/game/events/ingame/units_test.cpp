// The level's units every tick: their animation direction from their facing (also in the turned
// view), the script hooks of a level's first tick, the level-name strings, and their places on
// the turned board.
#include <gtest/gtest.h>

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "objects/active.h"

namespace {

class UnitTest : public RunningLevelTest {
protected:
    // A unit (a level icon: a member of both unit qualifiers) at (x, y), already seen and placed.
    FrameObject* unit(int x = 100, int y = 100) {
        FrameObject* o = create_instance(h.frame().instances_level, x, y, 1);
        set_num(o, 0, 1);
        set_num(o, 10, 3);  // a motion kind that no placement event moves
        set_num(o, 11, 4);  // a level state that the level icons' looks leave alone
        return o;
    }
};

TEST_F(UnitTest, TheFacingGivesTheDirectionAlsoInTheTurnedView) {
    struct Case {
        double turned, turns, facing, state;
        bool text;
        double nearness;  // number 14: 21 and above keep the plain facing in the turned view
        int direction;
    };
    const Case cases[] = {
        {0, 0, 1, 0, false, 0, 8},   {1, 1, 1, 0, false, 0, 8},   {1, 2, 1, 0, false, 0, 0},
        {1, 0, 3, 0, false, 0, 0},   // (3 + 1) x 8 = 32, the mask makes it 0
        {1, 2, 1, 0, false, 21, 8},  {0, 0, 2, 0, true, 0, 5},    // a text is not turned
        {0, 0, -1, 0, true, 0, 0},   {0, 0, 2, -1, false, 0, 0},  {0, 0, 4, 0, false, 0, 24},
    };
    Frames& f = h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.turned << " " << c.turns << " " << c.facing << " " << c.state);
        FrameObject* o = unit();
        o->set_direction(5, true);
        set_num(o, 5, c.facing);
        set_num(o, 2, c.state);
        set_num(o, 14, c.nearness);
        set_str(o, 1, c.text ? str_text : empty_string);
        set_num(f.instances_Data_sprite, 16, c.turned);
        set_num(f.instances_Data_sprite, 20, c.turns);
        h.tick();
        EXPECT_EQ(o->get_direction(), c.direction);
        o->destroy();
    }
}

TEST_F(UnitTest, TheLevelStartHooksRunOnceInOrder) {
    Frames& f = h.frame();
    for (bool with_levels : {true, false}) {
        SCOPED_TRACE(with_levels);
        FrameObject* icon = with_levels ? unit() : nullptr;
        if (icon) set_flag(icon, 17, true);
        set_flag(f.instances_Data_general, 6, true);
        set_num(f.instances_Data_general, 11, 1);
        h.clear_records();
        h.tick(2);
        std::vector<std::string> calls = calls_besides_ticking(h);
        std::vector<std::string> expected = {"setunitmap()", "dynamictiling()", "startblock(boolean true)",
                                             "visionblock()"};
        if (with_levels) {
            expected.insert(expected.begin() + 2, "openlevels()");
            expected.push_back("mapcursor_levelstart()");  // the map cursor's own start, on maps
        }
        EXPECT_EQ(calls, expected);
        // Raised to 2 for the music events of the tick, which clear it after them.
        EXPECT_EQ(num(f.instances_Data_general, 11), 0);
        EXPECT_FALSE(flag(f.instances_Data_general, 6));
        if (icon) {
            EXPECT_FALSE(flag(icon, 17));
            icon->destroy();
        }
        h.tick();
    }
}

TEST_F(UnitTest, TheLevelNameFollowsWhereThePlayStarted) {
    struct Case {
        double transition, context;
        const char* editor_name;
        const char* marker;
        const char* marker_after;
        const char* name_after;
    };
    const Case cases[] = {
        {0, 2, "x", "name", "_NONE_", "Lake (x)"}, {0, 2, "x", "_NONE_", "_NONE_", "Lake"},
        {0, 1, "", "name", "", "Lake"},            {0, 2, "", "name", "", "Lake"},
        {0, 0, "x", "name", "name", "Lake"},       {1, 2, "x", "name", "name", "Lake"},
    };
    Frames& f = h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.context << " " << c.editor_name << " " << c.marker);
        set_num(f.instances_Data_general_3, 18, c.transition);
        set_num(f.instances_Data_editor, 14, c.context);
        set_str(f.instances_Data_editor_2, 4, RuntimeString(c.editor_name));
        set_str(f.instances_Data_general, 6, RuntimeString(c.marker));
        set_str(f.instances_Data_general, 3, RuntimeString("Lake"));
        h.tick(2);
        EXPECT_EQ(str(f.instances_Data_general, 6).str(), c.marker_after);
        EXPECT_EQ(str(f.instances_Data_general, 3).str(), c.name_after) << "named once";
    }
}

TEST_F(UnitTest, UnitsAreSeenOnceAndEaseTowardsTheirPlaceOnTheTurnedBoard) {
    Frames& f = h.frame();
    // A board of 35 x 20 tiles of 24 pixels at zoom 1, its corner at (7, 0), scale factor 1,
    // turned by 30 degrees: its centre lies at (427, 240).
    set_num(f.instances_Data_general_2, 12, 1);
    set_num(f.instances_Data_general_2, 3, 30);
    set_num(f.instances_Data_general_2, 8, 30);
    FrameObject* fresh = create_instance(f.instances_level, 100, 100, 1);
    FrameObject* right = unit(100, 100);
    FrameObject* centre = unit(427, 240);
    FrameObject* floating = unit(100, 100);
    FrameObject* appeared = unit(100, 100);
    for (FrameObject* o : {fresh, right, centre, floating, appeared}) {
        set_num(o, 10, 0);
        set_num(o, 3, 17);  // the centre column and row
        set_num(o, 4, 9.5);
    }
    set_num(right, 3, 19);  // two tiles right of the centre
    set_num(floating, 10, 1);  // bobbing: placed by its own event
    set_num(appeared, 21, 20);  // its appearing is over: no longer placed
    h.tick();
    EXPECT_FLOAT_EQ(static_cast<Active*>(floating)->get_angle(), 30);
    EXPECT_EQ(appeared->FrameObject::get_x(), 100);
    EXPECT_EQ(num(fresh, 0), 1) << "seen";
    // 30 % of the way, plus the step that truncation would otherwise eat.
    double target_x = 427 + 2 * 24 * cosd(30), target_y = 240 - 2 * 24 * sind(30);
    EXPECT_EQ(right->FrameObject::get_x(), int(100 + 0.3 * (target_x - 99)));
    EXPECT_EQ(right->FrameObject::get_y(), int(100 + 0.3 * (target_y - 99)));
    EXPECT_FLOAT_EQ(static_cast<Active*>(right)->get_angle(), 30);
    EXPECT_EQ(centre->FrameObject::get_x(), 427) << "a unit at its place stays, whatever the angle";
    EXPECT_EQ(centre->FrameObject::get_y(), 240);
    h.tick(30);
    EXPECT_NEAR(right->FrameObject::get_x(), target_x, 3);
    EXPECT_NEAR(right->FrameObject::get_y(), target_y, 3);
}

TEST_F(UnitTest, TheBoardTurnsHalfTheRestPerTickTheShortWayAndSnaps) {
    struct Case {
        double angle, target, settle;
        double after;
    };
    const Case cases[] = {{0, 180, 0, 90}, {350, 10, 0, 0}, {10, 350, 0, 0}, {0, 100, 14, 100}, {0, 100, 20, 50}};
    Frames& f = h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " to " << c.target);
        set_num(f.instances_Data_general_2, 3, c.angle);
        set_num(f.instances_Data_general_2, 8, c.target);
        set_num(f.instances_Data_general_2, 9, c.settle);
        h.tick();
        EXPECT_NEAR(std::fmod(num(f.instances_Data_general_2, 3) + 360, 360), c.after, 1e-9);
        EXPECT_EQ(num(f.instances_Data_general_2, 9), std::min(c.settle + 1, 20.0));
    }
}

TEST_F(UnitTest, AUnitFlyingAwayRisesToTheTopAndFades) {
    FrameObject* o = unit(200, 300);
    set_num(o, 10, 2);
    set_num(o, 7, 4);  // its spin
    set_num(o, 4, 5);
    for (int i = 0; i < 300; ++i) h.tick();
    EXPECT_EQ(o->FrameObject::get_y(), -96);
    EXPECT_EQ(o->FrameObject::get_x(), 200);
    EXPECT_EQ(o->colour >> 24, 0u);
    EXPECT_FLOAT_EQ(static_cast<Active*>(o)->get_angle(), std::fmod(300 * 1.0f, 360.0f));
}

}  // namespace
