// The level loading loops: "load" brings a level into play (its events read the files; its own
// steps build the units, rows and pictures, set the palette, background and music and keep the
// map's progress records), "loadlevel", "loadpath" and "loadspecials" walk the level's rows, and
// "loadl", "loadp", "loadtileset" and "customparent" are the editor's side of opening a level.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

// Every later step tests group_ingame again, so a step that ends play stops all the steps after
// it; the helper steps run regardless and do their own checks.
void Frames::loop_load() {
    if (!group_ingame) return;
    load_log_level();
    load_clear_debug_list();
    load_open_world_level();
    load_open_temp_level();
    load_general_settings();
    load_effect_switches();
    load_levelz();
    load_contrast_palette();
    load_edition_room_large();
    load_edition_room_medium();
    load_edition_room_small();
    load_author_line();
    translate_level_name();
    translate_level_name_m();
    translate_world_level_name();
    if (group_ingame) {
        RuntimeString objects = level_text(str_general, str_customobjects);
        if (!objects.empty()) call_script(str_loadcustomobjects, objects);
    }
    if (group_ingame) run_loop<Loop::changes>(1);
    // The count of the "x" loop is number 10 of Data_general, cut to an integer by to_int.
    if (group_ingame) run_loop<Loop::x>(to_int(num(instances_Data_general, 10)));
    load_palette_picture();
    // The default palette is put in only while colours number 1 is 0 and string 0 names it; number
    // 0 then becomes 1, which does not affect the contrast test below, since that test reads
    // number 1.
    if (group_ingame && num(instances_Data_colours, 1) == 0 &&
        string_equals(&str(instances_Data_colours, 0), &str_default_DOT_png)) {
        replace_palette(str_DOT_SLASH_Data_BS_Palettes_BS_default_DOT_png);
        set_num(instances_Data_colours, 0, 1);
    }
    if (group_ingame && num(instances_Data_colours, 1) == 1) {
        // The contrast palette path is built from colours string 3; when game_path gives an empty
        // string, the current palette stays.
        RuntimeString contrast = game_path((str_DOT_SLASH_Data_BS_Palettes_BS + str(instances_Data_colours, 3)).view());
        if (!contrast.empty()) replace_palette(contrast);
    }
    if (group_ingame) {
        // level_row_count turns the general "levels" value into a row count; a zero or negative
        // count skips the row loop entirely, and the same holds for paths, specials and pictures
        // below.
        int32_t levels = level_row_count(level_int(str_general, str_levels), "level rows");
        if (levels > 0) run_loop<Loop::loadlevel>(levels);
    }
    if (group_ingame) {
        int32_t paths = level_row_count(level_int(str_general, str_paths), "path rows");
        if (paths > 0) run_loop<Loop::loadpath>(paths);
    }
    if (group_ingame) {
        int32_t specials = level_row_count(level_int(str_general, str_specials), "special rows");
        if (specials > 0) run_loop<Loop::loadspecials>(specials);
    }
    if (group_ingame) {
        int32_t images = level_row_count(level_int(str_images, str_total), "pictures");
        if (images > 0) {
            // The picture total goes into Data_general_5 number 19 before the loadimages loop
            // starts.
            set_num(instances_Data_general_5, 19, images);
            run_loop<Loop::loadimages>(images);
        }
    }
    if (group_ingame) call_script(str_loadpathgate);
    if (group_ingame) call_script(str_createcobjectlist);
    if (group_ingame) {
        // The seed text is the world name followed by the level stem, so starting the same level
        // again gives the same fixed seed.
        call_script(str_setfixedrandom, current_world() + current_stem());
        call_script(str_overrideundoseeding);
    }
    if (group_ingame) {
        // The background starts at its target colour, so the colour easing starts at rest.
        uint32_t c = palette_colour(0, 4);
        set_background_colour(c);
        // The colour is packed with red in the low byte: c = 0x336699 gives r = 0x99 = 153, g =
        // 0x66 = 102, b = 0x33 = 51, and each part is written to a pair of sprite numbers.
        double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        for (int k : {9, 12}) set_num(instances_Data_sprite, k, r);
        for (int k : {10, 13}) set_num(instances_Data_sprite, k, g);
        for (int k : {11, 14}) set_num(instances_Data_sprite, k, b);
    }
    if (group_ingame) {
        set_num(instances_Data_colours, 3, level_int(str_general, str_localmusic));
        set_num(instances_Data_colours, 4, level_int(str_general, str_forcemusic));
        set_str(instances_Data_general_2, 7, str_Data_BS_Music_BS);
        // With localmusic set to 1, music is looked up in the world's own Music folder instead of
        // Data\Music\.
        if (num(instances_Data_colours, 3) == 1)
            set_str(instances_Data_general_2, 7, str_Data_BS_Worlds_BS + current_world() + str_BS_Music_BS);
    }
    if (group_ingame) {
        RuntimeString music = level_text(str_general, str_music);
        // The same music name is written to both strings 4 and 5.
        set_str(instances_Data_general_2, 4, music);
        set_str(instances_Data_general_2, 5, music);
    }
    load_music_rename();
    // Level particles are set up only while Data_general number 22 is 0 and the level names some.
    if (group_ingame && num(instances_Data_general, 22) == 0) {
        RuntimeString particles = level_text(str_general, str_particles);
        if (!particles.empty()) call_script(str_levelparticles, particles);
    }
    load_handle_specials();
    // A map keeps its prize count, its level tree and its completion in the save file.
    auto map = [this] { return num(instances_Data_editor, 17) == 1; };
    // A tree is kept only for a map (editor number 17 is 1) with editor number 14 at 0 and a
    // context (Data_general_2 number 17) other than 5 or 6.
    auto keeps_tree = [&] {
        double context = num(instances_Data_general_2, 17);
        return map() && num(instances_Data_editor, 14) == 0 && context != 5 && context != 6;
    };
    // The prize count here is the one the loadlevel passes added to Data_general_4 number 7; it is
    // saved and shown only when it is above 0 and the context is 0.
    if (group_ingame && map() && num(instances_Data_general_4, 7) > 0 && num(instances_Data_general_2, 17) == 0) {
        double prizes = num(instances_Data_general_4, 7);
        ini_set_value(instances_Ini_save, current_world() + str__prize, current_stem(), to_int(prizes));
        each_instance(instances_Hud_prizecount, [&](FrameObject* o) { set_num(o, 2, prizes); });
    }
    if (group_ingame && keeps_tree()) {
        call_script(str_getleveltree);
        ini_set_string(instances_Ini_save, current_world(), str_leveltree, script_string(1));
        call_script(str_getleveltree_id);
        ini_set_string(instances_Ini_save, current_world(), str_leveltree_id, script_string(1));
        ini_set_string(instances_Ini_save, current_world(), str_levelsurrounds, str(instances_Data_general_2, 3));
    }
    // The completion check runs only after the tree has been written to the save file.
    if (group_ingame && keeps_tree()) run_loop<Loop::mapcompletecheck>(1);
    load_start_converts();
    if (group_ingame) call_script(str_loadlevelcompletion);
    if (group_ingame) call_script(str_updatecolours);
    // The debug list is cleared here only when Data_general_3 number 7 is 1.
    if (group_ingame && num(instances_Data_general_3, 7) == 1) {
        if (ListObject* list = static_cast<ListObject*>(instances_Debug_list.newest)) list->clear();
    }
    if (group_ingame) run_loop<Loop::keki_map_hardcoded>(1);
}

