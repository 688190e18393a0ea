// The editor's lists of worlds ("world") and of a world's levels ("level"). A world's button is
// named by its folder; a level's button is found as the instance both the tile placer (number 5)
// and the press (number 11 of Data_general_4) name. The level-click mode (number 1 of
// Data_editor) says what a level press does: 0 open it, 1 make it the world's first level, 2 the
// level at which its map starts.
#include <cmath>

#include "game/events/buttons/menu_buttons.h"
#include "objects/display_objects.h"

namespace {

double click_mode() { return num(frames.instances_Data_editor, 1); }
void set_click_mode(double mode) { set_num(frames.instances_Data_editor, 1, mode); }
double list_page() { return num(frames.instances_Data_editor_3, 3); }

void show_click_mode() {
    call_script(str_makeselection, script_table(empty_string, str_setstart, str_setmap), click_mode() + 1);
}

// The name entry of that kind (number 3 of Data_editor), its box starting with the text.
void ask_name(double kind, const RuntimeString* text) {
    Frames& f = frames;
    lock_menu(5);
    set_num(f.instances_Data_editor, 3, kind);
    if (auto* naming = static_cast<EditObject*>(f.instances_Editor_naming.newest); naming && text)
        naming->set_text(RuntimeString(*text));
    f.run_loop<Loop::givename>(1);
}

// The level list's pages: the left buttons stop at page 0, "scroll_right2" at the last page.
void turn_level_page() {
    Frames& f = frames;
    double page = bounded_page_after_press();
    set_num(f.instances_Data_editor_3, 3, page);
    slide_from_page_button();
    call_script(str_changemenu, str_level, page);
    lock_menu(5);
    mark_press_handled();
    select_next(selected_button());
}

// The level button that both the tile placer and the press name, else null.
FrameObject* pressed_level_button() { return menu_locked() ? nullptr : highlighted_level_button(); }

bool level_presses_allowed() { return num(frames.instances_Data_editor_4, 22) == 0; }

// A level made the world's first level or the map's start level (its selector and key).
void choose_level(FrameObject* button, InstanceList& selector, const RuntimeString& key) {
    Frames& f = frames;
    RuntimeString file = str(button, 0);
    set_str(selector, 0, file);
    ini_set_string(f.instances_Ini_map, str_general, key, file);
    set_click_mode(0);
    call_script(str_makeselection, script_table(empty_string, str_setstart, str_setmap), int32_t(1));
    lock_menu(5);
    mark_press_handled();
}

void leave_level_list(const RuntimeString& menu, int32_t x, int32_t y) {
    Frames& f = frames;
    lock_menu(5);
    set_menu_cursor(0, 0);
    set_num(f.instances_Data_editor_2, 24, -f.width);
    call_script(str_changemenu, menu);
    if (FrameObject* placer = f.instances_Editor_tileplacer.newest) {
        placer->set_position(x, y);
        placer->set_visible(false);
    }
    mark_press_handled();
    show_selector(true);
    set_num(f.instances_Data_editor_3, 3, 0);
    set_click_mode(0);
}

}  // namespace

void Frames::button_world_make_a_new_world() {
    if (menu_locked()) return;
    mark_press_handled();
    set_str(instances_Data_editor_2, 3, empty_string);
    show_selector(false);
    lock_menu(5);
    set_num(instances_Data_editor, 3, 1);
    run_loop<Loop::givename>(1);
}

// The world's INI is loaded before the loops read it. The button's name is the world's folder
// name, used in paths: one that would leave the game's folder opens nothing.
void Frames::button_world_any_world() {
    if (!button_none_of({&str_make_SP_a_SP_new_SP_world, &str_return, &str_scroll_left, &str_scroll_right,
                         &str_scroll_left2, &str_scroll_right2}) ||
        menu_locked())
        return;
    mark_press_handled();
    RuntimeString world = selected_button();
    if (!world_name_allowed(world)) return;
    set_str(instances_Data_editor_2, 3, empty_string);
    ini_load(instances_Ini_map, game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS_world_data_DOT_txt).view()));
    set_str(instances_Data_editor, 1, world);
    set_str(instances_Data_general, 1, world);
    set_num(instances_Data_editor_2, 24, width);
    run_loop<Loop::basicworlddata>(1);
    call_script(str_worldinit);
    call_script(str_changemenu, str_level, list_page());
    show_selector(true);
    run_loop<Loop::addlevelpackmods>(1);
    play_event_sound(str_confirm);
    select_next(str_return);
}

void Frames::button_world_return() {
    if (menu_locked()) return;
    set_input_cooldown();
    set_menu_cursor(0, 1);
    mark_press_handled();
    set_num(instances_Data_editor_2, 24, -width);
    call_script(str_changemenu, str_editor_start);
    lock_menu(5);
}

