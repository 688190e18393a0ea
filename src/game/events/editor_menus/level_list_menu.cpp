// The editor's level list (menu "level"): the cursor that follows the selected or hovered level
// button and glides onto it, the name of the level under it, the delete confirmation, the first
// and map level markers with their pick mode, new level and search by controller, and typing to
// search. The menu lock's countdown in the editor and the two rows of the "levelselect" menu sit
// here as well.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/input.h"

using namespace editor_tools;

namespace {

InstanceList& level_buttons() { return frames.instances_Editor_levelbutton; }
InstanceList& start_marker() { return frames.instances_Editor_startselector; }
InstanceList& map_marker() { return frames.instances_Editor_mapselector; }

bool in_level_list() { return frames.group_editor && menu_is(str_level); }
// The pick mode (number 1 of Data_editor): 0 none, 1 choosing the first level, 2 the map level.
double pick_mode() { return num(editor(), 1); }

// The level button that the cursor rests on (number 5 of the cursor holds it); null when none.
FrameObject* button_at_cursor() { return held_instance(level_buttons(), num(cursor(), 5)); }

bool leveltext(FrameObject* o, int k) { return str_is(o, k, str_leveltext); }

// Leaving the pick mode: the scripts are told that neither mode button is chosen any more (the
// mode + 1 read after the reset, so always 1).
void end_pick_mode() {
    set_num(editor(), 1, 0);
    call_script(str_makeselection, script_table(empty_string, str_setstart, str_setmap), pick_mode() + 1);
}

// A left click that lands on no editor button.
bool click_on_empty_space() {
    return is_mouse_pressed(1) && !select_where(frames.qualifier_8, [](FrameObject* o) { return o->is_under_mouse(); });
}

void place_marker_at_button(InstanceList& marker, FrameObject* button) {
    int32_t x = position_x(button), y = position_y(button);
    each_instance(marker, [x, y](FrameObject* o) {
        o->set_visible(true);
        o->set_position(x, y);
    });
}

// A marker on the button at the cursor while its pick mode runs: the button must be hovered, or
// be the selected menu button.
void marker_on_cursor_button(InstanceList& marker, double mode, bool hovered) {
    if (!in_level_list() || pick_mode() != mode) return;
    FrameObject* button = button_at_cursor();
    if (!button) return;
    if (hovered ? !button->is_under_mouse() : !str_is(button, 0, selected_button())) return;
    place_marker_at_button(marker, button);
}

// A marker on the level chosen before (the marker's string 0), outside its own pick mode.
void marker_on_chosen_level(InstanceList& marker, double own_mode) {
    if (!in_level_list()) return;
    const RuntimeString& chosen = str(marker, 0);
    if (!select_where(level_buttons(), [&](FrameObject* o) { return str_is(o, 0, chosen); })) return;
    if (chosen.empty() || pick_mode() == own_mode) return;
    place_marker_at_button(marker, first_selected(level_buttons()));
}

}  // namespace

// --- Cursor and level name

void Frames::editor_levellist_cursor_follow_selected() {
    if (!in_level_list()) return;
    if (!select_where(level_buttons(), [](FrameObject* o) { return str_is(o, 0, selected_button()); })) return;
    FrameObject* button = first_selected(level_buttons());
    set_num(cursor(), 3, num(button, 3));
    set_num(cursor(), 4, num(button, 4));
}

void Frames::editor_levellist_cursor_follow_mouse() {
    if (!in_level_list() || num(controls(), 2) != 0 || scripts_block_input()) return;
    if (!select_where(level_buttons(), [](FrameObject* o) { return o->is_under_mouse(); })) return;
    FrameObject* button = first_selected(level_buttons());
    set_num(cursor(), 3, num(button, 3));
    set_num(cursor(), 4, num(button, 4));
}

// Half the remaining way per tick, truncated: a cursor one pixel short of its button (at positive
// coordinates) stays there.
void Frames::editor_levellist_cursor_glide() {
    if (!in_level_list()) return;
    double column = cell_x(), row = cell_y();
    if (!select_where(level_buttons(), [&](FrameObject* o) { return num(o, 3) == column && num(o, 4) == row; }))
        return;
    FrameObject* button = first_selected(level_buttons());
    FrameObject* marker = newest(cursor());
    int32_t cx = position_x(marker);
    marker->set_x(to_int(cx + (position_x(button) - cx) * 0.5));
    int32_t cy = position_y(marker);
    marker->set_y(to_int(cy + (position_y(button) - cy) * 0.5));
    set_num(cursor(), 5, fixed_value(button));
}

void Frames::editor_levellist_clear_name_letters() {
    if (in_level_list() && num(instances_Data_general_4, 22) == 0)
        destroy_where(instances_Letter, [](FrameObject* o) { return leveltext(o, 0); });
}

void Frames::editor_levellist_clear_name_texts() {
    if (in_level_list()) destroy_where(instances_Hud_customtext, [](FrameObject* o) { return leveltext(o, 1); });
}

// The scripts draw the name anew every tick; the two rows above take the last one away.
void Frames::editor_levellist_show_name() {
    if (!in_level_list()) return;
    FrameObject* button = button_at_cursor();
    if (button && !scripts_block_input() && is_shown(button)) call_script(str_levelname_old, str(button, 2));
}

