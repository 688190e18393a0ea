// The title's objects and the backdrop placed from their offsets, the drifting title background,
// the play tick counter, the unplaced editor selectors.
#include "game/events/interface_test.h"

namespace {

using TitleLayout = InterfaceTest;

// The letter and the backdrop are shown, and the hidden letter and hidden thanks text are not.
// After one tick, each shown object stands at its offsets plus the frame values set below. Each
// hidden one stays where it was made.
TEST_F(TitleLayout, ObjectsArePlacedFromTheirOffsetsEveryTick) {
    FrameObject* letter = make("Title_h");
    letter->set_visible(true);  // the title's objects are made hidden
    set_num(letter, 23, -100.7);
    set_num(letter, 24, 20.5);
    // The letter is made at (5, 6) and then hidden, so its x offset of 50 must not move it.
    FrameObject* hidden = make("Title_k", 5, 6);
    set_num(hidden, 23, 50);
    hidden->set_visible(false);
    FrameObject* thanks = make("Demo_thanks");
    thanks->set_visible(true);
    set_num(thanks, 23, 3);
    set_num(thanks, 24, 4);
    FrameObject* hidden_thanks = make("Demo_thanks", 5, 6);
    set_num(hidden_thanks, 23, 3);
    hidden_thanks->set_visible(false);
    // The thanks text's place is built from Data_general numbers 10 and 12, scaled by number 9 and
    // Data_sprite number 2 and halved, plus Data_general_2 numbers 15 and 16 and its own offsets.
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_general, 10, 10);
    set_num(f.instances_Data_general, 12, 8);
    set_num(f.instances_Data_sprite, 2, 1.5);
    set_num(f.instances_Data_general_2, 15, 7);
    set_num(f.instances_Data_general_2, 16, 9);
    FrameObject* backdrop = make("Background_image");
    set_num(backdrop, 3, 2);
    set_num(backdrop, 4, -3);
    // The backdrop adds Data_general_3 numbers 1 and 2 and its own numbers 3 and 4 to the top left
    // (188, -160) and the 24 of Data_general number 9.
    set_num(f.instances_Data_general_3, 1, 10);
    set_num(f.instances_Data_general_3, 2, 6);
    h.tick();
    EXPECT_EQ(position_x(letter), 326);  // 427 - 100.7, truncated
    // The y offset follows the same rule: 240 + 20.5 = 260.5, truncated to 260.
    EXPECT_EQ(position_y(letter), 260);
    EXPECT_EQ(num(letter, 3), 326);
    EXPECT_EQ(num(letter, 4), 260);
    EXPECT_EQ(position_x(hidden), 5) << "a hidden letter keeps its place";
    EXPECT_EQ(num(hidden, 3), 0);
    // The expected x is 180 + 7 + 3 = 190, and the expected y is 8 * 24 * 1.5 * 0.5 + 9 + 4 = 144
    // + 13 = 157.
    EXPECT_EQ(position_x(thanks), 10 * 24 * 1.5 * 0.5 + 7 + 3);
    EXPECT_EQ(position_y(thanks), 8 * 24 * 1.5 * 0.5 + 9 + 4);
    EXPECT_EQ(position_x(hidden_thanks), 5);
    EXPECT_EQ(position_x(backdrop), 188 + 24 + 10 + 2);  // from the level area's top left
    EXPECT_EQ(position_y(backdrop), -160 + 24 + 6 - 3);
}

TEST_F(TitleLayout, TheTitleBackgroundDriftsAndWrapsAndTheCountersFollowTheMode) {
    FrameObject* background = make("Title_background");
    set_num(background, 1, 790);
    set_num(background, 2, 430);
    set_num(background, 23, 0);
    h.tick(9);  // three steps: the x count reaches 792 and the y count 432, and they wrap
    EXPECT_EQ(num(background, 0), 0);
    EXPECT_EQ(num(background, 1), 1);
    EXPECT_EQ(num(background, 2), 1);
    // The offset started at 0 and three steps took it to -3. The wrap adds the x count's 792, so
    // it ends at 789; the y offset likewise ends at 429.
    EXPECT_EQ(num(background, 23), -3 + 792);
    EXPECT_EQ(num(background, 24), -3 + 432);

    // Data_general number 2 picks the mode. In mode 0 each tick adds one to Data_general_3 number
    // 23, so two ticks add 2.
    set_num(f.instances_Data_general, 2, 0);
    double before = num(f.instances_Data_general_3, 23);
    h.tick(2);
    EXPECT_EQ(num(f.instances_Data_general_3, 23), before + 2);
    set_num(f.instances_Data_general, 2, 3);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_3, 23), before + 2) << "held in other modes";
    set_num(f.instances_Data_general, 2, 5);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_3, 23), 0) << "cleared in the editor";

    // The selector with both numbers 3 and 4 at -1 ends hidden. The one with only number 3 at -1
    // stays shown.
    FrameObject* unplaced = make("Editor_selector");
    set_num(unplaced, 3, -1);
    set_num(unplaced, 4, -1);
    FrameObject* half = make("Editor_selector");
    set_num(half, 3, -1);
    set_num(half, 4, 2);
    unplaced->set_visible(true);
    half->set_visible(true);
    // Outside the editor, whose group hides them by rules of its own.
    set_num(f.instances_Data_general, 2, 3);
    f.group_editor = 0;
    h.tick();
    EXPECT_FALSE(is_shown(unplaced));
    EXPECT_TRUE(is_shown(half));
}

}  // namespace
