// The editor's start menu and tutorial: the tutorial starts once, disables the buttons not marked
// for it, eases the backdrop, aims and sways its arrows; the settings' help keeps its first topic.
#include "game/events/editor_tools/editor_tools_test.h"
#include "objects/active.h"
#include "support/frame_clock.h"

namespace {

// Switches the tutorial through value 22 of Data_editor_4 and reads the pause backdrop's opacity
// from the top byte of its colour.
class EditorTutorial : public EditorToolTest {
protected:
    void tutorial(bool on) { set_num(f.instances_Data_editor_4, 22, on ? 1 : 0); }
    FrameObject* backdrop() { return f.instances_Pausemenu_background.newest; }
    uint32_t alpha() { return backdrop()->colour >> 24; }
};

TEST_F(EditorTutorial, TheStartMenuStartsTheTutorialOnceAndShowsTheCursor) {
    menu(str_editor_start);
    f.instances_Intro_selector.newest->set_visible(false);
    h.tick(3);
    // Over three ticks each call is recorded once, changemenu before tutorial_start, so the start
    // menu does not start the tutorial again on later ticks.
    EXPECT_EQ(calls_of({"changemenu", "tutorial_start"}), (Strings{"changemenu", "tutorial_start"}));
    for (const RecordedCall& c : h.calls) {
        if (c.name == "changemenu") {
            EXPECT_EQ(c.args, (Strings{"string tutorial_intro"}));
        }
        if (c.name == "tutorial_start") {
            EXPECT_EQ(c.args, (Strings{"string intro"}));
        }
    }
    // Starting the tutorial also sets value 24 of Data_editor_4 to 1.
    EXPECT_EQ(num(f.instances_Data_editor_4, 24), 1);
    EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible);
}

TEST_F(EditorTutorial, DuringTheTutorialOnlyItsButtonsStayEnabled) {
    const char* lists[] = {"Editor_editorbutton", "Editor_levelbutton", "Editor_objlistbutton", "Editor_hotbarbutton"};
    std::vector<FrameObject*> marked, others;
    for (const char* type : lists) {
        marked.push_back(make(type));
        set_str(marked.back(), 1, str_tutorial);
        others.push_back(make(type));
    }
    FrameObject* knob = make("Editor_sliderknob");
    h.tick();
    // Value 12 of a button is its disabled mark, 1 for disabled.
    for (FrameObject* o : others) EXPECT_EQ(num(o, 12), 0) << "no tutorial: nothing is disabled";

    tutorial(true);
    h.tick();
    for (size_t i = 0; i < std::size(lists); ++i) {
        EXPECT_EQ(num(marked[i], 12), 0) << lists[i];
        EXPECT_EQ(num(others[i], 12), 1) << lists[i];
    }
    // The slider knob is never marked for the tutorial, so it is disabled with the other unmarked
    // buttons.
    EXPECT_EQ(num(knob, 12), 1);
}

TEST_F(EditorTutorial, TheBackdropEasesToItsTargetInTheTutorialAndSnapsBackOutside) {
    set_alpha(backdrop(), 255);
    set_num(backdrop(), 0, 0);
    h.tick();
    // Outside the tutorial the backdrop's value 0 snaps to 58, and the shown opacity is 255 minus
    // it: 255 - 58 = 197.
    EXPECT_EQ(alpha(), 197u);
    EXPECT_EQ(num(backdrop(), 0), 58);

    // A fifth of the way to transparency 255 per tick, truncated: 58 -> 97 -> 128.
    tutorial(true);
    set_num(backdrop(), 0, 255);
    h.tick();
    // 58 + (255 - 58) / 5 = 97.4, truncated to 97, so the opacity is 158; the next tick gives 97 +
    // 158 / 5 = 128.6, truncated to 128.
    EXPECT_EQ(alpha(), 255u - 97u);
    h.tick();
    EXPECT_EQ(alpha(), 255u - 128u);
    // A target beyond the ends stops at them.
    set_num(backdrop(), 0, 5000);
    h.tick();
    // A target of 5000 stops at full transparency, so the opacity is 0; a target of -5000 stops at
    // full opacity, 255.
    EXPECT_EQ(alpha(), 0u);
    set_num(backdrop(), 0, -5000);
    h.tick();
    EXPECT_EQ(alpha(), 255u);
}

