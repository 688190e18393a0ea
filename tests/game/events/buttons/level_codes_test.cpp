// The level-sharing menus' buttons: saving a fetched level (and the failure menu when its files
// cannot be copied), a remembered code going through the clipboard into the code entry, and the
// featured pages asked for from the wait menu.
#include "button_fixture.h"

#include "objects/display_objects.h"
#include "objects/text_input.h"

namespace {

class LevelCodes : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        set_str(f.instances_Data_general, 1, str_levels);
        set_str(f.instances_Data_general_4, 1, RuntimeString("ABCD-EFGH"));
        set_str(f.instances_Data_vars, 0, RuntimeString("Hill"));
        h.answer("findfreelevelslot", {"7"});
        std::filesystem::create_directories(game_folder.path() + "/Data/Worlds/levels");
    }
};

TEST_F(LevelCodes, SaveCopiesTheFetchedFilesOrShowsTheFailure) {
    game_folder.write("temp/temp.l", "map");
    game_folder.write("temp/temp.ld", "[general]\r\nname=Hill\r\n");
    press("playlevels_get_success", "get_save");
    EXPECT_EQ(times_called("changemenu(string playlevels_get_fail)"), 1) << "the picture is missing";
    EXPECT_EQ(times_called("storelevelcode(string 7level, string ABCD-EFGH)"), 0);
    EXPECT_FALSE(std::filesystem::exists(game_folder.path() + "/Data/Worlds/levels/7level.l")) << "no half level stays";
    EXPECT_EQ(str(f.instances_Data_editor_2, 9), "fileerror");

    h.clear_records();
    game_folder.write("temp/temp.png", "png");
    press("playlevels_get_success", "get_save");
    EXPECT_EQ(read_file_text(game_folder.path() + "/Data/Worlds/levels/7level.ld"), "[general]\r\nname=Hill\r\n");
    EXPECT_EQ(str(f.instances_Data_general, 2), "7level");
    EXPECT_EQ(str(f.instances_Data_editor, 4), "Hill");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{
                                "findfreelevelslot()", "storelevelcode(string 7level, string ABCD-EFGH)",
                                "changemenu(string playlevels_get_play, table {string Hill, string , string })"}));
}

TEST_F(LevelCodes, ARememberedCodeFillsTheCodeEntry) {
    set_str(f.instances_Data_editor, 2, RuntimeString("playlevels_getlist"));
    text_input.active = false;  // an entry that an earlier test left open
    press("playlevels_getlist", "Hill,WXYZ-1234");
    EXPECT_EQ(h.clipboard, "WXYZ-1234");
    EXPECT_EQ(text_input.entered, "WXYZ-1234") << "the code entry starts on the code";
    text_input.active = false;
    EXPECT_TRUE(f.group_editor);
    EXPECT_EQ(num(f.instances_Data_editor, 3), 12);
    EXPECT_EQ(str(f.instances_Data_general, 1), "levels");
}

TEST_F(LevelCodes, TheWaitMenusPagesActWhileTheWaitRuns) {
    set_num(f.instances_Data_general_5, 25, 1800);
    set_num(f.instances_Data_editor, 7, 300);
    set_num(f.instances_Data_editor_3, 3, 3);
    press("playlevels_featured", "scroll_left2");
    EXPECT_FALSE(handled()) << "the shown list waits for its lock";
    press("playlevels_featured_wait", "scroll_left2");
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 1800);
    EXPECT_EQ(times_called("changemenu(string playlevels_featured_wait, integer 0)"), 1);
}

}  // namespace
