// The map set-up menu: the unlock count, the custom parent chosen from the level list, the icon
// choice, and the level list's pages and sort switches.
#include "button_fixture.h"
#include "platform/paths.h"

namespace {

// Each test sets numbered values and strings on fixture instances, presses a named button on a
// named menu, and checks three things: the values left behind, the ordered script calls from
// menu_calls, and whether handled() reports the press as taken. SetUp makes an Editor_number
// counter whose string 1 is the MapSetup row, and the counter-dependent buttons find it by that
// string. alive reads the destroyed flag, so a test can still check an object that a press
// destroyed through the pointer it holds.
class MapSetupMenu : public EditorButtonTest {
protected:
    // The counter whose number 1 the y buttons step. seticons and changelevel hide it, the icon
    // menu's return shows it again, and the menu's return destroys it.
    FrameObject* counter = nullptr;

    void SetUp() override {
        EditorButtonTest::SetUp();
        counter = make(f.instances_Editor_number);
        set_str(counter, 1, str_MapSetup);
    }
    bool alive(FrameObject* o) const { return !(o->flags & object_destroyed); }
};

// Traced from the cases: y-- from 7 and y- from 0 both end at 0, y+ takes 5 to 6, and y++ from 95
// stops at 99. Number 7 of Data_editor is 3 during every press, yet each press acts; the value 2
// in the test below is the one that refuses changelevel.
TEST_F(MapSetupMenu, UnlockCountStepsWithinItsBoundsEvenWhileLocked) {
    struct Case {
        const char* button;
        double before, after;
    };
    for (const Case& c : {Case{"y--", 7, 0}, Case{"y-", 0, 0}, Case{"y+", 5, 6}, Case{"y++", 95, 99}}) {
        set_num(counter, 1, c.before);
        h.clear_records();
        set_num(f.instances_Data_editor, 7, 3);
        press("mapsetup", c.button);
        EXPECT_EQ(num(counter, 1), c.after) << c.button;
        EXPECT_TRUE(handled()) << c.button;
    }
}

// Renaming the counter's string 1 is enough to leave these presses and the icon menu's return
// open. ismap still sets number 17 of Data_editor to 1 and selects index 2.
TEST_F(MapSetupMenu, ButtonsNeedingTheCounterLeaveThePressOpenWithoutIt) {
    set_str(counter, 1, RuntimeString("PathSetup"));
    for (const char* button : {"y--", "y++", "return", "seticons", "reset", "win", "changelevel"}) {
        press_fresh("mapsetup", button);
        EXPECT_FALSE(handled()) << button;
    }
    press_fresh("iconselect", "return");
    EXPECT_FALSE(handled());
    // The level type needs none.
    press_fresh("mapsetup", "ismap");
    EXPECT_EQ(num(f.instances_Data_editor, 17), 1);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"makeselection(table {string islevel, string ismap}, integer 2)"}));
}

// With number 7 of Data_editor at 2, changelevel is refused, while win still acts and writes the
// <win> string as the parent into string 0 of Data_editor_2.
TEST_F(MapSetupMenu, LockedMenuRefusesTheButtonsThatCarryTheLockTest) {
    set_num(f.instances_Data_editor, 7, 2);
    press("mapsetup", "changelevel");
    EXPECT_FALSE(handled());
    press("mapsetup", "win");
    EXPECT_TRUE(handled());
    EXPECT_EQ(str(f.instances_Data_editor_2, 0), str_LT_win_GT);
}

