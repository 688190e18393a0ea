// Small events of menu loops: the "sound" and "delay" sliders stepped right, the menu buttons put
// back at their places, and the custom texts removed with the credits.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

using MenuLoopEvents = InGameTest<>;

TEST_F(MenuLoopEvents, TheDelaySliderStepsOnceAndIsStored) {
    set_str(f.instances_Data_editor, 2, str_settings);
    set_str(f.instances_Data_editor_2, 2, str_delay);
    set_num(f.instances_Data_editor_2, 7, 0);
    FrameObject* slider = make("Editor_slider");
    set_str(slider, 0, str_delay);
    set_num(slider, 5, 3);
    set_num(slider, 7, 10);
    set_num(f.instances_Data_general, 14, 0);
    f.slider_sound_right();
    EXPECT_EQ(num(f.instances_Data_general, 14), 0) << "the sound slider's name does not match";
    f.slider_delay_right();
    EXPECT_EQ(num(slider, 5), 4);
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_settings, str_delay), 4);
    EXPECT_EQ(num(f.instances_Data_general, 14), 5);
    EXPECT_EQ(num(f.instances_Data_editor_2, 7), 1);
    f.slider_delay_right();
    EXPECT_EQ(num(slider, 5), 4) << "handled in this pass";
}

TEST_F(MenuLoopEvents, ASliderAtItsMaximumStaysButIsStillStored) {
    set_str(f.instances_Data_editor, 2, str_settings);
    set_str(f.instances_Data_editor_2, 2, str_sound);
    FrameObject* slider = make("Editor_slider");
    set_str(slider, 0, str_sound);
    set_num(slider, 5, 10);
    set_num(slider, 7, 10);
    f.slider_sound_right();
    EXPECT_EQ(num(slider, 5), 10);
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_settings, str_sound), 10);
    EXPECT_EQ(num(f.instances_Data_general, 14), 1);
}

TEST_F(MenuLoopEvents, OnlyShownButtonsFollowTheMenuOffset) {
    set_num(f.instances_Data_editor_2, 24, 30);
    set_num(f.instances_Data_editor_2, 25, 40);
    FrameObject* shown = make("Editor_editorbutton", 1, 1);
    FrameObject* hidden = make("Editor_editorbutton", 1, 1);
    FrameObject* on_hidden_layer = make("Editor_levelbutton", 1, 1);
    for (FrameObject* o : {shown, hidden, on_hidden_layer}) {
        set_num(o, 17, 5.5);
        set_num(o, 18, 6);
    }
    hidden->set_visible(false);
    on_hidden_layer->flags &= ~object_layer_visible;
    f.fixpos_menu_buttons();
    EXPECT_EQ(position_x(shown), 35);
    EXPECT_EQ(position_y(shown), 46);
    EXPECT_EQ(position_x(hidden), 1);
    EXPECT_EQ(position_x(on_hidden_layer), 1);
}

TEST_F(MenuLoopEvents, CustomTextsTaggedMainSurviveTheCredits) {
    FrameObject* main = make("Hud_customtext");
    FrameObject* untagged = make("Hud_customtext");
    FrameObject* other = make("Hud_customtext");
    set_str(main, 1, str_main);
    set_str(other, 1, RuntimeString("mainx"));
    f.run_loop<Loop::removecredits>(1);
    EXPECT_FALSE(destroyed(main));
    EXPECT_TRUE(destroyed(untagged));
    EXPECT_TRUE(destroyed(other));
}

}  // namespace
