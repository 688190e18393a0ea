// The end of every pass of "buttonpress": whatever the events did, the scripts hear which button
// was pressed. Of the four button types, the one that holds the pressed instance (number 11 of
// Data_general_4, a fixed value) starts the button's press timer (number 13) and tells them.
#include "game/frame/state.h"

namespace {

void notify_button_clicked(InstanceList& buttons) {
    FrameObject* button = select_instance(buttons, num(frames.instances_Data_general_4, 11));
    if (!button) return;
    set_num(button, 13, 5);
    call_script(str_buttonclicked, str(button, 0), fixed_value(button));
}

}  // namespace

void Frames::buttonclicked_editorbutton() { notify_button_clicked(instances_Editor_editorbutton); }
void Frames::buttonclicked_spritebutton() { notify_button_clicked(instances_Editor_spritebutton); }
void Frames::buttonclicked_levelbutton() { notify_button_clicked(instances_Editor_levelbutton); }
void Frames::buttonclicked_objlistbutton() { notify_button_clicked(instances_Editor_objlistbutton); }