// The parent is held in strings 0 (level file) and 1 (shown name) of Data_editor_2. changelevel
// hides the counter, sets number 11 of Data_editor_2 to 1 and opens levelselect. A level button
// press then counts only when number 5 of the tile placer holds that button's fixed value, as the
// first press on the other button shows.
TEST_F(MapSetupMenu, CustomParentFromTheLevelListOrWinOrNone) {
    make(f.instances_Editor_tileplacer);
    // World myworld and current level 5level make the level file that is read after the choice,
    // ./Data\Worlds\myworld\5level.ld, compared through normalize_path.
    set_str(f.instances_Data_general, 1, RuntimeString("myworld"));
    set_str(f.instances_Data_editor, 3, RuntimeString("5level"));
    FrameObject* thumbnail = make(f.instances_Editor_thumbnail_level);

    press_fresh("mapsetup", "win");
    EXPECT_EQ(menu_calls(),
              (std::vector<std::string>{
                  "updatebuttontext_lang(string changelevel, string editor_map_selectlevel, string mapsetup)",
                  "makeselection(table {string reset, string win}, integer 2)"}));

    press_fresh("mapsetup", "changelevel");
    EXPECT_FALSE(is_shown(counter));
    EXPECT_EQ(num(f.instances_Data_editor_2, 11), 1);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string levelselect)"}));

    FrameObject* chosen = make(f.instances_Editor_levelbutton);
    set_str(chosen, 0, RuntimeString("7level"));
    set_str(chosen, 2, RuntimeString("Seven"));
    FrameObject* other = make(f.instances_Editor_levelbutton);
    // The press must be on the highlighted button.
    set_num(f.instances_Editor_tileplacer, 5, fixed_value(other));
    press_fresh("levelselect", chosen);
    EXPECT_FALSE(handled());
    set_num(f.instances_Editor_tileplacer, 5, fixed_value(chosen));
    press_fresh("levelselect", chosen);
    EXPECT_EQ(str(f.instances_Data_editor_2, 0), RuntimeString("7level"));
    EXPECT_EQ(str(f.instances_Data_editor_2, 1), RuntimeString("Seven"));
    // The changelevel text takes the chosen name Seven, the list closes, and makeselection gets
    // index 3 here, against 2 after win.
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"updatebuttontext(string changelevel, string Seven, string mapsetup)",
                                                      "closemenu()",
                                                      "makeselection(table {string reset, string win}, integer 3)"}));
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path("./Data\\Worlds\\myworld\\5level.ld"));
    EXPECT_FALSE(alive(thumbnail));
    EXPECT_FALSE(is_shown(counter));  // only the icon menu's return shows it again

    press_fresh("mapsetup", "reset");
    EXPECT_TRUE(str(f.instances_Data_editor_2, 0).empty());
    EXPECT_TRUE(str(f.instances_Data_editor_2, 1).empty());
}

TEST_F(MapSetupMenu, ALevelNameLeavingTheWorldFolderIsNotRead) {
    make(f.instances_Editor_tileplacer);
    set_str(f.instances_Data_general, 1, RuntimeString("myworld"));
    set_str(f.instances_Data_editor, 3, RuntimeString("..\\..\\..\\..\\outside"));
    set_num(f.instances_Data_editor_2, 11, 1);
    FrameObject* chosen = make(f.instances_Editor_levelbutton);
    set_num(f.instances_Editor_tileplacer, 5, fixed_value(chosen));
    press_fresh("levelselect", chosen);
    EXPECT_TRUE(handled());
    EXPECT_EQ(std::string(newest_ini(f.instances_Ini_levels)->path.view()).find("outside"), std::string::npos);
}

