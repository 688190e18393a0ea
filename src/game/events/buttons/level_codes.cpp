// The buttons of the level-sharing menus: entering a level code ("playlevels_getmenu"), what to
// do with a fetched level (save and play, play, leave), the featured levels fetched page by page
// and the remembered codes ("playlevels_getlist"). A featured entry's name starts with its
// level code; a remembered code is the second field of its entry's name. A code chosen from a
// list goes through the clipboard into the code entry.
#include "game/events/buttons/menu_buttons.h"
#include "online/level_operations.h"
#include "online/level_requests.h"
#include "platform/clipboard.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

const RuntimeString copy_failed_word{std::string_view("fileerror")};
const RuntimeString* const level_extensions[] = {&str_DOT_l, &str_DOT_png, &str_DOT_ld};
const RuntimeString* const downloads[] = {&str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_l,
                                          &str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_png,
                                          &str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld};

bool tutorial_menus() { return num(frames.instances_Data_editor_4, 22) != 0; }
// The wait for the level-sharing service runs as the menu lock.
void set_wait_lock() { lock_menu(num(frames.instances_Data_general_5, 25)); }

// The fetched level plays from the downloads (1) or from its saved copy (0), behind the wait
// menu of the transition (action 62).
void play_fetched_level(double from_downloads) {
    Frames& f = frames;
    show_selector(false);
    set_num(f.instances_Data_editor_3, 14, from_downloads);
    set_str(f.instances_Data_editor, 1, str_levels);
    set_str(f.instances_Data_general, 1, str_levels);
    set_num(f.instances_Data_general, 19, 62);
    set_num(f.instances_Data_general, 18, 1);
    set_input_cooldown();
    set_num(f.instances_Data_editor, 14, 3);
    set_num(f.instances_Data_general_3, 24, 1);
    set_num(f.instances_Data_general_3, 19, 1);
    mark_press_handled();
}

void leave_for_wait_screen() {
    frames.run_loop<Loop::transition>(1);
    frames.run_loop<Loop::disablebuttons>(1);
    call_script(str_closemenu);
    call_script(str_changemenu, str_uploadlevel_wait);
}

// To a list of the world "levels": the single levels of the slot (with the slot's file), or the
// editor's level list (with the general save file); neither runs in the editor group.
void open_levels_list(uint8_t title_group, double mode, const RuntimeString& save_file, const RuntimeString& menu) {
    Frames& f = frames;
    mark_press_handled();
    f.group_title = title_group;
    f.group_editor = 0;
    set_num(f.instances_Data_general, 2, mode);
    call_script(str_closemenu);
    open_save_file(save_file);
    call_script(str_changemenu, menu);
    set_str(f.instances_Data_general, 1, str_levels);
    set_str(f.instances_Data_editor, 1, str_levels);
    lock_menu(5);
    call_script(str_worldinit);
}

void request_featured_page() {
    request_level_list(str_featured, to_int(num(frames.instances_Data_editor_3, 3)), str_DOT_SLASH_Data_BS_Temp_BS);
}

void leave_featured() {
    call_script(str_changemenu, str_playlevels_getmenu);
    set_num(frames.instances_Data_general_3, 25, 0);
    set_num(frames.instances_Data_general_2, 25, 0);
}

void back_from_featured(bool cancel) {
    mark_press_handled();
    set_menu_cursor(0, 0);
    lock_menu(5);
    slide_menu(-frames.width, 0);
    if (cancel) cancel_level_requests();
    leave_featured();
}

// A page of the featured list: asked for at once (in the wait menu, instead of what is still
// asked), the wait menu shown for it.
void turn_featured_page(bool cancel) {
    mark_press_handled();
    set_num(frames.instances_Data_editor_3, 3, page_after_press());
    slide_from_page_button();
    set_wait_lock();
    if (cancel) cancel_level_requests();
    request_featured_page();
    call_script(str_changemenu, str_playlevels_featured_wait, num(frames.instances_Data_editor_3, 3));
    select_next(selected_button());
    show_selector(false);
}

