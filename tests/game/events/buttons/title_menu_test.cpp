// The title's menu buttons: the main menu's buttons, the world chooser "start_new" with its
// remove mode and pages, and "continue" acting once per run of updates.
#include "button_fixture.h"

namespace {

class TitleMenu : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
        open_save_file(str_BS_ke_DOT_ki);
    }
};

TEST_F(TitleMenu, MainMenuButtonsOpenTheirMenus) {
    struct Case {
        const char* button;
        const char* call;
        double mode;  // number 2 of Data_general afterwards
        uint8_t title_group;
    };
    for (const Case& c : {Case{"start", "submenu(string start_new)", 4, 1},
                          Case{"custom", "changemenu(string playlevels)", 4, 1},
                          Case{"editor", "changemenu(string editor_start)", 5, 1},
                          Case{"settings", "submenu(string settings)", 1, 0}}) {
        f.group_title = 1;
        set_num(f.instances_Data_general, 2, 4);
        h.clear_records();
        // The editor's way clears the level's objects, this button among them: it is still the
        // one the scripts hear of.
        const std::string pressed = fixed_arg(button(c.button));
        press("main", c.button);
        EXPECT_TRUE(handled()) << c.button;
        EXPECT_EQ(times_called(c.call), 1) << c.button;
        EXPECT_EQ(num(f.instances_Data_general, 2), c.mode) << c.button;
        EXPECT_EQ(f.group_title, c.title_group) << c.button;
        EXPECT_EQ(h.calls.back().text(), "buttonclicked(string " + std::string(c.button) + ", " + pressed + ")")
            << "every pass ends by telling the scripts";
    }
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki")) << "the editor opens the general save file";
}

TEST_F(TitleMenu, CustomOpensTheSlotFileAndQuitEndsWithoutMarking) {
    set_num(f.instances_Data_general_2, 22, 2);
    press("main", "custom");
    EXPECT_TRUE(ends_with(save_path(), "\\2ke.ki")) << save_path();

    h.clear_records();
    press("main", "quit");
    EXPECT_EQ(f.quit, 1);
    EXPECT_FALSE(handled());
    EXPECT_EQ(h.call_names(), std::vector<std::string>{"buttonclicked"});
    f.quit = 0;
}

TEST_F(TitleMenu, NothingActsWhileTheIntroPlays) {
    create_instance(f.instances_Intro_gamejam, 0, 0, 1);
    press("main", "start");
    EXPECT_FALSE(handled());
    EXPECT_EQ(times_called("submenu(string start_new)"), 0);
}

TEST_F(TitleMenu, AWorldButtonPlaysTheWorldOrAsksToEraseIt) {
    set_num(f.instances_Data_editor_2, 2, 3);
    press("start_new", "Wood Land,wood");
    EXPECT_EQ(str(f.instances_Data_general, 1), "wood");
    EXPECT_EQ(num(f.instances_Data_general, 19), 4);
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(times_called("changemenu(string ingame)"), 1);
    EXPECT_EQ(ini_value(f.instances_Ini_save, str_keki, str_m_lastpack, -1), 3) << "the cursor row is kept for the next visit";

    h.clear_records();
    set_num(f.instances_Data_editor, 7, 0);
    set_num(f.instances_Data_editor, 1, 1);  // remove mode
    press("start_new", "Wood Land,wood");
    EXPECT_EQ(str(f.instances_Data_editor_3, 2), "wood");
    EXPECT_EQ(times_called("submenu(string playlevels_pack_deleteconfirm)"), 1);
    EXPECT_EQ(times_called("dotransition()"), 0);
}

TEST_F(TitleMenu, TheMainWorldOpensItsSlotOrAsksAboutTheIntro) {
    press("start_new", "Keki,keki");
    EXPECT_EQ(str(f.instances_Data_general, 1), "keki");
    EXPECT_EQ(times_called("submenu(string watchintro)"), 1) << "a slot without progress asks first";
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
}

TEST_F(TitleMenu, PageButtonsStepOrJumpWithinTheLastPage) {
    struct Case {
        const char* button;
        double page, last, expected, slide;
    };
    for (const Case& c : {Case{"scroll_left", 0, 4, -1, -854}, Case{"scroll_left2", 3, 4, 0, -854},
                          Case{"scroll_right", 4, 4, 5, 854}, Case{"scroll_right2", 2, 4, 4, 854}}) {
        h.clear_records();
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_3, 3, c.page);
        set_num(f.instances_Data_editor_3, 17, c.last);
        press("start_new", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.expected) << c.button;
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide) << c.button;
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), c.button);
        EXPECT_EQ(h.calls.front().text(), "changemenu(string start_new, integer " +
                                              std::to_string(int(c.expected)) + ")");
    }
}

TEST_F(TitleMenu, RemoveTogglesTheModeAndWaitsForTheMenuLock) {
    press("start_new", "remove");
    EXPECT_EQ(times_called("makeselection(table {string , string remove}, integer 2)"), 1);
    press("start_new", "remove");
    EXPECT_EQ(num(f.instances_Data_editor, 1), 1) << "the lock of the first press holds the second";
    set_num(f.instances_Data_editor, 7, 0);
    press("start_new", "remove");
    EXPECT_EQ(times_called("makeselection(table {string , string remove}, integer 1)"), 1);
}

TEST_F(TitleMenu, ContinueActsOncePerRunOfUpdates) {
    FrameObject* box = create_instance(f.instances_Continue_box, 0, 0, 1);
    set_str(box, 0, RuntimeString("wood"));
    set_num(box, 1, 1);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_TRUE(ends_with(save_path(), "\\1ke.ki"));
    set_num(f.instances_Data_editor, 7, 0);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 1) << "the same update";
    h.tick(2);
    set_num(f.instances_Data_editor, 7, 0);
    press("main", "continue");
    EXPECT_EQ(times_called("dotransition()"), 2);
}

}  // namespace
