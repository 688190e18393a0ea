// The event pump and the key and mouse tables, driven by events pushed into SDL's queue.
#include "objects/text_input.h"
#include "platform/clipboard.h"
#include "platform/window_state.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "platform_fixture.h"
#include "platform/display_rect.h"
#include "frame/frame.h"
#include "app/main_loop.h"

namespace {

class InputTest : public PlatformTest {
protected:
    // Queues one text event; typed is copied into the event's fixed text buffer, so it must fit
    // there with its terminator.
    static void type(const char* typed) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, typed);
        push(text);
    }

    // Typed text, then Ctrl+V with the clipboard holding pasted, all in one pump.
    static void type_and_paste(const char* typed, const char* pasted, SDL_Keymod ctrl = KMOD_LCTRL) {
        // The Ctrl state set here outlasts the pump, so callers clear it with
        // SDL_SetModState(KMOD_NONE) when later events must not see it.
        type(typed);
        ASSERT_EQ(SDL_SetClipboardText(pasted), 0) << SDL_GetError();
        SDL_SetModState(ctrl);
        push_key(SDLK_v, true);
        tick();
    }
};

// pressed holds only in the tick a key went down, down holds while it is held, and entries is
// key_table.count.
struct KeySeen {
    bool pressed, down;
    int entries;
};

void expect_seen(int code, KeySeen seen, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(is_key_pressed(code), seen.pressed);
    EXPECT_EQ(is_key_down(code), seen.down);
    EXPECT_EQ(key_table.count, seen.entries);
}

TEST_F(InputTest, APressIsSeenForOneTickThenHeldThenReleasedForOneTick) {
    current_frame = frames_instance();
    // Both fields start at -1, meaning no key, so the assertions show that the press reached the
    // frame.
    current_frame->last_key = current_frame->key_this_tick = -1;
    push_key(SDLK_a, true);
    tick();
    expect_seen(SDLK_a, {true, true, 1}, "pressed");
    EXPECT_TRUE(is_any_key_pressed());
    EXPECT_TRUE(is_any_key_down());
    EXPECT_EQ(current_frame->last_key, SDLK_a) << "the frame hears of the key";
    EXPECT_EQ(current_frame->key_this_tick, SDLK_a);
    current_frame->key_this_tick = -1;  // as the frame update does after each tick
    push_key(SDLK_a, true, true);  // a repeat changes nothing
    tick();
    expect_seen(SDLK_a, {false, true, 1}, "held");
    EXPECT_FALSE(is_any_key_pressed());
    EXPECT_TRUE(is_any_key_down());
    push_key(SDLK_a, false);
    tick();
    // A released key keeps its entry for one more tick with both flags false; the following tick
    // removes it, leaving 0 entries.
    expect_seen(SDLK_a, {false, false, 1}, "released");
    EXPECT_FALSE(is_any_key_down());
    EXPECT_EQ(current_frame->key_this_tick, -1) << "neither a repeat nor a release is a key press";
    current_frame = nullptr;
    tick();
    expect_seen(SDLK_a, {false, false, 0}, "gone");

    // When a key is pressed and released in one pump, its entry exists but the press is never
    // seen.
    push_key(SDLK_b, true);
    push_key(SDLK_b, false);
    tick();
    expect_seen(SDLK_b, {false, false, 1}, "pressed and released in one pump");
    EXPECT_FALSE(is_key_down(-1));

    // A press that follows the release in the same pump counts as a fresh press.
    push_key(SDLK_c, true);
    push_key(SDLK_c, false);
    push_key(SDLK_c, true);
    tick();
    expect_seen(SDLK_c, {true, true, 1}, "pressed again in the pump that released it");
}

// Removing a released entry moves the last one into its place; that one is aged too.
TEST_F(InputTest, AgingCompactsTheTableAndKeepsEveryOtherKey) {
    for (SDL_Keycode code : {SDLK_a, SDLK_b, SDLK_c}) push_key(code, true);
    tick();
    push_key(SDLK_a, false);
    tick();
    push_key(SDLK_d, true);
    tick();
    // a was released and aged out, and d took a slot, so b, c and d remain.
    EXPECT_EQ(key_table.count, 3);
    for (SDL_Keycode code : {SDLK_b, SDLK_c}) EXPECT_TRUE(is_key_down(code) && !is_key_pressed(code)) << code;
    EXPECT_TRUE(is_key_pressed(SDLK_d));

    // A release and a new press in one pump: the new key moves into the gap at the next ageing
    // and is held from then on, not pressed a second time.
    push_key(SDLK_b, false);
    push_key(SDLK_e, true);
    tick();
    tick();
    EXPECT_EQ(key_table.count, 3);
    EXPECT_TRUE(is_key_down(SDLK_e));
    EXPECT_FALSE(is_key_pressed(SDLK_e));

    // A 17th key is not recorded, and its release finds nothing.
    for (int i = 0; i < 16; ++i) push_key(SDLK_F1 + i, true);
    tick();
    EXPECT_EQ(key_table.count, 16);
    EXPECT_FALSE(is_key_down(SDLK_F1 + 13));
}

