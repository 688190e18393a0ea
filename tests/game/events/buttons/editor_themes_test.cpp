// The editor's themes: the themes menu opening its lists and the name entry whatever the lock,
// deleting only a theme of the world's list (never a file outside the game's folder), choosing
// from the load list and confirming, saving over a taken name or keeping the level's data, the
// list's pages, and each list's way back.
#include "button_fixture.h"

namespace {

namespace fs = std::filesystem;

class EditorThemes : public EditorButtonTest {
protected:
    void SetUp() override {
        EditorButtonTest::SetUp();
        // The world is named "mine" for every test, so its Themes folder is the one the theme
        // menus use.
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
        // Two themes are made in the world and one level, plus a theme in the game's own Themes
        // folder with the same name as the world's 3theme.txt.
        for (const char* file : {"Data/Worlds/mine/Themes/3theme.txt", "Data/Worlds/mine/Themes/4theme.txt",
                                 "Data/Worlds/mine/1level.l", "Data/Themes/3theme.txt"}) {
            fs::create_directories(fs::path(file).parent_path());
            // Each file holds "x", so a test can tell whether a file was rewritten or removed.
            std::ofstream(file) << "x";
        }
    }
};

TEST_F(EditorThemes, YesDeletesOnlyAWorldThemeInsideTheGameFolder) {
    struct Case {
        const char* entry;
        bool deleted;
        bool closes;
    };
    // An entry that climbs out of the folders with ",0" deletes nothing, yet its yes still closes.
    // The world's theme with ",1" deletes nothing and keeps the question open. The bare name
    // deletes the world's copy and closes.
    for (const Case& c : {Case{"../../../../../1level.l,0", false, true}, Case{"3theme.txt,1", false, false},
                          Case{"3theme.txt", true, true}}) {
        press_fresh("themedelete", c.entry);
        EXPECT_EQ(times_called("submenu(string themedelete_confirm)"), 1) << c.entry;
        press_fresh("themedelete_confirm", "yes");
        // Only the last row may remove the world's 3theme.txt. Keeping that row last lets the
        // earlier rows see the file still there.
        EXPECT_EQ(!fs::exists("Data/Worlds/mine/Themes/3theme.txt"), c.deleted) << c.entry;
        EXPECT_EQ(times_called("closemenu()"), c.closes ? 1 : 0) << c.entry;
    }
    // The other theme, the level and the game's own 3theme.txt must all survive every row.
    EXPECT_TRUE(fs::exists("Data/Worlds/mine/Themes/4theme.txt"));
    EXPECT_TRUE(fs::exists("Data/Worlds/mine/1level.l"));
    EXPECT_TRUE(fs::exists("Data/Themes/3theme.txt"));
}

TEST_F(EditorThemes, AThemeForANewLevelLoadsAtOnceOtherwiseItAsks) {
    for (double new_level : {0.0, 1.0}) {
        // Number 12 of Data_editor_3 marks a new level: 1 loads the theme at once and clears the
        // level, while 0 asks first through themeload_confirm.
        set_num(f.instances_Data_editor_3, 12, new_level);
        set_num(f.instances_Data_editor, 7, 3);
        h.clear_records();
        // Under the lock of 3 the choice is ignored and no menu moves.
        press("themeload", "5theme.txt,1");
        EXPECT_TRUE(menu_calls().empty()) << "not while the menu is locked";
        press_fresh("themeload", "5theme.txt,1");
        EXPECT_EQ(times_called("clearunits()"), new_level == 1 ? 1 : 0);  // the theme's load clears the level
        EXPECT_EQ(times_called("submenu(string themeload_confirm)"), new_level == 1 ? 0 : 1);
        // Either way the chosen file goes into string 0 of Data_vars and the number after its
        // comma into number 1.
        EXPECT_EQ(str(f.instances_Data_vars, 0), RuntimeString("5theme.txt"));
        EXPECT_EQ(num(f.instances_Data_vars, 1), 1);
    }
}

TEST_F(EditorThemes, PagesAreNotBoundedAndTheThemesMenuIgnoresTheLock) {
    set_num(f.instances_Data_editor_3, 3, 0);
    // Number 11 of Data_editor_4 at 1 makes the boolean in the reopened list's table true.
    set_num(f.instances_Data_editor_4, 11, 1);
    // From page 0, scroll_left reopens the list on page -1, with no bound at the first page.
    press_fresh("themeload", "scroll_left");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string themeload, table {boolean true, integer -1})"});
    h.clear_records();
    set_num(f.instances_Data_editor, 7, 3);
    // deletetheme acts under the lock of 3 and opens the delete list on the same page -1, now with
    // false in the table, yet the press is not reported as handled.
    press("themes", "deletetheme");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string themedelete, table {boolean false, integer -1})"});
    EXPECT_FALSE(handled());
}

