// The button bindings of play and the menus: each event reads one cell of the controls array (or
// the fixed Escape key), tests that key or gamepad control, and sets an action value of
// Data_controls to 1. The per-tick clear of the action values runs elsewhere.
#include <SDL.h>

#include "game/events/interface/bindings.h"
#include "platform/input.h"

namespace {

enum class Control : uint8_t { key, pad, escape };
enum class Test : uint8_t { pressed, held };

// Action values: number variables of Data_controls.
enum : uint8_t { restart = 3, idle = 4, pause = 5, undo = 6, undo_held = 7, confirm = 8, idle_held = 9, pause_held = 20 };

struct ButtonBinding {
    Control control;
    uint8_t row;  // of the keyboard column (0) or the gamepad column (1)
    Test test;
    uint8_t action;
};

// B1-B9 run in the gamepad-pressed step, S1-S21 in the sheet order after the clear.
enum ButtonRow : uint8_t { B1, B2, B3, B4, B5, B6, B7, B8, B9, S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11,
                           S12, S13, S14, S15, S16, S17, S18, S19, S20, S21 };
constexpr ButtonBinding button_bindings[] = {
    {Control::pad, 5, Test::pressed, confirm},    // B1
    {Control::pad, 10, Test::pressed, confirm},   // B2
    {Control::pad, 4, Test::pressed, restart},    // B3
    {Control::pad, 9, Test::pressed, restart},    // B4
    {Control::pad, 2, Test::pressed, idle},       // B5
    {Control::pad, 7, Test::pressed, idle},       // B6
    {Control::pad, 3, Test::pressed, undo},       // B7
    {Control::pad, 8, Test::pressed, undo},       // B8
    {Control::pad, 6, Test::pressed, pause},      // B9
    {Control::key, 11, Test::pressed, confirm},   // S1
    {Control::key, 16, Test::pressed, confirm},   // S2
    {Control::key, 10, Test::pressed, restart},   // S3
    {Control::key, 15, Test::pressed, restart},   // S4
    {Control::key, 8, Test::pressed, idle},       // S5
    {Control::key, 13, Test::pressed, idle},      // S6
    {Control::key, 8, Test::held, idle_held},     // S7
    {Control::key, 13, Test::held, idle_held},    // S8
    {Control::pad, 2, Test::held, idle_held},     // S9
    {Control::pad, 7, Test::held, idle_held},     // S10
    {Control::key, 9, Test::pressed, undo},       // S11
    {Control::key, 14, Test::pressed, undo},      // S12
    {Control::key, 9, Test::held, undo_held},     // S13
    {Control::key, 14, Test::held, undo_held},    // S14
    {Control::pad, 3, Test::held, undo_held},     // S15
    {Control::pad, 8, Test::held, undo_held},     // S16
    {Control::escape, 0, Test::pressed, pause},   // S17
    {Control::key, 12, Test::pressed, pause},     // S18
    {Control::escape, 0, Test::held, pause_held}, // S19
    {Control::key, 12, Test::held, pause_held},   // S20
    {Control::pad, 6, Test::held, pause_held},    // S21
};
static_assert(std::size(button_bindings) == S21 + 1);

void button_binding(ButtonRow r) {
    const ButtonBinding& b = button_bindings[r];
    bool pad = b.control == Control::pad;
    int32_t code = b.control == Control::escape ? SDLK_ESCAPE : binding_code(pad ? 1 : 0, b.row);
    bool on = pad ? (b.test == Test::pressed ? is_pad_button_pressed(code) : is_pad_button_down(code))
                  : (b.test == Test::pressed ? is_key_pressed(code) : is_key_down(code));
    if (!on || (pad && !pad_enabled()) || !has_input_focus()) return;
    set_num(frames.instances_Data_controls, b.action, 1);
    // Escape is no binding: it leaves the input mode as it is.
    if (b.control == Control::key) keyboard_input_mode();
}

}  // namespace

void Frames::bind_pad_confirm() { button_binding(B1); }
void Frames::bind_pad_confirm2() { button_binding(B2); }
void Frames::bind_pad_restart() { button_binding(B3); }
void Frames::bind_pad_restart2() { button_binding(B4); }
void Frames::bind_pad_idle() { button_binding(B5); }
void Frames::bind_pad_idle2() { button_binding(B6); }
void Frames::bind_pad_undo() { button_binding(B7); }
void Frames::bind_pad_undo2() { button_binding(B8); }
void Frames::bind_pad_pause() { button_binding(B9); }
void Frames::bind_key_confirm() { button_binding(S1); }
void Frames::bind_key_confirm2() { button_binding(S2); }
void Frames::bind_key_restart() { button_binding(S3); }
void Frames::bind_key_restart2() { button_binding(S4); }
void Frames::bind_key_idle() { button_binding(S5); }
void Frames::bind_key_idle2() { button_binding(S6); }
void Frames::bind_key_idle_held() { button_binding(S7); }
void Frames::bind_key_idle2_held() { button_binding(S8); }
void Frames::bind_pad_idle_held() { button_binding(S9); }
void Frames::bind_pad_idle2_held() { button_binding(S10); }
void Frames::bind_key_undo() { button_binding(S11); }
void Frames::bind_key_undo2() { button_binding(S12); }
void Frames::bind_key_undo_held() { button_binding(S13); }
void Frames::bind_key_undo2_held() { button_binding(S14); }
void Frames::bind_pad_undo_held() { button_binding(S15); }
void Frames::bind_pad_undo2_held() { button_binding(S16); }
void Frames::bind_escape_pause() { button_binding(S17); }
void Frames::bind_key_pause() { button_binding(S18); }
void Frames::bind_escape_pause_held() { button_binding(S19); }
void Frames::bind_key_pause_held() { button_binding(S20); }
void Frames::bind_pad_pause_held() { button_binding(S21); }
