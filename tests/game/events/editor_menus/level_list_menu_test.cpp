// The editor's level list: the cursor follows the hovered or selected level button and glides onto
// it, the name of the level under it is shown, the controller deletes, makes and searches levels,
// the first and map level markers follow their pick mode, clicks and back commands leave the mode,
// and typed keys search.
#include "game/events/editor_tools/editor_tools_test.h"
#include "support/temp_folder.h"
#include "objects/display_objects.h"
#include "objects/ini.h"
#include "objects/text_input.h"

namespace {

class LevelListMenu : public EditorToolTest {
protected:
    // A fresh game folder: the frame reads ./Data from it and saves the level data there.
    TempFolder game;
    InFolder inside{game.path()};

    FrameObject* first = nullptr;
    FrameObject* second = nullptr;

    void SetUp() override {
        EditorToolTest::SetUp();
        set_str(f.instances_Data_editor, 2, str_level);
        first = level_button("l1", "First", 100, 100, 0, 0);
        second = level_button("l2", "Second", 300, 300, 1, 0);
        h.move_mouse(600, 450);
        h.tick();
        h.clear_records();
    }
    void TearDown() override {
        flush_pending_ini_files();  // the level data written while still in the game folder
        text_input.active = false;  // the name entries the tests opened
        EditorToolTest::TearDown();
    }
    FrameObject* level_button(const char* name, const char* text, int32_t x, int32_t y, double column, double row) {
        FrameObject* o = button("Editor_levelbutton", x, y);
        set_str(o, 0, RuntimeString(name));
        set_str(o, 2, RuntimeString(text));
        set_num(o, 3, column);
        set_num(o, 4, row);
        return o;
    }
    FrameObject* marker() { return f.instances_Editor_tileplacer.newest; }
    void cursor_on(FrameObject* button) {
        set_num(f.instances_Editor_tileplacer, 3, num(button, 3));
        set_num(f.instances_Editor_tileplacer, 4, num(button, 4));
        set_num(f.instances_Editor_tileplacer, 5, fixed_value(button));
    }
    void unlock() {
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_2, 7, 0);
    }
    std::vector<Strings> args_of_all(const std::string& name) const {
        std::vector<Strings> out;
        for (const RecordedCall& c : h.calls)
            if (c.name == name) out.push_back(c.args);
        return out;
    }
    std::pair<int32_t, int32_t> at(FrameObject* o) { return {position_x(o), position_y(o)}; }
};

TEST_F(LevelListMenu, TheCursorFollowsTheMouseGlidesOntoTheButtonAndNamesItsLevel) {
    marker()->set_position(200, 200);
    h.move_mouse(305, 305);
    h.tick();
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 3), 1);
    EXPECT_EQ(at(marker()), std::make_pair(250, 250)) << "half the way in a tick";
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 5), fixed_value(second));
    EXPECT_EQ(args_of_all("levelname_old"), (std::vector<Strings>{{"string Second"}}));

    h.tick(10);
    EXPECT_EQ(at(marker()), std::make_pair(299, 299)) << "one pixel short, truncated, stays there";

    // In the tutorial the mouse is not followed and no name is shown; the selected button still
    // leads the cursor.
    set_num(f.instances_Data_editor_4, 22, 1);
    set_str(f.instances_Data_editor_2, 2, RuntimeString("l1"));
    h.clear_records();
    h.tick();
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 3), 0);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 5), fixed_value(first));
    EXPECT_EQ(h.call_count("levelname_old"), 0);

    // The old name goes every tick: its letters (unless number 22 of Data_general_4 keeps them)
    // and its custom texts.
    FrameObject* letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    FrameObject* kept = make("Letter");
    FrameObject* text = make("Hud_customtext");
    set_str(text, 1, str_leveltext);
    h.tick();
    EXPECT_TRUE(destroyed(letter));
    EXPECT_FALSE(destroyed(kept));
    EXPECT_TRUE(destroyed(text));
}

// The level-select menu's own cursor clears the letters and names its button (string 2, 0, 1)
// every tick; these rows add the button's string 0 and clear the letters first, but only once
// number 11 of Data_editor_2 is 1. Their clearing is seen by running that row alone.
TEST_F(LevelListMenu, TheLevelSelectMenuNamesTheButtonAtTheCursorShownOrNot) {
    set_str(f.instances_Data_editor, 2, str_levelselect);
    cursor_on(second);
    second->set_visible(false);
    FrameObject* letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    f.editor_levelselect_twin_clear_letters();
    EXPECT_FALSE(destroyed(letter)) << "only once number 11 of Data_editor_2 is 1";
    h.tick();
    const Strings cursor_name{"string Second", "integer 0", "integer 1"};
    EXPECT_EQ(args_of_all("levelname_old"), std::vector<Strings>{cursor_name}) << "only once number 11 of Data_editor_2 is 1";

    set_num(f.instances_Data_editor_2, 11, 1);
    letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    f.editor_levelselect_twin_clear_letters();
    EXPECT_TRUE(destroyed(letter));
    h.clear_records();
    h.tick();
    EXPECT_EQ(args_of_all("levelname_old"), (std::vector<Strings>{{"string l2"}, cursor_name}));
}

