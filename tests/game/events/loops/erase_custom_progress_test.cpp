// Erasing custom progress from the slot files: a custom level from every slot with its counts
// taken off the totals, a pack from the current slot only (the other slots' files stay byte for
// byte), and the scripts' approved groups of a slot, whose debug rewrite of the file is not
// undone by a later save of changes the save object held.
#include "../buttons/button_fixture.h"

#include <filesystem>
#include <fstream>

#include "objects/data_objects.h"
#include "platform/folders.h"

namespace {

// Fixture for the custom-progress erases: it sets item 22 of the second general data object to 1
// and then opens the general save file, so each test starts with the save object on ke.ki. The
// first test then expects the erase to leave 1ke.ki held.
class EraseCustomProgress : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        set_num(f.instances_Data_general_2, 22, 1);
        open_save_file(str_BS_ke_DOT_ki);
    }
    // Flushes the pending INI writes before reading, so the text read is what the save object has
    // written so far. The tests expect "<missing>" back for an item or group the file no longer
    // has.
    std::string on_disk(const std::string& name, const std::string& group, const std::string& item) {
        flush_pending_ini_files();
        return ini_on_disk(save_folder_path() + "/" + name, group, item);
    }
};

// Erasing 5level of the custom world "levels" from every slot. Prize takes off the level's value
// (5 - 3 = 2), bonus takes off one whatever the value (5 - 1 = 4), done_single at 0 leaves total
// 1, and end_single 1 gives 3 - 1 = 2. 5level and 5level_intro become 0, while 6level keeps 3.
TEST_F(EraseCustomProgress, ALevelLeavesEverySlotWithItsCountsTakenOff) {
    const std::string slot =
        "[levels]\r\n5level=3\r\n5level_intro=1\r\n6level=3\r\n[levels_prize]\r\n5level=3\r\ntotal=5\r\n"
        "[levels_bonus]\r\n5level=2\r\ntotal=5\r\n[levels_done_single]\r\n5level=0\r\ntotal=1\r\n"
        "[levels_end_single]\r\n5level=1\r\ntotal=3\r\n[levels_clears]\r\n5level=1\r\n[levels_complete]\r\n5level=1\r\n";
    // The same text goes into all three slot files, so one set of expectations checks each of
    // them.
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"}) write_save(name, slot);
    // Item 1 of the general data object names the world, and item 2 of the third editor object
    // names the level to erase.
    set_str(f.instances_Data_general, 1, str_levels);
    set_str(f.instances_Data_editor_3, 2, RuntimeString("5level"));
    f.run_loop<Loop::erase_custom_single>(1);
    EXPECT_TRUE(ends_with(save_path(), "\\1ke.ki")) << "the current slot's file is held again";
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"}) {
        EXPECT_EQ(on_disk(name, "levels", "5level"), "0") << name;
        EXPECT_EQ(on_disk(name, "levels", "5level_intro"), "0") << name;
        EXPECT_EQ(on_disk(name, "levels", "6level"), "3") << name;
        EXPECT_EQ(on_disk(name, "levels_prize", "total"), "2") << name;
        EXPECT_EQ(on_disk(name, "levels_bonus", "total"), "4") << name << ": by one, whatever the value";
        EXPECT_EQ(on_disk(name, "levels_done_single", "total"), "1") << name << ": a 0 takes nothing off";
        EXPECT_EQ(on_disk(name, "levels_end_single", "total"), "2") << name;
        for (const char* group : {"levels_clears", "levels_complete"}) EXPECT_EQ(on_disk(name, group, "5level"), "0") << name;
    }

    // Second run: with the world set to the main world the loop must leave the file byte for byte,
    // so the whole text is compared rather than single items.
    std::string before = saved("0ke.ki");
    set_str(f.instances_Data_general, 1, str_keki);  // the main world: nothing is erased
    set_str(f.instances_Data_editor_3, 2, RuntimeString("6level"));
    f.run_loop<Loop::erase_custom_single>(1);
    EXPECT_EQ(saved("0ke.ki"), before);
}

