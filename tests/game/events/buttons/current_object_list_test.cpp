// The editor's current-object list: the pending list action switched in pointer mode, the
// drawing tools, and removing or editing the entry under the list cursor in directional mode.
#include <SDL.h>

#include "button_fixture.h"

namespace {

// pending reads number 2 of Data_editor_3, the list action waiting in pointer mode. As the cases
// show, it is one less than the selection index: 0 matches selection 1 (the empty entry), 1
// matches remove, and 2 matches editobject. set_mode writes number 2 of Data_controls_editor,
// where 0 is pointer mode and 1 is directional.
class CurrentObjectList : public EditorButtonTest {
protected:
    double pending() const { return num(f.instances_Data_editor_3, 2); }
    void set_mode(double directional) { set_num(f.instances_Data_controls_editor, 2, directional); }
    // An entry of the list with its record, the list cursor on it.
    FrameObject* entry_under_cursor(const char* record) {
        // The record's fields are read by position. For "3,rock,12" the removal below receives
        // integer 12 and string rock. The button's fixed value in number 22 of Data_editor_3 is
        // how the cursor points at the entry.
        FrameObject* o = make(f.instances_Editor_objlistbutton);
        set_str(o, 0, RuntimeString(record));
        set_num(f.instances_Data_editor_3, 22, fixed_value(o));
        return o;
    }
};

TEST_F(CurrentObjectList, PointerModeSwitchesThePendingAction) {
    struct Case {
        const char* button;
        double from, to;
        std::vector<int> selections;
    };
    set_mode(0);
    // Pressing the active action's button goes back to none (selection 1). Pressing from none
    // selects the action directly. Pressing the other action first selects 1 and then the new one,
    // e.g. remove from 2 gives selections 1 and 2 and leaves pending at 1.
    for (const Case& c : {Case{"remove", 0, 1, {2}}, Case{"remove", 1, 0, {1}}, Case{"remove", 2, 1, {1, 2}},
                          Case{"editobject", 0, 2, {3}}, Case{"editobject", 1, 2, {1, 3}},
                          Case{"editobject", 2, 0, {1}}}) {
        set_num(f.instances_Data_editor_3, 2, c.from);
        press_fresh("currobjlist", c.button);
        EXPECT_EQ(pending(), c.to) << c.button << " from " << c.from;
        std::vector<std::string> expected;
        for (int s : c.selections)
            expected.push_back("makeselection(table {string , string remove, string editobject}, integer " +
                               std::to_string(s) + ")");
        EXPECT_EQ(menu_calls(), expected) << c.button << " from " << c.from;
        EXPECT_TRUE(handled());
    }
}

TEST_F(CurrentObjectList, ToolsAreChosenByTheirPlaceInTheRow) {
    const char* tools[] = {"tool_normal", "tool_line",  "tool_rectangle", "tool_fillrectangle",
                           "tool_select", "tool_fill", "tool_erase"};
    // A single placer serves all seven presses. Its string 0 is reset to rock every round, because
    // some tools clear it.
    make(f.instances_Editor_levelplacer);
    // value is the tool's index in the row and is stored as-is in number 13 of Data_editor_2. The
    // selection index is value plus one, so tool_fill at 5 selects integer 6.
    for (int value = 0; value < 7; ++value) {
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString("rock"));
        press_fresh("currobjlist", tools[value]);
        EXPECT_EQ(num(f.instances_Data_editor_2, 13), value) << tools[value];
        EXPECT_EQ(num(f.instances_Data_editor, 7), 4);
        EXPECT_EQ(times_called("makeselection(table {string tool_normal, string tool_line, string tool_rectangle, "
                               "string tool_fillrectangle, string tool_select, string tool_fill, string tool_erase}, "
                               "integer " +
                               std::to_string(value + 1) + ")"),
                  1)
            << tools[value];
        // Only tool_select (4) and tool_erase (6) empty the placer's string.
        bool drops = value == 4 || value == 6;
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), RuntimeString(drops ? "" : "rock")) << tools[value];
    }
}

TEST_F(CurrentObjectList, DirectionalRemoveActsOnTheEntryUnderTheCursorUnlessControlIsHeld) {
    set_mode(1);
    // Pending starts at 2, so the reset to 0 after the removal is visible.
    set_num(f.instances_Data_editor_3, 2, 2);
    entry_under_cursor("3,rock,12");
    // The removal call is answered with 'rock', which the press then copies into string 0 of
    // Data_vars.
    h.answer("editor_currobjlist_remove", {"'rock'"});
    press_fresh("currobjlist", "remove");
    EXPECT_EQ(times_called("editor_currobjlist_remove(integer 12, string rock)"), 1);
    EXPECT_EQ(str(f.instances_Data_vars, 0), RuntimeString("rock"));
    EXPECT_EQ(times_called("changemenu(string currobjlist_update)"), 1);
    EXPECT_EQ(pending(), 0);
    EXPECT_FALSE(handled());  // the removal leaves the press to the later rows

    // 12345 is no object's fixed value, so the cursor points at no entry and nothing is removed.
    set_num(f.instances_Data_editor_3, 22, 12345);  // no entry
    press_fresh("currobjlist", "remove");
    EXPECT_EQ(times_named("editor_currobjlist_remove"), 0);

    // The tick lets the held left Ctrl be seen before the press. With it held, neither the
    // directional removal nor the pointer-mode switch runs.
    h.press_key(SDLK_LCTRL);
    h.tick();
    entry_under_cursor("3,rock,12");
    press_fresh("currobjlist", "remove");
    EXPECT_EQ(times_named("editor_currobjlist_remove"), 0);
    EXPECT_EQ(times_named("makeselection"), 0);  // the pointer-mode rows stay out of it
}

