// A name entry starting in the editor removes the old level texts of the kind in use: the letters
// or the custom texts.
#include "game/events/in_game_test.h"
#include "game/frame/state.h"

namespace {

using NameEntryStart = InGameTest<>;

TEST_F(NameEntryStart, TheOldLevelTextsOfTheKindInUseGo) {
    f.group_ingame = 0;
    f.group_editor = 1;
    for (double kind : {0, 1}) {
        SCOPED_TRACE(kind);
        FrameObject* letter = make("Letter");
        FrameObject* custom_text = make("Hud_customtext");
        FrameObject* hint = make("Letter");
        set_str(letter, 0, str_leveltext);
        set_str(custom_text, 1, str_leveltext);
        set_str(hint, 0, str_InGame);
        set_num(f.instances_Data_general_4, 22, kind);
        f.givename_remove_level_letters();
        f.givename_remove_level_custom_texts();
        EXPECT_EQ(bool(letter->flags & object_destroyed), kind == 0);
        EXPECT_EQ(bool(custom_text->flags & object_destroyed), kind == 1);
        EXPECT_FALSE(hint->flags & object_destroyed);
        h.tick();
    }
    FrameObject* letter = make("Letter");
    set_str(letter, 0, str_leveltext);
    set_num(f.instances_Data_general_4, 22, 0);
    f.group_editor = 0;
    f.givename_remove_level_letters();
    EXPECT_FALSE(letter->flags & object_destroyed) << "outside the editor";
}

}  // namespace
