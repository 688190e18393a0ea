// The save-slot menus: choosing a slot (the slot chosen last kept in the file held, the slot's
// file opened, the intro question or the game opened), starting a slot without progress with or
// without the intro or backing out, leaving by edition, and erasing a world from a slot, which
// leaves the other slots' files as they were.
#include "button_fixture.h"

#include <filesystem>
#include <fstream>

#include "platform/folders.h"

namespace {

// Each test presses a slots, slots_erase, eraseconfirm or watchintro button, then checks the save
// files on disk along with the fixture's numbers and script calls. SetUp sets group_title to 1 and
// number 2 of Data_general to 4, makes keki the current world and opens the general save file
// ke.ki. The slot files 0ke.ki, 1ke.ki and 2ke.ki belong to the buttons s1, s2 and s3. write_save
// writes a file, saved reads it whole, ini_on_disk reads one key and gives <missing> when the key
// is absent, and save_path tells which file is held.
class SaveSlots : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
        set_str(f.instances_Data_general, 1, str_keki);
        open_save_file(str_BS_ke_DOT_ki);
    }
};

// s2 plays confirm_short, opens 1ke.ki, sets number 22 of Data_general_2 to 1 and clears both
// cursor numbers. It asks the watchintro question with yes under the cursor and does not start a
// transition.
TEST_F(SaveSlots, ASlotWithoutProgressAsksAboutTheIntro) {
    set_menu_cursor(0, 2);
    set_num(f.instances_Data_editor_2, 1, 1);
    forget_sounds();
    press("slots", "s2");
    EXPECT_EQ(sound(), "confirm_short");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << "the cursor on the question's first row";
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/ke.ki", "keki", "lastslot"), "1")
        << "written into the file held before, which opening the slot saves";
    EXPECT_TRUE(ends_with(save_path(), "\\1ke.ki"));
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 1);
    EXPECT_EQ(times_called("submenu(string watchintro)"), 1);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "yes");
    EXPECT_EQ(times_called("dotransition()"), 0);
}

// Both slot texts carry progress, so s1 opens the game with one transition, sets number 19 of
// Data_general to 4 and clears number 2 of Data_general_4. A kept tree 12level with id 12 shows no
// message. An empty tree shows one message and is replaced by 106level with id map.
TEST_F(SaveSlots, ABegunSlotOpensAndABrokenLevelTreeIsRepaired) {
    struct Case {
        const char* tree;
        int messages;
        const char* progress;  // of the main world's first level
    };
    for (const Case& c : {Case{"12level", 0, "3"}, Case{"", 1, "1"}}) {
        h.clear_records();
        open_save_file(str_BS_ke_DOT_ki);
        write_save("0ke.ki", std::string("[keki]\r\n0level=") + c.progress + "\r\nleveltree=" + c.tree +
                                  "\r\nleveltree_id=12\r\n");
        set_num(f.instances_Data_general_4, 2, 1);
        press("slots", "s1");
        EXPECT_EQ(times_called("dotransition()"), 1) << c.tree;
        EXPECT_EQ(times_called("submenu(string watchintro)"), 0);
        EXPECT_EQ(times_called("timedmessage(string error: leveltree broken. using default level.)"), c.messages);
        EXPECT_EQ(ini_string(f.instances_Ini_save, str_keki, str_leveltree), *c.tree ? c.tree : "106level");
        EXPECT_EQ(ini_string(f.instances_Ini_save, str_keki, str_leveltree_id), *c.tree ? "12" : "map");
        EXPECT_EQ(num(f.instances_Data_general_4, 2), 0);
        EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    }
}

// Chosen while another world is current, a slot opens at once; but for the small-screen edition it
// opens into the main world, where a fresh slot then also asks about the intro.
TEST_F(SaveSlots, ASlotChosenInAnotherWorldOpensAtOnce) {
    struct Case {
        const char* edition;
        const char* world;  // current once the slot is open
        int questions;
    };
    // Traced from the cases: release ends in keki with one intro question, while m stays in wood
    // with none. Both run one transition.
    for (const Case& c : {Case{"release", "keki", 1}, Case{"m", "wood", 0}}) {
        SCOPED_TRACE(c.edition);
        h.clear_records();
        open_save_file(str_BS_ke_DOT_ki);
        write_save("0ke.ki", "[keki]\r\n0level=0\r\n");
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        set_num(f.instances_Data_editor, 7, 0);
        press("slots", "s1");
        EXPECT_EQ(times_called("dotransition()"), 1);
        EXPECT_EQ(str(f.instances_Data_general, 1), RuntimeString(c.world));
        EXPECT_EQ(times_called("submenu(string watchintro)"), c.questions);
    }
}

