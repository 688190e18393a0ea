// The custom-level menus: the hub opening its lists at the first page, the slot choice kept in the
// general save file, the lists of single levels and of packs (play or remove mode, pages, search),
// deleting a level's files and records or a pack's records, and erasing a slot's custom progress.
#include "button_fixture.h"

#include "objects/display_objects.h"
#include "objects/text_input.h"

namespace {

namespace fs = std::filesystem;

// Every test runs in the second slot with that slot's save file open. Tests that write several
// slot files reopen it afterwards so the game reads the new contents.
class CustomLevels : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        set_num(f.instances_Data_general_2, 22, 1);  // the second slot
        open_save_file(str_BS_1ke_DOT_ki);
    }
    // A fresh press, the sounds started before it forgotten.
    void press_fresh(const std::string& menu, const std::string& name) {
        forget_sounds();
        ButtonTest::press_fresh(menu, name);
    }
    // remove_mode is number 1 of Data_editor, page is number 3 of Data_editor_3, world is string 1
    // of Data_general, and target is string 8 of Data_editor_4, the button the cursor is placed
    // on.
    double remove_mode() const { return num(f.instances_Data_editor, 1); }
    void set_remove_mode(double mode) { set_num(f.instances_Data_editor, 1, mode); }
    double page() const { return num(f.instances_Data_editor_3, 3); }
    std::string world() const { return str(f.instances_Data_general, 1).str(); }
    std::string target() const { return str(f.instances_Data_editor_4, 8).str(); }
    // Pending ini writes are flushed before the file is read. Without that, the disk could still
    // hold the values from before the press. Absent entries come back as "<missing>".
    std::string on_disk(const std::string& name, const std::string& group, const std::string& item) {
        flush_pending_ini_files();
        return ini_on_disk(save_folder_path() + "/" + name, group, item);
    }
    bool level_file(const std::string& name) const {
        return fs::exists(game_folder.path() + "/Data/Worlds/levels/" + name);
    }
};

TEST_F(CustomLevels, TheHubOpensItsMenusFromAClearState) {
    struct Case {
        const char* button;
        std::vector<std::string> calls;
        double page;
        const char* world;
        const char* target;
        bool click;
    };
    // Only the two list openers and getlist reset the page to 0. Only the single-level list sets
    // the world, to levels. Only slot_change sets a target and plays no click.
    const Case cases[] = {
        {"customlevels_play_pack", {"changemenu(string playlevels_pack, integer 0)"}, 0, "wood", "", true},
        {"customlevels_play_single", {"worldinit()", "changemenu(string playlevels_single, integer 0)"}, 0, "levels",
         "", true},
        {"customlevels_play_eraseslot", {"submenu(string playlevels_eraseslot)"}, 4, "wood", "", true},
        {"slot_change",
         {"makeselection(table {string , string remove}, integer 1)", "submenu(string slots_playlevels)"},
         4,
         "wood",
         "2",
         false},
        {"customlevels_play_get", {"changemenu(string playlevels_getmenu)"}, 4, "wood", "", true},
        {"customlevels_play_getlist", {"submenu(string playlevels_getlist)"}, 0, "wood", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Every case starts from page 4, remove mode 1, world wood and empty strings, so each
        // field a press changes stands out.
        set_num(f.instances_Data_editor_3, 3, 4);
        set_remove_mode(1);
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        set_str(f.instances_Data_editor_3, 9, empty_string);
        set_str(f.instances_Data_editor_4, 8, empty_string);
        press_fresh("playlevels", c.button);
        EXPECT_TRUE(handled());
        // After every hub press, number 7 of Data_editor is 5.
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
        EXPECT_EQ(menu_calls(), c.calls);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(world(), c.world);
        EXPECT_EQ(target(), c.target);
        EXPECT_EQ(sound().rfind("click_", 0) == 0, c.click) << sound();
        // The prefix test covers both get buttons, the only ones that record playlevels as the
        // menu to come back to.
        EXPECT_EQ(str(f.instances_Data_editor_3, 9) == "playlevels",
                  std::string(c.button).rfind("customlevels_play_get", 0) == 0);
        // customlevels_play_get is the one button that leaves remove mode alone.
        if (std::string(c.button) != "customlevels_play_get") {
            EXPECT_EQ(remove_mode(), 0);
        }
    }
    // The level-code menus go back to where they were opened from.
    EXPECT_EQ(str(f.instances_Data_editor_3, 9), "playlevels");

    // A plain press keeps the lock at 2, whereas press_fresh would start unlocked.
    set_num(f.instances_Data_editor, 7, 2);
    h.clear_records();
    press("playlevels", "customlevels_play_single");
    EXPECT_FALSE(handled()) << "the menu lock holds every button";
    EXPECT_TRUE(menu_calls().empty());
}

TEST_F(CustomLevels, TheHubsReturnGoesToTheTitleWithTheGeneralSaveFile) {
    // Both starting title groups end at 1.
    for (uint8_t title_group : {0, 1}) {
        f.group_title = title_group;
        press_fresh("playlevels", "return");
        EXPECT_EQ(times_called("changemenu(string main)"), 1);
        EXPECT_EQ(f.group_title, 1);
        EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << save_path();
        EXPECT_EQ(target(), "custom");
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 2);
        // The slot's file is reopened so the next round starts from it again.
        open_save_file(str_BS_1ke_DOT_ki);
    }
}

