// The buttons of the custom-level menus: the hub "playlevels", the slot choice
// "slots_playlevels", the erasing of the slot's custom progress, the lists of single levels and
// of packs ("playlevels_single", "playlevels_pack", paged, with a remove mode and a search) and
// their delete confirmations. A list entry's name is a comma list: field 1 the level's file
// name (single levels) and field 2 its title, or field 2 the pack's world folder.
#include "game/events/buttons/menu_buttons.h"
#include "objects/display_objects.h"
#include "platform/files.h"

namespace {

void set_list_page(double page) { set_num(frames.instances_Data_editor_3, 3, page); }

// The hub's buttons that open a list or a menu over it.
void open_from_hub() {
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    reset_selector_row();
}

bool is_list_entry() {
    return button_none_of({&str_return, &str_scroll_left2, &str_scroll_left, &str_scroll_right, &str_scroll_right2,
                           &str_remove, &str_search, &str_removesearch});
}

void back_to_hub(double cursor_row, const RuntimeString& opener) {
    slide_menu(-frames.width, 0);
    call_script(str_changemenu, str_playlevels);
    set_input_cooldown();
    set_menu_cursor(0, cursor_row);
    mark_press_handled();
    reset_selector_row();
    lock_menu(5);
    select_next(opener);
}

// The search of a list (the entry kind 21 for single levels, 20 for packs), in the editor group.
void open_search(int32_t kind) {
    frames.group_editor = 1;
    lock_menu(5);
    if (auto* naming = static_cast<EditObject*>(frames.instances_Editor_naming.newest))
        naming->set_text(str(frames.instances_Data_editor_2, 3));
    set_num(frames.instances_Data_editor, 3, kind);
    frames.run_loop<Loop::givename>(1);
    mark_press_handled();
}

void remove_search(const RuntimeString& menu) {
    mark_press_handled();
    lock_menu(5);
    set_str(frames.instances_Data_editor_2, 3, empty_string);
    call_script(str_changemenu, menu, num(frames.instances_Data_editor_3, 3));
    select_next(str_removesearch);
}

void answer_delete(bool redo_selection) {
    call_script(str_closemenu);
    set_input_cooldown();
    set_menu_cursor(0, 0);
    mark_press_handled();
    lock_menu(5);
    set_remove_mode(0);
    if (redo_selection) show_remove_mode();
}

// A single level's entry names a file of the world "levels"; one that would leave the game's
// folder is not taken.
bool single_level_allowed() { return level_name_allowed(str_levels, comma_field(selected_button(), 1)); }

// A single level's entry: its world, file name and title.
void choose_single_level() {
    const RuntimeString& file = comma_field(selected_button(), 1);
    set_str(frames.instances_Data_general, 1, str_levels);
    set_str(frames.instances_Data_general, 2, file);
    set_str(frames.instances_Data_general, 3, comma_field(selected_button(), 2));
}

}  // namespace

void Frames::button_slots_playlevels_return() {
    if (menu_locked()) return;
    set_input_cooldown();
    slide_menu(width, 0);
    call_script(str_closemenu);
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    reset_selector_row();
    lock_menu(5);
    select_next(str_slot_change);
}

// A slot button is named by the slot counted from 1; the menu under the slot menu is shown
// again with the slot's data.
void Frames::button_slots_playlevels_any_slot() {
    if (button_is(str_return) || menu_locked()) return;
    set_num(instances_Data_general_2, 22, string_to_number(selected_button()) - 1);
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    reset_selector_row();
    run_loop<Loop::savelastslot>(1);
    slide_menu(width, 0);
    call_script(str_closemenu);
    call_script(str_changemenu, RuntimeString(current_menu()));
    lock_menu(5);
    select_next(str_slot_change);
}

