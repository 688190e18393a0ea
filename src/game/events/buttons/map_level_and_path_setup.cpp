// The set-up menus of a world map's level icons and paths: the level choice of a level icon
// ("changelevel" of "addlevel" opening the list "levelselect"), the level icon's marker style,
// colours, number field, state and removal, and the path's style, gate and requirement
// ("setpath"). The icon or path being set up is number 12 of Data_editor, as a fixed value.
#include <algorithm>

#include "game/events/buttons/menu_buttons.h"
#include "game/events/ingame/level_files.h"

namespace {

// The add-level menu's number field: the Editor_levelnum instances whose number 0 is 0.
bool select_number_field() {
    return select_where(frames.instances_Editor_levelnum, [](FrameObject* o) { return num(o, 0) == 0; });
}

FrameObject* level_being_set_up() { return held_instance(frames.instances_level, num(frames.instances_Data_editor, 12)); }

// The level list's own lock (number 11 of Data_editor_2).
bool level_list_locked() { return num(frames.instances_Data_editor_2, 11) != 0; }

void step_number_field(double step) {
    if (menu_locked() || !select_number_field()) return;
    for_selected(frames.instances_Editor_levelnum,
                 [&](FrameObject* o, int32_t) { set_num(o, 1, std::clamp(num(o, 1) + step, 0.0, 99.0)); });
    lock_menu(5);
    mark_press_handled();
}

// The marker style of the number field (its number 2): -2 no marker (hidden), 0 to 2 one of the
// number styles (shown); the number starts again from 0. The choice shown is "l1" for no marker,
// else the style read back + 2 ("l2" to "l4").
void choose_marker_style(double style) {
    if (menu_locked() || !select_number_field()) return;
    for_selected(frames.instances_Editor_levelnum, [&](FrameObject* o, int32_t) {
        set_num(o, 2, style);
        o->set_visible(style != -2);
        set_num(o, 1, 0);
    });
    double position = style == -2 ? 1 : num(first_selected(frames.instances_Editor_levelnum), 2) + 2;
    call_script(str_makeselection, script_table(str_l1, str_l2, str_l3, str_l4, str_l5), position);
    lock_menu(5);
    mark_press_handled();
}

// Colour-picking mode (number 22 of Data_editor_2) for the marker's colour (1) or its colour once
// cleared (2); refused while a colour is being picked.
void pick_marker_colour(double which) {
    if (menu_locked() || num(frames.instances_Data_editor_2, 22) != 0) return;
    mark_press_handled();
    lock_menu(5);
    set_num(frames.instances_Data_editor_2, 22, 1);
    call_script(str_makeselection, script_table(str_setcolour, str_setclearcolour), which);
}

// The icon's set-up closes: the colour choosers and the selected number fields go, the icon is
// forgotten, and editing resumes with the tile placer at the cell under the mouse.
void close_icon_set_up() {
    Frames& f = frames;
    destroy_all(f.instances_Editor_colourselector);
    for_selected(f.instances_Editor_levelnum, [](FrameObject* o, int32_t) { o->destroy(); });
    show_newest(f.instances_Pausemenu_background, false);
    set_num(f.instances_Data_editor, 12, 0);
    lock_menu(5);
    place_tile_placer_at_mouse();
    show_newest(f.instances_Editor_tileplacer, true);
}

void choose_level_state(double state) {
    FrameObject* level = menu_locked() ? nullptr : level_being_set_up();
    if (!level) return;
    set_num(level, 11, state);
    call_script(str_makeselection, script_table(str_s1, str_s2, str_s3), num(level, 11) + 1);
    lock_menu(5);
    mark_press_handled();
}

void choose_path_style(double style) {
    if (menu_locked()) return;
    lock_menu(5);
    set_num(frames.instances_Data_editor, 16, style);
    call_script(str_makeselection, script_table(str_hidden, str_visible), style + 1);
    mark_press_handled();
}

void choose_path_gate(double gate) {
    if (menu_locked()) return;
    lock_menu(5);
    set_num(frames.instances_Data_editor, 22, gate);
    call_script(str_makeselection, script_table(str_s1, str_s2, str_s3, str_s4, str_s5), gate + 1);
    mark_press_handled();
}

// The requirement never goes below 0 and has no upper bound.
void step_requirement(double step) {
    if (menu_locked()) return;
    lock_menu(5);
    set_num(frames.instances_Data_editor, 23, std::max(0.0, num(frames.instances_Data_editor, 23) + step));
    mark_press_handled();
}

}  // namespace

void Frames::addlevel_change_level() {
    if (menu_locked() || !select_number_field()) return;
    every_set_visible(instances_Editor_colourselector, false);
    show_newest(instances_Editor_palettepicker, false);
    for_selected(instances_Editor_levelnum, [](FrameObject* o, int32_t) { o->set_visible(false); });
    show_newest(instances_Editor_palettepicker_2, false);
    set_num(instances_Data_editor_2, 11, 0);
    set_str(instances_Data_editor_3, 8, str(instances_Data_general, 2));
    call_script(str_submenu, str_levelselect, num(instances_Data_editor_3, 3));
    lock_menu(5);
    mark_press_handled();
}

