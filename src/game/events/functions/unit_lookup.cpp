// Script functions that answer the scripts' questions about the objects of the level: which
// units exist, which unit has an identifier, a position or a name, which paths, decorations and
// special objects there are, and which system objects the scripts must leave alone. Lists reach
// the script as one table of fixed values, in the order of the selection: a qualifier's lists in
// turn, newest instance first within each.
//
// The qualifiers used: qualifier_1 the in-game units, qualifier_0 the level objects, qualifier_9
// the special group (named by string variable 1), qualifier_4 the title objects, qualifier_6 and
// qualifier_5 the two groups of effect objects.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"

namespace {

// A unit removed by the removal functions carries flag 15; the lookups pass it over.
bool unmarked(FrameObject* o) { return !flag(o, 15); }

}  // namespace

void Frames::MF_getunits() {
    if (!group_ingame) return;
    begin_lua_result_table();
    select_all_qualifier(&qualifier_1);
    for_each_selected(qualifier_1, push_unit_fixed_slot, [this] { push_unit_fixed(); });
    end_lua_result_table();
}

void Frames::MF_findunit_fixed() {
    if (held_instance(qualifier_1, get_lua_arg_number(1))) push_lua_result_bool(1);
    push_lua_result_bool(0);
}

// MF_findunit_editor(name, x, y, layer): the level objects of that name on the cell, one fixed
// value each, then 0. String variable 0 of Data_vars keeps the name of the last one examined.
void Frames::MF_findunit_editor() {
    double x = get_lua_arg_number(2), y = get_lua_arg_number(3), layer = get_lua_arg_number(4);
    if (select_where(qualifier_0, [&](FrameObject* o) {
            return num(o, 3) == x && num(o, 4) == y && num(o, 8) == layer && num(o, 0) != 4;
        }))
        for_each_selected(qualifier_0, find_unit_editor_result_slot, [this] { find_unit_editor_result(); });
    push_lua_result_int(0);
}

void Frames::MF_findlevelunit() {
    if (!group_ingame) return;
    RuntimeString name = get_lua_arg_string(1);
    begin_lua_result_table();
    if (!name.empty() &&
        select_where(qualifier_1, [&](FrameObject* o) { return unmarked(o) && string_equals(&str(o, 3), &name); }))
        for_each_selected(qualifier_1, push_level_unit_fixed_slot, [this] { push_level_unit_fixed(); });
    end_lua_result_table();
}

// MF_findfixed(unit): in game the unit itself when it is not removed, then nil; the unit's cell
// as {x, y} unless it belongs to the vision view; and always {-1, -1}.
void Frames::MF_findfixed() {
    FrameObject* unit = script_arg_instance(1);
    if (group_ingame) {
        if (unit && unmarked(unit)) push_fixed(unit);
        push_lua_result_nil();
    }
    if (unit && num(unit, 0) != 4) {
        begin_lua_result_table();
        push_lua_result_number(num(unit, 3));
        push_lua_result_number(num(unit, 4));
        end_lua_result_table();
    }
    begin_lua_result_table();
    push_lua_result_int(-1);
    push_lua_result_int(-1);
    end_lua_result_table();
}

void Frames::MF_getfixed() {
    if (!group_ingame) return;
    double id = get_lua_arg_number(1);
    if (select_where(qualifier_0, [&](FrameObject* o) { return unmarked(o) && num(o, 20) == id; }))
        push_fixed(first_selected(qualifier_0));
    push_lua_result_nil();
}

void Frames::MF_findpaths() {
    if (!group_ingame) return;
    double x = get_lua_arg_number(1), y = get_lua_arg_number(2);
    begin_lua_result_table();
    if (select_where(instances_path, [&](FrameObject* o) { return num(o, 3) == x && num(o, 4) == y && unmarked(o); }))
        for_each_selected(instances_path, find_paths_result_slot, [this] { find_paths_result(); });
    end_lua_result_table();
}