void Frames::button_playlevels_return() {
    if (menu_locked()) return;
    call_script(str_changemenu, str_main);
    set_menu_cursor(0, 2);
    mark_press_handled();
    play_click();
    reset_selector_row();
    lock_menu(5);
    run_loop<Loop::showtitle>(1);
    group_title = 1;
    open_save_file(str_BS_ke_DOT_ki);
    select_next(str_custom);
}

void Frames::button_playlevels_customlevels_play_pack() {
    if (menu_locked()) return;
    set_remove_mode(0);
    set_input_cooldown();
    set_list_page(0);
    open_from_hub();
    call_script(str_changemenu, str_playlevels_pack, int32_t(0));
    lock_menu(5);
}

void Frames::button_playlevels_customlevels_play_single() {
    if (menu_locked()) return;
    set_remove_mode(0);
    set_input_cooldown();
    set_list_page(0);
    open_from_hub();
    set_str(instances_Data_general, 1, str_levels);
    call_script(str_worldinit);
    call_script(str_changemenu, str_playlevels_single, int32_t(0));
    lock_menu(5);
}

// The slot's name entry (kind 15) runs in the editor group.
void Frames::button_playlevels_customlevels_play_changename() {
    if (menu_locked()) return;
    group_editor = 1;
    set_input_cooldown();
    mark_press_handled();
    set_num(instances_Data_editor, 3, 15);
    lock_menu(5);
    run_loop<Loop::givename>(1);
}

void Frames::button_playlevels_customlevels_play_eraseslot() {
    if (menu_locked()) return;
    set_remove_mode(0);
    set_input_cooldown();
    open_from_hub();
    call_script(str_submenu, str_playlevels_eraseslot);
    lock_menu(5);
}

void Frames::button_playlevels_slot_change() {
    if (!menu_locked()) open_slot_choice();
}

void Frames::button_playlevels_single_return() {
    if (menu_locked()) return;
    back_to_hub(1, str_customlevels_play_single);
    set_remove_mode(0);
}

// Play mode: the level starts through the transition (action 60) behind the wait menu.
void Frames::button_playlevels_single_any_level_1() {
    if (!is_list_entry() || remove_mode() != 0 || menu_locked() || !single_level_allowed()) return;
    set_str(instances_Data_editor_3, 8, str(instances_Data_general, 2));
    choose_single_level();
    start_play_transition(60);
    run_loop<Loop::disablebuttons>(1);
    mark_press_handled();
    call_script(str_changemenu, str_playlevels_single_wait);
    show_selector(false);
    lock_menu(5);
    set_num(instances_Data_general_3, 24, 1);
}

void Frames::button_playlevels_single_any_level_2() {
    if (!is_list_entry() || remove_mode() != 1 || menu_locked() || !single_level_allowed()) return;
    choose_single_level();
    mark_press_handled();
    call_script(str_submenu, str_playlevels_single_deleteconfirm);
    lock_menu(5);
    set_menu_cursor(0, 1);
}

void Frames::button_playlevels_single_scroll_left() {
    if (!menu_locked()) turn_list_page(str_playlevels_single);
}
void Frames::button_playlevels_single_scroll_left2() { button_playlevels_single_scroll_left(); }
void Frames::button_playlevels_single_scroll_right() { button_playlevels_single_scroll_left(); }
void Frames::button_playlevels_single_scroll_right2() { button_playlevels_single_scroll_left(); }

void Frames::button_playlevels_single_remove() {
    if (!menu_locked()) toggle_remove_mode();
}

void Frames::button_playlevels_single_search() {
    if (!menu_locked()) open_search(21);
}

void Frames::button_playlevels_single_removesearch() {
    if (!menu_locked()) remove_search(str_playlevels_single);
}

void Frames::button_playlevels_pack_return() {
    if (!menu_locked()) back_to_hub(2, str_customlevels_play_pack);
}

