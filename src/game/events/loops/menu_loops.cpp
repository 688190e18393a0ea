// Small loops of the menus: the title objects shown again, the scripts' set-up call, the
// level-size frame of the editor removed and its counters set from a size "w,h", the switch from
// the editor into playing its level, and the settings sliders stepped by the direction controls.
#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"
#include "runtime/numbers.h"

#include <algorithm>

namespace {

// Element k of the comma parser's source as a number (an empty element reads 0).
double size_element(int32_t k) {
    auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    const RuntimeString& text = parser ? parser->get_element(k) : empty_string;
    return text.empty() ? 0 : parse_number(text.data(), text.data() + text.size());
}

void set_level_size_counters(const RuntimeString& which, int32_t element) {
    if (!frames.group_editor) return;
    each_where(frames.instances_Editor_counter, [&](FrameObject* o) { return string_equals(&str(o, 0), &which); },
               [&](FrameObject* o) { set_num(o, 0, size_element(element) - 2); });
}

// The highlighted slider: the Editor_sliders named like the pressed button, selected; the first
// of them, or null when there is none or the press is handled.
FrameObject* highlighted_slider() {
    const RuntimeString& name = selected_button();
    if (!select_where(frames.instances_Editor_slider, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }) ||
        press_handled())
        return nullptr;
    return first_selected(frames.instances_Editor_slider);
}

// One step of every highlighted slider within its range (numbers 6 and 7); then the press is
// handled.
void step_sliders(int direction, double cooldown) {
    set_num(frames.instances_Data_general, 14, cooldown);
    for_selected(frames.instances_Editor_slider, [&](FrameObject* o, int32_t) {
        double value = num(o, 5) + direction;
        set_num(o, 5, direction < 0 ? std::max(num(o, 6), value) : std::min(num(o, 7), value));
    });
}

void step_editor_slider(int direction) {
    if (!frames.group_editor || !menu_is(str_editorsettingsmenu) || !button_is(str_autodelay) || !highlighted_slider())
        return;
    step_sliders(direction, 1);
    mark_press_handled();
    lock_menu(4);
}

// "music", "sound" and "delay" of the settings menu: the value goes to the settings file.
void step_settings_slider(const RuntimeString& name, int direction, double cooldown) {
    if (!menu_is(str_settings) || !button_is(name)) return;
    FrameObject* slider = highlighted_slider();
    if (!slider) return;
    step_sliders(direction, cooldown);
    ini_set_value(frames.instances_Ini_settings, str_settings, str(slider, 0), to_int(num(slider, 5)));
    mark_press_handled();
}

// Any other slider: the scripts hear of the step.
void step_any_slider(int direction) {
    FrameObject* slider = highlighted_slider();
    if (!slider) return;
    step_sliders(direction, 1);
    mark_press_handled();
    call_script(str_slidermoved, str(slider, 0), fixed_value(slider), num(slider, 5), int32_t(direction));
}

}  // namespace

void Frames::show_title_objects() {
    select_all_qualifier(&qualifier_4);
    for_selected(qualifier_4, [](FrameObject* o, int32_t) { o->set_visible(true); });
    every_set_visible(instances_Title_background, true);
}

void Frames::luasetup_call_init() {
    InstanceList& general = instances_Data_general;
    call_script(str_init, fixed_value(newest(instances_Tile_Map)), num(general, 10), num(general, 12), num(general, 9),
                num(instances_Data_general_2, 15), num(instances_Data_general_2, 16), fixed_value(newest(general)),
                fixed_value(newest(instances_Data_general_2)), fixed_value(newest(instances_Data_general_3)),
                fixed_value(newest(instances_Data_general_4)), fixed_value(newest(instances_Data_general_5)),
                fixed_value(newest(instances_Data_sprite)), fixed_value(newest(instances_Data_vars)), width, height);
}

void Frames::levelsize_delete_frames() {
    for (InstanceList* list : {&instances_Editor_levelsizeframe, &instances_Editor_levelsize_w, &instances_Editor_levelsize_h})
        destroy_all(*list);
}

void Frames::set_level_width_counters() { set_level_size_counters(str_levelw, 1); }
void Frames::set_level_height_counters() { set_level_size_counters(str_levelh, 2); }

// From the editor into playing its level, as the loop "playlevel" does: the game's level becomes
// the editor's and the scripts clear their units once the game is in play, before the level starts.
void Frames::testlevel_play_edited_level() {
    enter_play_mode();
    set_str(instances_Data_general, 1, str(instances_Data_editor, 1));
    set_str(instances_Data_general, 2, str(instances_Data_editor, 3));
    set_str(instances_Data_general, 3, str(instances_Data_editor, 4));
    call_script(str_clearunits);
    start_played_level();
    set_num(instances_Data_editor, 14, std::max(num(instances_Data_editor, 14), 1.0));
    show_newest(instances_Editor_currobjlist_selector, false);
}

void Frames::slider_autodelay_left() { step_editor_slider(-1); }
void Frames::slider_music_left() { step_settings_slider(str_music, -1, 1); }
void Frames::slider_sound_left() { step_settings_slider(str_sound, -1, 1); }
void Frames::slider_delay_left() { step_settings_slider(str_delay, -1, 5); }
void Frames::slider_moved_left() { step_any_slider(-1); }
void Frames::slider_autodelay_right() { step_editor_slider(1); }
void Frames::slider_music_right() { step_settings_slider(str_music, 1, 1); }
void Frames::slider_sound_right() { step_settings_slider(str_sound, 1, 1); }
void Frames::slider_delay_right() { step_settings_slider(str_delay, 1, 5); }
void Frames::slider_moved_right() { step_any_slider(1); }
