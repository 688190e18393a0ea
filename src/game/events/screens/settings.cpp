// The settings screen: backing out of the "settings" menu, the three sliders (music, sound,
// delay) with their drag and save, the contrast palette, the window mode, the press flag of
// the object clicks and the colouring of the menu objects from the palette.
//
// A slider is an Editor_slider (string 0 its settings key, number 5 its value, numbers 6 and 7
// its range); its knob, an Editor_sliderknob, names it in number 1 and has flag 1 on while it is
// dragged. The file gets the value when the drag ends.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

bool back_on_settings(Frames& f) {
    return num(f.instances_Data_controls, 5) == 1 && menu_is(str_settings) && num(f.instances_Data_editor_2, 7) == 0;
}

// Back out during play or the ending only while no transition runs.
bool back_allowed_in(Frames& f, double mode) {
    return back_on_settings(f) && num(f.instances_Data_general, 2) == mode && num(f.instances_Data_general, 24) == 0 &&
           num(f.instances_Data_general, 18) == 0;
}

void read_slider(Frames& f, const RuntimeString& name, int copy_to) {
    if (select_where(f.instances_Editor_slider, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }))
        set_num(f.instances_Data_general_3, copy_to, num(first_selected(f.instances_Editor_slider), 5));
}

// The palette image (animation 0, direction 0, frame 0 of Data_colours) from a file.
void load_palette_image(Frames& f, const RuntimeString& path) {
    if (auto* palette = static_cast<Active*>(f.instances_Data_colours.newest))
        palette->replace_frame(path, 0, 0, 0, 0, 0, 0, 0, int32_t(0xff000000));
}

// A palette named by level data in a palettes folder; one whose path would leave the game's folder
// loads nothing (the palette state moves on as for a file that cannot be read).
void load_named_palette(Frames& f, const RuntimeString& folder, const RuntimeString& name) {
    RuntimeString path = game_path((folder + name).view());
    if (!path.empty()) load_palette_image(f, path);
}

// The knob's slider: the Editor_slider that the knob's number 1 names, if it still exists.
FrameObject* slider_of(Frames& f, FrameObject* knob) {
    FrameObject* slider = object_from_fixed(num(knob, 1));
    if (!slider) return nullptr;
    for (size_t i = 1; i < f.instances_Editor_slider.slots.size(); ++i)
        if (f.instances_Editor_slider.slots[i].instance == slider && !(slider->flags & object_destroyed)) return slider;
    return nullptr;
}

bool valid_touch_knob(Frames& f) { return object_from_fixed(num(f.instances_Data_general_5, 11)) != nullptr; }

}  // namespace

void Frames::settings_back_from_main_menu() {
    if (!back_on_settings(*this) || num(instances_Data_general, 2) != 1) return;
    run_loop<Loop::showtitle>(1);
    set_num(instances_Data_general, 14, 5);
    group_title = 1;
    set_num(instances_Data_general, 2, 4);
    call_script(str_closemenu);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_2, 2, 1);
    set_num(instances_Data_editor_2, 7, 1);
    play_variant_sound("click_", 5);
    set_str(instances_Data_editor_4, 8, str_settings);
}

void Frames::settings_back_from_play() {
    if (back_allowed_in(*this, 0)) leave_submenu(3);
}

void Frames::settings_back_from_ending() {
    if (back_allowed_in(*this, 3)) leave_submenu(2);
}

void Frames::settings_slider_read_music() { read_slider(*this, str_music, 4); }
void Frames::settings_slider_read_sound() { read_slider(*this, str_sound, 5); }
void Frames::settings_slider_read_delay() { read_slider(*this, str_delay, 6); }

void Frames::settings_show_selector() {
    if (menu_is(str_settings)) show_selector(true);
}

// Contrast off in play: back to the level's own palette.
void Frames::contrast_off_restore_level() {
    if (num(instances_Data_colours, 1) != 0 || num(instances_Data_colours, 2) != 1 || num(instances_Data_general, 2) != 0)
        return;
    INI* level = newest_ini(instances_Ini_levels);
    RuntimeString name = level ? RuntimeString(level->get_string(str_general, str_palette)) : RuntimeString();
    call_script(str_getpath, num(instances_Data_colours, 0));
    RuntimeString folder = script_string(1);
    load_named_palette(*this, folder + str_Palettes_BS, name);
    set_num(instances_Data_colours, 2, 0);
    call_script(str_updatecolours, false);
}

void Frames::contrast_off_restore_default() {
    if (num(instances_Data_colours, 1) != 0 || num(instances_Data_colours, 2) != 1 || num(instances_Data_general, 2) == 0)
        return;
    call_script(str_updatecolours, false);
    load_palette_image(*this, str_DOT_SLASH_Data_BS_Palettes_BS_default_DOT_png);
    set_num(instances_Data_colours, 2, 0);
}