// Play mode: the pack's world is entered through the transition (action 4).
void Frames::button_playlevels_pack_any_pack_1() {
    if (!is_list_entry() || remove_mode() != 0 || menu_locked() || !world_name_allowed(comma_field(selected_button(), 2)))
        return;
    set_num(instances_Data_ending, 10, 0);
    set_str(instances_Data_general, 1, comma_field(selected_button(), 2));
    start_play_transition(4);
    mark_press_handled();
    call_script(str_changemenu, str_ingame);
    show_selector(false);
    lock_menu(5);
}

void Frames::button_playlevels_pack_any_pack_2() {
    if (is_list_entry() && remove_mode() == 1 && !menu_locked()) ask_to_erase_pack();
}

void Frames::button_playlevels_pack_scroll_left() {
    if (!menu_locked()) turn_list_page(str_playlevels_pack);
}
void Frames::button_playlevels_pack_scroll_left2() { button_playlevels_pack_scroll_left(); }
void Frames::button_playlevels_pack_scroll_right() { button_playlevels_pack_scroll_left(); }
void Frames::button_playlevels_pack_scroll_right2() { button_playlevels_pack_scroll_left(); }

void Frames::button_playlevels_pack_remove() {
    if (menu_locked()) return;
    toggle_remove_mode();
    play_event_sound(str_good);
}

void Frames::button_playlevels_pack_search() {
    if (!menu_locked()) open_search(20);
}

void Frames::button_playlevels_pack_removesearch() {
    if (!menu_locked()) remove_search(str_playlevels_pack);
}

void Frames::button_playlevels_single_deleteconfirm_no() {
    if (!menu_locked()) answer_delete(true);
}

// The level's three files go from the world "levels" (missing ones skipped), then its records
// from every slot.
void Frames::button_playlevels_single_deleteconfirm_yes() {
    if (menu_locked()) return;
    answer_delete(false);
    set_str(instances_Data_editor_3, 2, str(instances_Data_general, 2));
    delete_level_files(str(instances_Data_general, 1), RuntimeString(str(instances_Data_general, 2)));
    run_loop<Loop::erase_custom_single>(1);
    call_script(str_changemenu, str_playlevels_single);
}

void Frames::button_playlevels_pack_deleteconfirm_no() {
    if (menu_locked()) return;
    answer_delete(true);
    play_click();
}

void Frames::button_playlevels_pack_deleteconfirm_yes() {
    if (menu_locked()) return;
    answer_delete(false);
    run_loop<Loop::erase_custom>(1);
    call_script(str_changemenu, RuntimeString(current_menu()));
}

void Frames::button_playlevels_eraseslot_no() {
    if (menu_locked()) return;
    set_input_cooldown();
    set_menu_cursor(0, 0);
    mark_press_handled();
    lock_menu(5);
    set_remove_mode(0);
    call_script(str_closemenu);
    select_next(str_customlevels_play_eraseslot);
}

void Frames::button_playlevels_eraseslot_yes() {
    if (menu_locked()) return;
    set_input_cooldown();
    set_menu_cursor(0, 0);
    mark_press_handled();
    lock_menu(5);
    set_remove_mode(0);
    run_loop<Loop::erase_saveslot_custom>(1);
    call_script(str_closemenu);
    play_event_sound(str_burn1);
    select_next(str_customlevels_play_eraseslot);
}

// The level-code menus, entered from the hub: the hub is where their "return" leads.
void Frames::button_playlevels_customlevels_play_get() {
    if (menu_locked()) return;
    set_str(instances_Data_editor_3, 9, RuntimeString(current_menu()));
    slide_menu(width, 0);
    call_script(str_changemenu, str_playlevels_getmenu);
    open_from_hub();
    lock_menu(5);
}

void Frames::button_playlevels_customlevels_play_getlist() {
    if (menu_locked()) return;
    set_input_cooldown();
    set_str(instances_Data_editor_3, 9, RuntimeString(current_menu()));
    set_list_page(0);
    open_from_hub();
    lock_menu(5);
    set_remove_mode(0);
    call_script(str_submenu, str_playlevels_getlist);
    show_selector(true);
}