bool is_page_button() {
    return !button_none_of({&str_scroll_left, &str_scroll_left2, &str_scroll_right, &str_scroll_right2});
}

// A code chosen from a list: to the clipboard, then the code entry, which runs in the editor
// group and takes a code from the clipboard.
void enter_code_from(const RuntimeString& code) {
    set_clipboard_text(RuntimeString(code));
    frames.run_loop<Loop::entergetmenu>(1);
}

void back_from_code_list(double cursor_row, const RuntimeString& opener) {
    slide_menu(-frames.width, 0);
    set_menu_cursor(0, cursor_row);
    mark_press_handled();
    reset_selector_row();
    lock_menu(5);
    set_remove_mode(0);
    call_script(str_closemenu);
    select_next(opener);
}

// The saved copy of the fetched level: the downloads copied to k + "level" in the world's
// folder (k from "findfreelevelslot") as one set, the data file last, as a save writes them.
// False when a file could not be copied: then none is, so no half level stays in the list.
bool copy_fetched_level(const RuntimeString& stem) {
    const RuntimeString& world = str(frames.instances_Data_general, 1);
    RuntimeString targets[3];
    FileCopy files[3];
    for (int i = 0; i < 3; ++i) {
        if ((targets[i] = world_level_file(world, stem, *level_extensions[i])).empty()) return false;
        files[i] = {downloads[i]->view(), targets[i].view()};
    }
    if (copy_files(files)) return true;
    log_line("Could not save the fetched level as ", targets[2]);
    return false;
}

}  // namespace

void Frames::button_playlevels_getmenu_return() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 0);
    lock_menu(5);
    slide_menu(-width, 0);
    call_script(str_changemenu, RuntimeString(str(instances_Data_editor_3, 9)));
    select_next(str_customlevels_play_get);
}

void Frames::button_playlevels_getmenu_playlevels_get_code() {
    if (menu_locked()) return;
    group_editor = 1;
    set_input_cooldown();
    set_num(instances_Data_editor_3, 3, 0);
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    reset_selector_row();
    lock_menu(5);
    set_remove_mode(0);
    show_selector(false);
    run_loop<Loop::entergetmenu>(1);
}

// Save and play: the copy is the editor's current level too. A copy that fails shows the
// failure menu of the fetch instead of reporting a saved level.
void Frames::button_playlevels_get_success_get_save() {
    if (menu_locked()) return;
    call_script(str_findfreelevelslot);
    RuntimeString stem = string_from_int(script_int(1)) + str_level;
    if (!copy_fetched_level(stem)) {
        set_str(instances_Data_editor_2, 9, copy_failed_word);
        set_cursor_row(0);
        call_script(str_changemenu, str_playlevels_get_fail);
        mark_press_handled();
        return;
    }
    set_str(instances_Data_general, 2, stem);
    set_str(instances_Data_editor, 3, stem);
    set_str(instances_Data_editor, 4, str(instances_Data_vars, 0));
    call_script(str_storelevelcode, stem, str(instances_Data_general_4, 1));
    call_script(str_changemenu, str_playlevels_get_play,
                script_table(str(instances_Data_vars, 0), str(instances_Data_vars, 1), str(instances_Data_vars, 2)));
    mark_press_handled();
}

void Frames::button_playlevels_get_success_get_nosave() {
    if (menu_locked()) return;
    play_fetched_level(1);
    call_script(str_storelevelcode, str__TEMP_, str(instances_Data_general_4, 1));
    leave_for_wait_screen();
}

void Frames::button_playlevels_get_success_return() {
    if (menu_locked()) return;
    mark_press_handled();
    set_menu_cursor(0, 0);
    call_script(str_closemenu);
}

void Frames::button_playlevels_get_fail_return() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_closemenu);
}