TEST_F(LevelListMenu, TheControllerOffersTheLevelAtTheCursorForDeletion) {
    cursor_on(second);
    set_str(f.instances_Data_editor_2, 2, str_newlevel);
    set_num(f.instances_Data_controls_editor_3, 9, 1);
    h.tick();
    EXPECT_EQ(h.call_count("submenu"), 0) << "the selected button is not the level at the cursor";

    set_str(f.instances_Data_editor_2, 2, RuntimeString("l2"));
    set_num(f.instances_Data_editor_4, 22, 1);
    set_num(f.instances_Data_controls_editor_3, 9, 1);
    h.tick();
    EXPECT_EQ(h.call_count("submenu"), 0) << "not in the tutorial";

    set_num(f.instances_Data_editor_4, 22, 0);
    set_num(f.instances_Data_controls_editor_3, 9, 1);
    h.tick();
    EXPECT_EQ(args_of_all("submenu"), (std::vector<Strings>{{"string deleteconfirm"}}));
    EXPECT_EQ(str(f.instances_Data_editor, 3), "l2");
    EXPECT_EQ(num(f.instances_Data_vars, 0), fixed_value(second));
    EXPECT_EQ(num(f.instances_Data_editor_2, 11), 1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "set to 5, and the editor's countdown runs later in the tick";
}

TEST_F(LevelListMenu, NewLevelAndSearchOpenTheNameEntry) {
    text_input.active = false;  // an entry that an earlier test left open
    FrameObject* newlevel = make("Editor_editorbutton");
    set_str(newlevel, 0, str_newlevel);
    set_str(newlevel, 1, str_tutorial);  // the tutorial disables every button not marked for it
    set_num(newlevel, 12, 1);
    set_num(f.instances_Data_editor_4, 22, 1);  // the tutorial
    set_num(f.instances_Data_controls_editor_3, 18, 1);
    h.tick();
    EXPECT_EQ(h.call_count("getnamegivingtitle"), 0) << "the new-level button is disabled";

    set_num(newlevel, 12, 0);
    set_num(f.instances_Data_controls_editor_3, 18, 1);
    h.tick();
    EXPECT_EQ(h.call_count("getnamegivingtitle"), 1) << "the tutorial lets an enabled new-level button act";
    EXPECT_EQ(num(f.instances_Data_editor, 3), 3);

    unlock();
    text_input.active = false;
    set_str(f.instances_Data_editor_2, 3, RuntimeString("cave"));
    set_num(f.instances_Data_controls_editor_3, 10, 1);
    h.tick();
    EXPECT_EQ(h.call_count("getnamegivingtitle"), 1) << "no search in the tutorial";

    set_num(f.instances_Data_editor_4, 22, 0);
    set_num(f.instances_Data_controls_editor_3, 10, 1);
    h.tick();
    EXPECT_EQ(h.call_count("getnamegivingtitle"), 2);
    EXPECT_EQ(args_of_all("getnamegivingtitle").back(), Strings{"integer 13"}) << "the entry's title is the search's";
    EXPECT_EQ(num(f.instances_Data_editor, 3), 13);
    EXPECT_EQ(text_input.entered, "cave") << "the entry starts from the current search text";
}

// A left click on empty space forgets the choice of the running pick mode, a click on a button
// keeps it; a right click or the back command leaves the mode while the menu lock is off.
TEST_F(LevelListMenu, HowThePickModeEnds) {
    struct Case {
        const char* what;
        double mode;
        int mouse;  // 0: the back command instead
        bool over_button;
        double lock;
        bool ends;
        bool forgets_first, forgets_map;
    };
    const Case cases[] = {
        {"left on empty space, first level", 1, 1, false, 3, true, true, false},
        {"left on empty space, map level", 2, 1, false, 0, true, false, true},
        {"left on a button", 1, 1, true, 0, false, false, false},
        {"left without a pick mode", 0, 1, false, 0, false, false, false},
        {"right over a button", 2, 3, true, 0, true, false, false},
        {"right while locked", 1, 3, false, 3, false, false, false},
        {"back command", 2, 0, false, 0, true, false, false},
        {"back command while locked", 2, 0, false, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_str(f.instances_Editor_startselector, 0, RuntimeString("l1"));
        set_str(f.instances_Editor_mapselector, 0, RuntimeString("l2"));
        ini_set_string(f.instances_Ini_map, str_general, str_firstlevel, RuntimeString("l1"));
        ini_set_string(f.instances_Ini_map, str_general, str_start, RuntimeString("l2"));
        set_num(f.instances_Data_editor, 1, c.mode);
        set_num(f.instances_Data_editor, 7, c.lock);
        h.move_mouse(c.over_button ? 105 : 600, c.over_button ? 105 : 450);
        h.tick();
        h.clear_records();
        set_num(f.instances_Data_editor, 7, c.lock);
        if (c.mouse) h.press_mouse(c.mouse);
        else set_num(f.instances_Data_controls, 6, 1);
        h.tick();
        if (c.mouse) h.release_mouse(c.mouse);

        EXPECT_EQ(num(f.instances_Data_editor, 1), c.ends ? 0 : c.mode);
        const std::vector<Strings> reset{{"table {string , string setstart, string setmap}", "integer 1"}};
        EXPECT_EQ(args_of_all("makeselection"), c.ends ? reset : std::vector<Strings>{});
        EXPECT_EQ(str(f.instances_Editor_startselector, 0), c.forgets_first ? "" : "l1");
        EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_firstlevel), c.forgets_first ? "" : "l1");
        EXPECT_EQ(str(f.instances_Editor_mapselector, 0), c.forgets_map ? "" : "l2");
        EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_start), c.forgets_map ? "" : "l2");
        if (c.ends && c.mouse != 1) {
            EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "locked for 5 ticks";
        }
    }
}