TEST_F(EditorTutorial, ArrowsAimAtTheirTargetOrTheScreenCentreAndSwayAlongTheirDirection) {
    // Based 100 left of and 100 below the screen's centre (427, 240): aimed up and right at 45
    // degrees, 10 pixels along that is (7.07, -7.07).
    FrameObject* centred = make("Tutorial_arrow_base");
    set_num(centred, 3, 327);
    set_num(centred, 4, 340);
    set_num(centred, 5, 30);
    FrameObject* down = make("Tutorial_arrow_base");
    set_num(down, 1, 100);
    set_num(down, 2, 200);
    set_num(down, 3, 100);
    set_num(down, 4, 100);
    FrameObject* on_left_edge = make("Tutorial_arrow_base");  // aimed at (0, 200)
    set_num(on_left_edge, 2, 200);
    FrameObject* scripted = make("Tutorial_arrow_base", 7, 8);
    set_num(scripted, 0, 1);
    set_num(scripted, 1, 300);
    set_num(scripted, 2, 300);
    // The sway is a function of the frame clock, so pinning the clock makes the positions exact:
    // at time 0 the centred arrow sits 10 pixels along 45 degrees from (327, 340), and (334.07,
    // 332.93) truncates to (334, 332).
    clock_at(f, 0.0005);  // 0 ms: the sway is at its full 10 pixels forward
    h.tick();

    EXPECT_EQ(num(centred, 1), 427);
    EXPECT_EQ(num(centred, 2), 240);
    EXPECT_EQ(num(on_left_edge, 1), 0) << "only an arrow aimed at (0, 0) takes the centre";
    EXPECT_EQ(num(on_left_edge, 2), 200);
    EXPECT_NEAR(centred->get_angle(), 45, 1e-4);
    EXPECT_EQ(position_x(centred), 334);
    EXPECT_EQ(position_y(centred), 332);
    EXPECT_FLOAT_EQ(static_cast<Active*>(centred)->x_scale, 10.0f);

    // The target is straight below the base, so the sway pushes it 10 pixels down, from (100, 100)
    // to (100, 110).
    EXPECT_EQ(down->get_angle(), 270.0f) << "y grows downwards";
    EXPECT_EQ(position_x(down), 100);
    EXPECT_EQ(position_y(down), 110);

    EXPECT_EQ(scripted->get_angle(), 0.0f) << "an arrow the scripts drive is left alone";
    EXPECT_EQ(position_x(scripted), 7);
    EXPECT_EQ(position_y(scripted), 8);

    // A full sway back and forth takes 720 ms.
    struct Case {
        double seconds;
        int32_t x, y;
    };
    // At 180 ms, a quarter of the cycle, the sway is 0 and the arrow is on its base; at 360 ms it
    // is 10 pixels backward, and 340 + 7.07 = 347.07 truncates to 347; at 720 ms it is forward
    // again.
    for (const Case& c : {Case{0.1805, 327, 340}, Case{0.3605, 319, 347}, Case{0.7205, 334, 332}}) {
        SCOPED_TRACE(c.seconds);
        clock_at(f, c.seconds);
        h.tick();
        EXPECT_EQ(position_x(centred), c.x);
        EXPECT_EQ(position_y(centred), c.y);
    }
}

TEST_F(EditorTutorial, TheSettingsHelpKeepsTheTopicOfTheDeviceFirstUsed) {
    struct Case {
        const char* button;
        double device;
        const char* topic_before;
        const char* topic_after;
    };
    // Only the help button sets the topic, from the device in Data_general_2 value 24 (0 keyboard,
    // 1 gamepad), and only while the topic is empty.
    const Case cases[] = {
        {"editor_settings_help", 0, "", "keyboard"},
        {"editor_settings_help", 1, "", "gamepad"},
        {"editor_settings_help", 1, "keyboard", "keyboard"},
        {"editor_settings_other", 1, "", ""},
    };
    for (const Case& c : cases) {
        set_str(f.instances_Data_editor_2, 2, RuntimeString(c.button));
        set_num(f.instances_Data_general_2, 24, c.device);
        set_str(f.instances_Data_general_5, 2, RuntimeString(c.topic_before));
        h.tick();
        EXPECT_EQ(str(f.instances_Data_general_5, 2), c.topic_after) << c.button << " " << c.device << " " << c.topic_before;
    }
}

}  // namespace