void Frames::button_playlevels_get_play_get_play() {
    if (menu_locked()) return;
    play_fetched_level(0);
    leave_for_wait_screen();
}

void Frames::button_playlevels_get_play_get_levellist() {
    if (!menu_locked()) open_levels_list(1, 4, slot_save_file_name(), str_playlevels_single);
}

void Frames::button_playlevels_get_play_editor_levellist() {
    if (!menu_locked()) open_levels_list(0, 5, str_BS_ke_DOT_ki, str_level);
}

void Frames::button_playlevels_get_play_return() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_closemenu);
    set_menu_cursor(0, 0);
}

void Frames::button_playlevels_featured_fail_return() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_changemenu, str_playlevels_getmenu);
}

void Frames::button_playlevels_getmenu_playlevels_get_featured() {
    if (tutorial_menus() || menu_locked()) return;
    show_selector(false);
    mark_press_handled();
    set_menu_cursor(0, 0);
    set_wait_lock();
    set_num(instances_Data_editor_3, 3, 0);
    slide_menu(width, 0);
    request_featured_page();
    call_script(str_changemenu, str_playlevels_featured_wait);
}

void Frames::button_playlevels_featured_any_featured_level() {
    if (button_is(str_return) || is_page_button() || tutorial_menus()) return;
    const RuntimeString& name = selected_button();
    if (!select_where(instances_Editor_editorbutton, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }) ||
        menu_locked())
        return;
    group_editor = 1;
    RuntimeString code(comma_field(name, 1));
    mark_press_handled();
    set_wait_lock();
    set_num(instances_Data_editor_4, 2, 0);
    set_num(instances_Data_editor_3, 3, 0);
    set_menu_cursor(0, 0);
    play_click();
    reset_selector_row();
    show_selector(false);
    set_remove_mode(0);
    enter_code_from(code);
}

void Frames::button_playlevels_featured_return() {
    if (!tutorial_menus() && !menu_locked()) back_from_featured(false);
}

void Frames::button_playlevels_featured_wait_return() {
    if (!tutorial_menus()) back_from_featured(true);
}

void Frames::button_playlevels_featured_scroll_left() {
    if (!menu_locked()) turn_featured_page(false);
}
void Frames::button_playlevels_featured_scroll_left2() { button_playlevels_featured_scroll_left(); }
void Frames::button_playlevels_featured_scroll_right() { button_playlevels_featured_scroll_left(); }
void Frames::button_playlevels_featured_scroll_right2() { button_playlevels_featured_scroll_left(); }

// The wait menu's page buttons act while the wait runs (the lock is its time-out).
void Frames::button_playlevels_featured_wait_scroll_left() { turn_featured_page(true); }
void Frames::button_playlevels_featured_wait_scroll_left2() { turn_featured_page(true); }
void Frames::button_playlevels_featured_wait_scroll_right() { turn_featured_page(true); }
void Frames::button_playlevels_featured_wait_scroll_right2() { turn_featured_page(true); }

void Frames::button_playlevels_getlist_return_1() {
    if (menu_locked() || string_equals(&str(instances_Data_editor_3, 9), &str_editor_start)) return;
    back_from_code_list(4, str_customlevels_play_getlist);
}

void Frames::button_playlevels_getlist_return_2() {
    if (menu_locked() || !string_equals(&str(instances_Data_editor_3, 9), &str_editor_start)) return;
    back_from_code_list(3, str_editor_start_getlist);
}

void Frames::button_playlevels_getlist_any_list() {
    if (button_is(str_return) || menu_locked()) return;
    group_editor = 1;
    RuntimeString code(comma_field(selected_button(), 2));
    set_input_cooldown();
    set_num(instances_Data_editor_3, 3, 0);
    set_menu_cursor(0, 0);
    mark_press_handled();
    play_click();
    reset_selector_row();
    lock_menu(600);
    set_remove_mode(0);
    show_selector(false);
    call_script(str_closemenu);
    enter_code_from(code);
}
