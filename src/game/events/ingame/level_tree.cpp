// Maps of the main world (the world named by string 8 of Data_general) that need their own
// handling in the first tick after they are loaded (number 11 of Data_general at 2): the overview
// map "106level" collapses the scripts' level tree; the deep maps "264level", "283level" and
// "304level" rebuild it with their chain of parent maps, named by the script
// "hack_keki_world_langtext", and the first and last of them are marked visited in the save file;
// on "283level" the map cursor leads into "327level"; on "338level" the borders go during the
// screen transition. Two more events report the end of the game as achievements.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/platform_services.h"

namespace {

bool in_main_world() { return string_equals(&world_name(), &str(frames.instances_Data_general, 8)); }
bool on_map(const RuntimeString& name) { return string_equals(&str(frames.instances_Data_general, 2), &name); }
bool load_tick() { return num(frames.instances_Data_general, 11) == 2; }
bool main_world_load_tick() { return load_tick() && in_main_world(); }

// A deep map seen for the first time gets the state 2 (visited) in the world's save group; a
// completed one (3) keeps its state.
void mark_visited(const RuntimeString& map) {
    if (!frames.group_ingame || !main_world_load_tick() || !on_map(map) ||
        ini_value(frames.instances_Ini_save, world_name(), map) >= 2)
        return;
    ini_set_value(frames.instances_Ini_save, world_name(), map, 2);
}

// The names of the maps after "200level", from the script's comma-separated answer; an element
// the answer lacks reads empty.
StringParser* world_names() {
    auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    if (parser) parser->set_source(str(frames.instances_Data_vars, 0));
    return parser;
}
const RuntimeString& tree_world_name(StringParser* parser, int32_t i) {
    return parser ? parser->get_element(i) : empty_string;
}

bool rebuilds_on(const RuntimeString& map) { return frames.group_ingame && main_world_load_tick() && on_map(map); }

}  // namespace

void Frames::level_tree_collapse() {
    if (group_ingame && load_tick() && num(instances_Data_general_2, 17) < 4 && num(instances_Data_editor, 14) == 0 &&
        in_main_world() && on_map(str_106level))
        call_script(str_collapseleveltree);
}

void Frames::level_tree_mark_264() { mark_visited(str_264level); }

void Frames::level_tree_mark_304() { mark_visited(str_304level); }

void Frames::level_tree_world_names() {
    if (!group_ingame || !main_world_load_tick()) return;
    call_script(str_hack_keki_world_langtext, str_264level_mapid, str_283level_mapid);
    set_str(instances_Data_vars, 0, script_string(1));
}

void Frames::level_tree_rebuild_264() {
    if (!rebuilds_on(str_264level)) return;
    StringParser* names = world_names();
    call_script(str_rebuildleveltree, script_table(str_200level, str_264level),
                script_table(str_QMARK_QMARK_QMARK, tree_world_name(names, 1)));
}

void Frames::level_tree_rebuild_283() {
    if (!rebuilds_on(str_283level)) return;
    StringParser* names = world_names();
    call_script(str_rebuildleveltree, script_table(str_200level, str_264level, str_283level),
                script_table(str_QMARK_QMARK_QMARK, tree_world_name(names, 1), tree_world_name(names, 2)));
}

void Frames::level_tree_rebuild_304() {
    if (!rebuilds_on(str_304level)) return;
    StringParser* names = world_names();
    call_script(
        str_rebuildleveltree, script_table(str_200level, str_264level, str_283level, str_304level),
        script_table(str_QMARK_QMARK_QMARK, tree_world_name(names, 1), tree_world_name(names, 2), str_LT_empty_GT));
}

void Frames::achievement_done_marker() {
    if (group_ingame)
        set_achievement_when(num(instances_Data_ending, 7) == 3 && num(instances_Data_ending, 1) == 5, str_KEKI_DONE);
}

void Frames::achievement_end_marker() {
    if (group_ingame)
        set_achievement_when(num(instances_Data_ending, 0) == 3 && num(instances_Data_ending, 1) == 900, str_KEKI_END);
}

void Frames::level_tree_cursor_283() {
    if (!group_ingame || !main_world_load_tick() || !on_map(str_283level) ||
        !select_where(qualifier_1, [](FrameObject* o) { return string_equals(&str(o, 2), &str_cursor); }))
        return;
    int32_t stored = ini_value(instances_Ini_save, world_name(), str_327level);
    for_selected(qualifier_1, [&](FrameObject* o, int32_t) {
        set_str(o, 3, str_327level);
        set_str(o, 4, str_whoa);
        set_num(o, 13, 2);
        set_num(o, 11, stored);
        set_num(o, 12, 0);
    });
}

void Frames::level_tree_hide_borders_338() {
    if (group_ingame && num(instances_Data_general_3, 18) == 2 && in_main_world() && on_map(str_338level))
        every_set_visible(instances_edge, false);
}
