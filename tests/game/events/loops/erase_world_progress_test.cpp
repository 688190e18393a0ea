// Erasing a world's progress from a save slot: only that world's groups of that slot go, through
// the save INI object (so every object on the file sees it), and the general save file is opened
// again afterwards, untouched.
#include <gtest/gtest.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/ini.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "support/frame_harness.h"
#include "support/temp_folder.h"

namespace {

// Fixture: a temporary game folder, entered for the test's life, with slot 7's file and the
// general file written through the save INI object, and a slot button naming "7ke".
class EraseWorldProgress : public ::testing::Test {
protected:
    TempFolder game_folder;
    // Declared after game_folder, so the folder exists before the working directory moves into it.
    InFolder inside{game_folder.path()};
    FrameHarness h;
    // A reference into the harness, so h must be constructed before it; the declaration order
    // gives that.
    Frames& f = h.frame();
    FrameObject* slot_button = nullptr;

    // Builds a path in the save folder with a backslash separator, the form the save object's path
    // is checked against below.
    std::string file(const char* name) { return std::string(get_save_folder().view()) + "\\" + name; }

    // One tick comes first, so the save INI instance exists before it is loaded.
    void SetUp() override {
        h.tick();
        // The slot file, and the general file that holds a group of the same name.
        INI* save = newest_ini(f.instances_Ini_save);
        save->load(RuntimeString(file("7ke.ki")), false);
        // The world's own groups, two convert groups named in wood_converts, stone (listed there
        // too), and stone_prize and wood_extra as near names that must stay.
        for (const char* group : {"wood", "wood_prize", "wood_clears", "wood_bonus", "wood_complete", "wood_a_convert",
                                  "wood_b_convert", "stone", "stone_prize", "wood_extra"})
            save->set_value(RuntimeString(group), RuntimeString("1level"), 1);
        save->set_value(RuntimeString("wood_converts"), str_total, 4);
        save->set_string(RuntimeString("wood_converts"), RuntimeString("0"), RuntimeString("wood_a_convert"));
        save->set_string(RuntimeString("wood_converts"), RuntimeString("1"), RuntimeString("wood_b_convert"));
        // wood_converts has total 4 but entries only at 0, 1 and 3. The loop must get past the gap
        // at 2 and still reach stone.
        save->set_string(RuntimeString("wood_converts"), RuntimeString("3"), RuntimeString("stone"));  // "2" missing
        // The general file also gets a wood group. Its firsttime=1 must survive, which shows the
        // erase touches only the slot file.
        save->load(RuntimeString(file("ke.ki")), false);
        save->set_value(RuntimeString("wood"), RuntimeString("firsttime"), 1);
        // Written to disk before the fixture continues, so both files exist as files for the loops
        // and the raw read.
        flush_pending_ini_files();

        // The title group is on, the world is "wood", and item 12 of the fourth general object
        // holds the button's fixed value, which is how the loop finds the slot stem "7ke".
        f.group_title = 1;
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        slot_button = create_instance(f.instances_Editor_editorbutton, 0, 0, 1);
        set_str(slot_button, 0, RuntimeString("7ke"));
        set_num(f.instances_Data_general_4, 12, fixed_value(slot_button));
    }
    // Returns 0 where the group or item is gone, so 0 means erased and 1 means kept.
    int level_mark(INI* ini, const char* group) {
        return ini->get_value(RuntimeString(group), RuntimeString("1level"), 0);
    }
};

TEST_F(EraseWorldProgress, OnlyTheWorldsGroupsOfTheSlotGo) {
    // Another object on the slot file shares its cached copy and sees the erasing.
    INI reader(0, 0, 68);
    reader.load(RuntimeString(file("7ke.ki")), true);
    frames.run_loop<Loop::erase>(1);

    EXPECT_NE(newest_ini(f.instances_Ini_save)->path.view().find("\\ke.ki"), std::string::npos)
        << "the general save file is open again";
    for (const char* gone : {"wood", "wood_prize", "wood_clears", "wood_bonus", "wood_complete", "wood_a_convert",
                             "wood_b_convert"})
        EXPECT_EQ(level_mark(&reader, gone), 0) << gone;
    EXPECT_TRUE(reader.get_string(RuntimeString("wood_converts"), str_total).empty());
    EXPECT_EQ(level_mark(&reader, "stone"), 0) << "listed, so it goes whatever its name";
    EXPECT_EQ(level_mark(&reader, "stone_prize"), 1) << "not listed";
    EXPECT_EQ(level_mark(&reader, "wood_extra"), 1) << "not listed";

    // Flushed so the raw file shows the erase: the [wood] header is gone and [stone_prize] is
    // still there.
    flush_pending_ini_files();
    std::string slot = read_file_text(os_path_as_written(file("7ke.ki")));
    EXPECT_EQ(slot.find("[wood]"), std::string::npos) << slot;
    EXPECT_NE(slot.find("[stone_prize]"), std::string::npos) << slot;
    // The general file, open again, still holds its own wood group with firsttime=1.
    EXPECT_EQ(newest_ini(f.instances_Ini_save)->get_value(RuntimeString("wood"), RuntimeString("firsttime"), 0), 1);
}

// Each case is one refusal: no button reference, a stem with a path separator, or an empty world.
// After each, the general file is open, its wood group is kept, and slot 7's wood mark is still 1.
TEST_F(EraseWorldProgress, NothingIsErasedWithoutTheSlotButtonOrAFitSlotName) {
    struct Case {
        const char* why;
        double button;
        const char* stem;
        const char* world;
    };
    for (const Case& c : {Case{"no button", 0, "7ke", "wood"}, Case{"a name with a separator", 1, "..\\7ke", "wood"},
                          Case{"no world", 1, "7ke", ""}}) {
        set_num(f.instances_Data_general_4, 12, c.button ? fixed_value(slot_button) : 0);
        set_str(slot_button, 0, RuntimeString(c.stem));
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        frames.run_loop<Loop::erase>(1);
        INI* save = newest_ini(f.instances_Ini_save);
        EXPECT_NE(save->path.view().find("\\ke.ki"), std::string::npos) << c.why;
        EXPECT_EQ(save->get_value(RuntimeString("wood"), RuntimeString("firsttime"), 0), 1) << c.why;
        // The slot file is loaded only to check it. The general file is then loaded back with
        // false, so the next case starts from the same state.
        save->load(RuntimeString(file("7ke.ki")), true);
        EXPECT_EQ(level_mark(save, "wood"), 1) << c.why;
        save->load(RuntimeString(file("ke.ki")), false);
    }
}

// Started by a script on its own, the converts loop finds no slot file open and deletes nothing.
TEST_F(EraseWorldProgress, TheConvertsLoopAloneTouchesNoFile) {
    INI* save = newest_ini(f.instances_Ini_save);
    // The listed name "wood" sits in the general file's wood_converts. The loop alone must neither
    // delete the general wood group nor reach wood_a_convert in slot 7.
    save->set_string(RuntimeString("wood_converts"), RuntimeString("0"), RuntimeString("wood"));  // in the general file
    h.run_script("MF_loop('erase_converts', 3)");
    EXPECT_EQ(save->get_value(RuntimeString("wood"), RuntimeString("firsttime"), 0), 1) << "the general file keeps it";
    save->load(RuntimeString(file("7ke.ki")), true);
    EXPECT_EQ(level_mark(save, "wood_a_convert"), 1);
}

}  // namespace