// yes disables the slot button, writes intro 0 into 0ke.ki, removes firsttime, leaves wood's x in
// place and runs one transition.
TEST_F(SaveSlots, WatchIntroStartsTheSlotAfresh) {
    write_save("0ke.ki", "[keki]\r\n0level=0\r\nfirsttime=1\r\n[wood]\r\nx=1\r\n");
    open_save_file(str_BS_0ke_DOT_ki);
    FrameObject* other = button("s1");
    press("watchintro", "yes");
    EXPECT_EQ(num(other, 12), 1) << "every menu button is disabled";
    // Read only so it can be shown in the failure message below.
    std::string text = saved("0ke.ki");
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "keki", "intro"), "0");
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "keki", "firsttime"), "<missing>") << text;
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "wood", "x"), "1");
    EXPECT_EQ(times_called("dotransition()"), 1);
}

// All three slot files share one text. With wood current, confirming the erase of 1ke removes
// wood's keys from 1ke.ki but keeps keki's 0level, and 0ke.ki and 2ke.ki stay equal to their
// earlier text. The stubbed langtext answer Slot gives s2 the text Slot 2, and ke.ki is held
// again.
TEST_F(SaveSlots, ErasingAWorldTouchesOnlyTheChosenSlot) {
    const std::string slot = "[wood]\r\nl1=3\r\n[wood_prize]\r\ntotal=2\r\n[keki]\r\n0level=5\r\n";
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"}) write_save(name, slot);
    std::string before0 = saved("0ke.ki"), before2 = saved("2ke.ki");
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    h.answer("langtext", {"'Slot'"});

    press("slots_erase", "1ke");
    EXPECT_EQ(times_called("submenu(string eraseconfirm)"), 1);
    press("eraseconfirm", "yes");
    EXPECT_EQ(times_called("updatebuttontext(string s2, string Slot 2, string slots)"), 1);
    EXPECT_EQ(times_called("closemenu()"), 2) << "the question and the slot choice";
    EXPECT_EQ(times_called("changemenu(string slots)"), 1);
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki"));
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/1ke.ki", "wood", "l1"), "<missing>");
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/1ke.ki", "keki", "0level"), "5");
    EXPECT_EQ(saved("0ke.ki"), before0);
    EXPECT_EQ(saved("2ke.ki"), before2);
}

// The scripts' "closemenu" puts the cursor where the parent menu had it; "return" of the slot
// choice sets row 0 after it, "no" of the confirmation before it.
TEST_F(SaveSlots, LeavingTheEraseMenusSetsTheCursorRowAroundCloseMenu) {
    // A Lua expression reaching the Data_editor_2 value that num(…, 2) reads. The redefined
    // closemenu writes 4 there, and each round starts the row at 2.
    const std::string row =
        "mmf.newObject(" + lua_number(fixed_value(f.instances_Data_editor_2.newest)) + ").values[3]";
    h.define("closemenu", "function() " + row + " = 4 end");
    struct Case {
        const char *menu, *button;
        double row;
    };
    for (const Case& c : {Case{"slots_erase", "return", 0}, Case{"eraseconfirm", "no", 4}}) {
        set_num(f.instances_Data_editor_2, 2, 2);
        press(c.menu, c.button);
        EXPECT_TRUE(handled()) << c.menu;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row) << c.menu;
    }
}

// The confirmation is set up by hand: number 12 of Data_general_4 holds the fixed value of a slot
// button destroyed before the press, the menu and button strings name eraseconfirm and yes, and
// the press loop runs once. That press is refused and calls no script.
TEST_F(SaveSlots, AnEraseWhoseSlotButtonIsGoneDoesNothing) {
    FrameObject* slot_button = button("1ke");
    set_num(f.instances_Data_general_4, 12, fixed_value(slot_button));
    slot_button->destroy();
    h.tick();
    set_str(f.instances_Data_editor, 2, str_eraseconfirm);
    set_str(f.instances_Data_editor_2, 2, str_yes);
    set_num(f.instances_Data_editor_2, 7, 0);
    set_num(f.instances_Data_general_4, 11, 0);
    f.run_loop<Loop::buttonpress>(1);
    EXPECT_FALSE(handled());
    EXPECT_TRUE(h.calls.empty());
    press("eraseconfirm", "no");
    EXPECT_TRUE(handled()) << "\"no\" still closes the menu";
}


