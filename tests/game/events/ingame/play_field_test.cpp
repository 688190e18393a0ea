// The play field's in-game texts go when the room is measured again.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"

namespace {

using PlayFieldTest = LevelTest;

// The roomsize loop destroys Letter and Hud_customtext instances whose string 0 is "InGame". The
// letter named "InGame2" survives, so the name must match exactly.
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

}  // namespace
