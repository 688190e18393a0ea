// A name entry starting: the old level texts go first. Number 22 of Data_general_4 says which
// kind of text object carries them: letters (0) or custom texts (1).
#include "game/frame/state.h"
#include "objects/data_objects.h"

void Frames::givename_remove_level_letters() {
    if (!group_editor || num(instances_Data_general_4, 22) != 0) return;
    destroy_where(instances_Letter, [](FrameObject* o) { return str_is(o, 0, str_leveltext); });
}

void Frames::givename_remove_level_custom_texts() {
    if (!group_editor || num(instances_Data_general_4, 22) != 1) return;
    destroy_where(instances_Hud_customtext, [](FrameObject* o) { return str_is(o, 1, str_leveltext); });
}