TEST_F(CurrentObjectList, DirectionalEditOpensTheEntrysObject) {
    set_mode(1);
    // Editing opens objectedit with the record's name field. It keeps the entry's fixed value in
    // number 25 of Data_editor_4 and sets number 13 of Data_editor_3 to 1.
    FrameObject* entry = entry_under_cursor("3,rock,12");
    press_fresh("currobjlist", "editobject");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string objectedit, string rock)"});
    EXPECT_EQ(num(f.instances_Data_editor_4, 25), fixed_value(entry));
    EXPECT_EQ(num(f.instances_Data_editor_3, 13), 1);
    EXPECT_TRUE(handled());
}

TEST_F(CurrentObjectList, AddOpensTheObjectListAndSwapSwitchesTheView) {
    // Nonzero seeds show what the add press overwrites. It sets the slide to 854, clears number 2
    // of Data_editor_4, and moves numbers 1 and 2 of Data_editor_2 to 0 and 2.
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(f.instances_Data_editor_3, 9, 1);
    set_num(f.instances_Data_editor_4, 2, 2);
    set_menu_cursor(3, 0);
    press_fresh("currobjlist", "add");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string objlist, integer 2)"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 854);
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0) << "a plain slide";
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 2);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    // The view as the scripts read it while they build the list.
    h.answer("submenu", {"(function() seen = mmf.newObject(" + lua_number(fixed_value(f.instances_Data_editor_2.newest)) + ").values[11] end)()"});
    // Swap toggles the view: 1 after the first press, 0 after the second.
    for (double expected : {1.0, 0.0}) {
        press_fresh("currobjlist", "swap");
        EXPECT_EQ(num(f.instances_Data_editor_2, 10), expected);
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string currobjlist_update_objects)"});
        EXPECT_EQ(h.results("seen"), std::vector<std::string>{"integer " + std::to_string(int(expected))});
    }
}

TEST_F(CurrentObjectList, EditorReturnLeavesTheListForTheMapOnlyWhenOpenedFromIt) {
    // The same three objects serve every case. The background's and the icon's visibility are
    // reset before each press.
    FrameObject* background = make(f.instances_Pausemenu_background);
    FrameObject* icon = make(f.instances_Editor_preview_icon);
    FrameObject* dpad = make(f.instances_Editor_buttons_dpad);
    struct Case {
        double from_map;  // number 23 of Data_editor_3
        double tutorial;  // number 22 of Data_editor_4
        bool leaves;
    };
    // Only an opening from the map outside the tutorial leaves. With the tutorial flag at 1 the
    // press stays unhandled even when opened from the map.
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.from_map << " " << c.tutorial);
        set_num(f.instances_Data_editor_3, 23, c.from_map);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        background->set_visible(true);
        icon->set_visible(false);
        show_selector(true);
        press_fresh("currobjlist", "editor_return");
        EXPECT_EQ(handled(), c.leaves);
        EXPECT_EQ(times_called("closemenu()"), c.leaves ? 1 : 0);
        EXPECT_EQ(is_shown(background), !c.leaves);
        EXPECT_EQ(is_shown(icon), c.leaves);
        EXPECT_EQ(is_shown(f.instances_Intro_selector.newest), !c.leaves);
    }
    // The dpad's place is checked only after all cases, the last of which is the one that leaves.
    EXPECT_EQ(position_x(dpad), -160);
    EXPECT_EQ(position_y(dpad), 452);
}

TEST_F(CurrentObjectList, DoPairsSwitchesAndKeepsTheSettingButNotUnderTheLock) {
    // The settings must be loaded so the dopairs entry can be read back.
    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    // With number 7 of Data_editor at 3, a plain press leaves number 12 of Data_editor_2 at 0.
    // press_fresh then switches it, so it starts from an unlocked state.
    set_num(f.instances_Data_editor, 7, 3);
    press("currobjlist", "dopairs");
    EXPECT_EQ(num(f.instances_Data_editor_2, 12), 0);
    press_fresh("currobjlist", "dopairs");
    EXPECT_EQ(num(f.instances_Data_editor_2, 12), 1);
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_editor, str_dopairs, -1), 2) << "kept plus one";
    EXPECT_TRUE(handled());
}

}  // namespace
