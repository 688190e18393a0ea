// The world map's cursor and the menu "enterlevel_multiple". The map scripts decide what the cursor
// does ("mapcursor_levelstart" after a load, "mapcursor_enter" on confirm); these events call them,
// swap the level once the entry transition reaches its turning point (number 19 of Data_general is
// 9), and run the menu that opens where several levels share the cursor's place: a selector
// (number 0 of Intro_selector: 0 the "return" button, 1 and up the level buttons) moved with left
// and right and wrapped into 0 .. number 4 of Data_editor_2, and the ways out of the menu. The
// level buttons are named "index,level" and carry "MultipleLevels" in string 1.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

double selector_index() { return num(frames.instances_Intro_selector, 0); }
bool in_multi_menu() { return menu_is(str_enterlevel_multiple); }
bool menu_ready() { return general(14) == 0; }

// Leaving the menu: the input cooldown, the confirm control held back until released.
void take_input() {
    set_num(frames.instances_Data_general, 14, 5);
    set_num(frames.instances_Data_general, 3, -1);
}

void hide_pause_menu() {
    newest_set_visible(frames.instances_Intro_selector, false);
    set_num(frames.instances_Intro_selector, 0, 0);
    newest_set_visible(frames.instances_Pausemenu_background, false);
}

void close_menu() {
    take_input();
    call_script(str_closemenu);
    hide_pause_menu();
}

// Entering a level of the menu: the unlock sequence starts over, then the loop "enterlevel" enters
// the level that number 0 of Data_vars names.
void enter_level_from_menu(bool name_from_first_button) {
    take_input();
    hide_pause_menu();
    set_num(frames.instances_Data_general_2, 17, 0);
    set_num(frames.instances_Data_general_2, 18, 0);
    if (name_from_first_button) {
        if (auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest)) {
            parser->set_source(str(first_selected(frames.instances_Editor_editorbutton), 0));
            set_num(frames.instances_Data_vars, 0, string_to_number(parser->get_element(2)));
        } else {
            set_num(frames.instances_Data_vars, 0, 0);
        }
    }
    call_script(str_closemenu);
    frames.run_loop<Loop::enterlevel>(1);
}

// The buttons named `name` (or, with `other`, not named so) that were clicked.
bool clicked_button(const RuntimeString& name, bool other) {
    return select_where(frames.instances_Editor_editorbutton,
                        [&](FrameObject* o) { return string_equals(&str(o, 0), &name) != other; }) &&
           menu_ready() &&
           filter(frames.instances_Editor_editorbutton, [](FrameObject* o) { return num(o, 14) == 1; });
}

void place_selector_at(FrameObject* button) {
    FrameObject* selector = frames.instances_Intro_selector.newest;
    if (!selector) return;
    selector->set_x(to_int(button->get_box_edge(0) - general(9) * 0.6));
    selector->set_y(position_y(button));
}

void step_selector(double step) {
    add_num(frames.instances_Intro_selector, 0, step);
    set_num(frames.instances_Data_general_2, 21, 10);
    play_variant_sound("click_", 5, true);
}

}  // namespace

void Frames::map_cursor_level_start() {
    if (group_ingame && general(11) == 2 && general(2) == 0 &&
        select_where(qualifier_1, [](FrameObject* o) { return num(o, 11) > 1; }))
        call_script(str_mapcursor_levelstart);
}

void Frames::map_cursor_enter() {
    if (!group_ingame || control(8) != 1 || num(instances_Data_general_3, 24) != 0 || general(2) != 0 ||
        general(14) != 0 || general(0) != 0 || exists(instances_Transition_blob) || !menu_is(str_ingame) ||
        general(18) != 0 || num(instances_Data_editor, 14) != 0)
        return;
    call_script(str_mapcursor_enter, fixed_value(newest(instances_Data_vars)));
    set_num(instances_Data_general, 14, 5);
}

void Frames::map_level_change() {
    if (!group_ingame || general(19) != 9 || general(17) != 2 || !menu_is(str_ingame)) return;
    call_script(str_clearunits);
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    set_num(instances_Data_general, 14, 10);
    set_num(instances_Data_general, 18, 0);
    run_loop<Loop::showlevelintro>(1);
}

void Frames::map_reveal_opened_levels() {
    if (group_ingame && general(2) == 0)
        each_where(
            instances_level, [](FrameObject* o) { return num(o, 11) > 0 && !flag(o, 25); },
            [](FrameObject* o) { o->set_visible(true); });
}

void Frames::multi_level_backdrop() {
    if (!group_ingame || !in_multi_menu()) return;
    show_backdrop();
    newest_set_visible(instances_Intro_selector, true);
}

void Frames::multi_level_selector_on_level() {
    if (group_ingame && in_multi_menu() && selector_index() > 0 &&
        select_where(instances_Editor_editorbutton,
                     [](FrameObject* o) { return string_equals(&str(o, 1), &str_MultipleLevels); }))
        for_each_selected(instances_Editor_editorbutton, foreach_multiple_level_selector_slot,
                          [this] { foreach_multiple_level_selector(); });
}

void Frames::multi_level_selector_on_return() {
    if (group_ingame && in_multi_menu() && selector_index() == 0 &&
        select_where(instances_Editor_editorbutton, [](FrameObject* o) {
            return string_equals(&str(o, 0), &str_return) && string_equals(&str(o, 1), &str_MultipleLevels);
        }))
        place_selector_at(first_selected(instances_Editor_editorbutton));
}

void Frames::multi_level_left() {
    if (group_ingame && in_multi_menu() && control(19) < 0 && num(instances_Data_general_2, 21) == 0)
        step_selector(-1);
}

void Frames::multi_level_right() {
    if (group_ingame && in_multi_menu() && control(19) > 0 && num(instances_Data_general_2, 21) == 0)
        step_selector(+1);
}

void Frames::multi_level_wrap_below() {
    if (group_ingame && in_multi_menu() && selector_index() < 0)
        set_num(instances_Intro_selector, 0, num(instances_Data_editor_2, 4));
}

void Frames::multi_level_wrap_above() {
    if (group_ingame && in_multi_menu() && selector_index() > num(instances_Data_editor_2, 4))
        set_num(instances_Intro_selector, 0, 0);
}

void Frames::multi_level_click_return() {
    if (group_ingame && in_multi_menu() && clicked_button(str_return, false)) close_menu();
}

void Frames::multi_level_back() {
    if (group_ingame && in_multi_menu() && menu_ready() && control(5) == 1) close_menu();
}

void Frames::multi_level_confirm_return() {
    if (group_ingame && in_multi_menu() && selector_index() == 0 && menu_ready() && control(8) == 1) close_menu();
}

void Frames::multi_level_click_level() {
    if (group_ingame && in_multi_menu() && clicked_button(str_return, true)) enter_level_from_menu(true);
}

// The level under the selector: number 0 of Data_vars as the selector's event left it this tick.
void Frames::multi_level_confirm_level() {
    if (group_ingame && in_multi_menu() && selector_index() > 0 && menu_ready() && control(8) == 1)
        enter_level_from_menu(false);
}
