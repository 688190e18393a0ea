// Level slots of a world: the names that a slot number gives a level, a new level in a free
// slot, and a copy of the open level into another. A slot that already holds a level is never
// written over here: the scripts choose free slots, and when one turns out taken the new level
// or the copy is refused with a log line.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

RuntimeString slot_stem(int32_t n) { return string_from_int(n) + str_level; }

// True when the slot's data file or map is already on disk.
bool slot_taken(const RuntimeString& stem) {
    RuntimeString data = world_file(stem, str_DOT_ld), map = world_file(stem, str_DOT_l);
    return data.empty() || map.empty() || file_exists(data.view()) || file_exists(map.view());
}

// Puts "levels"/levelid of the world's data file back to its text before (absent when it was).
void restore_level_counter(const RuntimeString& before) {
    if (!before.empty())
        ini_set_string(frames.instances_Ini_map, str_levels, str_levelid, before);
    else if (INI* world = newest_ini(frames.instances_Ini_map))
        world->delete_item(str_levels, str_levelid);
}

}  // namespace

void Frames::getlevelslot_format() {
    if (!group_editor) return;
    int32_t n = script_int(1);
    set_str(instances_Data_editor, 3, slot_stem(n));
    set_str(instances_Data_general, 2, slot_stem(n));
    RuntimeString padded = str_0000 + string_from_int(n);
    set_str(instances_Data_colours, 2, string_right(&padded, 4));
}

void Frames::newlevel_init_setup() {
    new_level_made = false;
    if (!group_editor) return;
    RuntimeString old_map = str(instances_Data_editor, 3), old_data = str(instances_Data_general, 2),
                  old_code = str(instances_Data_colours, 2);
    RuntimeString old_counter = ini_string(instances_Ini_map, str_levels, str_levelid);
    run_loop<Loop::getlevelslot>(1);
    if (slot_taken(str(instances_Data_general, 2)) || slot_taken(str(instances_Data_editor, 3))) {
        // The open level stays as it was, so that nothing is saved into the taken slot. The world's
        // level counter was raised before the scripts chose the slot (they may read it): it goes back.
        log_line("Level slot ", str(instances_Data_general, 2), " of world ", current_world(),
                 " is taken or unusable; no new level is made there");
        set_str(instances_Data_editor, 3, old_map);
        set_str(instances_Data_general, 2, old_data);
        set_str(instances_Data_colours, 2, old_code);
        restore_level_counter(old_counter);
        set_num(instances_Data_editor, 7, 5);
        return;
    }
    new_level_made = true;
    set_num(instances_Data_general, 10, 26);
    set_num(instances_Data_general, 12, 20);
    set_num(instances_Data_editor, 3, 0);
    ini_load(instances_Ini_levels, editor_data_file());
    if (TileMap* map = tile_map("Making a new level"))
        make_empty_editor_map(*map, to_int(num(instances_Data_general, 10)), to_int(num(instances_Data_general, 12)));
    set_num(instances_Data_editor, 8, 0);
    set_num(instances_Data_editor, 7, 5);
    run_loop<Loop::roomsize>(1);
    call_script(str_changemenu, str_editor);
    editor_map_made = true;
    run_loop<Loop::loadeditor>(1);
    editor_map_made = false;
    set_str(instances_Data_editor_2, 6, str_keki);
    set_str(instances_Data_editor_2, 4, ini_string(instances_Ini_settings, str_editor, str_author));
    set_str(instances_Data_editor_2, 7, empty_string);
    set_num(instances_Data_editor_2, 2, 0);
    set_num(instances_Data_editor_2, 1, 0);
    set_num(instances_Data_editor_3, 8, 0);
    set_str(instances_Data_editor_2, 5, empty_string);
}

void Frames::copylevel_copy_files() {
    level_copy_made = false;
    if (!group_editor) return;
    level_copy_slot = script_int(1);  // the slot "findfreelevelslot" chose
    RuntimeString target = slot_stem(level_copy_slot);
    if (slot_taken(target)) {
        log_line("Level slot ", target, " of world ", current_world(), " is taken or unusable; the level is not copied");
        return;
    }
    // The map, the picture and the data file last, as a save writes them, and as one set: a copy
    // that fails leaves no file in the slot.
    const RuntimeString* const extensions[] = {&str_DOT_l, &str_DOT_png, &str_DOT_ld};
    RuntimeString sources[3], copies[3];
    FileCopy files[3];
    size_t count = 0;
    bool named = true;
    for (const RuntimeString* extension : extensions) {
        RuntimeString& from = sources[count] = editor_level_file(*extension);
        RuntimeString& to = copies[count] = world_file(target, *extension);
        // A level without a picture is copied without one.
        if (extension == &str_DOT_png && !from.empty() && !file_exists(from.view())) continue;
        named = named && !from.empty() && !to.empty();
        files[count++] = {from.view(), to.view()};
    }
    if (!named || !copy_files({files, count})) {
        log_line("Could not copy the level ", editor_level_file(str_DOT_ld), " to slot ", target, " of world ",
                 current_world(), "; the level is not copied");
        return;
    }
    ini_set_value(instances_Ini_map, str_levels, str_levelid, level_copy_slot);
    level_copy_made = true;
}

void Frames::copylevel_open_copy() {
    if (group_editor && level_copy_made) ini_load(instances_Ini_levels, world_file(slot_stem(level_copy_slot), str_DOT_ld));
}

void Frames::copylevel_reopen_level() {
    if (group_editor) ini_load(instances_Ini_levels, editor_level_file(str_DOT_ld));
}