TEST_F(CustomLevels, TheSlotNameEntryOpensInTheEditorGroup) {
    // The entry is answered with a title and empty text.
    h.answer("getnamegivingtitle", {"'Slot name'", "''"});
    press_fresh("playlevels", "customlevels_play_changename");
    EXPECT_EQ(f.group_editor, 1);
    // 15 is the kind the entry is started with. The search entries use 21 and 20.
    EXPECT_EQ(num(f.instances_Data_editor, 3), 15);
    EXPECT_EQ(times_called("getnamegivingtitle(integer 15)"), 1) << "the entry itself started";
    EXPECT_TRUE(text_input.active);
}

TEST_F(CustomLevels, AChosenSlotIsKeptAsTheLastAndItsFileOpened) {
    // lastslot starts at 0, and only the new slot's file holds 5level. The press is therefore seen
    // both in the rewritten lastslot and in the value read from the newly opened file.
    write_save("ke.ki", "[keki]\r\nlastslot=0\r\n");
    write_save("2ke.ki", "[levels]\r\n5level=3\r\n");
    set_num(f.instances_Data_editor, 7, 2);
    // Button "3" selects slot index 2, whose file is 2ke.ki.
    press("slots_playlevels", "3");
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 1) << "not while the menu is locked";
    press_fresh("slots_playlevels", "3");
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 2);
    EXPECT_EQ(sound().rfind("click_", 0), 0u) << sound();
    EXPECT_EQ(on_disk("ke.ki", "keki", "lastslot"), "2");
    EXPECT_TRUE(ends_with(save_path(), "\\2ke.ki")) << save_path();
    EXPECT_EQ(ini_value(f.instances_Ini_save, str_levels, RuntimeString("5level")), 3);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string slots_playlevels)"}))
        << "the menu under the slot menu is shown again with the slot's data";
    EXPECT_EQ(target(), "slot_change");

    // The slot menu's return only closes. The chosen slot and the target stay.
    press_fresh("slots_playlevels", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 2);
    EXPECT_EQ(target(), "slot_change");
}

TEST_F(CustomLevels, ASingleLevelEntryPlaysOrAsksToDeleteByTheRemoveMode) {
    set_str(f.instances_Data_general, 2, RuntimeString("3level"));
    // The entry splits at its comma into the level, 5level, and the title, Hill. The previous
    // level moves to string 8 of Data_editor_3.
    press_fresh("playlevels_single", "5level,Hill");
    EXPECT_EQ(str(f.instances_Data_editor_3, 8), "3level") << "the level before";
    EXPECT_EQ(world(), "levels");
    EXPECT_EQ(str(f.instances_Data_general, 2), "5level");
    EXPECT_EQ(str(f.instances_Data_general, 3), "Hill");
    // Play mode sets number 19 of Data_general to 60 and number 24 of Data_general_3 to 1.
    EXPECT_EQ(num(f.instances_Data_general, 19), 60);
    EXPECT_EQ(num(f.instances_Data_general_3, 24), 1);
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(times_called("changemenu(string playlevels_single_wait)"), 1);
    EXPECT_EQ(times_called("submenu(string playlevels_single_deleteconfirm)"), 0);
    EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);

    set_remove_mode(1);
    // Seeding 0 shows that remove mode does not set number 19.
    set_num(f.instances_Data_general, 19, 0);
    press_fresh("playlevels_single", "6level");
    EXPECT_EQ(str(f.instances_Data_general, 2), "6level");
    EXPECT_EQ(str(f.instances_Data_general, 3), "") << "a name without a comma has no title";
    EXPECT_EQ(times_called("submenu(string playlevels_single_deleteconfirm)"), 1);
    EXPECT_EQ(times_called("dotransition()"), 0);
    EXPECT_EQ(num(f.instances_Data_general, 19), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1);
}