// One page at a time without a bound, five pages within 0 and the last.
void Frames::button_world_scroll_left() {
    if (menu_locked()) return;
    set_input_cooldown();
    turn_list_page(str_world);
}
void Frames::button_world_scroll_right() { button_world_scroll_left(); }
void Frames::button_world_scroll_left2() { button_world_scroll_left(); }
void Frames::button_world_scroll_right2() { button_world_scroll_left(); }

// Mode 0: the level opens in the editor, the tile placer on the cell under the pointer.
void Frames::button_level_any_level() {
    if (!level_presses_allowed()) return;
    FrameObject* button = pressed_level_button();
    if (!button || click_mode() != 0 || !level_name_allowed(world_name(), str(button, 0))) return;
    select_all(&instances_Editor_selector);
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) {
        set_num(o, 3, -1);
        set_num(o, 4, -1);
        o->set_position(9, -117);
    });
    double t = num(instances_Data_general, 9);
    set_num(instances_Editor_tileplacer, 1, t == 0 ? 0 : std::floor(get_mouse_frame_x(this) / t));
    set_num(instances_Editor_tileplacer, 2, t == 0 ? 0 : std::floor(get_mouse_frame_y(this) / t));
    RuntimeString file = str(button, 0), second = str(button, 2);
    set_str(instances_Data_editor, 4, second);
    set_str(instances_Data_editor, 3, file);
    set_str(instances_Data_general, 3, second);
    set_str(instances_Data_general, 2, file);
    run_loop<Loop::loadeditor>(1);
    call_script(str_changemenu, str_editor);
    set_num(instances_Editor_tileplacer, 6, 1);
    every_set_visible(instances_Editor_selector, true);
    lock_menu(5);
    mark_press_handled();
    play_event_sound(str_confirm);
}

// Mode 1, also while a tutorial runs.
void Frames::button_level_firstlevel() {
    FrameObject* button = pressed_level_button();
    if (button && click_mode() == 1) choose_level(button, instances_Editor_startselector, str_firstlevel);
}

void Frames::button_level_start() {
    if (!level_presses_allowed()) return;
    FrameObject* button = pressed_level_button();
    if (button && click_mode() == 2) choose_level(button, instances_Editor_mapselector, str_start);
}

void Frames::button_level_newlevel() {
    if (menu_locked() || click_mode() != 0) return;
    ask_name(3, nullptr);
    set_click_mode(0);
    mark_press_handled();
}

void Frames::button_level_setauthor() {
    if (menu_locked() || click_mode() != 0) return;
    ask_name(10, &str(instances_Data_editor_2, 8));
    set_click_mode(0);
    mark_press_handled();
}

void Frames::button_level_setname() {
    if (menu_locked() || click_mode() != 0) return;
    ask_name(11, &ini_string(instances_Ini_map, str_general, str_name));
    set_click_mode(0);
    mark_press_handled();
}

// The first rows of "setstart" and "setmap" mark nothing, so the second runs in the same pass:
// from the other choice mode a press passes through mode 0 into its own.
void Frames::button_level_setstart_1() {
    if (menu_locked() || click_mode() != 2) return;
    set_click_mode(0);
    show_click_mode();
}

void Frames::button_level_setstart_2() {
    if (menu_locked()) return;
    lock_menu(5);
    set_click_mode(1 - click_mode());
    show_click_mode();
    mark_press_handled();
}

void Frames::button_level_setmap_1() {
    if (menu_locked() || click_mode() != 1) return;
    set_click_mode(0);
    show_click_mode();
}

void Frames::button_level_setmap_2() {
    if (menu_locked()) return;
    lock_menu(5);
    set_click_mode(2 - click_mode());
    show_click_mode();
    mark_press_handled();
}

// Reached directly (number 4 of Data_editor_3 is 0): back to the editor's start menu.
void Frames::button_level_return_1() {
    if (!menu_locked() && num(instances_Data_editor_3, 4) == 0) leave_level_list(str_editor_start, 176, -90);
}

void Frames::button_level_return_2() {
    if (!menu_locked() && num(instances_Data_editor_3, 4) == 1) leave_level_list(str_world, 167, -60);
}

void Frames::button_level_scroll_left() {
    if (!menu_locked()) turn_level_page();
}
void Frames::button_level_scroll_left2() { button_level_scroll_left(); }
void Frames::button_level_scroll_right() { button_level_scroll_left(); }
void Frames::button_level_scroll_right2() { button_level_scroll_left(); }

void Frames::button_level_sort() {
    if (!menu_locked()) toggle_list_sort(str_level, 20, str_sort);
}

void Frames::button_level_sorttypes() {
    if (!menu_locked()) toggle_list_sort(str_level, 21, str_sorttypes);
}

void Frames::button_level_search() {
    if (menu_locked()) return;
    ask_name(13, &str(instances_Data_editor_2, 3));
    mark_press_handled();
}

void Frames::button_level_removesearch() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_str(instances_Data_editor_2, 3, empty_string);
    call_script(str_changemenu, str_level, list_page());
}