TEST_F(EditorThemes, SavingOverAThemeKeepsItsStem) {
    // Saving over "12theme.txt" keeps "12theme" in string 4 of Data_editor, while "abc", which has
    // no ".txt", leaves it empty. The theme file is written once either way.
    for (const char* file : {"12theme.txt", "abc"}) {
        set_str(f.instances_Data_vars, 1, RuntimeString(file));
        press_fresh("themesave_confirm", "yes");
        EXPECT_EQ(times_called("storechanges()"), 1);  // the theme file is written
        EXPECT_EQ(str(f.instances_Data_editor, 4), RuntimeString(std::string(file) == "abc" ? "" : "12theme"));
    }
}

TEST_F(EditorThemes, TheThemesMenuOpensItsListsAndTheNameEntryWhateverTheLock) {
    h.answer("getnamegivingtitle", {"'Theme'", "''"});
    // The theme button on a new level opens the themes submenu and clears the new-level mark in
    // number 12.
    set_num(f.instances_Data_editor_3, 12, 1);
    press_fresh("editormenu", "theme");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string themes)"});
    EXPECT_EQ(num(f.instances_Data_editor_3, 12), 0) << "not for a new level";

    set_num(f.instances_Data_editor_3, 3, 2);
    // The page 2, the list mark 1 and the theme name "Dusk" are set for the two list buttons that
    // follow.
    set_num(f.instances_Data_editor_4, 11, 1);
    set_str(f.instances_Data_editor_3, 0, RuntimeString("Dusk"));
    struct Case {
        const char* button;
        std::vector<std::string> calls;
        bool selector_shown;
    };
    // loadtheme opens the load list on page 2 with false in its table and shows the selector.
    // savetheme opens the name entry with kind 8 and hides the selector. Both act under the lock
    // of 3.
    for (const Case& c : {Case{"loadtheme", {"submenu(string themeload, table {boolean false, integer 2})"}, true},
                          Case{"savetheme", {"getnamegivingtitle(integer 8)", "submenu(string name)"}, false}}) {
        SCOPED_TRACE(c.button);
        h.clear_records();
        set_num(f.instances_Data_editor, 7, 3);
        // The selector starts in the opposite state to the one expected, so each check sees a
        // change made by the press.
        show_selector(!c.selector_shown);
        press("themes", c.button);
        EXPECT_EQ(menu_calls(), c.calls);
        EXPECT_EQ(bool(f.instances_Intro_selector.newest->flags & object_visible), c.selector_shown);
    }
    EXPECT_EQ(num(f.instances_Data_editor_4, 11), 0) << "the list is not for a new level";
    EXPECT_EQ(num(f.instances_Data_editor, 3), 8);
    // The name entry starts on the theme's name, read from string 0 of Data_editor_3.
    EXPECT_EQ(text_input.entered, "Dusk") << "the entry starts on the theme's name";

    h.clear_records();
    press("themes", "return");
    // The themes menu's return only closes and leaves "theme" as the target.
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "theme");
}

