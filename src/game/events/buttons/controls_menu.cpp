// The buttons of the controls menu (the binding menus, default bindings, the gamepad switch),
// of the binding menus "keyboard" and "gamepad" (an action's button opens its rebinding prompt)
// and of the "languages" menu (a language button is "lang_" and the language's code, or any
// five characters before it).
#include "game/events/buttons/menu_buttons.h"

namespace {

bool transition_running() { return num(frames.instances_Data_general, 18) != 0; }

void leave_binding_menu(double cursor_row) {
    if (transition_running()) return;
    set_input_cooldown();
    call_script(str_closemenu);
    set_menu_cursor(0, cursor_row);
    mark_press_handled();
    play_click();
}

// Default bindings written to the settings file, then reloaded into the controls table.
template <Loop Defaults>
void restore_default_bindings() {
    if (transition_running()) return;
    set_input_cooldown();
    frames.run_loop<Defaults>(1);
    frames.run_loop<Loop::controlsetup>(1);
    mark_press_handled();
    play_event_sound(str_good);
}

// An action's button (the pressed name, carried by an Editor_editorbutton): its prompt waits for
// the new key or control of the action (string 0 of Data_vars).
void pick_action(const RuntimeString& prompt) {
    const RuntimeString& name = selected_button();
    if (button_is(str_return) ||
        !select_where(frames.instances_Editor_editorbutton, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }) ||
        transition_running())
        return;
    set_input_cooldown();
    set_str(frames.instances_Data_vars, 0, str(first_selected(frames.instances_Editor_editorbutton), 0));
    call_script(str_submenu, prompt);
    mark_press_handled();
    play_event_sound(str_confirm_short);
    show_selector(false);
}

}  // namespace

void Frames::button_controls_gamepad() { open_submenu(str_gamepad); }
void Frames::button_controls_keyboard() { open_submenu(str_keyboard); }

void Frames::button_controls_return() {
    if (transition_running()) return;
    set_input_cooldown();
    call_script(str_closemenu);
    run_loop<Loop::controlsetup>(1);
    set_menu_cursor(0, 4);
    mark_press_handled();
    play_click();
}

void Frames::button_controls_default_keyboard() { restore_default_bindings<Loop::default_keyboard>(); }
void Frames::button_controls_default_gamepad() { restore_default_bindings<Loop::default_gamepad>(); }

void Frames::button_controls_disable_gamepad() {
    const RuntimeString& name = selected_button();
    if (!select_where(instances_Editor_editorbutton, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }))
        return;
    FrameObject* button = first_selected(instances_Editor_editorbutton);
    set_input_cooldown();
    set_num(instances_Data_general_4, 23, 1 - num(instances_Data_general_4, 23));
    double value = num(instances_Data_general_4, 23);
    ini_set_value(instances_Ini_settings, str_settings, str_disablegamepad, to_int(value));
    mark_press_handled();
    play_event_sound(str_good);
    call_script(str_updatebuttoncolour, fixed_value(button), value);
}

void Frames::button_keyboard_return() { leave_binding_menu(3); }
void Frames::button_keyboard_any_key() { pick_action(str_change_keyboard); }
void Frames::button_gamepad_return() { leave_binding_menu(1); }
void Frames::button_gamepad_any_button() { pick_action(str_change_gamepad); }

void Frames::button_languages_return() {
    set_input_cooldown();
    play_event_sound(str_confirm_short);
    call_script(str_closemenu);
    mark_press_handled();
    set_cursor_row(3);
}

// The choice is stored and its file loaded; the press stays open for the next event.
void Frames::button_languages_any_language_1() {
    if (button_is(str_return)) return;
    set_str(instances_Data_vars, 0, selected_button());
    const RuntimeString& name = str(instances_Data_vars, 0);
    RuntimeString code(name.size() > 5 ? name.view().substr(5) : std::string_view());
    set_str(instances_Data_general, 7, code);
    ini_set_string(instances_Ini_settings, str_settings, str_lang, code);
    // The code comes from a menu button's name.
    RuntimeString file = game_path((str_DOT_SLASH_Data_BS_Languages_BS + str_lang_ + code + str_DOT_txt).view());
    if (!file.empty()) ini_load(instances_Ini_lang, file);
    play_event_sound(str_confirm_short);
}

void Frames::button_languages_any_language_2() {
    if (button_is(str_return)) return;
    mark_press_handled();
    set_input_cooldown();
    call_script(str_refreshleveltree);
    call_script(str_rebuildmenu);
    run_loop<Loop::resetcontrolindicators>(1);
    destroy_all(instances_Intro_presents_2);
}
