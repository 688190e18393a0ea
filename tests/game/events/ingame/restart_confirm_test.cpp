// The restart question: left and right move the selection between "no" and "yes" (wrapping) once
// per repeat delay, with a click, and the frame sits beside the selected button; "no", back or a
// click on "no" closes the menu and holds the confirm control back; "yes" by click or confirm runs
// the loop "restartnow"; nothing answers during the input cooldown.
#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"

namespace {

class RestartConfirm : public SequenceTest {
protected:
    FrameObject *no = nullptr, *yes = nullptr, *frame = nullptr, *background = nullptr;

    void SetUp() override {
        SequenceTest::SetUp();
        frame = make(f.instances_Intro_selector, 0, 0, 2);
        background = make(f.instances_Pausemenu_background, 50, 50, 2);
        set_num(f.instances_Data_general, 9, 24);
        // As MF_restart opens it: the background shown, a short cooldown, the menu asked for.
        h.run_script("MF_restart(0)");
        EXPECT_EQ(calls_of({"submenu"}), Strings{"submenu(string restartconfirm)"});
        set_str(f.instances_Data_editor, 2, str_restartconfirm);
    }
    void make_buttons() {
        no = make(f.instances_Editor_editorbutton, 300, 200, 2);
        yes = make(f.instances_Editor_editorbutton, 500, 210, 2);
        set_str(no, 0, str_no);
        set_str(yes, 0, str_yes);
    }
    double option() { return num(f.instances_Intro_selector, 0); }
    void set_inputs(double horizontal, double confirm, double back) {
        set_num(f.instances_Data_controls, 19, horizontal);
        set_num(f.instances_Data_controls, 8, confirm);
        set_num(f.instances_Data_controls, 5, back);
    }
};

TEST_F(RestartConfirm, LeftAndRightMoveTheSelectionAndTheFrameFollows) {
    make_buttons();
    struct Case {
        double option, horizontal, repeat;
        double option_after;
        bool clicked;
    };
    const Case cases[] = {
        {0, -1, 0, 1, true},   // left on "no" wraps to "yes"
        {1, +1, 0, 0, true},   // right on "yes" wraps to "no"
        {0, +1, 0, 1, true},
        {1, -1, 3, 1, false},  // the repeat delay still runs
        {1, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.option << " " << c.horizontal << " " << c.repeat);
        set_num(f.instances_Intro_selector, 0, c.option);
        set_num(f.instances_Data_general_2, 21, c.repeat);
        set_inputs(c.horizontal, 0, 0);
        forget_sounds();
        h.tick();
        EXPECT_EQ(option(), c.option_after);
        EXPECT_EQ(sound_on(2).rfind("click_", 0) == 0, c.clicked) << sound_on(2);
        // Set to 10, then lowered by the repeat delay's countdown later in the same tick.
        if (c.clicked) {
            EXPECT_EQ(num(f.instances_Data_general_2, 21), 9);
        }
        FrameObject* beside = c.option_after == 0 ? no : yes;
        EXPECT_EQ(position_x(frame), int(beside->get_box_edge(0) - 0.6 * 24));
        EXPECT_EQ(position_y(frame), position_y(beside));
        EXPECT_TRUE(is_shown(frame));
        EXPECT_TRUE(is_shown(background));
        EXPECT_EQ(position_x(background), 0);
    }
}

TEST_F(RestartConfirm, EachAnswerClosesTheMenuAndOnlyYesRestarts) {
    struct Case {
        const char* what;
        double option, confirm, back;
        const char* clicked;  // the button clicked with the mouse, or null
        bool buttons;
        bool answered, restarted;
    };
    const Case cases[] = {
        {"confirm on no", 0, 1, 0, nullptr, true, true, false},
        {"click on no", 1, 0, 0, "no", true, true, false},
        {"back", 1, 0, 1, nullptr, true, true, false},
        {"back before the buttons exist", 1, 0, 1, nullptr, false, true, false},
        {"confirm without buttons", 0, 1, 0, nullptr, false, false, false},
        {"confirm on yes", 1, 1, 0, nullptr, true, true, true},
        {"click on yes while no is selected", 0, 0, 0, "yes", true, true, true},
        {"nothing", 1, 0, 0, nullptr, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.buttons) make_buttons();
        if (c.clicked) set_num(std::string(c.clicked) == "no" ? no : yes, 14, 1);
        set_num(f.instances_Intro_selector, 0, c.option);
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Data_general, 3, 0);
        set_num(f.instances_Data_general, 19, 0);  // what a restart asks the transition for
        set_num(f.instances_Data_general_2, 6, 2);
        set_inputs(0, c.confirm, c.back);
        forget_sounds();
        h.clear_records();
        h.tick();
        EXPECT_EQ(calls_of({"closemenu"}).size(), c.answered ? 1u : 0u);
        EXPECT_EQ(num(f.instances_Data_general, 19) == 3, c.restarted);
        EXPECT_EQ(num(f.instances_Data_general_2, 6), c.answered ? 0 : 2);
        EXPECT_EQ(is_shown(frame), !c.answered);
        EXPECT_EQ(is_shown(background), !c.answered);
        const bool said_no = c.answered && !c.restarted;
        EXPECT_EQ(num(f.instances_Data_general, 3), said_no ? -1 : 0) << "the held confirm waits for its release";
        EXPECT_EQ(num(f.instances_Data_general, 14), said_no ? 4 : 0) << "5, counted down once in the tick";
        EXPECT_EQ(sound_on(2), said_no ? "confirm_short" : c.restarted ? "restart" : "");
        if (c.restarted) {
            EXPECT_EQ(option(), 0);
        }
        // Open again for the next case.
        if (c.buttons) {
            no->destroy();
            yes->destroy();
        }
        set_inputs(0, 0, 0);
        h.tick();
    }
}

TEST_F(RestartConfirm, NoAnswerDuringTheCooldown) {
    make_buttons();
    set_num(yes, 14, 1);
    set_num(f.instances_Intro_selector, 0, 1);
    set_inputs(-1, 1, 1);
    set_num(f.instances_Data_general, 14, 2);  // the press that opened the menu
    set_num(f.instances_Data_general_2, 21, 0);
    h.clear_records();
    h.tick();
    EXPECT_TRUE(calls_of({"closemenu"}).empty());
    EXPECT_NE(num(f.instances_Data_general, 19), 3);
    EXPECT_EQ(option(), 0) << "moving needs no cooldown";
    EXPECT_TRUE(is_shown(frame));
}

}  // namespace
