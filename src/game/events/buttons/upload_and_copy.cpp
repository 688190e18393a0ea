// Handing on the level being edited: "upload" of the editor menu starts the chain "uploadlevel"
// (save, then a check play) and, after it, "upload_do_ask" and "upload_done"; the upload itself
// is made by the menu "upload_do" through the level client. "copy" asks in "copyconfirm" with the
// proposed name and makes the copy in the same world.
#include "game/events/buttons/menu_buttons.h"
#include "platform/clipboard.h"
#include "platform/log.h"

void Frames::button_editormenu_upload() {
    if (menu_locked()) return;
    mark_press_handled();
    set_cursor_row(0);
    call_script(str_submenu, str_uploadlevel);
}

void Frames::button_uploadlevel_no() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_closemenu);
    select_next(str_upload);
}

// The level is saved (its thumbnail kept) and the check play starts behind a transition (20).
void Frames::button_uploadlevel_yes() {
    if (menu_locked()) return;
    set_num(instances_Data_general_5, 23, 1);
    mark_press_handled();
    show_selector(false);
    set_num(instances_Data_general, 19, 20);
    set_num(instances_Data_general, 18, 1);
    set_input_cooldown();
    run_loop<Loop::handlefullsave>(1);
    run_loop<Loop::transition>(1);
    run_loop<Loop::disablebuttons>(1);
    set_num(instances_Data_editor, 14, 2);
    set_num(instances_Data_general_3, 24, 1);
    call_script(str_closemenu);
    call_script(str_closemenu);
    call_script(str_changemenu, str_uploadlevel_wait);
    call_script(str_resetundo_editor);
}

void Frames::button_upload_done_copy() {
    if (menu_locked()) return;
    mark_press_handled();
    set_clipboard_text(str(instances_Data_editor_3, 1));
    play_event_sound(str_good);
}

void Frames::button_upload_done_return() {
    if (menu_locked()) return;
    mark_press_handled();
    show_newest(instances_Pausemenu_background, false);
    show_selector(false);
    call_script(str_closemenu);
    select_next(str_upload);
}

void Frames::button_upload_do_ask_no() {
    if (menu_locked()) return;
    show_selector(false);
    mark_press_handled();
    set_cursor_row(0);
    call_script(str_closemenu);
    lock_menu(5);
    every_set_visible(instances_Editor_thumbnail_hotbar, true);
    select_next(str_upload);
}

void Frames::button_upload_do_ask_yes() {
    if (menu_locked()) return;
    show_selector(false);
    mark_press_handled();
    lock_menu(5);
    call_script(str_changemenu, str_upload_do);
}

void Frames::button_editormenu_copy() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_cursor_row(0);
    run_loop<Loop::getcopyname>(1);
    call_script(str_submenu, str_copyconfirm, str(instances_Data_vars, 0));
}

// The copy is made from the files the full save has just written, and "copydone" is shown only
// for a copy that was made. A save that did not reach the disk gives no copy of the files before
// it; a copy refused or failed closes the question as "no" does, with a notice that it failed (the
// log names the reason).
void Frames::button_copyconfirm_yes() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_cursor_row(0);
    set_num(instances_Data_general_5, 23, 1);
    run_loop<Loop::handlefullsave>(1);
    level_copy_made = false;
    if (num(instances_Data_editor_3, 15) == 0)
        run_loop<Loop::copylevel>(1);
    else
        log_line("The level was not saved; it is not copied");
    if (level_copy_made) {
        call_script(str_changemenu, str_copydone);
        return;
    }
    call_script(str_closemenu);
    select_next(str_copy);
    call_script(str_timedmessage, RuntimeString("error: the level could not be copied."));
}

void Frames::button_copyconfirm_no() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    call_script(str_closemenu);
    select_next(str_copy);
}

void Frames::button_copydone_ok() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    call_script(str_closemenu);
    call_script(str_changemenu, str_editormenu);
    select_next(str_copy);
}
