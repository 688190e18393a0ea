// The pause menu's buttons and the report menus: resuming, returning by how the level was
// entered, waiting for a transition's blob, and reporting a level once.
#include "button_fixture.h"

#include "objects/keki_text.h"

namespace {

// Each test sets the numbers a press reads, presses a pause-menu, report, controls or language
// button with press, and checks the values left, the ordered script calls and handled(). SetUp
// sets number 6 of Data_general_2 to 1, which the tests read as paused; a press that resumes or
// leaves clears it.
class PauseMenuButtons : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        set_num(f.instances_Data_general_2, 6, 1);
    }
};

// Number 14 of Data_editor picks the way out. With 3, the press sets number 19 of Data_general to
// 61, runs the level_end hook and one transition, and sets number 18 to 1. With 4 or -1, the press
// stays open and none of these change.
TEST_F(PauseMenuButtons, ReturnLeavesByPlayContext) {
    struct Case {
        double context;
        double action;  // number 19 of Data_general afterwards
        bool handled;
    };
    for (const Case& c : {Case{3, 61, true}, Case{4, 0, false}, Case{-1, 0, false}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 19, 0);
        set_num(f.instances_Data_general, 18, 0);
        set_num(f.instances_Data_general_2, 6, 1);
        set_num(f.instances_Data_editor, 14, c.context);
        press("pause", "return");
        EXPECT_EQ(num(f.instances_Data_general, 19), c.action) << c.context;
        EXPECT_EQ(handled(), c.handled) << c.context;
        EXPECT_EQ(times_called("do_mod_hook(string level_end)"), c.handled ? 1 : 0);
        EXPECT_EQ(times_called("dotransition()"), c.handled ? 1 : 0) << c.context;
        EXPECT_EQ(num(f.instances_Data_general, 18), c.handled ? 1 : 0) << "the transition runs";
        EXPECT_EQ(num(f.instances_Data_general_2, 6), c.handled ? 0 : 1) << "still paused unless left";
    }
}

// While a Transition_blob exists, restart and returnmain are refused. resume still acts: it clears
// number 18, sets number 3 of Data_general to -1 and unpauses.
TEST_F(PauseMenuButtons, LeavingWaitsForTheTransitionButResumeDoesNot) {
    create_instance(f.instances_Transition_blob, 0, 0, 1);
    for (const char* b : {"restart", "returnmain"}) {
        press("pause", b);
        EXPECT_FALSE(handled()) << b;
    }
    set_num(f.instances_Data_general, 18, 1);
    press("pause", "resume");
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
    EXPECT_EQ(num(f.instances_Data_general, 3), -1);
    EXPECT_EQ(num(f.instances_Data_general_2, 6), 0);
}

// Contexts 1 and 2 both close the menu once, clear number 18 and show the hidden placer again.
// Each round makes its own placer and destroys it at the end.
TEST_F(PauseMenuButtons, ReturnFromAPlayTestGoesBackToEditing) {
    for (double context : {1, 2}) {
        FrameObject* placer = make(f.instances_Editor_tileplacer);
        placer->set_visible(false);
        set_num(placer, 1, 4);
        set_num(placer, 2, 6);
        set_num(f.instances_Data_general, 18, 1);
        set_num(f.instances_Data_editor, 14, context);
        h.clear_records();
        press("pause", "return");
        EXPECT_TRUE(handled()) << context;
        EXPECT_EQ(times_called("closemenu()"), 1);
        EXPECT_EQ(num(f.instances_Data_general, 18), 0);
        // The editor's loading leaves the placer on no cell until the pointer moves.
        EXPECT_EQ(num(placer, 1), -1);
        EXPECT_EQ(num(placer, 2), -1);
        EXPECT_EQ(num(placer, 21), 1);
        EXPECT_TRUE(is_shown(placer));
        placer->destroy();
    }
}

// restart sets number 19 to 3, hides the intro selector and runs the level_restart hook.
// returnmain sets number 19 to 19, hides the pause background, empties the world name in string 1
// and holds the general save file ke.ki again, making its calls in the listed order.
TEST_F(PauseMenuButtons, RestartAndReturnToTheTitle) {
    FrameObject* background = make(f.instances_Pausemenu_background);
    show_selector(true);
    press("pause", "restart");
    EXPECT_EQ(num(f.instances_Data_general, 19), 3);
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_EQ(times_called("do_mod_hook(string level_restart, table {})"), 1);

    h.clear_records();
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    background->set_visible(true);
    press("pause", "returnmain");
    EXPECT_EQ(num(f.instances_Data_general, 19), 19);
    EXPECT_FALSE(is_shown(background));
    EXPECT_EQ(str(f.instances_Data_general, 1), "");
    EXPECT_TRUE(ends_with(save_path(), "\\ke.ki"));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"dolog(string end)", "closemenu()", "dotransition()",
                                                     "resetleveltree()", "do_mod_hook(string level_end)"}));
}

// The request reaches the service as kind 3. The check waits for the request to finish before
// reading what the service was asked.
TEST_F(PauseMenuButtons, YesAsksTheServiceToReportTheLevel) {
    LevelService service(h);
    service.release();
    set_str(f.instances_Data_general_4, 2, RuntimeString("ABCD-EFGH"));
    press("reportlevel_confirm", "yes");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string reportlevel_wait)"});
    EXPECT_EQ(num(f.instances_Data_editor, 7), 600) << "the wait for the answer";
    ASSERT_TRUE(service.wait_for_finished(1));
    EXPECT_EQ(service.asked(), std::vector<std::string>{"kind 3"});
}

// Once a report button exists, return sets its number 12 to 1 and empties the level code in string
// 2 of Data_general_4.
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

// jump stores its name in string 0 of Data_vars. lang_fi writes fi into string 7 of Data_general
// and into the settings, loads lang_fi.txt, and puts the hint font back to merged.ttf after zhcn's
// mergedsc.ttf. The controls menu's return sets the cursor row to 4.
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
