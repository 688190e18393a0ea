// The editor's sprite picker "spriteselect": pages of sprite buttons with a text search. A
// chosen sprite hands its text and number (string 2 and number 2 of the Editor_spritebutton) on
// through Data_vars to the loop "spritereturn". The menu is shown with {page, number 16 of
// Data_editor_3}.
#include "game/events/buttons/menu_buttons.h"

namespace {

double sprite_page() { return num(frames.instances_Data_editor_3, 3); }

void show_sprite_page() {
    call_script(str_changemenu, str_spriteselect, script_table(sprite_page(), num(frames.instances_Data_editor_3, 16)));
}

void turn_sprite_page() {
    Frames& f = frames;
    set_num(f.instances_Data_editor_3, 3, bounded_page_after_press());
    mark_press_handled();
    slide_from_page_button();
    show_sprite_page();
    lock_menu(5);
    select_next(selected_button());
}

}  // namespace

// The script call and the loop still see the press unhandled: the mark comes after them.
void Frames::button_spriteselect_any_sprite() {
    if (menu_locked() || !button_none_of({&str_scroll_left, &str_scroll_left2, &str_scroll_right, &str_scroll_right2,
                                          &str_return, &str_search, &str_removesearch}))
        return;
    FrameObject* sprite = select_instance(instances_Editor_spritebutton, num(instances_Data_general_4, 11));
    if (!sprite) return;
    lock_menu(5);
    set_str(instances_Data_vars, 0, str(sprite, 2));
    set_num(instances_Data_vars, 10, num(sprite, 2));
    call_script(str_closemenu);
    run_loop<Loop::spritereturn>(1);
    mark_press_handled();
    play_event_sound(str_confirm);
}

void Frames::button_spriteselect_scroll_left() {
    if (!menu_locked()) turn_sprite_page();
}
void Frames::button_spriteselect_scroll_left2() { button_spriteselect_scroll_left(); }
void Frames::button_spriteselect_scroll_right() { button_spriteselect_scroll_left(); }
void Frames::button_spriteselect_scroll_right2() { button_spriteselect_scroll_left(); }

void Frames::button_spriteselect_return() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    call_script(str_closemenu);
}

void Frames::button_spriteselect_search() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_num(instances_Data_editor, 3, 14);
    start_name_entry(str(instances_Data_editor_2, 3));
}

void Frames::button_spriteselect_removesearch() {
    if (menu_locked()) return;
    mark_press_handled();
    lock_menu(5);
    set_str(instances_Data_editor_2, 3, empty_string);
    show_sprite_page();
}
