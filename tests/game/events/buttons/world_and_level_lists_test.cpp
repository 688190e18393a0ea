// The editor's world and level lists: opening a world, the level-click modes, a level press
// found by instance, the name entries (a new level or world, the author, the world's name, the
// search) and the sort switches kept in the settings, the page bounds of both lists, and the
// way back to where each list was reached.
#include "button_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each press is staged through these helpers: mode reads the level-click mode, level_button makes
// a named level button, and press_level aims the tile placer and the press at buttons before one
// run of the buttonpress loop.
class WorldAndLevelLists : public EditorButtonTest {
protected:
    // Number 1 of Data_editor is the level-click mode. In
    // ALevelPressActsByModeOnlyOnTheNamedButton, 0 opens the pressed level, 1 makes it the first
    // level and 2 makes it the start.
    double mode() const { return num(f.instances_Data_editor, 1); }
    void SetUp() override {
        EditorButtonTest::SetUp();
        // Every name entry asks getnamegivingtitle, so an answer is set before any test presses.
        h.answer("getnamegivingtitle", {"'Name'", "''"});
    }
    // A level button named by both the tile placer and the press.
    FrameObject* level_button(const char* file) {
        // String 0 holds the file and string 2 the title. An opened level copies both into numbers
        // 2 and 3 of Data_general and numbers 3 and 4 of Data_editor.
        FrameObject* o = make(f.instances_Editor_levelbutton);
        set_str(o, 0, RuntimeString(file));
        set_str(o, 2, RuntimeString(std::string(file) + " title"));
        return o;
    }
    // The press acts only when the placer's number 5 and number 11 of Data_general_4 name the same
    // button; press_level(two, one) shows that a mismatch is ignored.
    void press_level(FrameObject* named_by_placer, FrameObject* pressed) {
        // A single placer is made and then reused, so every press reads the number just set on it.
        if (!exists(f.instances_Editor_tileplacer)) make(f.instances_Editor_tileplacer);
        set_num(f.instances_Editor_tileplacer, 5, fixed_value(named_by_placer));
        // Both number 7s go back to 0 and the records are cleared, so a count taken after a press
        // covers that press alone.
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        set_str(f.instances_Data_editor, 2, str_level);
        set_str(f.instances_Data_editor_2, 2, RuntimeString("1level"));
        set_num(f.instances_Data_editor_2, 7, 0);
        set_num(f.instances_Data_general_4, 11, fixed_value(pressed));
        // One run of the buttonpress loop handles the staged press.
        f.run_loop<Loop::buttonpress>(1);
    }
};

TEST_F(WorldAndLevelLists, ChoiceModesPassThroughZero) {
    struct Case {
        const char* button;
        double from, to;
        std::vector<int> selections;
    };
    // A mode button always passes through 0. Selection 1 is made whenever the old mode is nonzero;
    // then, if the mode turns on, selection 2 follows for setstart or 3 for setmap. Pressing the
    // mode already on turns it off: setstart from 1 gives mode 0 and only selection 1, while from
    // 2 it gives selections 1 and 2 and mode 1.
    for (const Case& c : {Case{"setstart", 2, 1, {1, 2}}, Case{"setstart", 0, 1, {2}}, Case{"setstart", 1, 0, {1}},
                          Case{"setmap", 1, 2, {1, 3}}, Case{"setmap", 0, 2, {3}}, Case{"setmap", 2, 0, {1}}}) {
        set_num(f.instances_Data_editor, 1, c.from);
        press_fresh("level", c.button);
        EXPECT_EQ(mode(), c.to) << c.button << " from " << c.from;
        std::vector<std::string> expected;
        for (int s : c.selections)
            expected.push_back("makeselection(table {string , string setstart, string setmap}, integer " +
                               std::to_string(s) + ")");
        // The exact list also proves that no other menu call is made.
        EXPECT_EQ(menu_calls(), expected) << c.button << " from " << c.from;
    }
}