TEST_F(InputTest, KeysAreRecordedUnderTheCodesTheGameKnows) {
    struct Case {
        SDL_Keycode sent;
        int recorded;
    } cases[] = {
        {SDLK_RSHIFT, SDLK_LSHIFT}, {SDLK_RCTRL, SDLK_LCTRL}, {SDLK_RALT, SDLK_LALT}, {SDLK_AC_BACK, SDLK_ESCAPE},
    };
    // Right-hand modifiers are recorded as the left ones and SDLK_AC_BACK as Escape; the code
    // actually sent is never down.
    for (const Case& c : cases) {
        push_key(c.sent, true);
        tick();
        EXPECT_TRUE(is_key_pressed(c.recorded)) << c.sent;
        EXPECT_FALSE(is_key_down(c.sent)) << c.sent;
        push_key(c.sent, false);
        tick();
        EXPECT_FALSE(is_key_down(c.recorded)) << c.sent;
    }
}

TEST_F(InputTest, LeftShiftWithADigitAsksForAWindowScale) {
    struct Case {
        SDL_Keycode digit;
        int scale;
    } cases[] = {{SDLK_1, 2}, {SDLK_3, 4}, {SDLK_2, 3}};
    SDL_SetModState(KMOD_LSHIFT);
    for (const Case& c : cases) {
        push_key(c.digit, true);
        tick();
        EXPECT_EQ(pending_window_scale, c.scale) << c.digit;
        EXPECT_TRUE(is_key_pressed(c.digit)) << "the digit is still recorded";
    }
    // With the right shift, pending_window_scale keeps 3 from the last case.
    SDL_SetModState(KMOD_RSHIFT);
    push_key(SDLK_1, true);
    tick();
    EXPECT_EQ(pending_window_scale, 3) << "only the left shift key counts";
    // The modifier state is global in SDL, so it is cleared for the tests that follow.
    SDL_SetModState(KMOD_NONE);
}

TEST_F(InputTest, CtrlVPastesClipboardTextAndIsOnlyVWithoutIt) {
    // typed_text joins the typed text and the pasted clipboard text in order, multi-byte UTF-8
    // included.
    type_and_paste("h\xC3\xA9", "llo");
    EXPECT_EQ(typed_text, "h\xC3\xA9llo");
    // When Ctrl+V pastes, V itself is not recorded as a key.
    EXPECT_FALSE(is_key_down(SDLK_v));
    tick();
    EXPECT_EQ(typed_text, "") << "text lasts one pump";
    type("a");
    type_and_paste("b", "c", KMOD_RCTRL);
    EXPECT_EQ(typed_text, "abc") << "every piece of the pump, and either Ctrl key";
    EXPECT_FALSE(is_key_down(SDLK_v));

    // The program's own copy wins only until the next pump.
    set_clipboard_text(RuntimeString("own"));
    SDL_SetClipboardText("elsewhere");
    EXPECT_EQ(get_clipboard_text(), "own");
    tick();
    EXPECT_EQ(get_clipboard_text(), "elsewhere");

    // With an empty clipboard, Ctrl+V pastes nothing and V is recorded as an ordinary press.
    SDL_SetClipboardText("");
    push_key(SDLK_v, true);
    tick();
    SDL_SetModState(KMOD_NONE);
    EXPECT_TRUE(is_key_pressed(SDLK_v));
    EXPECT_EQ(typed_text, "");
}

TEST_F(InputTest, TheTextInputSeesEveryEventFirstAndConsumesNone) {
    // The options ask for upper case and at most eight characters.
    start_text_input("upper,maxlen8");
    type_and_paste("ab", "cdefghijk");
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(text_input.entered, "ABCDEFGH") << "the paste is cut so that eight characters remain";
    // typed_text still holds the uncut, unconverted text, because the text input takes nothing
    // away from other readers.
    EXPECT_EQ(typed_text, "abcdefghijk");
    push_key(SDLK_RETURN, true);
    tick();
    // Return ends text input yet is still recorded as a press.
    EXPECT_FALSE(is_text_input_active());
    EXPECT_TRUE(is_key_pressed(SDLK_RETURN));
    // The clipboard and text_input are global, so both are cleared for the tests that follow.
    SDL_SetClipboardText("");
    text_input = TextInputState{};
}

