// The buttons of the settings menu "settings": leaving it (three ways, by game mode), the on/off
// settings (each flips its value, writes it to group "settings" of the settings file and has the
// scripts recolour its button), the three zoom choices, the "languages" and "controls" submenus
// and the stick switch of the "n" edition.
#include "game/events/buttons/menu_buttons.h"

namespace {

// An on/off setting: the variable (number k of the newest instance of a data object), its key
// in the settings file and, for some, the two label names the scripts colour the button by.
struct Toggle {
    InstanceList* object;
    int k;
    const RuntimeString& key;
    const RuntimeString* labels[2];
};

enum ToggleIndex { fullscreen, grid, wobble, hand, pointers, particles, shake, contrast, blinking, restartask, zoom };

const Toggle& toggle_of(ToggleIndex which) {
    Frames& f = frames;
    static const Toggle toggles[] = {
        {&f.instances_Debug_list, 0, str_fullscreen, {}},
        {&f.instances_Data_general_4, 0, str_grid, {&str_m_settings_grid_no, &str_m_settings_grid}},
        {&f.instances_Data_general_4, 1, str_wobble, {&str_m_settings_wobble, &str_m_settings_wobble_no}},
        {&f.instances_Data_controls_editor_3, 20, str_m_hand, {&str_m_settings_hand_right, &str_m_settings_hand_left}},
        {&f.instances_Data_controls_editor_3, 21, str_m_pointers,
         {&str_m_settings_pointers_on, &str_m_settings_pointers_off}},
        {&f.instances_Data_general, 22, str_particles, {&str_m_settings_particles, &str_m_settings_particles_no}},
        {&f.instances_Data_general_4, 20, str_shake, {}},
        {&f.instances_Data_colours, 1, str_contrast, {}},
        {&f.instances_Data_general_5, 24, str_blinking, {}},
        {&f.instances_Data_general_4, 4, str_restartask, {}},
        {&f.instances_Data_general_4, 10, str_zoom, {}},
    };
    return toggles[which];
}

// The pressed button's instance (string 0 its name), else null: then the press stays open.
FrameObject* pressed_editor_button() {
    const RuntimeString& name = selected_button();
    if (!select_where(frames.instances_Editor_editorbutton, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }))
        return nullptr;
    return first_selected(frames.instances_Editor_editorbutton);
}

// 1 - v: 0 and 1 swap, any other value x becomes 1 - x.
double flip(InstanceList& object, int k) {
    set_num(object, k, 1 - num(object, k));
    return num(object, k);
}

void write_setting(const RuntimeString& key, double value) {
    ini_set_value(frames.instances_Ini_settings, str_settings, key, to_int(value));
}

void toggle_setting(ToggleIndex which) {
    Frames& f = frames;
    FrameObject* button = pressed_editor_button();
    if (!button) return;
    const Toggle& t = toggle_of(which);
    if (which == fullscreen) play_event_sound(str_good);
    set_input_cooldown();
    if (which == zoom) set_num(f.instances_Data_sprite, 3, 2);
    double value = flip(*t.object, t.k);
    write_setting(t.key, value);
    if (t.labels[0]) call_script(str_updatebuttoncolour, fixed_value(button), value, script_table(*t.labels[0], *t.labels[1]));
    else call_script(str_updatebuttoncolour, fixed_value(button), value);
    mark_press_handled();
    if (which == zoom) {
        select_all_qualifier(&f.qualifier_0);
        for_selected(f.qualifier_0, [](FrameObject* o, int32_t) { set_num(o, 21, 7); });
        f.run_loop<Loop::roomsize>(1);
    }
    if (which != fullscreen) play_event_sound(str_good);
    if (which == particles) f.run_loop<Loop::settings_particle>(1);
}

// Zoom modes: "zoom1" 1, "zoom2" 0, "zoom3" 2 (the selection table lists them by mode).
void choose_zoom(double mode, double sprite_mode) {
    Frames& f = frames;
    if (!pressed_editor_button()) return;
    set_input_cooldown();
    set_num(f.instances_Data_sprite, 3, sprite_mode);
    set_num(f.instances_Data_general_4, 10, mode);
    write_setting(str_zoom, mode);
    mark_press_handled();
    f.run_loop<Loop::roomsize>(1);
    f.run_loop<Loop::resetobjectpos>(1);
    play_event_sound(str_good);
    call_script(str_makeselection, script_table(str_zoom2, str_zoom1, str_zoom3), num(f.instances_Data_general_4, 10) + 1);
}

void leave_settings(double cursor_row) {
    set_input_cooldown();
    call_script(str_closemenu);
    set_menu_cursor(0, cursor_row);
    mark_press_handled();
    play_click();
}

// Leaving during play or the ending waits for the transition.
bool may_leave_in(double mode) {
    return num(frames.instances_Data_general, 2) == mode && num(frames.instances_Data_general, 24) == 0 &&
           num(frames.instances_Data_general, 18) == 0;
}

}  // namespace

// A button that opens a submenu of the settings or controls menu (not during a transition).
void open_submenu(const RuntimeString& menu) {
    if (num(frames.instances_Data_general, 18) != 0) return;
    play_event_sound(str_confirm_short);
    set_input_cooldown();
    call_script(str_submenu, menu);
    set_menu_cursor(0, 0);
    mark_press_handled();
}

// Opened from the main menu: back to the title.
void Frames::button_settings_return_1() {
    if (num(instances_Data_general, 2) != 1) return;
    run_loop<Loop::showtitle>(1);
    set_input_cooldown();
    group_title = 1;
    set_num(instances_Data_general, 2, 4);
    call_script(str_closemenu);
    set_menu_cursor(0, 1);
    mark_press_handled();
    play_click();
    select_next(str_settings);
}

void Frames::button_settings_return_2() {
    if (may_leave_in(0)) leave_settings(3);
}

void Frames::button_settings_return_3() {
    if (may_leave_in(3)) leave_settings(2);
}

void Frames::button_settings_fullscreen() { toggle_setting(fullscreen); }
void Frames::button_settings_grid() { toggle_setting(grid); }
void Frames::button_settings_wobble() { toggle_setting(wobble); }
void Frames::button_settings_hand() { toggle_setting(hand); }
void Frames::button_settings_pointers() { toggle_setting(pointers); }
void Frames::button_settings_particles() { toggle_setting(particles); }
void Frames::button_settings_shake() { toggle_setting(shake); }
void Frames::button_settings_contrast() { toggle_setting(contrast); }
void Frames::button_settings_blinking() { toggle_setting(blinking); }
void Frames::button_settings_restartask() { toggle_setting(restartask); }
void Frames::button_settings_zoom() { toggle_setting(zoom); }
void Frames::button_settings_zoom1() { choose_zoom(1, 2); }
void Frames::button_settings_zoom2() { choose_zoom(0, 2); }
void Frames::button_settings_zoom3() { choose_zoom(2, 0); }
void Frames::button_settings_language() { open_submenu(str_languages); }
void Frames::button_settings_controls() { open_submenu(str_controls); }

void Frames::button_settings_disable_stick() {
    if (!edition_is(str_n) || !pressed_editor_button()) return;
    set_input_cooldown();
    double value = flip(instances_Data_general_5, 10);
    write_setting(str_disablestick, value);
    mark_press_handled();
    play_event_sound(str_good);
    call_script(str_makeselection, script_table(empty_string, str_disable_stick), value + 1);
}
