// The pause menu's buttons and the report menus: resuming, returning by how the level was
// entered, waiting for a transition's blob, and reporting a level once.
#include "button_fixture.h"

#include "objects/keki_text.h"

namespace {

class PauseMenuButtons : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        set_num(f.instances_Data_general_2, 6, 1);
    }
};

TEST_F(PauseMenuButtons, ReturnLeavesByPlayContext) {
    struct Case {
        double context;
        double action;  // number 19 of Data_general afterwards
        bool handled;
    };
    for (const Case& c : {Case{3, 61, true}, Case{4, 0, false}, Case{-1, 0, false}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 19, 0);
        set_num(f.instances_Data_editor, 14, c.context);
        press("pause", "return");
        EXPECT_EQ(num(f.instances_Data_general, 19), c.action) << c.context;
        EXPECT_EQ(handled(), c.handled) << c.context;
        EXPECT_EQ(times_called("do_mod_hook(string level_end)"), c.handled ? 1 : 0);
    }
}

TEST_F(PauseMenuButtons, LeavingWaitsForTheTransitionButResumeDoesNot) {
    create_instance(f.instances_Transition_blob, 0, 0, 1);
    for (const char* b : {"restart", "returnmain"}) {
        press("pause", b);
        EXPECT_FALSE(handled()) << b;
    }
    press("pause", "resume");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_general, 3), -1);
    EXPECT_EQ(num(f.instances_Data_general_2, 6), 0);
}

TEST_F(PauseMenuButtons, RestartAndReturnToTheTitle) {
    press("pause", "restart");
    EXPECT_EQ(num(f.instances_Data_general, 19), 3);
    EXPECT_EQ(times_called("do_mod_hook(string level_restart, table {})"), 1);

    h.clear_records();
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    press("pause", "returnmain");
    EXPECT_EQ(num(f.instances_Data_general, 19), 19);
    EXPECT_EQ(str(f.instances_Data_general, 1), "");
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki"));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"dolog(string end)", "closemenu()", "dotransition()",
                                                     "resetleveltree()", "do_mod_hook(string level_end)"}));
}

TEST_F(PauseMenuButtons, AReportedLevelCannotBeReportedAgain) {
    set_str(f.instances_Data_general_4, 2, RuntimeString("ABCD-EFGH"));
    press("reportlevel_result", "return");
    EXPECT_FALSE(handled()) << "no \"report\" button";
    FrameObject* report = button("report");
    press("reportlevel_result", "return");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(report, 12), 1);
    EXPECT_EQ(str(f.instances_Data_general_4, 2), "");
}

TEST_F(PauseMenuButtons, ControlsAndLanguages) {
    button("jump");
    press("keyboard", "jump");
    EXPECT_EQ(str(f.instances_Data_vars, 0), "jump");
    EXPECT_EQ(times_called("submenu(string change_keyboard)"), 1);

    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    press("languages", "lang_zhcn");
    EXPECT_EQ(text_service.font_path.str(), "./Data/mergedsc.ttf") << "the hints take the language's font";
    h.clear_records();
    press("languages", "lang_fi");
    EXPECT_EQ(str(f.instances_Data_general, 7), "fi");
    EXPECT_EQ(ini_string(f.instances_Ini_settings, str_settings, str_lang), "fi");
    EXPECT_TRUE(ends_with(std::string(newest_ini(f.instances_Ini_lang)->path.view()), "lang_fi.txt"));
    EXPECT_EQ(times_called("rebuildmenu()"), 1) << "the second language event acts on the same press";
    EXPECT_EQ(text_service.font_path.str(), "./Data/merged.ttf");

    press("controls", "return");
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 4);
}

}  // namespace
