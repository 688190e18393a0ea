// The play field's in-game texts go when the room is measured again; the sprite mode at start.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"

namespace {

using PlayFieldTest = LevelTest;

TEST_F(PlayFieldTest, OnlyTheInGameTextsGoWithANewRoomSize) {
    FrameObject* letter = create_instance(f.instances_Letter, 0, 0, 2);
    FrameObject* kept_letter = create_instance(f.instances_Letter, 0, 0, 2);
    FrameObject* text = create_instance(f.instances_Hud_customtext, 0, 0, 2);
    set_str(letter, 0, str_InGame);
    set_str(kept_letter, 0, RuntimeString("InGame2"));
    set_str(text, 0, str_InGame);
    f.run_loop<Loop::roomsize>(1);
    EXPECT_TRUE(letter->flags & object_destroyed);
    EXPECT_TRUE(text->flags & object_destroyed);
    EXPECT_FALSE(kept_letter->flags & object_destroyed);
}

TEST_F(PlayFieldTest, TheSpriteModeStartsAtZeroForTheLargestZoom) {
    for (double zoom : {1.0, 2.0}) {
        set_num(f.instances_Data_sprite, 3, 5);
        set_num(f.instances_Data_general_4, 10, zoom);
        f.start_sprite_mode_reset();
        EXPECT_EQ(num(f.instances_Data_sprite, 3), zoom == 2 ? 0 : 5) << zoom;
    }
}

}  // namespace