// pack_converts lists pack_a and pack_b, so those groups go along with the pack's own suffixed
// groups, while [other] and [levels] stay. Slots 0 and 2 are checked byte for byte.
TEST_F(EraseCustomProgress, APackGoesFromTheCurrentSlotOnly) {
    const std::string slot =
        "[pack]\r\nl=3\r\n[pack_prize]\r\ntotal=2\r\n[pack_converts]\r\ntotal=2\r\n0=pack_a\r\n1=pack_b\r\n"
        "[pack_a]\r\nx=1\r\n[pack_b]\r\nx=1\r\n[other]\r\nl=3\r\n[levels]\r\nl=3\r\n";
    const char* const pack_groups[] = {"pack_a", "pack_b", "pack_clears", "pack_bonus", "pack_complete",
                                       "pack_converts_single", "pack_end_single", "pack_done_single"};
    std::string with_groups = slot;
    // Each suffixed group gets one item x=1, so "<missing>" afterwards shows the whole group went.
    for (const char* group : pack_groups) with_groups += std::string("[") + group + "]\r\nx=1\r\n";
    for (const char* name : {"0ke.ki", "1ke.ki", "2ke.ki"}) write_save(name, with_groups);
    std::string before0 = saved("0ke.ki"), before2 = saved("2ke.ki");
    // Neither the name "levels" nor an empty name may erase anything: both the pack group and the
    // levels group keep l=3 after each run.
    for (const char* pack : {"levels", ""}) {
        set_str(f.instances_Data_editor_3, 2, RuntimeString(pack));
        f.run_loop<Loop::erase_custom>(1);
        for (const char* group : {"pack", "levels"})
            EXPECT_EQ(on_disk("1ke.ki", group, "l"), "3") << "\"" << pack << "\" erases nothing";
    }
    // The pack goes from the slot's file even while the save object holds the general file.
    write_save("ke.ki", "[pack]\r\nl=3\r\n");
    // With the general file held, the pack must still go from 1ke.ki, and ke.ki's own [pack] group
    // must survive.
    open_save_file(str_BS_ke_DOT_ki);
    set_str(f.instances_Data_editor_3, 2, RuntimeString("pack"));
    f.run_loop<Loop::erase_custom>(1);
    EXPECT_EQ(on_disk("ke.ki", "pack", "l"), "3");
    for (const char* group : pack_groups) EXPECT_EQ(on_disk("1ke.ki", group, "x"), "<missing>") << group;
    // The pack group is checked through its item l and pack_prize through x. pack_prize only has
    // total, so "<missing>" there holds whichever way the group is read.
    for (const char* group : {"pack", "pack_prize"})
        EXPECT_EQ(on_disk("1ke.ki", group, group == std::string("pack") ? "l" : "x"), "<missing>") << group;
    EXPECT_EQ(on_disk("1ke.ki", "pack_converts", "total"), "<missing>");
    EXPECT_EQ(on_disk("1ke.ki", "other", "l"), "3");
    EXPECT_EQ(saved("0ke.ki"), before0);
    EXPECT_EQ(saved("2ke.ki"), before2);
}

// Slot 1 holds groups x and y with a blank line between them, and slot 0 holds x too. The
// checkerasesafety hook approves only the line "[x]", under the name 'x'.
class EraseSaveslotCustom : public EraseCustomProgress {
protected:
    void SetUp() override {
        EraseCustomProgress::SetUp();
        write_save("1ke.ki", "[x]\r\nk=1\r\n\r\n[y]\r\nk=1\r\n");
        write_save("0ke.ki", "[x]\r\nk=1\r\n");
        h.define("checkerasesafety", "function(line) return line == '[x]', 'x' end");
        // Slot 1's file is opened before the held change is made, so the change sits in the save
        // object rather than on disk.
        open_save_file(str_BS_1ke_DOT_ki);
        // A change the save object holds unsaved when the erase starts.
        ini_set_value(f.instances_Ini_save, RuntimeString("y"), RuntimeString("j"), 2);
    }
};

// Debug variant: the file text is rewritten directly. [x] and the blank line go, y keeps k=1, and
// the held j=2 is written with it. After that the save object reads the rewritten file, and a
// later save adds to it without bringing x back.
TEST_F(EraseSaveslotCustom, TheDebugRewriteKeepsHeldChangesAndIsNotUndone) {
    // Read before the loop runs, to prove slot 0 keeps its own [x] group.
    std::string before0 = read_file_text(save_folder_path() + "/0ke.ki");  // the held change still unsaved
    f.group_erase_debug = 1;
    f.group_erase_release = 0;
    f.run_loop<Loop::erase_saveslot_custom>(1);
    EXPECT_EQ(read_file_text(save_folder_path() + "/1ke.ki"), "[y]\r\nk=1\r\nj=2\r\n");
    EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("x"), RuntimeString("k"), -1), -1)
        << "the save object reads the rewritten file";
    EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("y"), RuntimeString("k"), -1), 1);
    // This set goes through the save object; the on_disk flush below then writes the file again,
    // which is the save that must not restore x.
    ini_set_value(f.instances_Ini_save, RuntimeString("y"), RuntimeString("later"), 1);
    EXPECT_EQ(on_disk("1ke.ki", "x", "k"), "<missing>") << "a later save does not bring the group back";
    EXPECT_EQ(on_disk("1ke.ki", "y", "later"), "1");
    EXPECT_EQ(on_disk("1ke.ki", "y", "k"), "1");
    EXPECT_EQ(saved("0ke.ki"), before0);
}

// Release variant: the group goes through the save object, and the held change y/j=2 still reaches
// the file. The newest level list is expected to end up empty.
TEST_F(EraseSaveslotCustom, TheReleaseVariantDeletesThroughTheSaveObject) {
    f.group_erase_debug = 0;
    f.group_erase_release = 1;
    f.run_loop<Loop::erase_saveslot_custom>(1);
    EXPECT_EQ(static_cast<ListObject*>(f.instances_levellist.newest)->get_count(), 0);
    EXPECT_EQ(on_disk("1ke.ki", "x", "k"), "<missing>");
    EXPECT_EQ(on_disk("1ke.ki", "y", "j"), "2");
}

}  // namespace