TEST_F(CustomLevels, DeletingALevelTakesItsFilesAndItsRecordsInEverySlot) {
    // 6level.l is a neighbour that must survive the deletion of 5level.
    game_folder.write("Data/Worlds/levels/5level.l", "map");
    game_folder.write("Data/Worlds/levels/5level.ld", "[general]\r\n");  // no picture: skipped
    game_folder.write("Data/Worlds/levels/6level.l", "map");
    // Every slot holds the same records, so the deletion is checked slot by slot. 5level's record
    // is set to 0, not removed, and the done total drops from 2 to 1 because 5level was counted in
    // it.
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"})
        write_save(name, "[levels]\r\n5level=3\r\n6level=3\r\n[levels_done_single]\r\n5level=1\r\ntotal=2\r\n");
    open_save_file(str_BS_1ke_DOT_ki);
    set_remove_mode(1);
    press_fresh("playlevels_single", "5level,Hill");

    // Answering no keeps the file, leaves remove mode, and selects the empty entry again.
    press_fresh("playlevels_single_deleteconfirm", "no");
    EXPECT_TRUE(level_file("5level.l"));
    EXPECT_EQ(remove_mode(), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << "the cursor back on the first row";
    EXPECT_EQ(times_called("makeselection(table {string , string remove}, integer 1)"), 1);

    press_fresh("playlevels_single_deleteconfirm", "yes");
    EXPECT_FALSE(level_file("5level.l"));
    EXPECT_FALSE(level_file("5level.ld"));
    EXPECT_TRUE(level_file("6level.l"));
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"}) {
        EXPECT_EQ(on_disk(name, "levels", "5level"), "0") << name;
        EXPECT_EQ(on_disk(name, "levels", "6level"), "3") << name;
        EXPECT_EQ(on_disk(name, "levels_done_single", "total"), "1") << name;
    }
    EXPECT_TRUE(ends_with(save_path(), "\\1ke.ki")) << "the slot's own file is held again";
    EXPECT_EQ(times_called("changemenu(string playlevels_single)"), 1);
    EXPECT_EQ(remove_mode(), 0);
}

// A level name that climbs above the game's folder deletes nothing, though it comes back in; one
// that leaves the world but stays in the game's folder names a file there like any other.
TEST_F(CustomLevels, ALevelNameDeletesOnlyInsideTheGameFolder) {
    game_folder.write("Data/keep.l", "map");
    game_folder.write("Data/Worlds/levels/keep.l", "map");
    // game is the game folder's own name. The first two entries climb four levels and come back in
    // through that name. The third climbs two levels and never leaves the folder.
    const std::string game = fs::path(game_folder.path()).filename().string();
    for (const std::string& entry : {"..\\..\\..\\..\\" + game + "\\Data\\keep,Bad",
                                     "../../../../" + game + "/Data/keep,Bad", std::string("..\\..\\keep,Bad")}) {
        SCOPED_TRACE(entry);
        // From Data/Worlds/levels, ..\..\keep climbs to Data and names Data/keep.l, which is
        // deleted. The entries that climb above the folder delete nothing.
        const bool inside = entry.find(game) == std::string::npos;
        set_remove_mode(1);
        press_fresh("playlevels_single", entry);
        press_fresh("playlevels_single_deleteconfirm", "yes");
        EXPECT_TRUE(handled());
        EXPECT_EQ(fs::exists(game_folder.path() + "/Data/keep.l"), !inside);
        EXPECT_TRUE(level_file("keep.l"));
    }
}

TEST_F(CustomLevels, APackEntryEntersThePackOrAsksToEraseIt) {
    // Entering a pack clears number 10 of Data_ending.
    set_num(f.instances_Data_ending, 10, 1);
    press_fresh("playlevels_pack", "Wood Land,wood");
    EXPECT_EQ(world(), "wood");
    // Packs set number 19 of Data_general to 4, where single levels set 60.
    EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    EXPECT_EQ(num(f.instances_Data_ending, 10), 0);
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(times_called("changemenu(string ingame)"), 1);

    set_remove_mode(1);
    press_fresh("playlevels_pack", "Hill Land,hill");
    // In remove mode the pack's id goes into string 2 of Data_editor_3 and also becomes the world.
    EXPECT_EQ(str(f.instances_Data_editor_3, 2), "hill");
    EXPECT_EQ(world(), "hill");
    EXPECT_EQ(times_called("submenu(string playlevels_pack_deleteconfirm)"), 1);
    EXPECT_EQ(times_called("dotransition()"), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 1) << "the cursor on the question's first answer";
}

