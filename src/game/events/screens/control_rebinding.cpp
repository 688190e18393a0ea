// Rebinding a control: the prompts "change_keyboard" and "change_gamepad" take the first key or
// controller control pressed for the action named in string 0 of Data_vars (Escape clears a
// controller binding); the back control leaves the controls, binding and language menus; and the
// menu's two delays count down (number 14 of Data_general, number 21 of Data_general_2, the
// rebinding delay that keeps one press from also leaving the binding menu).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/controllers.h"
#include "platform/input.h"

namespace {

constexpr double rebinding_delay = 20;

bool prompt_open(Frames& f, const RuntimeString& prompt) {
    return menu_is(prompt) && num(f.instances_Data_general, 14) == 0 && num(f.instances_Data_general, 18) == 0;
}

// The prompt acts only while a menu button is named like the action.
bool action_has_button(Frames& f) {
    const RuntimeString& action = str(f.instances_Data_vars, 0);
    return select_where(f.instances_Editor_editorbutton,
                        [&](FrameObject* o) { return string_equals(&str(o, 0), &action); });
}

void back_out_of_binding_menu(Frames& f, const RuntimeString& menu, double cursor_row) {
    if (back_pressed() && menu_is(menu) && num(f.instances_Data_general, 18) == 0 &&
        num(f.instances_Data_general, 14) == 0 && num(f.instances_Data_general_2, 21) == 0 &&
        num(f.instances_Data_editor_2, 7) == 0)
        leave_submenu(cursor_row);
}

}  // namespace

void Frames::rebind_key_taken() {
    if (key_this_tick == -1 || !prompt_open(*this, str_change_keyboard) || !action_has_button(*this)) return;
    run_loop<Loop::setkey>(1);
    show_selector(true);
    set_num(instances_Data_general_2, 21, rebinding_delay);
}

void Frames::rebind_pad_taken() {
    if (!JoyToKey::is_any_pressed() || !prompt_open(*this, str_change_gamepad) || !action_has_button(*this)) return;
    set_num(instances_Data_general, 14, 5);
    run_loop<Loop::changepadinput>(1);
    set_num(instances_Data_general_2, 21, rebinding_delay);
}

void Frames::controls_back() {
    if (!back_pressed() || !menu_is(str_controls) || num(instances_Data_general, 18) != 0 ||
        num(instances_Data_editor_2, 7) != 0)
        return;
    set_num(instances_Data_general, 14, 5);
    call_script(str_closemenu);
    run_loop<Loop::controlsetup>(1);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 4);
    set_num(instances_Data_editor_2, 7, 1);
    play_variant_sound("click_", 5);
}

void Frames::bindings_back_keyboard() { back_out_of_binding_menu(*this, str_keyboard, 3); }
void Frames::bindings_back_gamepad() { back_out_of_binding_menu(*this, str_gamepad, 1); }

// Escape in the controller prompt stores "no binding" ("-1") in the settings file and in the
// binding table, and only then refreshes the icons.
void Frames::rebind_pad_clear() {
    if (!is_key_pressed(27) || !prompt_open(*this, str_change_gamepad) || !action_has_button(*this)) return;
    auto* window = static_cast<WindowControl*>(instances_Window_Control.newest);
    if (!window || !window->has_focus()) return;
    RuntimeString action = str(first_selected(instances_Editor_editorbutton), 0);
    set_num(instances_Data_general, 14, 5);
    play_event_sound(str_confirm_short);
    if (INI* settings = newest_ini(instances_Ini_settings)) settings->set_string(str_gamepad, action, str_DASH_1);
    call_script(str_getcontrolid, str_gamepad, action);
    int32_t x = script_int(1), y = script_int(2);
    if (auto* bindings = static_cast<ArrayObject*>(instances_Array.newest)) bindings->set(str_DASH_1, x, y, 0);
    call_script(str_updatecontrolicons, true);
    call_script(str_closemenu);
    show_selector(true);
    set_num(instances_Data_general_2, 21, rebinding_delay);
}

// Acts while a transition runs too, and leaves the press mark alone.
void Frames::languages_back() {
    if (!menu_is(str_languages) || !back_pressed() || num(instances_Data_general, 14) != 0) return;
    set_num(instances_Data_general, 14, 5);
    play_event_sound(str_confirm_short);
    call_script(str_closemenu);
    set_num(instances_Data_editor_2, 2, 3);
}

void Frames::menu_delay_countdown() {
    if (num(instances_Data_general, 14) > 0) add_num(instances_Data_general, 14, -1);
}

void Frames::rebind_delay_countdown() {
    if (num(instances_Data_general_2, 21) > 0) add_num(instances_Data_general_2, 21, -1);
}