TEST_F(WorldAndLevelLists, ALevelPressActsByModeOnlyOnTheNamedButton) {
    FrameObject* one = level_button("1level");
    FrameObject* two = level_button("2level");
    // The placer names two while one is pressed, so nothing is handled.
    press_level(two, one);
    EXPECT_FALSE(handled());

    set_num(f.instances_Data_editor, 1, 1);
    press_level(one, one);
    // Mode 1 writes the file to the start selector and to firstlevel in the map's general section,
    // then drops back to mode 0.
    EXPECT_EQ(str(f.instances_Editor_startselector, 0), RuntimeString("1level"));
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_firstlevel), RuntimeString("1level"));
    EXPECT_EQ(mode(), 0);

    set_num(f.instances_Data_editor, 1, 2);
    // Mode 2 writes the file to start in the map's general section and to the map selector.
    press_level(two, two);
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_start), RuntimeString("2level"));
    EXPECT_EQ(str(f.instances_Editor_mapselector, 0), RuntimeString("2level"));

    set_num(f.instances_Data_general, 9, 0);
    set_num(f.instances_Data_editor_4, 22, 1);  // the tutorial: no level opens, no start level is chosen
    press_level(one, one);
    // In the tutorial mode 2 is not handled: start keeps 2level and no menu changes.
    set_num(f.instances_Data_editor, 1, 2);
    press_level(one, one);
    EXPECT_FALSE(handled());
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_start), RuntimeString("2level"));
    EXPECT_EQ(times_named("changemenu"), 0);
    set_num(f.instances_Data_editor, 1, 1);
    // Mode 1 still acts in the tutorial, so the start selector shows 2level.
    press_level(two, two);
    set_num(f.instances_Data_editor_4, 22, 0);
    EXPECT_EQ(str(f.instances_Editor_startselector, 0), RuntimeString("2level")) << "the first level also then";
    set_num(f.instances_Data_editor, 1, 0);
    // With the tutorial off, mode 0 opens 1level: its file and title are copied, the placer's
    // number 1 becomes 0 and its number 6 becomes 1.
    press_level(one, one);
    EXPECT_EQ(str(f.instances_Data_general, 2), RuntimeString("1level"));
    EXPECT_EQ(str(f.instances_Data_general, 3), RuntimeString("1level title"));
    EXPECT_EQ(str(f.instances_Data_editor, 3), RuntimeString("1level"));
    EXPECT_EQ(str(f.instances_Data_editor, 4), RuntimeString("1level title"));
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), 0);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 1);
    // The level opens in the editor: the open loop's own calls come first, the editor's menu last.
    EXPECT_EQ(times_named("changemenu"), 1);
    // This keeps back() from being called on an empty list.
    ASSERT_FALSE(menu_calls().empty());
    EXPECT_EQ(menu_calls().back(), "changemenu(string editor)");
}

TEST_F(WorldAndLevelLists, LevelPagesStopAtZeroAndTheLastPage) {
    struct Case {
        const char* button;
        double from, to, slide;
    };
    // Number 17 of Data_editor_3 is 6, the bound the jump buttons keep. scroll_right2 from 4 stops
    // at 6 and scroll_left2 from 3 stops at 0. scroll_left from 0 stays at 0, yet scroll_right
    // from 9 still steps to 10.
    set_num(f.instances_Data_editor_3, 17, 6);
    for (const Case& c : {Case{"scroll_left", 0, 0, -854}, Case{"scroll_left2", 3, 0, -854},
                          Case{"scroll_right", 9, 10, 854}, Case{"scroll_right2", 4, 6, 854}}) {
        set_num(f.instances_Data_editor_3, 3, c.from);
        press_fresh("level", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.to) << c.button;
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide) << c.button;
        EXPECT_EQ(num(f.instances_Data_editor_4, 2), 2) << c.button << ": a page's slide";
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.button) << "the cursor stays on the button";
        // The list is shown again once, at the new page.
        EXPECT_EQ(times_called("changemenu(string level, integer " + std::to_string(int(c.to)) + ")"), 1);
    }
}

TEST_F(WorldAndLevelLists, AWorldOpensItsOwnDataOnly) {
    fs::create_directories("Data/Worlds/mine");
    // The world's own data gives author me, which the press copies into string 8 of Data_editor_2.
    std::ofstream("Data/Worlds/mine/world_data.txt") << "[general]\nauthor=me\n";
    // The selector starts hidden, so its visibility afterwards proves that the press shows it.
    show_selector(false);
    press_fresh("world", "mine");
    EXPECT_EQ(str(f.instances_Data_general, 1), RuntimeString("mine"));
    EXPECT_EQ(str(f.instances_Data_editor, 1), RuntimeString("mine"));
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 854) << "the level list slides in from the right";
    EXPECT_EQ(h.pass_count("loop_addlevelpackmods"), 1);
    EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "return") << "the cursor on the list's way back";
    EXPECT_EQ(str(f.instances_Data_editor_2, 8), RuntimeString("me"));
    EXPECT_EQ(times_called("worldinit()"), 1);
    // A name with parent steps is handled, yet no worldinit runs and mine stays the open world.
    press_fresh("world", "../../../mine");  // out of the game's folder
    EXPECT_TRUE(handled());
    EXPECT_EQ(str(f.instances_Data_general, 1), RuntimeString("mine"));
    EXPECT_EQ(times_called("worldinit()"), 0);
}

