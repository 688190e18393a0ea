// The map view's hotkeys: the quick words I, U and Y, the auto-pick entry (F4 or the controller),
// R for the object lists, and the mass-direction mode while F is held.
#include "game/events/editor_tools/editor_tools_test.h"
#include "objects/display_objects.h"

namespace {

// Fixture for the map-view hotkeys, adding a one-tick key press and two readers for the values
// that the quick-word checks compare.
class Hotkeys : public EditorToolTest {
protected:
    // Holds the key for exactly one tick, then releases it after that tick, so the events see it
    // as held once.
    void press(int key) {
        h.press_key(key);
        h.tick();
        h.release_key(key);
    }
    // Reads number 13 of the newest Data_editor_2, which these tests treat as the current tool.
    double tool() { return num(f.instances_Data_editor_2, 13); }
    // Formats the newest Editor_levelplacer the way the recorded calls print their arguments, so
    // it can be compared with the quick-word script's argument.
    std::string placer_arg() { return number_arg(f.instances_Editor_levelplacer.newest); }
};

TEST_F(Hotkeys, QuickWordsResetOnlyTheSelectAndEraseToolsThenCallTheScript) {
    struct Case {
        int key;
        double tool_before;
        const char* script;
        double tool_after;
        double brush_after;  // the brush was 3 before
    } cases[] = {
        {SDLK_i, 4, "editor_quickis", 0, 0},
        {SDLK_u, 5, "editor_quickand", 5, 3},
        {SDLK_y, 6, "editor_quicknot", 0, 3},
        {SDLK_u, 2, "editor_quickand", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every case starts again from brush 3 with a path in hand and a cleared cooldown (number
        // 7 of Data_editor), so the previous case's cooldown cannot block this key.
        set_num(f.instances_Data_editor_2, 13, c.tool_before);
        set_num(f.instances_Data_editor, 1, 3);
        set_str(f.instances_Editor_levelplacer, 0, str_path);  // the path brush keeps a path in hand
        set_num(f.instances_Data_editor, 7, 0);
        // A fresh mark is made for each case; it is expected to go only when the tool is reset.
        FrameObject* mark = make("Editor_line_indicator");
        // Clears the calls and passes recorded so far, so the later checks see only this key's
        // effects.
        h.clear_records();
        h.press_key(c.key);
        // The sound is counted before the release, with no tick in between.
        EXPECT_EQ(sounds_in(1), 1) << "one confirmation sound";
        h.release_key(c.key);
        bool reset = c.tool_after != c.tool_before;
        EXPECT_EQ(tool(), c.tool_after);
        if (reset) {
            EXPECT_TRUE(destroyed(mark)) << "the tool's marks go";
        }
        std::vector<std::string> expected{c.script};
        // On a reset, makeselection must come before the script; the first case expects
        // {"makeselection", "editor_quickis"}.
        if (reset) expected.insert(expected.begin(), "makeselection");
        EXPECT_EQ(calls_of({"makeselection", "editor_quickis", "editor_quickand", "editor_quicknot"}), expected);
        if (reset) {
            // Only the last makeselection call's argument is checked.
            EXPECT_EQ(args_of("makeselection").back(), "integer 1");
        }
        EXPECT_EQ(args_of(c.script), Strings{placer_arg()});
        EXPECT_EQ(num(f.instances_Data_editor, 1), c.brush_after);
        EXPECT_GT(num(f.instances_Data_editor, 7), 0) << "the cooldown started";
        EXPECT_EQ(h.pass_count("loop_hotbar_updateslot"), 1);
        EXPECT_EQ(h.pass_count("loop_hotbar_pickselected"), 1);
        // Removes the remaining marks, so the next case's destroyed check concerns only its own
        // mark.
        destroy_all(f.instances_Editor_line_indicator);
    }
}

TEST_F(Hotkeys, NoHotkeyActsUnlessTheMapViewIsFree) {
    // Builds an on/off setter for one number: on writes v, off writes 0. For example, the cooldown
    // entry writes 3 into number 7 of Data_editor.
    auto value = [&](InstanceList& list, int k, double v) { return [&list, k, v](bool on) { set_num(list, k, on ? v : 0); }; };
    struct Block {
        const char* what;
        std::function<void(bool)> set;
    } blocks[] = {
        {"cooldown", value(f.instances_Data_editor, 7, 3)},
        {"map selection",
         [&](bool on) {  // a 2 x 2 selection of the select tool, as the selection events keep it
             // Numbers 19 and 20 both become 2 for the 2 x 2 size; number 21 and tool 4 complete
             // the selection.
             for (int k : {19, 20}) set_num(f.instances_Data_editor_4, k, on ? 2 : 0);
             set_num(f.instances_Data_editor_4, 21, on ? 1 : 0);
             set_num(f.instances_Data_editor_2, 13, on ? 4 : 0);
         }},
        {"tutorial", value(f.instances_Data_editor_4, 22, 1)},
        {"palette drag", value(f.instances_Data_editor_3, 0, 1)},
        {"another menu", [&](bool on) { set_str(f.instances_Data_editor, 2, on ? str_level : str_editor); }},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.what);
        h.clear_records();
        for (int key : {SDLK_i, SDLK_u, SDLK_y, SDLK_r, SDLK_F4}) {
            // The blocker is applied again before each of the five keys, so every key meets it
            // switched on.
            b.set(true);
            press(key);
        }
        // None of the three quick-word scripts ran, and R never reached submenu.
        EXPECT_EQ(calls_of({"editor_quickis", "editor_quickand", "editor_quicknot", "submenu"}), Strings{});
        // Number 3 of Data_editor stays 0, which means F4 did not open the entry; the next test
        // sees it opened as 17.
        EXPECT_EQ(num(f.instances_Data_editor, 3), 0);
        // The blocker is turned off so the next one is tested alone.
        b.set(false);
    }
}

TEST_F(Hotkeys, F4NeedsTheNormalBrushTheControllerAnyBrush) {
    // The naming field starts as "old", so its clearing at the entry can be seen.
    static_cast<EditObject*>(f.instances_Editor_naming.newest)->set_text(RuntimeString("old"));
    set_num(f.instances_Data_editor, 1, 1);
    set_str(f.instances_Editor_levelplacer, 0, str_level);  // the level brush keeps a level in hand
    press(SDLK_F4);
    EXPECT_EQ(num(f.instances_Data_editor, 3), 0) << "F4 with the level brush";

    // Calls the entry event directly with control 0 of Data_controls_editor_3 set while number 2
    // of Data_controls_editor is still 0; the entry stays closed.
    set_num(f.instances_Data_controls_editor_3, 0, 1);
    f.editor_autopick_entry();
    EXPECT_EQ(num(f.instances_Data_editor, 3), 0) << "the control while the mouse drives the cursor";
    // With number 2 of Data_controls_editor at 1, the next tick opens the entry as 17 for the
    // level brush as well.
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor, 3), 17);
    EXPECT_EQ(static_cast<EditObject*>(f.instances_Editor_naming.newest)->get_text(), "");
    EXPECT_GT(num(f.instances_Data_editor, 7), 0);
    EXPECT_EQ(h.pass_count("loop_givename"), 1);

