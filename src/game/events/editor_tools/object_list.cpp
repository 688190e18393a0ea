// The current-object list "currobjlist": a click picks the object of a button (and leaves the
// select tool), the button of the object in hand is looked up, the object in hand is dropped when
// it leaves the list, and the switched-on tags of the tag filter are collected.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// The clicked button (number 22 of Data_editor_3) of an idle list: no drag (number 2), no lock,
// no left Control and nothing dragged on the map (number 13 of Data_editor).
FrameObject* clicked_list_button() {
    Frames& f = frames;
    if (!menu_is(str_currobjlist)) return nullptr;
    FrameObject* button = held_instance(f.instances_Editor_objlistbutton, num(editor3(), 22));
    if (!button || num(editor3(), 2) != 0 || menu_locked() || lctrl_held() || num(editor(), 13) != 0) return nullptr;
    return button;
}

}  // namespace

void Frames::loop_currobjlist_click() {
    if (!group_editor) return;
    currobjlist_click_reset_tool();
    currobjlist_click_pick();
    currobjlist_pick();
}

void Frames::currobjlist_click_reset_tool() {
    if (!group_editor || !clicked_list_button() || tool() != 4) return;
    set_num(editor2(), 13, 0);
    show_chosen_tool(0);
}

// The picked object goes in hand, to the front of the hotbar and into the cursor preview.
void Frames::currobjlist_click_pick() {
    if (!group_editor) return;
    FrameObject* button = clicked_list_button();
    if (!button || num(editor(), 1) != 0) return;
    lock_menu(10);
    spread_control_icons();
    ask_pick_object(button);
    const RuntimeString name = script_string(1);
    const int32_t value5 = script_int(2), value6 = script_int(3);
    FrameObject* placer = newest(instances_Editor_levelplacer);
    set_str(placer, 0, name);
    set_num(placer, 5, value5);
    set_num(placer, 6, value6);
    set_str(editor(), 9, current_object());
    run_loop<Loop::hotbar_updateslot>(1);
    call_script(str_closemenu);
    run_loop<Loop::updatecursor>(1);
    run_loop<Loop::hotbar_pickselected>(1);
    every_set_visible(instances_Pausemenu_background, false);
    every_set_visible(instances_Intro_selector, false);
}

// Numbers 20 and 21 of Data_editor_3 take the grid cell of the button of the object in hand; with
// several, the last visited wins.
void Frames::loop_currobjlist_oldtile() {
    if (!group_editor) return;
    select_all(&instances_Editor_objlistbutton);
    for_each_selected(instances_Editor_objlistbutton, objlist_button_lookup_slot, [this] { objlist_button_lookup(); });
}

// The object removed from the list (string 0 of Data_vars) was the one in hand: the hand empties.
void Frames::loop_currobjlist_removalcheck() {
    if (!group_editor || !string_equals(&current_object(), &str(instances_Data_vars, 0))) return;
    FrameObject* placer = newest(instances_Editor_levelplacer);
    set_str(placer, 0, empty_string);
    for (int k : {5, 6, 3, 4}) set_num(placer, k, -1);
    set_str(editor(), 9, current_object());
    run_loop<Loop::updatecursor>(1);
}

// The tags come as elements of the table argument that the caller has opened, and as a list with a
// comma after each in string 7 of Data_editor_4.
void Frames::loop_objlist_tags_get() {
    if (!group_editor) return;
    set_str(editor4(), 7, empty_string);
    objlist_tags_collect();
}

void Frames::objlist_tags_collect() {
    if (!group_editor) return;
    if (!select_where(instances_Editor_editorbutton, [](FrameObject* o) {
            return !str_is(o, 0, str_return) && !str_is(o, 0, str_cleartags) && num(o, 16) == 1 &&
                   str_is(o, 1, str_EditorObjectList_tags);
        }))
        return;
    for_each_selected(instances_Editor_editorbutton, objlist_tag_collect_slot, [this] { objlist_tag_collect(); });
}
