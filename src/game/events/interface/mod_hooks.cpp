// The mod hooks: the scripts' "do_mod_hook" hears every tick, and the clicks and keys the player
// makes while no menu or prompt holds the game, as a hook name and a table of values.
#include "game/frame/state.h"
#include "platform/input.h"
#include "platform/key_names.h"

namespace {

// The input hooks are quiet while number 14 or number 11 of Data_general is set.
bool input_hooks_open() {
    return num(frames.instances_Data_general, 14) == 0 && num(frames.instances_Data_general, 11) == 0;
}

template <class Value>
void call_mod_hook(const RuntimeString& hook, const Value& value) {
    call_script(str_do_mod_hook, hook, script_table(value));
}

// The click numbers are the hook's own: 1 left, 2 right, 3 middle.
void mouse_click_hook(int32_t button, int32_t click) {
    if (is_mouse_pressed(button) && input_hooks_open()) call_mod_hook(str_mouse_click, click);
}

}  // namespace

// The frame's age in whole milliseconds.
void Frames::mod_hook_always() { call_mod_hook(str_always, to_int(time * 1000)); }

void Frames::mod_hook_mouse_click_left() { mouse_click_hook(1, 1); }
void Frames::mod_hook_mouse_click_right() { mouse_click_hook(3, 2); }
void Frames::mod_hook_mouse_click_middle() { mouse_click_hook(2, 3); }

// Both keyboard hooks name the most recent key that went down, which need not be the one held.
void Frames::mod_hook_keyboard_input() {
    if (key_this_tick != -1 && input_hooks_open()) call_mod_hook(str_keyboard_input, key_name(last_key));
}
void Frames::mod_hook_keyboard_hold() {
    if (is_any_key_down() && input_hooks_open()) call_mod_hook(str_keyboard_hold, key_name(last_key));
}