TEST_F(EditorThemes, EachListReturnsToItsOpener) {
    struct Case {
        const char* menu;
        double new_level;  // number 11 of Data_editor_4
        const char* target;
        bool selector_shown;
    };
    // The delete list goes back to deletetheme with the selector shown, and so does the load list
    // for a level that is not new. On a new level (1 in number 11) the load list leaves an empty
    // target and hides the selector.
    for (const Case& c : {Case{"themedelete", 0, "deletetheme", true}, Case{"themeload", 0, "loadtheme", true},
                          Case{"themeload", 1, "", false}}) {
        SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(int(c.new_level)));
        set_num(f.instances_Data_editor_4, 11, c.new_level);
        set_num(f.instances_Data_editor_3, 12, 1);
        set_str(f.instances_Data_editor_4, 8, empty_string);
        show_selector(true);
        // Each row first presses under the lock of 3, which must do nothing, and then presses
        // through press_fresh, which must return.
        set_num(f.instances_Data_editor, 7, 3);
        h.clear_records();
        press(c.menu, "return");
        EXPECT_TRUE(menu_calls().empty()) << "not while the menu is locked";
        press_fresh(c.menu, "return");
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.target);
        EXPECT_EQ(bool(f.instances_Intro_selector.newest->flags & object_visible), c.selector_shown);
        if (std::string(c.menu) == "themeload") {
            // Returning from the load list also clears the new-level mark in number 12 of
            // Data_editor_3.
            EXPECT_EQ(num(f.instances_Data_editor_3, 12), 0);
        }
    }
    press_fresh("themedelete_confirm", "no");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
}

TEST_F(EditorThemes, AChosenThemeIsAppliedOnlyOnceConfirmed) {
    // The world's theme file is overwritten with a real name and music, so a yes can be seen to
    // apply both.
    std::ofstream("Data/Worlds/mine/Themes/3theme.txt") << "[general]\nname=Dusk\nmusic=rain\n";
    set_str(f.instances_Data_editor_3, 0, RuntimeString("Level"));
    set_num(f.instances_Data_editor_3, 12, 0);
    press_fresh("themeload", "3theme.txt,0");
    EXPECT_EQ(str(f.instances_Data_vars, 0), "3theme.txt");
    EXPECT_EQ(num(f.instances_Data_vars, 1), 0);

    // No only closes, and the level keeps its name "Level".
    press_fresh("themeload_confirm", "no");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(str(f.instances_Data_editor_3, 0), "Level");

    press_fresh("themeload", "3theme.txt,0");
    // Yes applies the theme: the level takes the name "Dusk", the music "rain" goes into string 6
    // of Data_editor_2, and one menu closes.
    press_fresh("themeload_confirm", "yes");
    EXPECT_TRUE(handled());
    EXPECT_EQ(str(f.instances_Data_editor_3, 0), "Dusk");
    EXPECT_EQ(str(f.instances_Data_editor_2, 6), "rain");
    EXPECT_EQ(times_called("closemenu()"), 1);

    set_num(f.instances_Data_editor_3, 3, 4);
    set_num(f.instances_Data_editor_4, 11, 0);
    // From page 4, with 0 in number 11, scroll_right reopens the list on page 5 with false in its
    // table and writes 854 into number 24 of Data_editor_2.
    press_fresh("themeload", "scroll_right");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string themeload, table {boolean false, integer 5})"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 854);
}

TEST_F(EditorThemes, ATakenNameIsOverwrittenOnYesAndTheLevelsDataKeptOnNo) {
    // The level's data file names the level "Hill", which is how the test tells the level's data
    // from the theme's name "Dusk".
    std::ofstream("Data/Worlds/mine/1level.ld") << "[general]\nname=Hill\n";
    set_str(f.instances_Data_general, 2, RuntimeString("1level"));
    set_str(f.instances_Data_editor, 3, RuntimeString("1level"));
    set_num(f.instances_Data_editor_4, 8, 0);
    set_str(f.instances_Data_editor_3, 0, RuntimeString("Dusk"));
    set_str(f.instances_Data_vars, 1, RuntimeString("3theme.txt"));
    // The name entry found the name taken with the theme's file open.
    ini_load(f.instances_Ini_levels, RuntimeString("./Data\\Worlds\\mine\\Themes\\3theme.txt"));
    // No closes and reopens the level's data, so the levels ini reads "Hill" again.
    press_fresh("themesave_confirm", "no");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "Hill");
    // Writes out any ini changes still pending, so the file on disk shows whether no wrote
    // anything. The theme file must still hold only "x".
    flush_pending_ini_files();
    EXPECT_EQ(read_file_text("Data/Worlds/mine/Themes/3theme.txt"), "x");

    // Yes writes the theme's name "Dusk" into the theme file and then opens the level's data
    // again.
    press_fresh("themesave_confirm", "yes");
    flush_pending_ini_files();
    EXPECT_EQ(ini_on_disk("Data/Worlds/mine/Themes/3theme.txt", "general", "name"), "Dusk");
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "Hill") << "the level's data is open again";
}

}  // namespace