// seticons stores the sprite button's fixed value in number 13 of Data_editor and shows a new
// levelnum preview. Pressing the sprite button copies its number 1 (3) into number 19, resets
// number 3 of Data_editor_3 from 4 to 0 and hides the preview. return clears number 13, destroys
// the preview and sets the cursor row to 3.
TEST_F(MapSetupMenu, IconsAreChosenPerSlotAndThePreviewGoesOnReturn) {
    FrameObject* sprite_button = make(f.instances_Editor_spritebutton);
    set_num(sprite_button, 1, 3);
    set_num(f.instances_Data_editor_3, 3, 4);

    press_fresh("mapsetup", "seticons");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string iconselect)"}));
    EXPECT_EQ(num(f.instances_Data_editor, 13), fixed_value(sprite_button));
    FrameObject* preview = f.instances_Editor_levelnum.newest;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(flag(preview, 1));
    EXPECT_FALSE(is_shown(counter));

    press_fresh("iconselect", sprite_button);
    EXPECT_EQ(num(f.instances_Data_editor, 19), 3);
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string spriteselect, table {integer 0, integer 1})"}));
    EXPECT_FALSE(is_shown(preview));

    press_fresh("iconselect", "return");
    EXPECT_EQ(num(f.instances_Data_editor, 13), 0);
    EXPECT_TRUE(is_shown(counter));
    EXPECT_FALSE(alive(preview));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 3);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()"}));
    EXPECT_TRUE(handled());
}

// Without a sprite button the placeholder instance stands in, as for any object that has none.
TEST_F(MapSetupMenu, IconsWithoutASpriteButtonHoldThePlaceholder) {
    ASSERT_EQ(f.instances_Editor_spritebutton.newest, nullptr);
    set_num(f.instances_Data_editor, 13, 0);
    press_fresh("mapsetup", "seticons");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_editor, 13), fixed_value(placeholder_instance));
}

TEST_F(MapSetupMenu, TheLevelListReturnsToTheMapSetUpWithoutItsThumbnails) {
    FrameObject* thumbnail = make(f.instances_Editor_thumbnail_level);
    set_num(f.instances_Data_editor_2, 11, 1);
    set_menu_cursor(0, 6);
    press_fresh("levelselect", "return");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()"}));
    EXPECT_FALSE(alive(thumbnail));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
}

TEST_F(MapSetupMenu, ReturnDestroysTheCounterAndPointsAtItsRow) {
    press_fresh("mapsetup", "return");
    EXPECT_FALSE(alive(counter));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 12);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()"}));
}

// Number 17 of Data_editor_3 is 4 and the page is in number 3. scroll_left stays at 0,
// scroll_left2 drops from 3 to 0, scroll_right goes from 4 to 5, and scroll_right2 goes from 2 to
// 4. Every case changes the menu to the new page, keeps number 24 of Data_editor_2 at 0 and leaves
// the button name in string 8 of Data_editor_4.
TEST_F(MapSetupMenu, LevelListPagesStayWithinTheirBoundsWithoutSliding) {
    struct Case {
        const char* button;
        double page, after;
    };
    set_num(f.instances_Data_editor_3, 17, 4);
    for (const Case& c : {Case{"scroll_left", 0, 0}, Case{"scroll_left2", 3, 0}, Case{"scroll_right", 4, 5},
                          Case{"scroll_right2", 2, 4}}) {
        set_num(f.instances_Data_editor_3, 3, c.page);
        set_num(f.instances_Data_general, 14, 0);
        press_fresh("levelselect", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.after) << c.button;
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"changemenu(string levelselect, integer " +
                                                          std::to_string(int(c.after)) + ")"}));
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), 0);
        EXPECT_EQ(num(f.instances_Data_general, 14), 0);
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), RuntimeString(c.button));
    }
}

// sorttypes flips number 21 of Data_editor_2 to 1 and then back to 0, and sort sets number 20 to
// 1. Each value is also written to the editor section of the settings ini, where the default -1
// would show a missing key.
TEST_F(MapSetupMenu, SortSwitchesFlipAndAreKeptInTheSettings) {
    for (double expected : {1.0, 0.0}) {
        press_fresh("levelselect", "sorttypes");
        EXPECT_EQ(num(f.instances_Data_editor_2, 21), expected);
        EXPECT_EQ(ini_value(f.instances_Ini_settings, str_editor, str_sorttypes, -1), int32_t(expected));
    }
    press_fresh("levelselect", "sort");
    EXPECT_EQ(num(f.instances_Data_editor_2, 20), 1);
    EXPECT_TRUE(handled());
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_editor, str_sort, -1), 1);
}

}  // namespace