void Frames::contrast_on_load() {
    if (num(instances_Data_colours, 1) != 1 || num(instances_Data_colours, 2) != 0) return;
    load_named_palette(*this, str_DOT_SLASH_Data_BS_Palettes_BS, str(instances_Data_colours, 3));
    set_num(instances_Data_colours, 2, 1);
    call_script(str_updatecolours, false);
}

void Frames::slider_drag_pass() {
    if (select_where(instances_Editor_sliderknob, [](FrameObject* o) { return num(o, 1) != 0; }))
        for_each_selected(instances_Editor_sliderknob, foreach_slider_knob_slot, [&] { foreach_slider_knob(); });
}

void Frames::slider_knob_grab() {
    if (!select_where(instances_Editor_sliderknob, [](FrameObject* o) { return num(o, 14) == 1; })) return;
    if (num(instances_Data_editor_4, 22) != 0 || edition_is(str_m)) return;
    for_selected(instances_Editor_sliderknob, [](FrameObject* o, int32_t) { set_flag(o, 1, true); });
}

void Frames::slider_knob_grab_touch() {
    if (!valid_touch_knob(*this)) return;
    FrameObject* touched = object_from_fixed(num(instances_Data_general_5, 11));
    if (!select_where(instances_Editor_sliderknob, [&](FrameObject* o) { return o == touched; })) return;
    if (!edition_is(str_m)) return;
    for_selected(instances_Editor_sliderknob, [](FrameObject* o, int32_t) { set_flag(o, 1, true); });
}

void Frames::slider_knob_release() {
    if (is_mouse_down(1)) return;
    if (!select_where(instances_Editor_sliderknob, [](FrameObject* o) { return flag(o, 1); }) || edition_is(str_m))
        return;
    for_each_selected(instances_Editor_sliderknob, foreach_slider_save_slot, [&] { foreach_slider_save(); });
}

void Frames::slider_knob_release_touch() {
    FrameObject* touched = object_from_fixed(num(instances_Data_general_5, 11));
    if (!select_where(instances_Editor_sliderknob, [&](FrameObject* o) { return o != touched && flag(o, 1); }))
        return;
    if (!edition_is(str_m)) return;
    for_each_selected(instances_Editor_sliderknob, foreach_slider_save_slot, [&] { foreach_slider_save(); });
}

void Frames::fullscreen_apply_on() {
    if (num(instances_Debug_list, 0) != 1 || num(instances_Debug_list, 5) != 0) return;
    set_num(instances_Debug_list, 5, 1);
    set_fullscreen(true);
}

void Frames::fullscreen_apply_off() {
    if (num(instances_Debug_list, 0) != 0 || num(instances_Debug_list, 5) != 1) return;
    set_fullscreen(false);
    set_num(instances_Debug_list, 5, num(instances_Debug_list, 0));
}

void Frames::press_flag_reset() {
    if (!is_mouse_down(1) && num(instances_Data_controls_editor_2, 1) == 0) set_num(instances_Data_general_4, 8, 0);
}

// Each title and menu object with a colour name is coloured once from the palette.
void Frames::ui_colour_pass() {
    if (select_where(qualifier_4, [](FrameObject* o) { return !str(o, 0).empty() && !flag(o, 1); }))
        for_each_selected(qualifier_4, ui_colour_by_name_slot, [&] { ui_colour_by_name(); });
}

// --- The slider passes

// While the knob is dragged its slider's value follows the mouse (the scripts hear of every
// step); then the knob sits on its slider at the value.
void Frames::foreach_slider_knob() {
    FrameObject* knob = foreach_slider_knob_slot;
    FrameObject* slider = slider_of(*this, knob);
    if (!slider) return;
    auto* bar = static_cast<Active*>(slider);
    double low = num(bar, 6), high = num(bar, 7);
    double length = bar->x_scale * num(instances_Data_sprite, 8);
    if (flag(knob, 1)) {
        double old = num(bar, 5);
        double fraction = divide((get_mouse_frame_x(this) - bar->get_box_edge(0)) * 100, length * 100);
        double v = std::min(std::max(low + (high - low) * fraction, low), high);
        set_num(bar, 5, std::floor(v + 0.5));
        call_script(str_slidermoved, str(bar, 0), fixed_value(bar), num(bar, 5), num(bar, 5) - old);
    }
    double fraction = divide((num(bar, 5) - low) * 100, (high - low) * 100);
    knob->set_x(to_int(position_x(bar) + length * fraction));
    knob->set_y(position_y(bar));
    set_num(knob, 17, position_x(knob));
    set_num(knob, 18, position_y(knob));
}

// The drag ends; on the settings menu the value goes to the settings file.
void Frames::foreach_slider_save() {
    FrameObject* knob = foreach_slider_save_slot;
    FrameObject* slider = slider_of(*this, knob);
    if (!slider) return;
    set_flag(knob, 1, false);
    if (!menu_is(str_settings)) return;
    if (INI* settings = newest_ini(instances_Ini_settings))
        settings->set_value(str_settings, str(slider, 0), to_int(num(slider, 5)));
}