TEST_F(CustomLevels, ErasingAPackTakesItsRecordsFromTheCurrentSlotOnly) {
    // Both slots hold the same sections, so the untouched slot can be compared byte for byte
    // afterwards. In the current slot hill and hill_prize go, and wood stays.
    const std::string slot = "[hill]\r\nl1=3\r\n[hill_prize]\r\ntotal=2\r\n[wood]\r\nl1=3\r\n";
    for (const char* name : {"0ke.ki", "1ke.ki"}) write_save(name, slot);
    open_save_file(str_BS_1ke_DOT_ki);
    const std::string other_slot = saved("0ke.ki");
    set_remove_mode(1);
    press_fresh("playlevels_pack", "Hill Land,hill");

    press_fresh("playlevels_pack_deleteconfirm", "no");
    EXPECT_EQ(on_disk("1ke.ki", "hill", "l1"), "3");
    EXPECT_EQ(remove_mode(), 0);
    EXPECT_EQ(sound().rfind("click_", 0), 0u) << sound();

    set_remove_mode(1);
    press_fresh("playlevels_pack", "Hill Land,hill");
    // What the list shown again reads of the pack's progress.
    h.answer("changemenu", {"(function() seen = MF_read('save', 'hill', 'l1') end)()"});
    press_fresh("playlevels_pack_deleteconfirm", "yes");
    EXPECT_EQ(h.results("seen"), std::vector<std::string>{"string "}) << "the list is shown after the erasing";
    EXPECT_EQ(on_disk("1ke.ki", "hill", "l1"), "<missing>");
    EXPECT_EQ(on_disk("1ke.ki", "hill_prize", "total"), "<missing>");
    EXPECT_EQ(on_disk("1ke.ki", "wood", "l1"), "3");
    EXPECT_EQ(saved("0ke.ki"), other_slot);
    EXPECT_EQ(sound(), "burn1");
    EXPECT_EQ(remove_mode(), 0);
    EXPECT_EQ(times_called("changemenu(string playlevels_pack_deleteconfirm)"), 1)
        << "the menu that the closing left";
}

TEST_F(CustomLevels, PageButtonsStepWithoutABoundAndJumpWithinTheList) {
    struct Case {
        const char* button;
        double from, to, slide;
    };
    // The cases show the jump buttons move five pages and stop at 0 and at 9, the value in number
    // 17 of Data_editor_3: 7 goes to 2, 3 to 0, and 7 to 9. Single steps have no bound, so 0 goes
    // to -1 and 9 to 10. Left moves slide by -854 and right moves by 854.
    set_num(f.instances_Data_editor_3, 17, 9);
    for (const char* menu : {"playlevels_single", "playlevels_pack"})
        for (const Case& c : {Case{"scroll_left", 0, -1, -854}, Case{"scroll_left2", 7, 2, -854},
                              Case{"scroll_left2", 3, 0, -854}, Case{"scroll_right", 9, 10, 854},
                              Case{"scroll_right2", 7, 9, 854}}) {
            SCOPED_TRACE(std::string(menu) + " " + c.button + " from " + std::to_string(int(c.from)));
            set_num(f.instances_Data_editor_3, 3, c.from);
            press_fresh(menu, c.button);
            EXPECT_EQ(page(), c.to);
            EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide);
            EXPECT_EQ(num(f.instances_Data_editor_4, 2), 2);
            EXPECT_EQ(target(), c.button) << "the cursor stays on the page button";
            EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string " + std::string(menu) + ", integer " +
                                                             std::to_string(int(c.to)) + ")"});
        }
}

TEST_F(CustomLevels, RemoveSwitchesTheModeAndOnlyThePackListSoundsIt) {
    for (const char* menu : {"playlevels_single", "playlevels_pack"}) {
        SCOPED_TRACE(menu);
        const bool sounds = std::string(menu) == "playlevels_pack";
        // The first press switches remove mode on (selection 2) and the second switches it off
        // (selection 1).
        for (int index : {2, 1}) {
            press_fresh(menu, "remove");
            EXPECT_EQ(remove_mode(), index - 1);
            EXPECT_EQ(menu_calls(), std::vector<std::string>{"makeselection(table {string , string remove}, integer " +
                                                             std::to_string(index) + ")"});
            // The pack list plays "good". The single list plays nothing, so sound() is empty
            // there.
            EXPECT_EQ(sound(), sounds ? "good" : "");
        }
    }
}