// loop_loadlevel runs once per level row of the map: it makes the icon, opens the child's file,
// copies the child's data onto the icon, then reopens the map.
void Frames::loop_loadlevel() {
    if (!group_ingame) return;
    loadlevel_create_icon();
    loadlevel_open_child();
    // The child's data file is open: its name, type and "notcompleteable" are the child's.
    if (group_ingame && select_current_level_icon()) {
        // The id is the first script result right after the icon is selected.
        int32_t id = script_int(1);
        RuntimeString name = level_text(str_general, str_name);
        for_selected(instances_level, [&](FrameObject* o, int32_t) {
            set_str(o, 4, name);
            set_num(o, 20, id);
        });
    }
    // A plain level (type 0) on a map whose save value is 3 adds one prize to the count that
    // loop_load saves later.
    if (group_ingame && select_current_level_icon() && level_int(str_general, str_leveltype) == 0 &&
        num(instances_Data_editor, 17) == 1) {
        if (ini_value(instances_Ini_save, current_world(), str(first_selected(instances_level), 3)) == 3)
            add_num(instances_Data_general_4, 7, 1);
    }
    loadlevel_mark_completed();
    // The flag is OR-ed in, so only mouse input is removed and the icon's other flags stay.
    if (group_ingame && select_current_level_icon() && level_int(str_general, str_leveltype) == 1 &&
        level_int(str_general, str_notcompleteable) == 1)
        for_selected(instances_level, [](FrameObject* o, int32_t) { o->flags |= object_no_mouse; });
    loadlevel_reopen_map();
    // When Data_editor_3 number 14 is 1, the temporary level file is loaded back into Ini_levels
    // after the child pass.
    if (group_ingame && num(instances_Data_editor_3, 14) == 1)
        ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
    if (group_ingame && select_current_level_icon() && level_int(str_general, str_leveltype) == 1)
        call_script(str_checkmaplevel, fixed_value(first_selected(instances_level)));
}