// --- Commands

void Frames::editor_levellist_delete_confirm() {
    if (!in_level_list() || scripts_block_input() || menu_locked() || press_handled()) return;
    if (num(instances_Data_controls_editor_3, 9) != 1) return;
    FrameObject* button = button_at_cursor();
    if (!button || !str_is(button, 0, selected_button())) return;
    set_str(editor(), 3, str(button, 0));
    lock_menu(5);
    mark_press_handled();
    set_num(editor2(), 11, 1);
    set_num(instances_Data_vars, 0, fixed_value(button));
    set_menu_cursor(0, 1);
    call_script(str_submenu, str_deleteconfirm);
}

// Acts in the tutorial too, as long as its button is enabled.
void Frames::editor_levellist_new_level() {
    if (!in_level_list() || num(instances_Data_controls_editor_3, 18) != 1 || press_handled() || menu_locked()) return;
    if (pick_mode() != 0 || num(instances_Data_general_4, 23) != 0) return;
    if (!select_where(instances_Editor_editorbutton, [](FrameObject* o) { return num(o, 12) == 0 && str_is(o, 0, str_newlevel); }))
        return;
    lock_menu(5);
    set_num(editor(), 3, 3);
    run_loop<Loop::givename>(1);
    set_num(editor(), 1, 0);
    mark_press_handled();
}

void Frames::editor_levellist_search() {
    if (!in_level_list() || num(instances_Data_controls_editor_3, 10) != 1) return;
    if (scripts_block_input() || menu_locked() || press_handled()) return;
    lock_menu(5);
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest)) naming->set_text(str(editor2(), 3));
    set_num(editor(), 3, 13);
    run_loop<Loop::givename>(1);
    mark_press_handled();
}

void Frames::editor_levellist_type_to_search() {
    if (group_editor) search_by_typed_key(str_level);
}

void Frames::editor_spritelist_type_to_search() {
    if (group_editor) search_by_typed_key(str_spriteselect);
}

// --- Pick mode: a click on empty space forgets the choice of its mode; a click on a button keeps
// it. The right click and the back command only leave the mode.

void Frames::editor_levellist_click_clear_first() {
    if (!in_level_list() || scripts_block_input() || pick_mode() != 1 || !click_on_empty_space()) return;
    set_str(start_marker(), 0, empty_string);
    ini_set_string(instances_Ini_map, str_general, str_firstlevel, empty_string);
    end_pick_mode();
}

void Frames::editor_levellist_click_clear_map() {
    if (!in_level_list() || scripts_block_input() || pick_mode() != 2 || !click_on_empty_space()) return;
    set_str(map_marker(), 0, empty_string);
    ini_set_string(instances_Ini_map, str_general, str_start, empty_string);
    end_pick_mode();
}

void Frames::editor_levellist_pick_cancel_right() {
    if (!in_level_list() || !is_mouse_pressed(3) || scripts_block_input() || menu_locked() || pick_mode() <= 0) return;
    lock_menu(5);
    end_pick_mode();
}

void Frames::editor_levellist_pick_cancel_back() {
    if (!in_level_list() || scripts_block_input() || menu_locked() || pick_mode() <= 0) return;
    if (num(instances_Data_controls, 6) != 1 && num(instances_Data_controls, 5) != 1) return;
    lock_menu(5);
    end_pick_mode();
}

// --- First and map level markers: parked off screen every tick, placed again by the rows after

void Frames::editor_levellist_park_markers() {
    if (!group_editor) return;
    for (InstanceList* marker : {&start_marker(), &map_marker()})
        each_instance(*marker, [](FrameObject* o) {
            o->set_position(55, -88);
            move_to_front(o);
        });
}

void Frames::editor_levellist_start_marker_hovered() { marker_on_cursor_button(start_marker(), 1, true); }
void Frames::editor_levellist_start_marker_selected() { marker_on_cursor_button(start_marker(), 1, false); }
void Frames::editor_levellist_map_marker_hovered() { marker_on_cursor_button(map_marker(), 2, true); }
void Frames::editor_levellist_map_marker_selected() { marker_on_cursor_button(map_marker(), 2, false); }
void Frames::editor_levellist_start_marker_chosen() { marker_on_chosen_level(start_marker(), 1); }
void Frames::editor_levellist_map_marker_chosen() { marker_on_chosen_level(map_marker(), 2); }

// --- The menu lock

// Counts down in every editor tick; the same countdown outside the editor screen runs later in the
// tick, so with the editor group on there both count.
void Frames::editor_menu_cooldown_tick() {
    if (group_editor && num(editor(), 7) > 0) add_num(editor(), 7, -1);
}

// --- The level select menu: its name display (the button's name, shown or not)

void Frames::editor_levelselect_twin_clear_letters() {
    if (group_editor && menu_is(str_levelselect) && num(editor2(), 11) == 1)
        destroy_where(instances_Letter, [](FrameObject* o) { return leveltext(o, 0); });
}

void Frames::editor_levelselect_twin_show_name() {
    if (!group_editor || !menu_is(str_levelselect) || num(editor2(), 11) != 1) return;
    if (FrameObject* button = button_at_cursor()) call_script(str_levelname_old, str(button, 0));
}