// s1 writes lastslot 0 and opens 0ke.ki, and s3 writes 2 and opens 2ke.ki. Number 22 of
// Data_general_2 follows the slot, and each press asks about the intro.
TEST_F(SaveSlots, EachSlotButtonKeepsItsSlotAndOpensItsFile) {
    for (int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        open_save_file(str_BS_ke_DOT_ki);
        h.clear_records();
        press("slots", "s" + std::to_string(slot + 1));
        EXPECT_EQ(ini_on_disk(save_folder_path() + "/ke.ki", "keki", "lastslot"), std::to_string(slot));
        EXPECT_TRUE(ends_with(save_path(), "\\" + std::to_string(slot) + "ke.ki")) << save_path();
        EXPECT_EQ(num(f.instances_Data_general_2, 22), slot);
        EXPECT_EQ(times_called("submenu(string watchintro)"), 1);
    }
    create_instance(f.instances_Intro_gamejam, 0, 0, 1);
    press("slots", "s2");
    EXPECT_EQ(num(f.instances_Data_general_2, 22), 2) << "nothing while the intro plays";
}

// ke.ki holds m_lastpack=3. release returns with row 0 and target start, while m returns with row
// 3 and an empty target. Both close once and clear number 1 of Data_editor_2.
TEST_F(SaveSlots, ReturnLeavesForTheTitleOrTheWorldRowByEdition) {
    write_save("ke.ki", "[keki]\r\nm_lastpack=3\r\n");
    open_save_file(str_BS_ke_DOT_ki);
    struct Case {
        const char* edition;
        double row;
        const char* target;
    };
    for (const Case& c : {Case{"release", 0, "start"}, Case{"m", 3, ""}}) {
        SCOPED_TRACE(c.edition);
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        set_str(f.instances_Data_editor_4, 8, empty_string);
        set_menu_cursor(2, 9);
        press_fresh("slots", "return");
        EXPECT_TRUE(handled());
        EXPECT_EQ(times_called("closemenu()"), 1);
        EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row);
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.target);
    }
}

// cancel puts the row at 0, closes once and leaves 0ke.ki as written. no writes intro 1, removes
// firsttime, keeps wood's x and runs one transition.
TEST_F(SaveSlots, SkippingTheIntroMarksItAndCancelLeavesTheSlotAlone) {
    const std::string slot = "[keki]\r\n0level=0\r\nfirsttime=1\r\n[wood]\r\nx=1\r\n";
    write_save("0ke.ki", slot);
    open_save_file(str_BS_0ke_DOT_ki);
    set_menu_cursor(0, 2);
    press_fresh("watchintro", "cancel");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << "the general file is held again";
    EXPECT_EQ(times_called("closemenu()"), 1);
    EXPECT_EQ(saved("0ke.ki"), slot);

    open_save_file(str_BS_0ke_DOT_ki);
    press_fresh("watchintro", "no");
    // Pending ini writes are flushed before the file is read back from disk.
    flush_pending_ini_files();
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "keki", "intro"), "1");
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "keki", "firsttime"), "<missing>");
    EXPECT_EQ(ini_on_disk(save_folder_path() + "/0ke.ki", "wood", "x"), "1");
    EXPECT_EQ(times_called("dotransition()"), 1);
}

// The cursor target in string 8 of Data_editor_4 follows each step: return sets it to erase and
// 1ke sets it to no. no then closes the question and leaves 1ke.ki as written.
TEST_F(SaveSlots, TheEraseMenusOpenAndCloseWithoutErasing) {
    const std::string slot = "[wood]\r\nl1=3\r\n";
    write_save("1ke.ki", slot);
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    press_fresh("slots", "erase");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string slots_erase)"});
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "0ke") << "the cursor starts on the first slot";

    press_fresh("slots_erase", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "erase");

    press_fresh("slots_erase", "1ke");
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "no");
    press_fresh("eraseconfirm", "no");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_EQ(saved("1ke.ki"), slot);
}

}  // namespace