    // The cooldown, the entry and the brush are cleared, so F4 meets the normal brush (0) with
    // nothing blocking it.
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor, 3, 0);
    set_num(f.instances_Data_editor, 1, 0);
    press(SDLK_F4);
    EXPECT_EQ(num(f.instances_Data_editor, 3), 17) << "F4 with the normal brush";
}

TEST_F(Hotkeys, ROpensTheCurrentObjectListThenThePalette) {
    // The 2 written here is expected again as objlist's second argument and in number 2 of
    // Data_editor_2.
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(f.instances_Data_editor_4, 2, 3);
    FrameObject* background = f.instances_Pausemenu_background.newest;
    ASSERT_NE(background, nullptr);
    // The background is hidden and moved to 40,30, so the later checks can see it shown and moved
    // to 0,0.
    background->set_visible(false);
    background->set_position(40, 30);
    // The scripts' "submenu" opens the menu at once; the map view's upkeep would hide the
    // background again were the menu still "editor".
    const std::string menu_string = "mmf.newObject(" + arg(f.instances_Data_editor.newest) + ").strings[3]";
    h.run_script("submenus = {}");
    // The stub records every call's arguments; in the assignment, Lua keeps only the first value
    // of ..., which is the menu name.
    h.define("submenu", "function(...) table.insert(submenus, {...}); " + menu_string + " = ... end");
    press(SDLK_r);
    // The current-object list is opened first, then the palette with 2.
    EXPECT_EQ(h.results("table.unpack(submenus)"),
              (Strings{"table {string currobjlist}", "table {string objlist, integer 2}"}));
    EXPECT_TRUE(is_shown(background));
    EXPECT_EQ(position_x(background), 0);
    EXPECT_EQ(position_y(background), 0);
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 2);
    EXPECT_LT(num(f.instances_Data_editor_2, 24), 0) << "the list slides in from the left";
    // Number 2 of Data_editor_4 drops from 3 to 0.
    EXPECT_EQ(num(f.instances_Data_editor_4, 2), 0);
    EXPECT_GT(num(f.instances_Data_editor, 7), 0) << "input locked";
}

