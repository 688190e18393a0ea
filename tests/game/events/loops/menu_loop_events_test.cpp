// Small events of menu loops: the menu buttons put back at their places, and the custom texts
// removed with the credits.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

using MenuLoopEvents = InGameTest<>;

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
    // While the menu turns a page or slides, the buttons stay where the move put them.
    for (int k : {2, 16}) {
        shown->set_position(1, 1);
        set_num(f.instances_Data_editor_4, k, 1);
        f.fixpos_menu_buttons();
        EXPECT_EQ(position_x(shown), 1) << k;
        set_num(f.instances_Data_editor_4, k, 0);
    }
}

TEST_F(MenuLoopEvents, CustomTextsTaggedMainSurviveTheCredits) {
    FrameObject* main = make("Hud_customtext");
    FrameObject* untagged = make("Hud_customtext");
    FrameObject* other = make("Hud_customtext");
    set_str(main, 1, str_main);
    set_str(other, 1, RuntimeString("mainx"));
    FrameObject* credits = make("Ending_credits");
    f.run_loop<Loop::removecredits>(1);
    EXPECT_TRUE(destroyed(credits));
    EXPECT_FALSE(destroyed(main));
    EXPECT_TRUE(destroyed(untagged));
    EXPECT_TRUE(destroyed(other));
}

}  // namespace