TEST_F(WorldAndLevelLists, NameEntriesStartOnTheirTextAndWaitForTheOpenMode) {
    set_str(f.instances_Data_editor_2, 8, RuntimeString("Ann"));
    set_str(f.instances_Data_editor_2, 3, RuntimeString("hill"));
    ini_set_string(f.instances_Ini_map, str_general, str_name, RuntimeString("Wood"));
    struct Case {
        const char* menu;
        const char* button;
        int kind;
        const char* text;
        bool in_choice_mode;  // acts while a level-click choice is on
    };
    for (const Case& c : {Case{"level", "newlevel", 3, "", false}, Case{"level", "setauthor", 10, "Ann", false},
                          Case{"level", "setname", 11, "Wood", false}, Case{"level", "search", 13, "hill", true},
                          Case{"world", "make a new world", 1, "", true}}) {
        SCOPED_TRACE(c.button);
        // Each entry is pressed in mode 1, then in mode 0. In mode 0 all of them act; in mode 1
        // only search and make a new world act.
        for (double choice : {1.0, 0.0}) {
            // Text entry is switched off before each press, so the check sees the text that this
            // press starts with.
            text_input.active = false;
            set_num(f.instances_Data_editor, 1, choice);
            press_fresh(c.menu, c.button);
            const bool acts = choice == 0 || c.in_choice_mode;
            EXPECT_EQ(handled(), acts) << "mode " << choice;
            // An entry that acts asks for the title once with its kind, and the kind is then kept
            // in number 3 of Data_editor.
            EXPECT_EQ(times_called("getnamegivingtitle(integer " + std::to_string(c.kind) + ")"), acts ? 1 : 0);
            if (!acts) continue;
            EXPECT_EQ(num(f.instances_Data_editor, 3), c.kind);
            EXPECT_EQ(text_input.entered, c.text);
        }
    }
    // The last press, make a new world in mode 0, cleared the search and hid the selector.
    EXPECT_EQ(str(f.instances_Data_editor_2, 3), "") << "a new world starts without the search";
    EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);

    set_str(f.instances_Data_editor_2, 3, RuntimeString("hill"));
    set_num(f.instances_Data_editor_3, 3, 2);
    // removesearch clears the search and shows the level list again at the same page, 2.
    press_fresh("level", "removesearch");
    EXPECT_EQ(str(f.instances_Data_editor_2, 3), "");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string level, integer 2)"});
}

TEST_F(WorldAndLevelLists, SortSwitchesShowTheListAgainAndAreKept) {
    // The settings are loaded from a file, so each switch's kept value can be read back from the
    // ini.
    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    set_num(f.instances_Data_editor_3, 3, 1);
    struct Case {
        const char* button;
        int k;
    };
    for (const Case& c : {Case{"sort", 20}, Case{"sorttypes", 21}}) {
        SCOPED_TRACE(c.button);
        // Each switch starts at 0 and flips on every press, from 0 to 1 and back to 0. The value
        // is kept under the button's name in the editor section and read with a default of -1, so
        // an unwritten key fails the check.
        set_num(f.instances_Data_editor_2, c.k, 0);
        for (int expected : {1, 0}) {
            press_fresh("level", c.button);
            EXPECT_EQ(num(f.instances_Data_editor_2, c.k), expected);
            EXPECT_EQ(ini_value(f.instances_Ini_settings, str_editor, RuntimeString(c.button), -1), expected);
            // The list is shown again at the page set before the loop, 1.
            EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string level, integer 1)"});
        }
    }
}

TEST_F(WorldAndLevelLists, TheLevelListReturnsToWhereItWasReached) {
    struct Case {
        double through_world;  // number 4 of Data_editor_3
        const char* menu;
        int32_t x, y;
    };
    FrameObject* placer = make(f.instances_Editor_tileplacer);
    // Number 4 of Data_editor_3 chooses the way back. With 0 it goes to editor_start and puts the
    // placer at (176, -90); with 1 it goes to world and puts it at (167, -60).
    for (const Case& c : {Case{0, "changemenu(string editor_start)", 176, -90}, Case{1, "changemenu(string world)", 167, -60}}) {
        SCOPED_TRACE(c.menu);
        set_num(f.instances_Data_editor_3, 4, c.through_world);
        set_num(f.instances_Data_editor_3, 3, 3);
        // Page 3, mode 2, a visible placer, a hidden selector and row 9 are the opposite of what
        // return leaves, so each check proves a change.
        set_num(f.instances_Data_editor, 1, 2);
        placer->set_visible(true);
        show_selector(false);
        set_num(f.instances_Data_editor_2, 2, 9);
        press_fresh("level", "return");
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << "the cursor on the first row";
        EXPECT_EQ(menu_calls(), std::vector<std::string>{c.menu});
        EXPECT_EQ(position_x(placer), c.x);
        EXPECT_EQ(position_y(placer), c.y);
        EXPECT_FALSE(placer->flags & object_visible);
        EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
        EXPECT_EQ(mode(), 0);
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854);
    }

    // The world list's return goes to editor_start, with the cursor on row 1.
    press_fresh("world", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string editor_start)"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854) << "the start menu slides in from the left";
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1);
}

TEST_F(WorldAndLevelLists, WorldPagesStepWithoutABoundAndJumpWithinTheList) {
    struct Case {
        const char* button;
        double from, to, slide;
    };
    set_num(f.instances_Data_editor_3, 17, 6);
    // Unlike the level list, scroll_left steps from 0 to -1 with no bound, while the jumps stop
    // where the level list's do.
    for (const Case& c : {Case{"scroll_left", 0, -1, -854}, Case{"scroll_left2", 3, 0, -854},
                          Case{"scroll_right", 9, 10, 854}, Case{"scroll_right2", 4, 6, 854}}) {
        SCOPED_TRACE(c.button);
        set_num(f.instances_Data_editor_3, 3, c.from);
        press_fresh("world", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.to);
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide);
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.button);
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string world, integer " +
                                                         std::to_string(int(c.to)) + ")"});
    }
}

}  // namespace
