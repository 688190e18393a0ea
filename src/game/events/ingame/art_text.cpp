// The lettering of "Secret_art" objects: when an object's text (string 0) differs from the text it
// last wrote (string 1), the art letters are cleared and the text written again by the scripts, once
// per tick whatever the number of changed objects, with the text of the first of them.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

bool select_changed_art() {
    return select_where(frames.instances_Secret_art,
                        [](FrameObject* o) { return !string_equals(&str(o, 1), &str(o, 0)); });
}

}  // namespace

void Frames::art_text_clear() {
    if (group_ingame && select_changed_art()) call_script(str_clearletters, str_arttext);
}

void Frames::art_text_write() {
    if (!group_ingame || !select_changed_art()) return;
    for_selected(instances_Secret_art, [](FrameObject* o, int32_t) { set_str(o, 1, str(o, 0)); });
    const double half_tile = num(instances_Data_general, 9) * 0.5;
    call_script(str_writetext, str(first_selected(instances_Secret_art), 0), 0, half_tile, half_tile, str_arttext,
                false, 3);
}
