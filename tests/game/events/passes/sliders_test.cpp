// The slider passes: a dragged knob's value follows the mouse and the scripts hear of each step;
// the knob stands at the value; the drag's end saves the value on the settings menu; knobs
// scroll with their bars.
#include "game/events/in_game_test.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/ini.h"
#include "platform/input.h"

namespace {

// Fixture with a bar at 300, 200 named "music", whose range in numbers 6 and 7 is 0 to 100. The
// knob names the bar through its number 1, and Data_sprite number 8 is set to 150.
class SliderPasses : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        bar = static_cast<Active*>(make("Editor_slider", 300, 200));
        set_str(bar, 0, RuntimeString("music"));
        set_num(bar, 6, 0);
        set_num(bar, 7, 100);
        knob = make("Editor_sliderknob");
        set_num(knob, 1, fixed_value(bar));
        set_num(f.instances_Data_sprite, 8, 150);
    }
    void TearDown() override {
        // Resets the mouse globals so that the next test does not start with this test's mouse
        // position.
        mouse_x = mouse_y = 0;
        InGameTest<>::TearDown();
    }
    void run(void (Frames::*pass)(), FrameObject*& slot, FrameObject* o) {
        InstanceList& list = f.instance_lists[o->type_id];
        select_only(list, o);
        run_pass(list, slot, pass);
    }
    // Moves the mouse to x, marks the knob as dragged with flag 1 and runs the knob pass over it.
    void drag_to(int x) {
        mouse_x = x;
        set_flag(knob, 1, true);
        run(&Frames::foreach_slider_knob, f.foreach_slider_knob_slot, knob);
    }
    Active* bar = nullptr;
    FrameObject* knob = nullptr;
};

// The value is the mouse's share of the bar's length from its left edge, clamped to the range.
// With a length of 150, left+75 gives 75/150 of 0..100 = 50, left+300 clamps to 100 and left-100
// clamps to 0. The slider call gets the name, the bar, the new value and its change from the old
// value.
TEST_F(SliderPasses, ADraggedKnobSetsTheValueFromTheBarsLeftEdge) {
    int left = bar->get_box_edge(0);
    set_num(bar, 5, 20);
    const std::pair<int, double> cases[] = {{left + 75, 50}, {left + 300, 100}, {left - 100, 0}, {left + 150, 100}};
    for (const auto& [x, value] : cases) {
        h.clear_records();
        double old = num(bar, 5);
        drag_to(x);
        EXPECT_EQ(num(bar, 5), value) << x;
        ASSERT_EQ(h.calls.size(), 1u) << x;
        EXPECT_EQ(h.calls[0].args[0], "string music");
        EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[1].substr(7))), bar);
        EXPECT_EQ(h.calls[0].args[2], "integer " + std::to_string(int(value)));
        EXPECT_EQ(h.calls[0].args[3], "integer " + std::to_string(int(value - old)));
    }
    // Rounded to whole numbers, halves up; a bar of no length gives the minimum.
    set_num(f.instances_Data_sprite, 8, 200);
    // 5/200 of 100 is 2.5, which rounds up to 3, and 4/200 of 100 is 2.
    drag_to(left + 5);
    EXPECT_EQ(num(bar, 5), 3);
    drag_to(left + 4);
    EXPECT_EQ(num(bar, 5), 2);
    set_num(bar, 6, 10);
    // An x scale of 0 gives the bar no length, so the value falls to the minimum of 10.
    bar->set_x_scale(0, false);
    drag_to(left + 50);
    EXPECT_EQ(num(bar, 5), 10);
}

// An error thrown by slidermoved is only recorded in h.errors; the value (50) is still set and the
// knob still moves to 300+75.
TEST_F(SliderPasses, AFailingScriptDoesNotStopTheDrag) {
    h.define("slidermoved", "function() error('broken') end");
    drag_to(bar->get_box_edge(0) + 75);
    EXPECT_EQ(num(bar, 5), 50);
    EXPECT_EQ(position_x(knob), 300 + 75);
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_NE(h.errors[0].find("broken"), std::string::npos) << h.errors[0];
}

// Value 25 of 0..100 over a length of 150 is 37.5, which places the knob at 300+37 and stores 337,
// 200 in its numbers 17 and 18. A range maximum of 0 puts the knob at the bar's x.
TEST_F(SliderPasses, AKnobStandsOnItsBarAtTheValue) {
    set_num(bar, 5, 25);
    h.clear_records();
    run(&Frames::foreach_slider_knob, f.foreach_slider_knob_slot, knob);
    EXPECT_TRUE(h.calls.empty());  // not dragged
    EXPECT_EQ(position_x(knob), 300 + 37);
    EXPECT_EQ(position_y(knob), 200);
    EXPECT_EQ(num(knob, 17), 337);
    EXPECT_EQ(num(knob, 18), 200);
    set_num(bar, 7, 0);  // no range
    run(&Frames::foreach_slider_knob, f.foreach_slider_knob_slot, knob);
    EXPECT_EQ(position_x(knob), 300);

    FrameObject* lost = make("Editor_sliderknob", 5, 5);
    // Owner values of 0, 12345 and a Data_general instance's fixed value all fail to name a slider
    // bar.
    for (double value : {0.0, 12345.0, fixed_value(f.instances_Data_general.newest)}) {
        set_num(lost, 1, value);
        set_flag(lost, 1, true);
        run(&Frames::foreach_slider_knob, f.foreach_slider_knob_slot, lost);
        run(&Frames::foreach_slider_save, f.foreach_slider_save_slot, lost);
        EXPECT_EQ(position_x(lost), 5);
        EXPECT_TRUE(flag(lost, 1));  // a knob without its bar is left as it is
    }
}

// The drag's end clears flag 1 in both cases, but writes the value to the settings file only when
// Data_editor string 2 is "settings".
TEST_F(SliderPasses, TheDragsEndSavesTheValueOnTheSettingsMenuOnly) {
    auto* settings = static_cast<INI*>(f.instances_Ini_settings.newest);
    ASSERT_NE(settings, nullptr);
    int32_t before = settings->get_value(str_settings, RuntimeString("music"), -1);
    set_num(bar, 5, 37);
    set_flag(knob, 1, true);
    set_str(f.instances_Data_editor, 2, RuntimeString("pause"));
    run(&Frames::foreach_slider_save, f.foreach_slider_save_slot, knob);
    EXPECT_FALSE(flag(knob, 1));
    EXPECT_EQ(settings->get_value(str_settings, RuntimeString("music"), -1), before);
    set_flag(knob, 1, true);
    set_str(f.instances_Data_editor, 2, RuntimeString("settings"));
    run(&Frames::foreach_slider_save, f.foreach_slider_save_slot, knob);
    EXPECT_FALSE(flag(knob, 1));
    EXPECT_EQ(settings->get_value(str_settings, RuntimeString("music"), -1), 37);
}

// The knob's y becomes the bar's number 18 (50) plus Data_editor_2 number 25 (10.5), checked as
// 60. Its number 18 keeps 200, and a knob of another bar stays at 9, 9.
TEST_F(SliderPasses, KnobsScrollWithTheirBars) {
    FrameObject* other = make("Editor_sliderknob", 9, 9);
    set_num(bar, 18, 50);
    set_num(f.instances_Data_editor_2, 25, 10.5);
    run(&Frames::foreach_slider_scroll, f.foreach_slider_scroll_slot, bar);
    EXPECT_EQ(position_y(knob), 60);
    EXPECT_EQ(num(knob, 18), 200);
    EXPECT_EQ(position_y(other), 9);
}

}  // namespace