// Leaves the palette pickers and the number field hidden.
void Frames::levelselect_return() {
    if (menu_locked() || level_list_locked()) return;
    lock_menu(5);
    every_set_visible(instances_Editor_colourselector, true);
    call_script(str_closemenu);
    mark_press_handled();
}

// The pressed button must be the highlighted one (the tile placer's number 5) and a level icon
// must be set up; the icon takes the level's file name and title.
void Frames::levelselect_pick_level() {
    FrameObject* button = highlighted_level_button();
    if (!button) return;
    FrameObject* level = level_being_set_up();
    if (!level || menu_locked() || level_list_locked()) return;
    every_set_visible(instances_Editor_colourselector, true);
    ini_load(instances_Ini_levels, world_file(str(instances_Data_editor, 3), str_DOT_ld));
    set_str(level, 3, str(button, 0));
    set_str(level, 4, str(button, 2));
    destroy_all(instances_Editor_thumbnail_level);
    show_newest(instances_Editor_palettepicker, true);
    show_newest(instances_Editor_palettepicker_2, true);
    call_script(str_updatebuttontext, str_changelevel, str(button, 2), str_addlevel);
    call_script(str_closemenu);
    lock_menu(5);
    mark_press_handled();
}

// An icon instead of a number: the marker and the colour choosers hidden, the icon menu opened.
void Frames::button_addlevel_l5() {
    if (menu_locked() || !select_number_field()) return;
    every_set_visible(instances_Editor_colourselector, false);
    show_newest(instances_Editor_palettepicker, false);
    show_selected(instances_Editor_levelnum, false);
    call_script(str_makeselection, script_table(str_l1, str_l2, str_l3, str_l4, str_l5), int32_t(5));
    call_script(str_submenu, str_icons);
    show_newest(instances_Editor_palettepicker_2, false);
    mark_press_handled();
    lock_menu(5);
}
void Frames::button_addlevel_l1() { choose_marker_style(-2); }
void Frames::button_addlevel_l2() { choose_marker_style(0); }
void Frames::button_addlevel_l3() { choose_marker_style(1); }
void Frames::button_addlevel_l4() { choose_marker_style(2); }

// Editing resumes at the cell under the mouse; the icon being set up is forgotten and the
// colour choosers and marker previews go.
void Frames::button_addlevel_return() {
    if (menu_locked() || !select_number_field()) return;
    close_icon_set_up();
    set_num(instances_Editor_tileplacer, 21, 1);
    call_script(str_closemenu);
    park_palette_pickers(98, -57);
    mark_press_handled();
    set_num(instances_Data_editor_2, 22, 0);
    show_selector(false);
}

void Frames::button_addlevel_setcolour() { pick_marker_colour(1); }
void Frames::button_addlevel_setclearcolour() { pick_marker_colour(2); }

void Frames::button_addlevel_yminusminus() { step_number_field(-10); }
void Frames::button_addlevel_yminus() { step_number_field(-1); }
void Frames::button_addlevel_yplus() { step_number_field(1); }
void Frames::button_addlevel_yplusplus() { step_number_field(10); }

void Frames::button_addlevel_s1() { choose_level_state(0); }
void Frames::button_addlevel_s2() { choose_level_state(1); }
void Frames::button_addlevel_s3() { choose_level_state(2); }

// The icon leaves the map; editing resumes at the cell under the mouse.
void Frames::addlevel_remove_level() {
    FrameObject* level = menu_locked() ? nullptr : level_being_set_up();
    if (!level || !select_number_field()) return;
    show_selector(false);
    close_icon_set_up();
    call_script(str_removetile, fixed_value(level), num(level, 3), num(level, 4), true);
    call_script(str_closemenu);
    call_script(str_setundo_editor);
    park_palette_pickers(98, -57);
    mark_press_handled();
}

void Frames::setpath_return() {
    if (menu_locked()) return;
    auto path_setup = [](FrameObject* o) { return str_is(o, 1, str_PathSetup); };
    if (!select_where(instances_Editor_number, path_setup)) return;
    lock_menu(5);
    show_newest(instances_Editor_palettepicker, false);
    every_set_visible(instances_Editor_selector, true);
    destroy_where(instances_Editor_number, path_setup);
    call_script(str_closemenu);
    mark_press_handled();
    show_selector(false);
    show_newest(instances_Editor_tileplacer, true);
}

void Frames::button_setpath_hidden() { choose_path_style(0); }
void Frames::button_setpath_visible() { choose_path_style(1); }
void Frames::button_setpath_s1() { choose_path_gate(0); }
void Frames::button_setpath_s2() { choose_path_gate(1); }
void Frames::button_setpath_s3() { choose_path_gate(2); }
void Frames::button_setpath_s4() { choose_path_gate(3); }
void Frames::button_setpath_s5() { choose_path_gate(4); }
void Frames::button_setpath_yminusminus() { step_requirement(-5); }
void Frames::button_setpath_yminus() { step_requirement(-1); }
void Frames::button_setpath_yplusplus() { step_requirement(5); }
void Frames::button_setpath_yplus() { step_requirement(1); }
