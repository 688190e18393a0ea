// The tick's last word on what the editor shows: placed objects in state 2 vanish while a map
// selection exists and the cursor is off the map, and the current-object list's direction buttons
// (with their frames and icons) give way to the controller.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

void hide_direction_button(const RuntimeString& name) {
    Frames& f = frames;
    if (!menu_is(str_currobjlist) || num(f.instances_Data_controls_editor, 2) != 1) return;
    if (!select_where(f.instances_Editor_editorbutton, [&](FrameObject* o) { return str_is(o, 0, name); })) return;
    FrameObject* button = first_selected(f.instances_Editor_editorbutton);
    auto belongs = [button](FrameObject* o) { return holds(o, 0, button); };
    if (!select_where(f.qualifier_11, belongs) || !select_where(f.instances_Editor_ebutton_icon, belongs)) return;
    if (!filter(f.instances_Editor_editorbutton, [](FrameObject* o) { return is_shown(o); })) return;
    for_selected(f.instances_Editor_editorbutton, [](FrameObject* o, int32_t) {
        set_num(o, 12, 1);
        o->set_visible(false);
    });
    show_selected(f.qualifier_11, false);
    show_selected(f.instances_Editor_ebutton_icon, false);
}

}  // namespace

void Frames::editor_selection_hide_state2() {
    if (!menu_is(str_editor) || num(instances_Data_editor_4, 21) != 1) return;
    if (num(instances_Editor_tileplacer, 3) >= 0 && num(instances_Editor_tileplacer, 4) >= 0) return;
    if (select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 2; })) show_selected(qualifier_0, false);
}

void Frames::editor_dirbutton_hide_right() { hide_direction_button(str_dir_right); }
void Frames::editor_dirbutton_hide_up() { hide_direction_button(str_dir_up); }
void Frames::editor_dirbutton_hide_left() { hide_direction_button(str_dir_left); }
void Frames::editor_dirbutton_hide_down() { hide_direction_button(str_dir_down); }
