// The title screen and its main menu: backing out of the sub-menus, continuing a saved game,
// skipping the intro, the first run into the default world, and the menu lock.
#include "screen_fixture.h"

#include "objects/ini.h"
#include "platform/folders.h"

namespace {

// Every title case starts with the title group on and general data variable 2 at 4, the value the
// main-menu test expects it to come back to once the main menu opens.
class Title : public ScreenTest {
protected:
    // The shared screen set-up runs first, so the frame exists before its group flag and data are
    // written.
    void SetUp() override {
        ScreenTest::SetUp();
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
    }
    // The newest save INI's path, copied into a std::string so it outlives the view; it is
    // compared only by its end because the folder part comes from get_save_folder.
    std::string save_path() const { return std::string(newest_ini(f.instances_Ini_save)->path.view()); }
    // The size check runs first so text.size() - end.size() cannot wrap below zero: for text "ab"
    // and end "\\0ke.ki" it returns false without calling compare.
    static bool ends_with(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

// closes is the number of closemenu() calls one back press should make, and opener is the string
// findmenupos should get ("" for no call). "watchintro" closes nothing but leaves the general save
// file open, which the last check looks for.
TEST_F(Title, BackLeavesTheSubMenusOncePerPress) {
    struct Case {
        const char* menu;
        int closes;
        const char* opener;
    };
    FrameObject* background = make(f.instances_Title_background);
    for (const Case& c : {Case{"start_new", 1, ""}, Case{"slots", 1, "start"}, Case{"watchintro", 0, ""}}) {
        // Records and state are reset in each round, because the previous round's tick cleared
        // editor_2's variable 2 and may have shown the background.
        h.clear_records();
        background->set_visible(false);
        // Emptied so that a value left by an earlier round cannot steer this one.
        set_str(f.instances_Data_editor_4, 8, empty_string);
        set_str(f.instances_Data_editor, 2, RuntimeString(c.menu));
        // It starts at 3, and every case expects 0 after the press, "watchintro" included.
        set_num(f.instances_Data_editor_2, 2, 3);
        // The press is set once and never reset, so the second tick checks that it acts in its own
        // tick only.
        set_num(f.instances_Data_controls, 5, 1);
        set_num(f.instances_Data_general_2, 5, 1);  // navigation on: the cursor looks for the opener
        h.tick();
        EXPECT_EQ(times_called("closemenu()"), c.closes) << c.menu;
        // *c.opener is false only for "": "start" gives one findmenupos call and "" gives none.
        EXPECT_EQ(times_named("findmenupos"), *c.opener ? 1 : 0) << c.menu;
        if (*c.opener) {
            EXPECT_EQ(times_called("findmenupos(string " + std::string(c.opener) + ")"), 1);
        }
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << c.menu;
        // Shown again only where a menu closed: true for "start_new" and "slots", false for
        // "watchintro".
        EXPECT_EQ(bool(background->flags & object_visible), c.closes == 1) << c.menu << ": the title objects shown again";
        // The records are not cleared here, so an unchanged count means the second tick made no
        // call.
        h.tick();
        EXPECT_EQ(times_called("closemenu()"), c.closes) << c.menu << ": the press is seen in its tick only";
    }
    // The last round ("watchintro") set the save INI, which ends with no slot digit, unlike
    // "\\2ke.ki" and "\\0ke.ki" in the other tests.
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << "leaving \"watchintro\" opens the general save file";
}

TEST_F(Title, AMarkedContinueBoxStartsOneTransitionIntoItsSlot) {
    // This is the same editor string the back test fills with a menu name, here set to the main
    // menu.
    set_str(f.instances_Data_editor, 2, str_main);
    FrameObject* box = f.instances_Continue_box.newest;
    set_num(box, 14, 1);
    set_num(box, 1, 2);
    set_str(box, 0, RuntimeString("wood"));
    // One tick is expected to give one transition with general 19 at 4, the slot 2 from the box's
    // variable 1 in general_2's variable 22, and the save path "\\2ke.ki", where the slot number
    // comes before the file name.
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 2);
    EXPECT_TRUE(ends_with(save_path(), "\\2ke.ki")) << save_path();

    set_num(f.instances_Data_editor, 7, 0);  // the lock would stop it anyway; the once stamp does too
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
}

TEST_F(Title, TheIntroIsSkippedByAClickOnlyOnTheTitleWithTheWindowFocused) {
    make(f.instances_Intro_gamejam);
    // Zero here, where the transition tests expect a positive count while input waits, so the
    // click is not held back.
    set_num(f.instances_Data_general, 14, 0);
    f.group_title = 0;
    h.press_mouse(1);
    h.tick();
    // Each click is released before the next, so every press starts anew.
    h.release_mouse(1);
    EXPECT_EQ(times_called("dotransition()"), 0) << "not on the title";
    f.group_title = 1;
    h.set_focus(false);
    h.press_mouse(1);
    h.tick();
    h.release_mouse(1);
    EXPECT_EQ(times_called("dotransition()"), 0);
    h.set_focus(true);
    h.press_mouse(1);
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    // 7 is the same action that the first-run test puts into general 19 to leave the intro.
    EXPECT_EQ(num(f.instances_Data_general, 19), 7);
}

// A first run (no "firsttime" mark in the default world's group) goes from the intro straight
// into the default world with the save file of slot 0.
TEST_F(Title, TheFirstRunEntersTheDefaultWorldWithSlotZero) {
    // The general save file is loaded without a "firsttime" mark for keki, so this run counts as
    // the first.
    newest_ini(f.instances_Ini_save)->load(get_save_folder() + RuntimeString("\\ke.ki"), false);
    // Action 7 with the covered signal of 1 stands for the intro's transition covering the screen.
    set_num(f.instances_Data_general, 19, 7);
    set_num(f.instances_Data_general, 17, 1);
    h.tick();
    EXPECT_EQ(times_called("changemenu(string main)"), 1);
    EXPECT_EQ(str(f.instances_Data_general, 1), "keki");
    EXPECT_EQ(num(f.instances_Data_general, 2), 0) << "the world was entered in the same tick";
    EXPECT_EQ(h.call_count("worldinit"), 1);
    // The map INI now points at the default world's data, and the save moves to slot 0's file.
    EXPECT_EQ(std::string(newest_ini(f.instances_Ini_map)->path.view()), ".\\Data\\Worlds\\keki\\world_data.txt");
    EXPECT_FALSE(newest_ini(f.instances_Ini_map)->read_only) << "the world's data is kept as it changes";
    EXPECT_EQ(num(f.instances_Data_ending, 9), 1);
    EXPECT_TRUE(ends_with(save_path(), "\\0ke.ki"));
    // The general file is reloaded into the newest save INI, after the slot-0 path check, to see
    // that the first-run mark was written to disk.
    INI* check = newest_ini(f.instances_Ini_save);
    check->load(get_save_folder() + RuntimeString("\\ke.ki"), false);
    EXPECT_EQ(check->get_value(RuntimeString("keki"), RuntimeString("firsttime"), 0), 1);
}

// A world name climbing out with "..\\" parts: the world is entered, its level string is cleared,
// and the map INI keeps its earlier file; the expected path shows "./" written back as ".\\".
TEST_F(Title, AWorldNameLeavingTheGameFolderLoadsNoWorldData) {
    newest_ini(f.instances_Ini_map)->load(RuntimeString("./map_before.txt"), false);
    set_str(f.instances_Data_general, 1, RuntimeString("..\\..\\..\\elsewhere"));
    set_str(f.instances_Data_general, 2, RuntimeString("3level"));
    set_num(f.instances_Data_general, 19, 4);
    set_num(f.instances_Data_general, 17, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general, 2), 0) << "the world is entered all the same";
    EXPECT_EQ(str(f.instances_Data_general, 2), "") << "on no level yet";
    EXPECT_EQ(std::string(newest_ini(f.instances_Ini_map)->path.view()), ".\\map_before.txt");
}

// Once the intro's transition covers the screen: its texts go, and a known player gets the title.
TEST_F(Title, AfterTheIntroTheTitleAndItsMainMenuShow) {
    INI* save = newest_ini(f.instances_Ini_save);
    // The first-run mark sits under the group named by general string 8, so the player counts as
    // known.
    save->set_value(str(f.instances_Data_general, 8), RuntimeString("firsttime"), 1);
    // Both objects carry the intro text; only the letter goes in the first step, and the custom
    // text goes only once general_4's variable 22 is 1.
    FrameObject* letter = make(f.instances_Letter);
    set_str(letter, 0, str_IntroText);
    FrameObject* text = make(f.instances_Hud_customtext);
    set_str(text, 1, str_IntroText);
    FrameObject* intro = make(f.instances_Intro_gamejam);
    FrameObject* background = make(f.instances_Title_background);
    background->set_visible(false);
    // The selector is hidden so that the check can see it turned back on.
    show_selector(false);
    set_num(f.instances_Data_general, 2, 1);
    cover_for(7);
    // The three steps run in the order the frame runs them: texts removed, title shown, main menu
    // opened.
    f.title_intro_text_remove_letters();
    f.title_show_after_intro();
    f.title_open_main_menu();
    EXPECT_TRUE(letter->flags & object_destroyed) << "the letters' intro text";
    EXPECT_FALSE(text->flags & object_destroyed) << "the other edition's";
    EXPECT_TRUE(intro->flags & object_destroyed);
    EXPECT_TRUE(is_shown(background));
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_EQ(times_called("changemenu(string main)"), 1);
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);

