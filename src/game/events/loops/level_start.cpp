// Starting a level in play ("new": clear the last level's leftovers, seed the random generator,
// load, record the start, let the scripts build the palette, cursor and undo state), and the
// editor's level slots, identifiers and copies.
#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"

namespace {

// A world whose level "109level" counts as cleared only once it is done: a clear left from
// before is taken back (its clear mark, one from the total) and the level marked 2.
void take_back_clear(const RuntimeString& world, const RuntimeString& clears) {
    if (!string_equals(&current_world(), &world) || saved_int(clears, str_109level) != 1) return;
    InstanceList& save = frames.instances_Ini_save;
    ini_set_value(save, clears, str_109level, 0);
    ini_set_value(save, clears, str_total, saved_int(clears, str_total) - 1);
    ini_set_value(save, world, str_109level, 2);
}

// Adds 1 to "levels"/key of the world's data file and gives the new value.
int32_t next_world_counter(const RuntimeString& key) {
    int32_t value = ini_value(frames.instances_Ini_map, str_levels, key) + 1;
    ini_set_value(frames.instances_Ini_map, str_levels, key, value);
    return value;
}

}  // namespace

void Frames::loop_new() {
    if (!group_ingame) return;
    if (group_ingame && num(instances_Data_ending, 5) == 0) {
        set_channel_volume(game_channels, 1, 0);
        set_num(instances_Data_general_2, 13, 0);
    }
    new_clear_units();
    new_log_start();
    new_clear_map();
    if (group_ingame) {
        for (InstanceList* list : {&instances_Letter, &instances_Hud_customtext})
            each_instance(*list, [](FrameObject* o) { o->destroy(); });
    }
    RuntimeString seeding = level_text(str_general, str_seeding);
    if (group_ingame && !seeding.empty()) call_script(str_setseedingtype, level_int(str_general, str_seeding));
    if (group_ingame && seeding.empty())
        call_script(str_setseedingtype, ini_value(instances_Ini_settings, str_settings, str_seeding));
    if (group_ingame && num(instances_Data_log, 2) == 1) call_script(str_resetlogrules);
    if (group_ingame) run_loop<Loop::load>(1);
    if (group_ingame) {
        ini_set_value(instances_Ini_save, current_world(), current_stem() + str__intro, 1);
        ini_set_value(instances_Ini_save, current_world(), str_time, to_int(num(instances_Data_general_3, 3)));
        ini_set_value(instances_Ini_save, current_world(), str_time_frames, to_int(num(instances_Data_general_4, 13)));
    }
    if (group_ingame) call_script(str_createobjectpalette);
    if (group_ingame) call_script(str_code);
    if (group_ingame) call_script(str_mapcursor_load);
    if (group_ingame) {
        call_script(str_undostate, false);
        call_script(str_startblock);
        call_script(str_animate);
        call_script(str_clear);
        call_script(str_undostate, true);
    }
    if (group_ingame) call_script(str_code);
    if (group_ingame) {
        call_script(str_cursorcheck);
        set_num(instances_Data_editor_2, 9, script_int(1));
    }
    new_return_after_win();
    new_clearcount_stage5();
    new_cursor_stage6();
    if (group_ingame && num(instances_Data_general_2, 17) == 2 &&
        saved_int(current_world() + str__clears, current_stem()) == 1 && num(instances_Data_general_2, 19) == 1) {
        int32_t shown = saved_int(current_world() + str__clears, str_total) - 1;
        each_instance(instances_Hud_clearcount, [&](FrameObject* o) { set_num(o, 0, shown); });
    }
    if (group_ingame) call_script(str_do_mod_hook, str_level_start);
    if (group_ingame) take_back_clear(str_museum, str_museum_clears);
    if (group_ingame) take_back_clear(str_museum_m, str_museum_m_clears);
}

void Frames::loop_newlevel_init() {
    if (!group_editor) return;
    newlevel_init_setup();
    // A refused slot leaves the open level its own id.
    if (group_editor && new_level_made && num(instances_Data_editor_4, 22) == 0) {
        int32_t id = next_world_counter(str_rolling_levelid);
        set_num(instances_Data_general_5, 23, id);
        RuntimeString padded = str_0000 + string_from_int(id);
        set_str(instances_Data_general_5, 1, string_right(&padded, 4));
    }
}

void Frames::loop_getlevelslot() {
    if (!group_editor) return;
    if (num(instances_Data_editor_4, 22) == 0) {
        next_world_counter(str_levelid);
        call_script(str_findfreelevelslot);
    }
    if (group_editor && num(instances_Data_editor_4, 22) == 1) call_script(str_findfreelevelslot);
    getlevelslot_format();
}

void Frames::loop_copylevel() {
    if (!group_editor) return;
    call_script(str_findfreelevelslot);
    copylevel_copy_files();
    copylevel_open_copy();
    // Only a copy that was made takes its name: otherwise Ini_levels still holds the open level.
    if (group_editor && level_copy_made) {
        ini_set_string(instances_Ini_levels, str_general, str_name, str(instances_Data_vars, 0));
        int32_t id = next_world_counter(str_rolling_levelid);
        ini_set_string(instances_Ini_levels, str_general, str_levelid, string_from_int(id));
    }
    copylevel_reopen_level();
}

void Frames::loop_getcopyname() {
    if (!group_editor) return;
    call_script(str_getlevelcopyname, str(instances_Data_general, 3));
    set_str(instances_Data_vars, 0, script_string(1));
}

void Frames::loop_basicworlddata() {
    if (!group_editor) return;
    RuntimeString author = ini_string(instances_Ini_map, str_general, str_author);
    set_str(instances_Data_editor_2, 8, author);  // the empty string when the world names none
    set_str(instances_Editor_startselector, 0, ini_string(instances_Ini_map, str_general, str_firstlevel));
    set_str(instances_Editor_mapselector, 0, ini_string(instances_Ini_map, str_general, str_start));
    if (FrameObject* start = instances_Editor_startselector.newest) start->set_colour(palette_colour(4, 2));
    if (FrameObject* map = instances_Editor_mapselector.newest) map->set_colour(palette_colour(2, 4));
}
