// The title screen's hints: an active, shown gamepad hint hides the keyboard hints every tick; a
// shown one not marked active is hidden itself.
#include <gtest/gtest.h>

#include "support/frame_harness.h"

namespace {

// The keyboard hints: Title_space, _arrows, _restart, _undo, _escape, _fullscreen, Title_space 2-7.
constexpr int keyboard_hints[] = {110, 109, 111, 112, 113, 114, 178, 179, 180, 181, 182, 183};

TEST(TitleHints, TheGamepadHintTakesThePlaceOfTheKeyboardHints) {
    FrameHarness h;
    h.tick();
    std::vector<FrameObject*> hints;
    for (int type : keyboard_hints) hints.push_back(create_instance(type, 0, 0, 1));
    auto shown_hints = [&] {
        int n = 0;
        for (FrameObject* o : hints) n += is_shown(o);
        return n;
    };
    FrameObject* pad_hint = create_instance(228, 0, 0, 1);
    struct Case {
        double mark;
        bool shown, layer_shown;
        int keyboard_hints_left;
        bool pad_hint_left;
    };
    const Case cases[] = {
        // On a hidden layer the gamepad hint counts as not shown for both events.
        {1, false, true, 12, false}, {1, true, true, 0, true},   {0, true, true, 12, false},
        {2, true, true, 12, true},   {1, true, false, 12, true},  {0, true, false, 12, true},
    };
    for (const Case& c : cases) {
        for (FrameObject* o : hints) o->set_visible(true);
        set_num(pad_hint, 0, c.mark);
        pad_hint->set_visible(c.shown);
        if (c.layer_shown) pad_hint->flags |= object_layer_visible;
        else pad_hint->flags &= ~object_layer_visible;
        h.tick();
        EXPECT_EQ(shown_hints(), c.keyboard_hints_left) << c.mark << " " << c.shown << " " << c.layer_shown;
        EXPECT_EQ((pad_hint->flags & object_visible) != 0, c.pad_hint_left) << c.mark << " " << c.shown;
    }
}

}  // namespace
