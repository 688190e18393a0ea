// The tail of the tick: the level view's presentation of the matched group, looks by depth value,
// bobbing; the tutorial's letters, slider knobs and the mobile edition's art texts.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"

namespace {

// The fixture builds level units with a neutral direction of 3, so any look a pass gives them
// shows as a change of direction.
class LevelView : public InterfaceTest {
protected:
    // A unit of the level with its group, depth value and look state.
    FrameObject* unit(double group, double depth, double look, int32_t x = 100, int32_t y = 100) {
        FrameObject* o = make("object010", x, y);
        set_num(o, 20, group);
        set_num(o, 14, depth);
        set_num(o, 2, look);
        o->set_direction(3, true);
        return o;
    }
    // The level view is on while number 16 of Data_sprite is 1, and number 17 holds the group it
    // matches; 0 matches none.
    void level_view(double match) {
        set_num(f.instances_Data_sprite, 16, 1);
        set_num(f.instances_Data_sprite, 17, match);
    }
};

TEST_F(LevelView, TheMatchedGroupIsPresentedAndLooksFollowTheDepthTable) {
    level_view(7);
    FrameObject* presented = unit(7, 20, 0);
    presented->set_visible(false);
    FrameObject* too_deep = unit(7, 21, 0);
    FrameObject* look_2 = unit(7, 5, 2);
    FrameObject* look_1_in_group = unit(7, 5, 1);
    // Look-1 units outside the matched group take their direction from depth: 20 gives 0 and 15
    // gives 5, while 10 and 21 keep 3.
    FrameObject* upper = unit(0, 20, 1);
    FrameObject* middle = unit(0, 15, 1);
    FrameObject* boundary = unit(0, 10, 1);
    FrameObject* deepest = unit(0, 21, 1);
    FrameObject* other_group = unit(8, 5, 0);
    h.tick();
    EXPECT_TRUE(is_shown(presented));
    EXPECT_EQ(position_x(presented), 427);
    EXPECT_EQ(position_y(presented), 520);
    // The presented unit is placed at (427, 520) and scaled 16 without resampling, with 191 in the
    // top byte of its colour.
    EXPECT_EQ(static_cast<Active*>(presented)->x_scale, 16.0f);
    EXPECT_FALSE(static_cast<Active*>(presented)->active_flags & active_resample);
    EXPECT_EQ(presented->colour >> 24, 191u);
    EXPECT_EQ(position_x(too_deep), 100) << "depth 21 is not presented";
    // In the matched group, looks 0 and 2 at depth 20 or less turn to direction 8, presented or
    // not; depth 21 and look 1 keep 3.
    EXPECT_EQ(presented->get_direction(), 8);
    EXPECT_EQ(look_2->get_direction(), 8);
    EXPECT_EQ(too_deep->get_direction(), 3);
    EXPECT_EQ(look_1_in_group->get_direction(), 3);
    EXPECT_EQ(upper->get_direction(), 0);
    EXPECT_EQ(middle->get_direction(), 5);
    EXPECT_EQ(boundary->get_direction(), 3);
    EXPECT_EQ(deepest->get_direction(), 3);
    EXPECT_EQ(other_group->get_direction(), 3);

    // Match value 0 presents nothing; outside the level view nothing changes.
    FrameObject* none = unit(0, 5, 0);
    level_view(0);
    h.tick();
    EXPECT_EQ(none->get_direction(), 3);
    EXPECT_EQ(position_x(none), 100);
    // With the view off, neither the depth table nor the group presentation touches a unit.
    set_num(f.instances_Data_sprite, 16, 0);
    set_num(f.instances_Data_sprite, 17, 7);
    middle->set_direction(3, true);
    FrameObject* in_group = unit(7, 5, 0);
    h.tick();
    EXPECT_EQ(middle->get_direction(), 3);
    EXPECT_EQ(in_group->get_direction(), 3);
    EXPECT_EQ(position_x(in_group), 100);
}

TEST_F(LevelView, BobbingAddsTheCosineStepToThePositionItFinds) {
    level_view(0);
    set_num(f.instances_Data_sprite, 2, 1.5);
    FrameObject* bobbing = unit(0, 3, 0, 100, 200);
    // Number 10 = 1 asks for bobbing, and number 2 of Data_sprite (1.5 here) scales its amplitude.
    set_num(bobbing, 10, 1);
    FrameObject* above = unit(0, 3, 0, 100, 0);
    set_num(above, 10, 1);
    FrameObject* still = unit(0, 3, 0, 100, 200);
    // Depth values 0 to 20 bob.
    FrameObject* front = unit(0, 0, 0, 100, 200);
    set_num(front, 10, 1);
    FrameObject* behind = unit(0, -1, 0, 100, 200);
    set_num(behind, 10, 1);
    FrameObject* deep = unit(0, 21, 0, 100, 200);
    set_num(deep, 10, 1);
    int32_t y = 200;
    for (int i = 0; i < 5; ++i) {
        h.tick();
        // The step is the time in whole milliseconds times 0.1, read as degrees; its cosine times
        // 8 times 1.5 is added to the y the unit already has, then cut to an integer. At t = 0
        // that is 12 pixels a tick.
        double t = std::trunc(f.time * 1000) * 0.1;
        y = int32_t(y + std::cos(t / 57.29577951308232) * 8 * 1.5);
        EXPECT_EQ(position_y(bobbing), y) << i;
        EXPECT_EQ(position_y(front), y) << i;
    }
    EXPECT_EQ(position_y(above), 0) << "a unit at y 0 or above does not bob";
    EXPECT_EQ(position_y(still), 200);
    EXPECT_EQ(position_y(behind), 200);
    EXPECT_EQ(position_y(deep), 200);
    // Once the view is off the unit stays at the last y it reached.
    set_num(f.instances_Data_sprite, 16, 0);
    h.tick();
    EXPECT_EQ(position_y(bobbing), y) << "only in the level view";
}

TEST_F(LevelView, TutorialLettersArtTextsAndSliderKnobs) {
    FrameObject* tutorial = make("Letter");
    set_str(tutorial, 0, str_tutorial);
    FrameObject* other = make("Letter");
    FrameObject* art = make("Letter");
    set_str(art, 0, str_arttext);
    static_cast<Active*>(art)->set_scale(3.0f, false);
    // Number 22 of Data_editor_4 turns the tutorial on: tutorial letters are shown, while other
    // letters and art texts are hidden.
    set_num(f.instances_Data_editor_4, 22, 1);
    h.tick();
    EXPECT_TRUE(is_shown(tutorial));
    EXPECT_FALSE(is_shown(other)) << "the tutorial hides the other letters";
    EXPECT_FALSE(is_shown(art));
    EXPECT_EQ(static_cast<Active*>(art)->x_scale, 3.0f) << "art texts keep their scale outside the mobile edition";

    // The mobile edition sets art texts back to scale 1 with resampling off.
    set_str(f.instances_Data_general, 5, str_m);
    h.tick();
    EXPECT_EQ(static_cast<Active*>(art)->x_scale, 1.0f);
    EXPECT_FALSE(static_cast<Active*>(art)->active_flags & active_resample);

    make("Editor_slider");
    FrameObject* hidden = make("Editor_slider");
    hidden->set_visible(false);
    h.clear_records();
    h.tick();
    EXPECT_EQ(h.pass_count("foreach_slider_scroll"), 0);  // no knob offset
    // A knob offset of 12 in number 25 of Data_editor_2 makes the slider scroll pass run, once in
    // the tick for both sliders.
    set_num(f.instances_Data_editor_2, 25, 12);
    h.clear_records();
    h.tick();
    EXPECT_EQ(h.pass_count("foreach_slider_scroll"), 1);
}

}  // namespace
