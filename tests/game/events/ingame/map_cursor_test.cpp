// The map cursor and the menu of several levels at one place: the cursor's calls to the map
// scripts, the level change at the entry transition's turning point, and the menu's selector,
// wrapping and ways out.
#include <algorithm>

#include "game/events/ingame/map_test.h"

namespace {

class MapCursor : public MapTest {
protected:
    // The menu index of the newest Intro_selector: 0 is the return button, 1 and up are level
    // buttons.
    double selector() { return num(f.instances_Intro_selector, 0); }
};

// Each non-idle case sets one value that stops mapcursor_enter. When idle, confirm passes the
// Data_vars reference to the script and sets Data_general number 14 to 5, which reads 4 once the
// tick has counted down.
TEST_F(MapCursor, ConfirmAsksTheScriptsOnlyOnAnIdleMap) {
    struct Case {
        const char* what;
        InstanceList* list;
        int k;
        double value;
    };
    const Case cases[] = {
        {"idle", nullptr, 0, 0},
        {"a turn runs", &f.instances_Data_general, 0, 1},
        {"input cooldown", &f.instances_Data_general, 14, 2},
        {"settings mode", &f.instances_Data_general, 2, 1},
        {"input lock", &f.instances_Data_general, 18, 1},
        {"played from the editor", &f.instances_Data_editor, 14, 1},
        {"intro text", &f.instances_Data_general_3, 24, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Number 14 is cleared and control 8 (confirm) held in every case, so only the case's own
        // value can block the call.
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Data_controls, 8, 1);
        if (c.list) set_num(*c.list, c.k, c.value);
        Strings calls = tick_calls_to("mapcursor_enter");
        if (c.list) {
            EXPECT_TRUE(calls.empty());
            // The blocking value is reset so it cannot leak into later cases.
            set_num(*c.list, c.k, 0);
        } else {
            EXPECT_EQ(calls, Strings{"mapcursor_enter(" + fixed(f.instances_Data_vars.newest) + ")"});
            EXPECT_EQ(num(f.instances_Data_general, 14), 5 - 1) << "less the tick's countdown";
        }
    }
    set_num(f.instances_Data_general, 14, 0);
    FrameObject* blob = make("Transition_blob");
    EXPECT_TRUE(tick_calls_to("mapcursor_enter").empty()) << "during a screen transition";
    // The blob is removed so the next check fails only because Data_editor string 2 is str_main.
    blob->destroy();
    set_str(f.instances_Data_editor, 2, str_main);
    EXPECT_TRUE(tick_calls_to("mapcursor_enter").empty()) << "outside the in-game menu";
}

// With Data_general number 11 at 2, the script starts only when a level object has number 11 at 2,
// not 1. Setting numbers 19 to 9, 17 to 2 and 18 to 1 reaches the turning point. That tick starts
// the new level, runs showlevelintro once, sets number 14 to 10 (9 after the countdown) and clears
// number 18.
TEST_F(MapCursor, TheLoadTickStartsTheCursorAndTheTurningPointChangesTheLevel) {
    FrameObject* level = make("level");
    set_num(level, 11, 2);
    set_num(f.instances_Data_general, 11, 2);
    EXPECT_EQ(tick_calls_to("mapcursor_levelstart"), Strings{"mapcursor_levelstart()"});
    set_num(level, 11, 1);
    set_num(f.instances_Data_general, 11, 2);
    EXPECT_TRUE(tick_calls_to("mapcursor_levelstart").empty()) << "no opened map object";

    set_num(f.instances_Data_general, 19, 9);
    set_num(f.instances_Data_general, 17, 2);
    set_num(f.instances_Data_general, 18, 1);
    f.loop(Loop::showlevelintro).index = 0;  // a run leaves its count here
    Strings calls = tick_calls();
    // The turning point's event and the level start ("new") each clear the units.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clearunits()"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "mapcursor_load()"), 1) << "the new level was started";
    EXPECT_EQ(f.loop(Loop::showlevelintro).index, 1);
    EXPECT_EQ(num(f.instances_Data_general, 14), 10 - 1) << "less the tick's countdown";
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
}

// A level with number 11 at 0 stays hidden. A non-zero level is shown unless flag 25 is set.
TEST_F(MapCursor, OpenedLevelsAreShownUnlessMarkedHidden) {
    FrameObject* opened = make("level");
    FrameObject* kept_hidden = make("level");
    FrameObject* closed = make("level");
    set_num(opened, 11, 1);
    set_num(kept_hidden, 11, 3);
    set_flag(kept_hidden, 25, true);
    set_num(closed, 11, 0);
    for (FrameObject* o : {opened, kept_hidden, closed}) o->set_visible(false);
    h.tick();
    EXPECT_TRUE(opened->flags & object_visible);
    EXPECT_FALSE(kept_hidden->flags & object_visible);
    EXPECT_FALSE(closed->flags & object_visible);
}

// The button names hold the button index, then the level number. The return button is index 0,
// "1,7" is index 1 for level 7 and "2,9" is index 2 for level 9, 40 pixels apart from y = 200.
class MultiLevelMenu : public MapCursor {
protected:
    FrameObject* back_button = nullptr;
    FrameObject* level_button = nullptr;