void Frames::MF_findpath_id() {
    if (!group_ingame) return;
    double id = get_lua_arg_number(1);
    if (select_where(instances_path, [&](FrameObject* o) { return num(o, 16) == id && unmarked(o); }))
        push_fixed(first_selected(instances_path));
    push_lua_result_nil();
}

void Frames::MF_findgates() {
    if (!group_ingame) return;
    begin_lua_result_table();
    if (select_where(instances_path, unmarked))
        for_each_selected(instances_path, find_gates_result_slot, [this] { find_gates_result(); });
    end_lua_result_table();
}

void Frames::MF_findspecial() {
    RuntimeString name = get_lua_arg_string(1);
    begin_lua_result_table();
    if (select_where(qualifier_9, [&](FrameObject* o) { return string_equals(&str(o, 1), &name); }))
        for_each_selected(qualifier_9, find_special_result_slot, [this] { find_special_result(); });
    end_lua_result_table();
}

void Frames::MF_finddecor() {
    double id = get_lua_arg_number(1);
    if (select_where(instances_Level_decor, [&](FrameObject* o) { return num(o, 0) == id; }))
        push_fixed(first_selected(instances_Level_decor));
}

// MF_getlist_system(): the objects the scripts must leave alone: the data objects, the screen
// anchors and covers, the title objects and effect objects, and the level's edges. A title
// object, and an effect object of both effect groups, is listed twice.
void Frames::MF_getlist_system() {
    begin_lua_result_table();
    for (InstanceList* list :
         {&instances_Data_general, &instances_Data_vars, &instances_Data_colours, &instances_Data_general_2,
          &instances_Data_editor, &instances_Data_controls, &instances_Data_controls_editor, &instances_Data_general_3,
          &instances_Data_editor_2, &instances_Data_sprite, &instances_Data_ending, &instances_Data_general_4,
          &instances_Data_editor_3, &instances_Data_log, &instances_Data_controls_editor_2, &instances_Data_general_5,
          &instances_Data_editor_4, &instances_Data_controls_editor_3, &instances_Data_3d,
          &instances_Pausemenu_background, &instances_Editor_Topleft, &instances_Game_topleft,
          &instances_Game_bordercover, &instances_Game_bordercover_2})
        if (list->newest) push_fixed(list->newest);
    for (const Qualifier* group : {&qualifier_4, &qualifier_6, &qualifier_4, &qualifier_5})
        if (select_where(*group, unmarked))
            for_each_selected(*group, push_current_fixed_slot, [this] { push_current_fixed(); });
    if (select_where(instances_edge, unmarked))
        for_each_selected(instances_edge, push_current_fixed_slot, [this] { push_current_fixed(); });
    end_lua_result_table();
}

// MF_getlist_unit(name) and MF_getlist_special(name): the unremoved objects of the group; the
// pass keeps those of the object name (all of them for an empty name).
void Frames::MF_getlist_unit() {
    begin_lua_result_table();
    if (select_where(qualifier_0, unmarked))
        for_each_selected(qualifier_0, push_named_instances_slot, [this] { push_named_instances(); });
    end_lua_result_table();
}

void Frames::MF_getlist_special() {
    begin_lua_result_table();
    if (select_where(qualifier_9, unmarked))
        for_each_selected(qualifier_9, push_named_instances_slot, [this] { push_named_instances(); });
    end_lua_result_table();
}

// MF_totalunitcount(): the instances of the level-object lists, removed and dying ones included.
void Frames::MF_totalunitcount() {
    if (!group_ingame) return;
    int32_t total = 0;
    for (InstanceList** l = qualifier_0.lists; l && *l; ++l) total += (*l)->instance_count();
    push_lua_result_int(total);
}

void Frames::MF_pickedtile() { push_lua_result_string(str(instances_Editor_levelplacer, 0)); }

void Frames::MF_checkcustompathobject() {
    if (!group_ingame) return;
    double id = get_lua_arg_number(1);
    if (!select_where(instances_path, [&](FrameObject* o) { return num(o, 16) == id; })) return;
    FrameObject* path = first_selected(instances_path);
    push_lua_result_string(str(path, 5));
    push_lua_result_string(str(path, 6));
}
