// The object palette ("objlist") from which objects join the level's current-object list: closing
// it, its search entry and search keys, the tag filter, adding the clicked (or controller-picked)
// object with or without closing, and the switch of the list's object view. The editor's undo
// (toolbar button, Ctrl+Z, controller) sits with them.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

bool palette_open() { return frames.group_editor && menu_is(str_objlist); }

// The palette button under the controller cursor, when it is not disabled.
bool picked(FrameObject* o) { return string_equals(&str(o, 0), &selected_button()) && num(o, 12) == 0; }

// The palette button an add acts on: the first of the buttons found, else the newest.
const RuntimeString& chosen_object() { return str(first_selected(frames.instances_Editor_objlistbutton), 0); }

void play_add_sound() { play_variant_sound("editor_add_short", 10, true); }

}  // namespace

void Frames::editor_objlist_hide_cursors() {
    if (!palette_open()) return;
    every_set_visible(instances_Editor_tileplacer, false);
    every_set_visible(instances_Editor_currobjlist_selector, false);
}

// Tab, or the controller's close, leaves the palette for the current-object list.
void Frames::editor_objlist_close() {
    if (!palette_open()) return;
    bool tab = is_key_pressed(SDLK_TAB) && !editor_tools::scripts_block_input() && !press_handled() && !menu_locked();
    bool pad = num(instances_Data_controls_editor_3, 11) == 1 && !press_handled() && !menu_locked() &&
               !editor_tools::scripts_block_input();
    if (!tab && !pad) return;
    lock_menu(5);
    set_num(instances_Data_editor_2, 24, -width);
    set_num(instances_Data_editor_4, 2, 0);
    set_menu_cursor(0, 0);
    call_script(str_closemenu);
    call_script(str_changemenu, str_currobjlist_update);
    mark_press_handled();
}

// The search entry opens on the palette's last search text. The naming code goes in before the
// entry starts, so that the entry knows what it names.
void Frames::editor_objlist_search() {
    if (!palette_open() || menu_locked() || press_handled() || editor_tools::scripts_block_input()) return;
    if (num(instances_Data_controls_editor_3, 10) != 1) return;
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest))
        naming->set_text(str(instances_Data_editor_2, 3));
    set_num(instances_Data_editor, 3, 7);
    run_loop<Loop::givename>(1);
    lock_menu(5);
    hide_previews(-12, -118);
    mark_press_handled();
}

// Every key typed on the palette asks the scripts whether it starts a search.
void Frames::editor_objlist_type_to_search() {
    if (group_editor) search_by_typed_key(str_objlist);
}

void Frames::editor_objlist_open_tags() {
    if (!palette_open() || num(instances_Data_controls_editor_2, 19) != 1) return;
    if (num(instances_Data_general_4, 23) != 0 || menu_locked() || press_handled()) return;
    open_tag_filter(0);
    hide_previews(-5, -116);
    mark_press_handled();
}

void Frames::editor_objlist_update_reply() {
    if (group_editor && menu_is(str_objlist_update))
        call_script(str_changemenu, str_objlist, num(instances_Data_editor_3, 3));
}

// The tag filter opened from the current-object list rebuilds the palette from the chosen tags.
void Frames::editor_objlist_tags_apply() {
    if (!group_editor || !menu_is(str_objlist_tags) || press_handled()) return;
    if (num(instances_Data_editor_2, 11) != 1 || menu_locked() || editor_tools::scripts_block_input()) return;
    if (num(instances_Data_controls_editor_3, 11) != 1) return;
    set_menu_cursor(0, 0);
    lock_menu(5);
    push_lua_arg_nil();
    begin_lua_arg_table();
    run_loop<Loop::objlist_tags_get>(1);
    end_lua_arg_table();
    call_lua_function(str_editor_objects_build);
    call_script(str_closemenu);
    call_script(str_changemenu, str_currobjlist_update);
    mark_press_handled();
}