    void SetUp() override {
        MapCursor::SetUp();
        set_str(f.instances_Data_editor, 2, str_enterlevel_multiple);
        set_num(f.instances_Data_editor_2, 4, 2);  // two level buttons
        set_num(f.instances_Data_general, 9, 24);
        back_button = button("return", 300, 200);
        level_button = button("1,7", 300, 240);
        button("2,9", 300, 280);
    }
    FrameObject* button(const char* name, int x, int y) {
        FrameObject* b = make("Editor_editorbutton", x, y);
        set_str(b, 0, RuntimeString(name));
        set_str(b, 1, str_MultipleLevels);
        return b;
    }
    // The control is held for exactly one tick and then released, so later ticks don't see it.
    void press(int k, double value) {
        set_num(f.instances_Data_controls, k, value);
        h.tick();
        set_num(f.instances_Data_controls, k, 0);
    }
    // The menu closed: selector and backdrop hidden, input taken, "closemenu" called once.
    void expect_closed(const Strings& calls) {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "closemenu()"), 1);
        EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
        EXPECT_FALSE(f.instances_Pausemenu_background.newest->flags & object_visible);
        EXPECT_EQ(selector(), 0);
        EXPECT_EQ(num(f.instances_Data_general, 14), 5 - 1) << "less the tick's countdown";
        // Closing also sets Data_general number 3 to -1.
        EXPECT_EQ(num(f.instances_Data_general, 3), -1);
    }
};

TEST_F(MultiLevelMenu, TheBackdropShowsAndTheSelectorSitsOnReturn) {
    h.tick();
    FrameObject* backdrop = f.instances_Pausemenu_background.newest;
    FrameObject* frame = f.instances_Intro_selector.newest;
    ASSERT_TRUE(backdrop && frame);
    EXPECT_TRUE(backdrop->flags & object_visible);
    EXPECT_EQ(position_x(backdrop), 0);
    EXPECT_EQ(position_y(backdrop), 0);
    EXPECT_TRUE(frame->flags & object_visible);
    // The selector stands 24 * 0.6 = 14.4 pixels left of the return button's box edge, truncated
    // to an int, at the button's y of 200.
    EXPECT_EQ(position_x(frame), int(back_button->get_box_edge(0) - 24 * 0.6));
    EXPECT_EQ(position_y(frame), 200);
}

TEST_F(MultiLevelMenu, LeftAndRightStepOnceAndWrapAroundTheButtons) {
    h.tick();
    EXPECT_EQ(selector(), 0) << "no input, no step";
    // Left from 0 wraps to 2, the count of level buttons held in Data_editor_2 number 4. The step
    // also starts a repeat delay of 10 in Data_general_2 number 21.
    press(19, -1);
    EXPECT_EQ(selector(), 2) << "below 0: the last level button";
    EXPECT_EQ(num(f.instances_Data_general_2, 21), 10 - 1) << "less the tick's countdown";
    press(19, +1);
    EXPECT_EQ(selector(), 2) << "the repeat delay holds";
    // Selecting "2,9" copied its level 9 into Data_vars number 0 and moved the selector to y 280.
    EXPECT_EQ(num(f.instances_Data_vars, 0), 9) << "the selector followed a level button";
    EXPECT_EQ(position_y(f.instances_Intro_selector.newest), 280);
    // Clearing the delay lets the next press step; right from the last button wraps to 0.
    set_num(f.instances_Data_general_2, 21, 0);
    press(19, +1);
    EXPECT_EQ(selector(), 0) << "above the last: return";
}

// Each case resets the menu state and holds exactly one input. Return and the back control close
// the menu without entering. A level button enters its number, or 0 when its name has none, and
// clears Data_general_2 number 17.
TEST_F(MultiLevelMenu, EveryWayOutClosesTheMenuAndALevelButtonEntersItsLevel) {
    struct Case {
        const char* what;
        double index;
        FrameObject* clicked;  // null: a control instead
        int control;
        double entered;  // the level in Data_vars number 0, -1 for no entry
    };
    FrameObject* unnamed = button("3", 300, 320);
    const Case cases[] = {
        {"click on return", 1, back_button, 0, -1},
        {"back control", 1, nullptr, 5, -1},
        {"confirm on return", 0, nullptr, 8, -1},
        {"click on a level", 0, level_button, 0, 7},
        {"click on a level without a number", 0, unnamed, 0, 0},
        {"confirm on a level", 2, nullptr, 8, 9},  // the selector's pass took the button's value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_str(f.instances_Data_editor, 2, str_enterlevel_multiple);
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Intro_selector, 0, c.index);
        set_num(f.instances_Data_vars, 0, 4);
        // Set to 3 so that finding 0 after an entry shows the entry cleared it.
        set_num(f.instances_Data_general_2, 17, 3);
        if (c.clicked) set_num(c.clicked, 14, 1);
        else set_num(f.instances_Data_controls, c.control, 1);
        f.loop(Loop::enterlevel).index = 0;  // a run leaves its count here
        Strings calls = tick_calls();
        if (c.clicked) set_num(c.clicked, 14, 0);
        else set_num(f.instances_Data_controls, c.control, 0);
        expect_closed(calls);
        EXPECT_EQ(f.loop(Loop::enterlevel).index, c.entered >= 0 ? 1 : 0);
        if (c.entered >= 0) {
            EXPECT_EQ(num(f.instances_Data_vars, 0), c.entered);
            EXPECT_EQ(num(f.instances_Data_general_2, 17), 0) << "the unlock sequence starts over";
        }
    }
}

// A positive input cooldown in Data_general number 14 blocks both clicks and controls 5 and 8: the
// menu neither closes nor enters a level.
TEST_F(MultiLevelMenu, NothingLeavesWhileTheInputCoolsDown) {
    set_num(f.instances_Data_general, 14, 3);
    set_num(back_button, 14, 1);
    set_num(level_button, 14, 1);
    set_num(f.instances_Data_controls, 5, 1);
    set_num(f.instances_Data_controls, 8, 1);
    EXPECT_TRUE(tick_calls_to("closemenu").empty());
    EXPECT_EQ(f.loop(Loop::enterlevel).index, 0);
}

}  // namespace