TEST_F(InputTest, MouseButtonsAndWheelTurnsOfOnePump) {
    auto button = [](int b, bool down, Uint32 which) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = Uint8(b);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.which = which;
        push(e);
    };
    auto wheel = [](int x, int y, Uint32 direction, Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.which = which;
        push(e);
    };
    // Events whose which is SDL_TOUCH_MOUSEID, whether button or wheel, are ignored.
    button(SDL_BUTTON_RIGHT, true, 0);
    button(SDL_BUTTON_LEFT, true, SDL_TOUCH_MOUSEID);
    wheel(0, 1, SDL_MOUSEWHEEL_NORMAL, 0);
    wheel(1, 2, SDL_MOUSEWHEEL_NORMAL, 0);
    wheel(0, 5, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    // The wheel sums its turns within a pump: x is 0 + 1 = 1 and y is 1 + 2 = 3, while the touch
    // wheel's 5 is dropped.
    tick();
    EXPECT_TRUE(is_mouse_pressed(SDL_BUTTON_RIGHT));
    EXPECT_FALSE(is_mouse_down(SDL_BUTTON_LEFT)) << "touch-made clicks are dropped";
    int x, y;
    get_wheel(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 3);
    // A flipped turn counts negated, giving x -1 and y -2, and get_mouse_wheel returns the y sum.
    wheel(1, 2, SDL_MOUSEWHEEL_FLIPPED, 0);
    button(SDL_BUTTON_RIGHT, false, 0);
    tick();
    get_wheel(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(get_mouse_wheel(), -2);
    EXPECT_FALSE(is_mouse_down(SDL_BUTTON_RIGHT));
    // An idle pump resets the wheel to 0 and removes the released button's entry.
    tick();
    get_wheel(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(get_mouse_wheel(), 0);
    EXPECT_EQ(mouse_table.count, 0);
}

TEST_F(InputTest, MousePositionIsInPlayAreaCoordinates) {
    set_fullscreen(false);
    SDL_SetWindowSize(window_state.window, 1000, 480);
    begin_frame();  // the picture: 854 x 480 at x = 73
    present_frame();
    struct Case {
        int window_x, window_y, x, y;
    } cases[] = {{73, 0, 0, 0}, {500, 240, 427, 240}, {10, 479, -63, 479}, {999, 100, 926, 100}};
    for (const Case& c : cases) {
        SDL_WarpMouseInWindow(window_state.window, c.window_x, c.window_y);
        tick();
        EXPECT_EQ(mouse_x, c.x) << c.window_x;
        EXPECT_EQ(mouse_y, c.y) << c.window_y;
    }
    // Pictures of a scale that is not whole: positions outside them are truncated toward zero.
    struct Picture {
        int window_width, window_height, pointer_x, pointer_y, x, y;
    } pictures[] = {
        {1200, 600, 0, 300, -52, 240},  // 1067 x 600 at x = 66
        {1000, 600, 500, 0, 427, -16},  // 1000 x 562 at y = 19
    };
    // In the first picture the scale is 600 / 480 = 1.25, so pointer x 0 gives (0 - 66) / 1.25 =
    // -52.8, truncated to -52, and y 300 gives 240. In the second, y 0 gives (0 - 19) * 854 / 1000
    // = -16.2, truncated to -16.
    for (const Picture& p : pictures) {
        update_display_rect(-1, -1, p.window_width, p.window_height, 0, -1);
        SDL_WarpMouseInWindow(window_state.window, p.pointer_x, p.pointer_y);
        tick();
        EXPECT_EQ(mouse_x, p.x) << p.window_width;
        EXPECT_EQ(mouse_y, p.y) << p.window_width;
    }
    // A picture without width or height (a window too small for one whole step, or a window one
    // pixel wide) has no play area to map into: the position stays as it was.
    struct Empty {
        int window_width, window_height, mode;
    } empty[] = {{800, 400, 1}, {1, 1000, 0}};
    // Both empty pictures leave mouse_x and mouse_y at 427 and -16, the values from the last
    // picture above.
    for (const Empty& e : empty) {
        update_display_rect(-1, -1, e.window_width, e.window_height, e.mode, -1);
        SDL_WarpMouseInWindow(window_state.window, 400, 200);
        tick();
        EXPECT_EQ(mouse_x, 427) << e.window_width;
        EXPECT_EQ(mouse_y, -16) << e.window_width;
    }
}

}  // namespace
