// Small loops of the editor: the start-world button of the start settings toggled (number 12 of
// the button, from the setting in number 18 of Data_editor_2), and the object editor's left-over
// number widget removed.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// Sets number 12 of the "editor_start_world" buttons and recolours; nothing when there is none.
void mark_start_world_button(double value) {
    if (each_where(frames.instances_Editor_editorbutton,
                   [](FrameObject* o) { return str_is(o, 0, str_editor_start_world); },
                   [&](FrameObject* o) { set_num(o, 12, value); }))
        call_script(str_updatecolours);
}

}  // namespace

void Frames::loop_unlockworlds() {
    if (group_editor && num(instances_Data_editor_2, 18) == 0) mark_start_world_button(1);
    if (group_editor && num(instances_Data_editor_2, 18) == 1) mark_start_world_button(0);
}

void Frames::loop_removelevelnum_hack() {
    if (group_editor) destroy_where(instances_Editor_number, [](FrameObject* o) { return str_is(o, 0, str_objectedit); });
}
