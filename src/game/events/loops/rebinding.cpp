// A new binding for the action that waits in the prompt (string 0 of Data_vars, the name of its
// button in the controls menus): "setkey" takes the key pressed, Escape meaning no key;
// "changepadinput" takes the controller control pressed: a button for an ordinary action, a stick
// or the d-pad for the two move actions. The settings file and the controls table get the new
// text, and the scripts refresh the hints and close the prompt.
#include <cmath>
#include <string_view>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/controllers.h"
#include "runtime/numbers.h"

namespace {

constexpr int32_t escape_key = 27;

// The action when a menu button carries the waiting action's name; null otherwise.
const RuntimeString* waiting_action() {
    const RuntimeString& action = str(frames.instances_Data_vars, 0);
    if (!select_where(frames.instances_Editor_editorbutton, [&](FrameObject* o) { return string_equals(&str(o, 0), &action); }))
        return nullptr;
    return &str(first_selected(frames.instances_Editor_editorbutton), 0);
}

// The settings get `setting`, the action's cell of the controls table `cell`; the cell's row
// (result 2 of "getcontrolid") is returned.
int32_t store_binding(const RuntimeString& group, const RuntimeString& action, const RuntimeString& setting,
                      const RuntimeString& cell) {
    ini_set_string(frames.instances_Ini_settings, group, action, setting);
    call_script(str_getcontrolid, group, action);
    int32_t row = script_int(2), column = script_int(1);
    if (auto* table = static_cast<ArrayObject*>(frames.instances_Array.newest)) table->set(cell, column, row, -1);
    return row;
}

bool keyboard_prompt_open() {
    return menu_is(str_change_keyboard) && num(frames.instances_Data_general, 18) == 0;
}

void bind_key(bool escape) {
    if (!keyboard_prompt_open() || (frames.last_key == escape_key) != escape) return;
    const RuntimeString* button_action = waiting_action();
    if (!button_action) return;
    RuntimeString action = *button_action;  // the scripts may rename the button
    set_input_cooldown();
    play_event_sound(str_confirm_short);
    RuntimeString text = escape ? str_DASH_1 : string_from_int(frames.last_key);
    store_binding(str_keyboard, action, text, text);
    call_script(str_updatecontrolicons, false);
    call_script(str_closemenu);
}

bool is_move_action(const RuntimeString& action) { return action.view().substr(0, 4) == "move"; }

// Number variable 16 + row of Data_controls, the movement input of a gamepad move action, when
// there is such a variable.
void set_move_axis(int32_t row, double axis) {
    if (row >= -16 && row <= 9) set_num(frames.instances_Data_controls, 16 + row, axis);
}

enum class PadBinding { button, stick, dpad };

void bind_pad_control(PadBinding kind) {
    const RuntimeString* button_action = waiting_action();
    if (!button_action) return;
    int32_t control = JoyToKey::get_pressed();
    RuntimeString control_text = JoyToKey::id_to_text(control);
    char first = control_text.size() >= 2 ? control_text.data()[0] : 0;
    bool move = is_move_action(*button_action);
    RuntimeString setting, cell;
    switch (kind) {
    case PadBinding::button:
        if (*button_action == str_move || *button_action == str_move2) return;
        setting = string_from_int(control);
        // The table takes the last button, which differs from the control for an axis direction.
        cell = string_from_int(JoyToKey::get_last_pressed());
        break;
    case PadBinding::stick: {
        if (first != 'a' || !move) return;
        // "a<k>+" or "a<k>-": the stick is the pair of axes from the even one.
        std::string_view axis = control_text.view().substr(1, control_text.size() - 2);
        double k = parse_number(axis.data(), axis.data() + axis.size());
        setting = cell = str_a + string_from_int(to_int(2 * std::floor(k / 2)));
        break;
    }
    case PadBinding::dpad:
        if (first != 'h' || !move) return;
        setting = cell = str_dpad;
        break;
    }
    RuntimeString action = *button_action;
    play_event_sound(str_confirm_short);
    int32_t row = store_binding(str_gamepad, action, setting, cell);
    if (kind == PadBinding::stick) {
        const RuntimeString& stick = control_cell(1, row);
        const char* rest = stick.empty() ? stick.data() : stick.data() + 1;
        set_move_axis(row, parse_number(rest, stick.data() + stick.size()));
    } else if (kind == PadBinding::dpad) {
        set_move_axis(row, -1);
    }
    call_script(str_updatecontrolicons, true);
    call_script(str_closemenu);
    show_selector(true);
}

}  // namespace

void Frames::setkey_bind_key() { bind_key(false); }
void Frames::setkey_bind_escape() { bind_key(true); }

void Frames::changepadinput_button() { bind_pad_control(PadBinding::button); }
void Frames::changepadinput_stick() { bind_pad_control(PadBinding::stick); }
void Frames::changepadinput_dpad() { bind_pad_control(PadBinding::dpad); }
