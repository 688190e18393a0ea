// The script hooks of a level's first tick, while number 11 of Data_general is 1 (the last hook
// moves it on to 2, so each runs once); the level-name strings kept in step with the editor's
// state; and the units of qualifier_0 marked as seen.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

bool level_starting() { return num(frames.instances_Data_general, 11) == 1; }

// The name events act only while no transition runs (number 18 of Data_general_3 is 0), by where
// play was started (number 14 of Data_editor: 1 a test play, 2 or more an upload or shared level).
bool naming_in_context(bool shared) {
    double context = num(frames.instances_Data_editor, 14);
    return num(frames.instances_Data_general_3, 18) == 0 && (shared ? context >= 2 : context == 1);
}

}  // namespace

void Frames::level_start_unit_map() {
    if (!group_ingame || !level_starting()) return;
    call_script(str_setunitmap);
    call_script(str_dynamictiling);
}

void Frames::level_start_open_levels() {
    if (group_ingame && level_starting() && exists(instances_level)) call_script(str_openlevels);
}

void Frames::level_name_clear_on_one() {
    if (group_ingame && naming_in_context(false) && !str(instances_Data_general, 6).empty())
        set_str(instances_Data_general, 6, empty_string);
}

void Frames::level_name_none_marker() {
    if (!group_ingame || !naming_in_context(true)) return;
    const RuntimeString& editor_name = str(instances_Data_editor_2, 4);
    const RuntimeString& marker = str(instances_Data_general, 6);
    if (editor_name.empty() || marker.empty() || string_equals(&marker, &str__NONE_)) return;
    set_str(instances_Data_general, 6, str__NONE_);
    set_str(instances_Data_general, 3, str(instances_Data_general, 3) + str_SP_LPAREN + editor_name + str_RPAREN);
}

void Frames::level_name_clear_on_two() {
    if (group_ingame && naming_in_context(true) && str(instances_Data_editor_2, 4).empty() &&
        !str(instances_Data_general, 6).empty())
        set_str(instances_Data_general, 6, empty_string);
}

void Frames::level_start_block() {
    if (!group_ingame || !level_starting()) return;
    select_all_qualifier(&qualifier_1);
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { set_flag(o, 17, false); });
    call_script(str_startblock, true);
}

void Frames::level_start_vision() {
    if (!group_ingame || !level_starting()) return;
    call_script(str_visionblock);
    set_num(instances_Data_general, 11, 2);
    set_flag(instances_Data_general, 6, false);
}

void Frames::unit_mark_seen() {
    if (group_ingame && select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 0; }))
        for_selected(qualifier_0, [](FrameObject* o, int32_t) { set_num(o, 0, 1); });
}
