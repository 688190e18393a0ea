// The editor's themes: deleting only a theme of the world's list (never a file outside the game's
// folder), choosing from the load list, and the list's pages.
#include "button_fixture.h"

namespace {

namespace fs = std::filesystem;

class EditorThemes : public EditorButtonTest {
protected:
    void SetUp() override {
        EditorButtonTest::SetUp();
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
        for (const char* file : {"Data/Worlds/mine/Themes/3theme.txt", "Data/Worlds/mine/Themes/4theme.txt",
                                 "Data/Worlds/mine/1level.l", "Data/Themes/3theme.txt"}) {
            fs::create_directories(fs::path(file).parent_path());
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
    for (const Case& c : {Case{"../../../../../1level.l,0", false, true}, Case{"3theme.txt,1", false, false},
                          Case{"3theme.txt", true, true}}) {
        press_fresh("themedelete", c.entry);
        EXPECT_EQ(times_called("submenu(string themedelete_confirm)"), 1) << c.entry;
        press_fresh("themedelete_confirm", "yes");
        EXPECT_EQ(!fs::exists("Data/Worlds/mine/Themes/3theme.txt"), c.deleted) << c.entry;
        EXPECT_EQ(times_called("closemenu()"), c.closes ? 1 : 0) << c.entry;
    }
    EXPECT_TRUE(fs::exists("Data/Worlds/mine/Themes/4theme.txt"));
    EXPECT_TRUE(fs::exists("Data/Worlds/mine/1level.l"));
    EXPECT_TRUE(fs::exists("Data/Themes/3theme.txt"));
}

TEST_F(EditorThemes, AThemeForANewLevelLoadsAtOnceOtherwiseItAsks) {
    for (double new_level : {0.0, 1.0}) {
        set_num(f.instances_Data_editor_3, 12, new_level);
        press_fresh("themeload", "5theme.txt,1");
        EXPECT_EQ(times_called("clearunits()"), new_level == 1 ? 1 : 0);  // the theme's load clears the level
        EXPECT_EQ(times_called("submenu(string themeload_confirm)"), new_level == 1 ? 0 : 1);
        EXPECT_EQ(str(f.instances_Data_vars, 0), RuntimeString("5theme.txt"));
        EXPECT_EQ(num(f.instances_Data_vars, 1), 1);
    }
}

TEST_F(EditorThemes, PagesAreNotBoundedAndTheThemesMenuIgnoresTheLock) {
    set_num(f.instances_Data_editor_3, 3, 0);
    set_num(f.instances_Data_editor_4, 11, 1);
    press_fresh("themeload", "scroll_left");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string themeload, table {boolean true, integer -1})"});
    h.clear_records();
    set_num(f.instances_Data_editor, 7, 3);
    press("themes", "deletetheme");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string themedelete, table {boolean false, integer -1})"});
    EXPECT_FALSE(handled());
}

TEST_F(EditorThemes, SavingOverAThemeKeepsItsStem) {
    for (const char* file : {"12theme.txt", "abc"}) {
        set_str(f.instances_Data_vars, 1, RuntimeString(file));
        press_fresh("themesave_confirm", "yes");
        EXPECT_EQ(times_called("storechanges()"), 1);  // the theme file is written
        EXPECT_EQ(str(f.instances_Data_editor, 4), RuntimeString(std::string(file) == "abc" ? "" : "12theme"));
    }
}

}  // namespace