TEST_F(LevelListMenu, TheMarkersStandOnTheirLevelsOrFollowTheCursorInTheirPickMode) {
    FrameObject* start = f.instances_Editor_startselector.newest;
    FrameObject* map = f.instances_Editor_mapselector.newest;
    set_str(start, 0, RuntimeString("l1"));
    set_str(map, 0, RuntimeString("l2"));
    h.tick();
    EXPECT_EQ(at(start), std::make_pair(100, 100));
    EXPECT_EQ(at(map), std::make_pair(300, 300));

    // Choosing the map level: the map marker leaves its level for the button at the cursor once
    // that button is hovered or selected.
    set_num(f.instances_Data_editor, 1, 2);
    cursor_on(first);
    h.tick();
    EXPECT_EQ(at(map), std::make_pair(55, -88)) << "parked";
    EXPECT_EQ(at(start), std::make_pair(100, 100));
    set_str(f.instances_Data_editor_2, 2, RuntimeString("l1"));
    h.tick();
    EXPECT_EQ(at(map), std::make_pair(100, 100));

    set_str(f.instances_Data_editor, 2, str_editor);
    h.tick();
    EXPECT_EQ(at(start), std::make_pair(55, -88)) << "parked outside the level list too";
    EXPECT_EQ(at(map), std::make_pair(55, -88));
}

// A typed key is offered to the scripts, whose answer 1 opens the list's search entry.
TEST_F(LevelListMenu, TypedKeysSearchTheLevelAndSpriteLists) {
    struct Case {
        const RuntimeString& menu;
        double tutorial, lock;
        double purpose;  // of the search's name entry; 0: no search
    };
    const Case cases[] = {
        {str_level, 0, 0, 13}, {str_spriteselect, 0, 0, 14}, {str_editor, 0, 0, 0},
        {str_level, 1, 0, 0},  {str_spriteselect, 0, 2, 0},
    };
    h.answer("editor_testforsearch", {"1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.menu.view() << " tutorial " << c.tutorial << " lock " << c.lock);
        const bool searches = c.purpose != 0;
        h.clear_records();
        set_str(f.instances_Data_editor, 2, c.menu);
        set_num(f.instances_Data_editor_4, 22, c.tutorial);
        set_num(f.instances_Data_editor, 7, c.lock);
        set_num(f.instances_Data_editor, 3, 0);
        set_num(f.instances_Data_vars, 12, 0);
        h.press_key(SDLK_a);
        h.tick();
        h.release_key(SDLK_a);
        const std::vector<Strings> search{{"string A", "integer 97"}};
        EXPECT_EQ(args_of_all("editor_testforsearch"), searches ? search : std::vector<Strings>{});
        EXPECT_EQ(num(f.instances_Data_vars, 12), searches ? 1 : 0);
        EXPECT_EQ(h.call_count("getnamegivingtitle"), searches ? 1 : 0) << "the search's name entry opened";
        EXPECT_EQ(num(f.instances_Data_editor, 3), c.purpose);
    }
}

}  // namespace