// A click on a palette object (or select on the one under the controller cursor) adds it to the
// current-object list, puts it in hand and closes the palette.
void Frames::editor_objlist_add_close() {
    if (!group_editor) return;
    InstanceList& buttons = instances_Editor_objlistbutton;
    bool any = any_block(
        {&buttons},
        [&] {
            return menu_is(str_objlist) && !menu_locked() && select_where(buttons, editor_tools::button_clicked) &&
                   !is_key_down(SDLK_LCTRL);
        },
        [&] {
            return menu_is(str_objlist) && !menu_locked() && !press_handled() &&
                   num(instances_Data_controls_editor, 2) == 1 && select_where(buttons, picked) &&
                   num(instances_Data_controls_editor, 13) == 1;
        });
    if (!any) return;
    set_num(instances_Data_editor_3, 15, 1);
    set_num(instances_Data_editor_2, 24, -width);
    set_num(instances_Data_editor_2, 1, 10);
    set_num(instances_Data_editor_2, 2, 0);
    set_num(instances_Data_editor_4, 2, 0);
    lock_menu(5);
    call_script(str_editor_currobjlist_add, chosen_object());
    set_str(instances_Data_editor_4, 2, script_string(3));
    set_str(instances_Editor_levelplacer, 0, script_string(2));
    set_str(instances_Data_editor, 9, str(instances_Editor_levelplacer, 0));
    call_script(str_closemenu);
    call_script(str_changemenu, str_currobjlist_update);
    mark_press_handled();
    run_loop<Loop::updatecursor>(1);
    run_loop<Loop::clearselection>(1);
    play_add_sound();
}

// With Left Ctrl (or the controller's add-and-stay) the palette stays open on its page.
void Frames::editor_objlist_add_stay() {
    if (!group_editor) return;
    InstanceList& buttons = instances_Editor_objlistbutton;
    bool any = any_block(
        {&buttons},
        [&] {
            return menu_is(str_objlist) && !menu_locked() && select_where(buttons, editor_tools::button_clicked) &&
                   is_key_down(SDLK_LCTRL);
        },
        [&] {
            return menu_is(str_objlist) && select_where(buttons, picked) && !menu_locked() &&
                   num(instances_Data_controls_editor_3, 12) == 1;
        });
    if (!any) return;
    lock_menu(5);
    call_script(str_editor_currobjlist_add, chosen_object());
    call_script(str_changemenu, str_objlist_update);
    set_num(instances_Data_editor_3, 15, 1);
    run_loop<Loop::clearselection>(1);
    play_add_sound();
}

// Ctrl+Z undoes even while the menu cooldown runs; the button and the controller wait for it.
void Frames::editor_undo() {
    if (!group_editor) return;
    InstanceList& buttons = instances_Editor_editorbutton;
    bool not_dragging = num(instances_Data_editor, 13) == 0;
    bool no_selection = num(instances_Data_editor_4, 21) == 0;
    auto undo_clicked = [](FrameObject* o) { return str_is(o, 0, str_undo) && editor_tools::button_clicked(o); };
    bool any = any_block(
        {&buttons},
        [&] { return menu_is(str_editor) && select_where(buttons, undo_clicked) && !menu_locked(); },
        [&] {
            return menu_is(str_editor) && not_dragging && !editor_tools::scripts_block_input() && no_selection &&
                   is_key_down(SDLK_LCTRL) && is_key_pressed(SDLK_z);
        },
        [&] {
            return menu_is(str_editor) && not_dragging && !menu_locked() && no_selection &&
                   num(instances_Data_controls_editor, 19) == 1;
        });
    if (!any) return;
    call_script(str_doundo_editor);
    lock_menu(15);
    play_variant_sound("undo", 5, true);
}

void Frames::editor_currobjlist_view_switch() {
    if (!group_editor || num(instances_Data_controls_editor_2, 6) != 1 || !menu_is(str_currobjlist)) return;
    if (num(instances_Data_editor_2, 12) != 1 || editor_tools::scripts_block_input()) return;
    set_num(instances_Data_editor_2, 10, 1 - num(instances_Data_editor_2, 10));
    call_script(str_submenu, str_currobjlist_update_objects);
    lock_menu(5);
    mark_press_handled();
    set_num(instances_Data_editor_3, 23, 0);
}