    set_num(f.instances_Data_general_4, 22, 1);  // the edition that writes the texts as custom texts
    // The covered signal is set again before the custom-text removal runs.
    set_num(f.instances_Data_general, 17, 1);
    f.title_intro_text_remove_custom();
    EXPECT_TRUE(text->flags & object_destroyed);
}

TEST_F(Title, TheCreditsOpenOnceTheScreenIsCovered) {
    show_selector(true);
    // Cover for action 15: the credits step is expected to set the mode to 2, clear the covered
    // signal, open the credits sub-menu, put 4 in editor_2's variable 2 and hide the selector.
    cover_for(15);
    f.title_open_credits();
    EXPECT_EQ(num(f.instances_Data_general, 2), 2);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_EQ(times_called("submenu(string credits)"), 1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
}

TEST_F(Title, LeavingTheTitleForPlayHidesItAndEndsItsGroup) {
    FrameObject* picture = create_instance(f.instances_Title_bigkeki, 0, 0, 2);
    // Cover for action 0: leaving turns the title group off, clears the mode and the signal, and
    // hides the big picture.
    cover_for(0);
    f.title_leave();
    EXPECT_EQ(f.group_title, 0);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_FALSE(is_shown(picture));
}

// The title's two countdowns and the one that runs on every screen but the editor's.
TEST_F(Title, TheMenuLockFallsByThreePerTickOnTheTitle) {
    // 8 falls by 3 each tick to 5 and then 2, then stops at 0 instead of going to -1, and stays
    // there.
    set_num(f.instances_Data_editor, 7, 8);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        h.tick();
        seen.push_back(num(f.instances_Data_editor, 7));
    }
    EXPECT_EQ(seen, (std::vector<double>{5, 2, 0, 0}));
}

}  // namespace
