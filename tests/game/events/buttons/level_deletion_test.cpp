// Deleting a level from the editor: the level's files go from its world's folder and nothing
// else; a missing map file or a name that would leave the folder only gives the message.
#include "button_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every count and listing below assumes the six files made by SetUp are the only regular files
// under the relative Data folder, since files_left walks all of it with real filesystem calls.
class LevelDeletion : public EditorButtonTest {
protected:
    // Makes three files of level 1level in world mine (.l, .ld and .png), 2level.l in mine,
    // 1level.l in world other and 1level.l directly under Data. The last two show that deletion
    // stays inside the chosen world and matches the full stem. General string 1 names the world
    // mine, and a level list is made so the rebuilt list can be read back.
    void SetUp() override {
        EditorButtonTest::SetUp();
        for (const char* file : {"mine/1level.l", "mine/1level.ld", "mine/1level.png", "mine/2level.l", "other/1level.l"})
            put("Data/Worlds/" + std::string(file));
        put("Data/1level.l");
        make(f.instances_levellist);
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
    }
    // Creates the missing parent folders first because ofstream does not. Writing one byte makes a
    // regular file, and calling it again on an existing path recreates that file, which the first
    // test relies on.
    static void put(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    // Sets the stem to delete in Data_editor string 3 and the origin in Data_editor_2 value 11,
    // then presses yes on deleteconfirm. Origins 0 and 1 lead to different menu calls below.
    void answer(double origin, const char* stem) {
        set_str(f.instances_Data_editor, 3, RuntimeString(stem));
        set_num(f.instances_Data_editor_2, 11, origin);
        press_fresh("deleteconfirm", "yes");
    }
    // Uses generic_string and sorting so that comparisons depend neither on the platform separator
    // nor on iteration order.
    static std::vector<std::string> files_left() {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator("Data"))
            if (e.is_regular_file()) out.push_back(e.path().generic_string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Valid only because SetUp made a level list.
    ListObject* list() { return static_cast<ListObject*>(f.instances_levellist.newest); }
};

TEST_F(LevelDeletion, YesRemovesTheLevelsFilesOnlyAndRebuildsTheList) {
    // The second pass restores only 1level.l, which the first pass removed. Its .ld and .png stay
    // gone, so the expected listing is the same for both origins.
    for (double origin : {0.0, 1.0}) {
        if (origin == 1) put("Data/Worlds/mine/1level.l");
        set_num(f.instances_Data_editor_3, 3, 2);
        FrameObject* cell_selector = make(f.instances_Editor_selector, 50, 60);
        set_num(cell_selector, 3, 4);
        show_selector(true);
        answer(origin, "1level");
        EXPECT_EQ(files_left(), (std::vector<std::string>{"Data/1level.l", "Data/Worlds/mine/2level.l",
                                                          "Data/Worlds/other/1level.l"}))
            << origin;
        ASSERT_EQ(list()->get_count(), 1);
        EXPECT_EQ(std::string(list()->get_line(0).view()), "2level.l");
        EXPECT_EQ(str(f.instances_Data_editor_3, 2), RuntimeString("1level"));
        // Origin 0 reopens the level menu with no number and clears units once; origin 1 passes
        // integer 2 and clears nothing.
        EXPECT_EQ(times_called(origin == 0 ? "changemenu(string level)" : "changemenu(string level, integer 2)"), 1)
            << testing::PrintToString(menu_calls());
        EXPECT_EQ(times_named("clearunits"), origin == 0 ? 1 : 0);
        EXPECT_TRUE(handled());
        EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
        // Leaving the level being edited puts the cell selectors back.
        EXPECT_EQ(num(cell_selector, 3), origin == 0 ? -1 : 4);
        EXPECT_EQ(position_x(cell_selector), origin == 0 ? 9 : 50);
    }
}

TEST_F(LevelDeletion, AMissingOrOutsideLevelOnlyGivesTheMessage) {
    // Covers a stem with no file, stems that climb out with .., and the empty stem. Each must end
    // in the alert with all six files left.
    for (const char* stem : {"3level", "../1level", "..", ""}) {
        answer(0, stem);
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()",
                                                          "timedmessage(string Alert! No level found with this file)"}))
            << stem;
        EXPECT_EQ(files_left().size(), 6u) << stem;
    }
    set_str(f.instances_Data_general, 1, RuntimeString("..\\..\\.."));  // out of the game's folder
    // A valid stem still deletes nothing when the world name itself leaves the game's folder.
    answer(1, "1level");
    EXPECT_EQ(files_left().size(), 6u);
}

TEST_F(LevelDeletion, DeleteAsksAndNoPutsTheCursorBack) {
    // Origin is set to 1 first, to show that pressing delete resets it to 0 while asking.
    set_num(f.instances_Data_editor_2, 11, 1);
    press("editormenu", "delete");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string deleteconfirm)"});
    EXPECT_EQ(num(f.instances_Data_editor_2, 11), 0);
    set_num(f.instances_Data_editor, 7, 0);
    press("deleteconfirm", "no");
    // After no, Data_editor_4 string 8 holds str_delete again, and every file remains.
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_delete);
    EXPECT_EQ(files_left().size(), 6u);
}

}  // namespace