// The path row index is the loop's pass index, passed straight to the addpath script.
void Frames::loop_loadpath() {
    if (group_ingame) call_script(str_addpath, loop(Loop::loadpath).index);
}

void Frames::loop_loadspecials() {
    if (group_ingame) call_script(str_addspecial, loop(Loop::loadspecials).index);
    loadspecials_editor_row();
}

void Frames::loop_loadl() {
    if (!group_editor) return;
    loadl_read_levels();
    loadl_open_level();
    // found is computed once, but the reload test below selects the icon again after
    // loadl_open_level_2 has run.
    bool found = group_editor && select_current_level_icon();
    if (found) {
        RuntimeString name = level_text(str_general, str_name);
        for_selected(instances_level, [&](FrameObject* o, int32_t) { set_str(o, 4, name); });
    }
    loadl_open_level_2();
    if (group_editor && select_current_level_icon() && num(instances_Data_editor_4, 8) == 1)
        ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
}

void Frames::loop_loadp() {
    if (group_editor) loadp_read_paths();
}

// Clears the level placer: string 0 emptied, numbers 3 and 4 set to -1, and the newest placer
// hidden if there is one.
void Frames::loop_loadtileset() {
    if (!group_editor) return;
    set_num(instances_Data_editor, 0, 0);
    set_str(instances_Editor_levelplacer, 0, empty_string);
    set_num(instances_Editor_levelplacer, 3, -1);
    set_num(instances_Editor_levelplacer, 4, -1);
    if (FrameObject* placer = instances_Editor_levelplacer.newest) placer->set_visible(false);
}

// The parent's name is read only when Data_editor_2 string 0 names a parent; it goes into string 1
// before the level is reopened.
void Frames::loop_customparent() {
    if (!group_editor) return;
    customparent_open_parent();
    // The parent's data file is open here: its name is the parent's.
    if (group_editor && !str(instances_Data_editor_2, 0).empty())
        set_str(instances_Data_editor_2, 1, level_text(str_general, str_name));
    customparent_reopen_level();
    if (group_editor && !str(instances_Data_editor_2, 0).empty() && num(instances_Data_editor_4, 8) == 1)
        ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
}