TEST_F(CustomLevels, SearchOpensTheEntryOnTheTextAndRemoveSearchClearsIt) {
    h.answer("getnamegivingtitle", {"'Search'", "''"});
    // The search word as the scripts read it while they build the list.
    const std::string search = "mmf.newObject(" + lua_number(fixed_value(f.instances_Data_editor_2.newest)) + ").strings[4]";
    struct Case {
        const char* menu;
        int kind;
    };
    // The single list starts the entry with kind 21 and the pack list with kind 20.
    for (const Case& c : {Case{"playlevels_single", 21}, Case{"playlevels_pack", 20}}) {
        SCOPED_TRACE(c.menu);
        // The editor group and the text entry are reset so each case proves its own press set
        // them.
        f.group_editor = 0;
        text_input.active = false;
        set_str(f.instances_Data_editor_2, 3, RuntimeString("hill"));
        press_fresh(c.menu, "search");
        EXPECT_EQ(f.group_editor, 1);
        EXPECT_EQ(num(f.instances_Data_editor, 3), c.kind);
        EXPECT_EQ(times_called("getnamegivingtitle(integer " + std::to_string(c.kind) + ")"), 1);
        EXPECT_EQ(text_input.entered, "hill") << "the entry starts on the search text";

        // Removing the search keeps the page, here 2, in the changemenu call.
        set_num(f.instances_Data_editor_3, 3, 2);
        h.answer("changemenu", {"(function() seen = " + search + " end)()"});
        press_fresh(c.menu, "removesearch");
        EXPECT_EQ(str(f.instances_Data_editor_2, 3), "");
        EXPECT_EQ(h.results("seen"), std::vector<std::string>{"string "}) << "the list is built without the word";
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string " + std::string(c.menu) + ", integer 2)"});
        EXPECT_EQ(target(), "removesearch");
    }
}

TEST_F(CustomLevels, TheListsReturnToTheHub) {
    struct Case {
        const char* menu;
        double row;
        const char* target;
        double remove_mode_after;
    };
    // Each list returns to its own hub row with a -854 slide. Remove mode is cleared for single
    // levels and kept at 1 for packs.
    for (const Case& c : {Case{"playlevels_single", 1, "customlevels_play_single", 0},
                          Case{"playlevels_pack", 2, "customlevels_play_pack", 1}}) {
        SCOPED_TRACE(c.menu);
        set_remove_mode(1);
        press_fresh(c.menu, "return");
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string playlevels)"});
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row);
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854);
        EXPECT_EQ(target(), c.target);
        EXPECT_EQ(remove_mode(), c.remove_mode_after);
    }
}

TEST_F(CustomLevels, ErasingTheSlotsCustomProgressKeepsTheMainWorldAndOtherSlots) {
    // The erase runs with these two group values as given.
    f.group_erase_debug = 0;
    f.group_erase_release = 1;
    // The defined checkerasesafety accepts only the line "[hill]" and names hill, so only that
    // section is erased and keki stays.
    h.define("checkerasesafety", "function(line) return line == '[hill]', 'hill' end");
    write_save("0ke.ki", "[hill]\r\nl1=3\r\n");
    write_save("1ke.ki", "[hill]\r\nl1=3\r\n[keki]\r\n0level=5\r\n");
    open_save_file(str_BS_1ke_DOT_ki);
    const std::string other_slot = saved("0ke.ki");

    // Answering no erases nothing, plays nothing and keeps the cursor on the erase button.
    press_fresh("playlevels_eraseslot", "no");
    EXPECT_EQ(on_disk("1ke.ki", "hill", "l1"), "3");
    EXPECT_EQ(sound(), "");
    EXPECT_EQ(target(), "customlevels_play_eraseslot");

    press_fresh("playlevels_eraseslot", "yes");
    EXPECT_EQ(on_disk("1ke.ki", "hill", "l1"), "<missing>");
    EXPECT_EQ(on_disk("1ke.ki", "keki", "0level"), "5");
    EXPECT_EQ(saved("0ke.ki"), other_slot);
    EXPECT_EQ(sound(), "burn1");
    // Answering yes closes the question once and leaves the cursor on the erase button.
    EXPECT_EQ(times_called("closemenu()"), 1);
    EXPECT_EQ(target(), "customlevels_play_eraseslot");
}

}  // namespace
