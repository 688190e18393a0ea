// The pause menu and the in-game texts, and the result of a level report.
#include "screen_fixture.h"

#include <chrono>
#include <thread>

#include "online/level_operations.h"
#include "online/level_requests.h"

namespace {

// Puts a level in play for each test: the in-game group on, game mode (number 2) and delay (number
// 14) at 0, and the editor's menu set to the in-game one.
class PauseMenu : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        f.group_ingame = 1;  // a level in play
        set_num(f.instances_Data_general, 2, 0);
        set_num(f.instances_Data_general, 14, 0);
        set_str(f.instances_Data_editor, 2, str_ingame);
    }
    // Sets the back control (number 5) and runs one update, in which the events read it.
    void press_back() {
        set_num(f.instances_Data_controls, 5, 1);
        h.tick();
    }
};

TEST_F(PauseMenu, BackOpensThePauseMenuOnlyWhenNothingElseRuns) {
    struct Case {
        const char* what;
        double mode, delay, transition;
        bool blob, opens;
    };
    // Each blocking case sets exactly one of credits mode 2, a delay of 2, transition 1 or a live
    // transition blob; only "play" has none and opens the menu.
    for (const Case& c : {Case{"credits", 2, 0, 0, false, false}, Case{"delay", 0, 2, 0, false, false},
                          Case{"transition", 0, 0, 1, false, false}, Case{"blob", 0, 0, 0, true, false},
                          Case{"play", 0, 0, 0, false, true}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general, 14, c.delay);
        set_num(f.instances_Data_general, 18, c.transition);
        FrameObject* blob = c.blob ? make(f.instances_Transition_blob) : nullptr;
        press_back();
        EXPECT_EQ(times_called("submenu(string pause)"), c.opens ? 1 : 0) << c.what;
        // The blob is destroyed and an update runs so that the following case starts without one.
        if (blob) {
            blob->destroy();
            h.tick();
        }
    }
    // The last case, "play", opened the menu, so its background is still shown.
    EXPECT_TRUE(f.instances_Pausemenu_background.newest->flags & object_visible);
}

// While the menu is "pause", an in-game text whose number 2 is 0 is set to 2, and one already at 1
// keeps 1.
TEST_F(PauseMenu, InGameTextsHideWhileThePauseMenuIsOpen) {
    FrameObject* shown = make(f.instances_Hud_customtext);
    FrameObject* hidden_otherwise = make(f.instances_Hud_customtext);
    set_str(shown, 1, str_InGame);
    set_str(hidden_otherwise, 1, str_InGame);
    set_num(hidden_otherwise, 2, 1);
    set_str(f.instances_Data_editor, 2, str_pause);
    h.tick();
    EXPECT_EQ(num(shown, 2), 2);
    EXPECT_EQ(num(hidden_otherwise, 2), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 6), 1);

    // Back leaves it only while a "return" button exists.
    press_back();
    // No "return" button exists yet, so back does nothing.
    EXPECT_EQ(times_called("closemenu()"), 0);
    set_str(make(f.instances_Editor_editorbutton), 0, str_return);
    // The scripts' "closemenu" goes back to the level's menu at once.
    h.answer("closemenu", {"(function() mmf.newObject(" + lua_number(fixed_value(f.instances_Data_editor.newest)) +
                              ").strings[3] = 'ingame' end)()"});
    // The cursor is shown first so that the check below proves closing the menu put it away.
    show_selector(true);
    press_back();
    EXPECT_EQ(times_called("closemenu()"), 1);
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_EQ(num(f.instances_Data_general_2, 6), 0);
    // Back in the level's menu, the text hidden by the pause goes back to 0.
    set_str(f.instances_Data_editor, 2, str_ingame);
    h.tick();
    EXPECT_EQ(num(shown, 2), 0);
}

TEST_F(PauseMenu, AReportEndsInItsResultOrItsTimeOut) {
    // The menu changes (a running level's tick calls other scripts too).
    auto menu_calls = [&] {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            if (c.name == "changemenu") out.push_back(c.text());
        return out;
    };
    struct Case {
        const char* code;
        bool service_ok;
        const char* result;
    };
    // A valid code with a working service gives 1; a failing service gives 0; a code holding '/'
    // gives 0 even though the service would succeed.
    for (const Case& c : {Case{"Abc123XYZ", true, "integer 1"}, Case{"Abc123XYZ", false, "integer 0"},
                          Case{"Abc/23XYZ", true, "integer 0"}}) {
        h.clear_records();
        bool ok = c.service_ok;
        // Each request is answered at once, either as a success or as a failure with
        // "networkerror".
        h.level_requests = [ok](LevelRequest* r) { ok ? r->succeed() : r->fail("networkerror"); };
        set_str(f.instances_Data_editor, 2, RuntimeString("reportlevel_wait"));
        set_num(f.instances_Data_editor, 7, 100);
        show_selector(false);
        request_level_report(RuntimeString(c.code));
        // The result can take several updates to arrive, so the loop waits up to 1000 updates with
        // a 2 ms pause each, stopping at the first "changemenu".
        for (int i = 0; i < 1000 && times_named("changemenu") == 0; ++i) {
            h.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(menu_calls(), std::vector<std::string>{std::string("changemenu(string reportlevel_result, ") +
                                                          c.result + ")"})
            << c.code << " " << c.service_ok;
        EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest)) << "the result's cursor";
    }
    // With the wait's count (number 7) at 0 and no request made, a single update ends the wait
    // with result 0.
    h.clear_records();
    set_str(f.instances_Data_editor, 2, RuntimeString("reportlevel_wait"));
    set_num(f.instances_Data_editor, 7, 0);
    h.tick();
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string reportlevel_result, integer 0)"});
}

// A transition of action 1 (not a restart's, 3) hides the pointer while it closes over a level.
TEST_F(PauseMenu, TheTransitionOfActionOneHidesThePointerWhileItCloses) {
    create_instance_by_name(RuntimeString("object003"), 0, 0, 0);
    set_num(f.instances_Data_general_3, 18, 1);
    // Records are cleared on each pass, so the count belongs to that action alone: action 3 gives
    // 0 calls and action 1 gives 1.
    for (double action : {3, 1}) {
        h.clear_records();
        set_num(f.instances_Data_general, 19, action);
        f.hide_cursor_in_transition();
        EXPECT_EQ(times_called("hidecursor()"), action == 1 ? 1 : 0) << action;
    }
}

}  // namespace