TEST_F(Hotkeys, MassDirectionLastsWhileFIsHeldInTheMapView) {
    h.press_key(SDLK_f);
    // Three ticks with F held still give a single editor_massdir call.
    h.tick(3);
    EXPECT_EQ(h.call_count("editor_massdir"), 1);
    EXPECT_TRUE(flag(f.instances_Data_general_5, 1));
    // This marker is made after the mode started, so its destruction shows that ending the mode
    // removes it.
    FrameObject* marker = make("Editor_multidir");

    set_str(f.instances_Data_editor, 2, str_currobjlist);
    h.tick();
    EXPECT_FALSE(flag(f.instances_Data_general_5, 1)) << "leaving the map view ends it";
    EXPECT_TRUE(destroyed(marker));
    set_str(f.instances_Data_editor, 2, str_editor);
    h.tick();
    // The count rises from 1 to 2 only when the menu is the editor again.
    EXPECT_EQ(h.call_count("editor_massdir"), 2) << "back in the map view with F still held";
    h.release_key(SDLK_f);
    // A new marker replaces the destroyed one for the release check.
    marker = make("Editor_multidir");
    h.tick();
    EXPECT_FALSE(flag(f.instances_Data_general_5, 1));
    EXPECT_TRUE(destroyed(marker));

    // Brush 4 with a special object in hand.
    set_num(f.instances_Data_editor, 1, 4);
    set_str(f.instances_Editor_levelplacer, 0, str_specialobject);
    h.press_key(SDLK_f);
    h.tick();
    h.release_key(SDLK_f);
    EXPECT_EQ(h.call_count("editor_massdir"), 2) << "not with the special brush";

    set_num(f.instances_Data_editor, 1, 0);
    set_num(f.instances_Data_controls_editor_2, 24, 1);  // the controller's control, held
    // Three direct calls with no ticks between them.
    for (int tick = 0; tick < 3; ++tick) f.editor_massdir_on();
    EXPECT_EQ(h.call_count("editor_massdir"), 3) << "once while the control is held";
    set_num(f.instances_Data_controls_editor_2, 24, 0);
    // The flag is cleared so the three ticks start with the mode off.
    set_flag(f.instances_Data_general_5, 1, false);
    set_str(f.instances_Data_editor_4, 6, str_multidir);
    h.tick(3);
    // The count goes from 3 to 6: one call per tick.
    EXPECT_EQ(h.call_count("editor_massdir"), 6) << "the scripts' request repeats the call every tick";
}

}  // namespace
