// Level objects with an alternate look play it while their flag 23 is on, the switch of
// Data_sprite sends every object back to its normal look, and the hotkey menu's texts take their
// Japanese size.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/active.h"

namespace {

using AltAnimations = InterfaceTest;

TEST_F(AltAnimations, FlagTwentyThreeSwitchesTheLookUnlessEveryObjectIsSentBack) {
    // alternate has number 2 at 1; plain, without it, has no alternate look.
    Active* alternate = static_cast<Active*>(make("object003"));
    Active* plain = static_cast<Active*>(make("object003"));
    set_num(alternate, 2, 1);
    ASSERT_TRUE(alternate->is_animation_playing(0));
    // The three passes run in this order each time, so the forced-off pass runs last and takes
    // back any look the others gave.
    auto run = [&] {
        f.alt_animation_to_normal();
        f.alt_animation_to_alternate();
        f.alt_animation_forced_off();
    };
    set_flag(alternate, 23, true);
    set_flag(plain, 23, true);
    run();
    EXPECT_TRUE(alternate->is_animation_playing(1));
    EXPECT_TRUE(plain->is_animation_playing(0)) << "no alternate look";

    set_flag(alternate, 23, false);
    // plain is forced to animation 1 to show that clearing flag 23 sends back only an object with
    // an alternate look.
    plain->force_animation(1);
    run();
    EXPECT_TRUE(alternate->is_animation_playing(0));
    EXPECT_TRUE(plain->is_animation_playing(1)) << "left as it is";

    set_flag(alternate, 23, true);
    // Data_sprite number 16 at 1 sends both back to animation 0, even with flag 23 on and plain
    // forced.
    set_num(f.instances_Data_sprite, 16, 1);
    run();
    EXPECT_TRUE(alternate->is_animation_playing(0));
    EXPECT_TRUE(plain->is_animation_playing(0)) << "every object goes back";
}

TEST_F(AltAnimations, TheHotkeyTextsTakeTheirJapaneseSizeOnTheKeyboardsFirstPage) {
    FrameObject* text = make("Hud_customtext");
    set_str(f.instances_Data_editor, 2, str_editor_hotkeys);
    set_str(f.instances_Data_general_5, 2, str_keyboard);
    struct Case {
        const char* language;
        double page;
        double size;
    };
    for (const Case& c : {Case{"en", 0, 0}, Case{"jpn", 1, 0}, Case{"jpn", 0, 12}}) {
        // Number 3 is put back to 0 before each case, so a 12 left by an earlier case can't pass a
        // later one.
        set_num(text, 3, 0);
        set_str(f.instances_Data_general, 7, RuntimeString(c.language));
        set_num(f.instances_Data_editor_3, 3, c.page);
        // Only "jpn" on page 0 gives size 12; English, or page 1, leaves 0.
        f.hotkeys_text_size_jpn();
        EXPECT_EQ(num(text, 3), c.size) << c.language << " page " << c.page;
    }
}

}  // namespace
