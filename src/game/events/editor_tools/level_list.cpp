// Back from a level to the editor's level list, the level size read from the size counters, and
// the script mods of a world's level pack.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "frame/frame.h"

namespace {

// The first level-size counter named `name` sets the size variable k of Data_general to its
// shown number + 2 (the border ring).
void read_size_counter(const RuntimeString& name, int k) {
    // Only the first matching counter counts, and nothing changes when none exists. For example, a
    // width counter showing 33 sets number 10 to 35.
    if (select_where(frames.instances_Editor_counter, [&](FrameObject* o) { return str_is(o, 0, name); }))
        set_num(frames.instances_Data_general, k, num(first_selected(frames.instances_Editor_counter), 0) + 2);
}

}  // namespace

void Frames::returntolevellist_reset() {
    if (!group_editor) return;
    // The music folder goes back to the default, and number 3 of Data_colours goes back to 0, the
    // value that set_world_music_path needs to be 1.
    set_str(instances_Data_general_2, 7, str_Data_BS_Music_BS);
    set_num(instances_Data_colours, 3, 0);
    set_num(instances_Data_editor_3, 14, 0);
    set_str(instances_Data_editor_3, 8, current_stem());
    run_loop<Loop::clear>(1);
    // Selectors are first marked as being at no cell (-1, -1), then placed at the fixed frame
    // point (9, -117).
    each_instance(instances_Editor_selector, [](FrameObject* o) {
        set_num(o, 3, -1);
        set_num(o, 4, -1);
    });
    each_instance(instances_Editor_selector, [](FrameObject* o) { o->set_position(9, -117); });
    call_script(str_clearunits);
    call_script(str_clearobjlist);
    every_set_visible(instances_Pausemenu_background, false);
    call_script(str_closemenu);
    call_script(str_changemenu, str_level, num(instances_Data_editor_3, 3));
    set_num(instances_Data_editor, 7, 5);
    editor_tools::cursor_to_mouse_tile();
    set_num(instances_Editor_tileplacer, 6, 1);
    destroy_all(instances_Editor_levelnum);
    every_set_visible(instances_Editor_tileplacer, false);
    // The default size of 35 by 20 stands unless the changelevelsize events find the level-size
    // counters.
    set_num(instances_Data_general, 10, 35);
    set_num(instances_Data_general, 12, 20);
    // The hotbar slot becomes -1, which means no slot is chosen.
    set_num(instances_Data_editor_4, 0, -1);
    run_loop<Loop::changelevelsize>(1);
    run_loop<Loop::bordercover>(1);
    destroy_all(instances_Editor_number);
    set_num(instances_Data_editor, 1, 0);
    // The brush returns to normal tiles, on the remembered tile layer.
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
}

void Frames::changelevelsize_read_width() {
    if (group_editor) read_size_counter(str_levelw, 10);
}

void Frames::changelevelsize_read_height() {
    if (group_editor) read_size_counter(str_levelh, 12);
}

void Frames::addlevelpackmods_check() {
    if (!group_editor) return;
    const RuntimeString& world = current_world();
    // The worlds str_keki, str_keki_m and str_levels never run the mods loop. Other worlds run it
    // once when their map file's general "mods" value is 1.
    if (string_equals(&world, &str_keki) || string_equals(&world, &str_keki_m) || string_equals(&world, &str_levels))
        return;
    if (ini_value(instances_Ini_map, str_general, str_mods) == 1) run_loop<Loop::handlemods>(1);
}
