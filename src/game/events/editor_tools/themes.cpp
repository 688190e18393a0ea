// Themes and palettes in the editor: saving the level's settings as a world theme, loading a
// built-in or world theme over the level, choosing a palette, and the hotbar's reset and
// thumbnails that go with them. A theme file is read and written through Ini_levels, which
// every theme step points back at the level's own data file when it is done.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"

namespace {

// "./Data\Worlds\" + world + "\Themes\" + file; empty (logged) when it would leave the game's
// folder.
RuntimeString world_theme_file(const RuntimeString& file) {
    return game_path((str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_Themes_BS + file).view());
}

RuntimeString builtin_theme_file(const RuntimeString& file) { return game_path((str_DOT_SLASH_Data_BS_Themes_BS + file).view()); }

// The number's decimal text followed by str_theme, so slot 3 gives "3" + str_theme; the callers
// append str_DOT_txt when they need the file name.
RuntimeString theme_stem(int32_t n) { return string_from_int(n) + str_theme; }

// Points Ini_levels at a theme file; a name that is refused leaves it where it was and gives false.
bool open_theme(const RuntimeString& path) {
    // game_path gives an empty name when it refuses a path, so that case returns before ini_load
    // and Ini_levels keeps its current file.
    if (path.empty()) return false;
    ini_load(frames.instances_Ini_levels, path);
    return true;
}

// An empty image path loads nothing and leaves the current palette in place.
void load_palette(double root, const RuntimeString& name) {
    RuntimeString path = palette_image_path(root, name);
    if (!path.empty()) replace_palette(path);
}

}  // namespace

// Runs only when number 3 of Data_editor is 6. The counter in Ini_map is raised and written back
// before the file is opened, so each call gets the next number: themecount 2 gives stem 3 and a
// stored count of 3. Ini_levels stays on the new theme file afterwards.
void Frames::name2_new_theme() {
    if (!group_editor || num(instances_Data_editor, 3) != 6) return;
    // The stem carries the number of the file that is opened, as the slot choice of a saved theme does.
    int32_t count = ini_value(instances_Ini_map, str_general, str_themecount) + 1;
    set_str(instances_Data_editor, 4, theme_stem(count));
    ini_set_value(instances_Ini_map, str_general, str_themecount, count);
    open_theme(world_theme_file(theme_stem(count) + str_DOT_txt));
    set_num(instances_Data_editor, 7, 5);
}

// Runs once per request, because number 23 of Data_editor_2 is cleared at the end. The typed name
// is copied to string 0 of Data_editor_3 and the file name to string 1 of Data_vars, which are the
// values loop_savetheme writes and opens.
void Frames::name2_theme_new_slot() {
    if (!group_editor || num(instances_Data_editor, 3) != 8 || num(instances_Data_editor_2, 23) != 1) return;
    set_str(instances_Data_editor_3, 0, str(instances_Data_editor, 0));
    call_script(str_findfreethemeslot);
    int32_t n = script_int(1);
    ini_set_value(instances_Ini_map, str_general, str_themecount, n);
    set_str(instances_Data_editor, 4, theme_stem(n));
    set_str(instances_Data_vars, 1, theme_stem(n) + str_DOT_txt);
    run_loop<Loop::savetheme>(1);
    set_num(instances_Data_editor_2, 23, 0);
}

void Frames::loop_savetheme() {
    if (!group_editor) return;
    // A refused name writes nothing: the level's own data file stays open and unchanged.
    if (!open_theme(world_theme_file(str(instances_Data_vars, 1)))) return;
    // Data_colours holds the palette name in its string 0 and the root in its number 0.
    ini_set_string(instances_Ini_levels, str_general, str_name, str(instances_Data_editor_3, 0));
    ini_set_string(instances_Ini_levels, str_general, str_palette, str(instances_Data_colours, 0));
    ini_set_value(instances_Ini_levels, str_general, str_paletteroot, to_int(num(instances_Data_colours, 0)));
    ini_set_string(instances_Ini_levels, str_general, str_music, str(instances_Data_editor_2, 6));
    ini_set_string(instances_Ini_levels, str_general, str_particles, str(instances_Data_editor_2, 7));
    // Both scripts run while Ini_levels still points at the theme file, before the level file is
    // reopened.
    call_script(str_storechanges);
    call_script(str_savecurrobjlist);
    savetheme_reopen_level();
}

void Frames::savetheme_reopen_level() {
    if (group_editor) ini_load(instances_Ini_levels, editor_data_file());
}

// Number 1 of Data_vars picks the folder: 1 for the built-in themes, 0 for the world's. String 0
// holds the file name. loadtheme_init_world always runs next and checks for 0 itself.
void Frames::loop_loadtheme_init() {
    if (!group_editor) return;
    if (num(instances_Data_vars, 1) == 1 && open_theme(builtin_theme_file(str(instances_Data_vars, 0))))
        run_loop<Loop::loadtheme>(1);
    loadtheme_init_world();
}

void Frames::loadtheme_init_world() {
    if (group_editor && num(instances_Data_vars, 1) == 0 && open_theme(world_theme_file(str(instances_Data_vars, 0))))
        run_loop<Loop::loadtheme>(1);
}

void Frames::loop_loadtheme() {
    if (!group_editor) return;
    // With no tile map the clearing is skipped. Layers that do not exist are passed over, and
    // every existing layer among 0 to 2 is emptied and its data set to 0.
    if (TileMap* map = tile_map("Loading a theme")) {
        for (int32_t layer = 0; layer < 3; ++layer) {
            if (!map->get_layer(layer)) continue;
            map->select_layer(layer);
            map->clear_tiles();
            map->fill_data(0);
        }
    }
    // Each step reads group_editor again, so once it is off the remaining steps here are skipped.
    if (group_editor) {
        call_script(str_clearunits);
        run_loop<Loop::clear_editor>(1);
        run_loop<Loop::clear_hotbar>(1);
    }
    if (group_editor) call_script(str_clearcurrobjlist);
    if (group_editor) {
        call_script(str_loadcurrobjlist);
        call_script(str_editor_objects_build, empty_string, no_items());
    }
    if (group_editor) {
        // These values are read while Ini_levels is still on the theme file, so they come from the
        // theme.
        set_str(instances_Data_editor_3, 0, level_text(str_general, str_name));
        set_str(instances_Data_editor_2, 7, level_text(str_general, str_particles));
        set_str(instances_Data_editor_2, 6, level_text(str_general, str_music));
        set_num(instances_Data_colours, 3, level_int(str_general, str_localmusic));
        set_num(instances_Data_colours, 4, level_int(str_general, str_forcemusic));
    }
    if (group_editor) run_loop<Loop::spawnparticles>(1);
    // The palette has to be read before the level file is reopened, or it would come from the
    // level rather than the theme.
    loadtheme_apply_palette();
    loadtheme_reopen_level();
}

void Frames::loadtheme_apply_palette() {
    if (!group_editor) return;
    set_num(instances_Data_colours, 0, level_int(str_general, str_paletteroot));
    set_str(instances_Data_colours, 0, level_text(str_general, str_palette));
    load_palette(num(instances_Data_colours, 0), str(instances_Data_colours, 0));
    run_loop<Loop::changes>(1);
    call_script(str_updatecolours, true);
}

void Frames::loadtheme_reopen_level() {
    if (!group_editor) return;
    ini_load(instances_Ini_levels, editor_data_file());
    run_loop<Loop::load_hotbar_default>(1);
}

void Frames::loop_clear_editor() {
    if (group_editor) clear_editor_units();
}

void Frames::clear_editor_units() {
    // Only the units whose number 0 is 3 are destroyed, and their destruction is deferred.
    if (group_editor)
        each_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 3; }, [](FrameObject* o) { defer_destroy(o); });
}

void Frames::loop_clear_hotbar() {
    if (group_editor) clear_hotbar_slots();
}

void Frames::clear_hotbar_slots() {
    if (!group_editor) return;
    // Each thumbnail loses its name and is hidden. Each button loses its name, its number 2
    // becomes 0 and numbers 3 and 4 become -1.
    each_instance(instances_Editor_thumbnail_hotbar, [](FrameObject* o) {
        set_str(o, 0, empty_string);
        o->set_visible(false);
    });
    each_instance(instances_Editor_hotbarbutton, [](FrameObject* o) {
        set_str(o, 0, empty_string);
        set_num(o, 2, 0);
        set_num(o, 3, -1);
        set_num(o, 4, -1);
    });
}

void Frames::loop_load_hotbar_default() {
    if (!group_editor) return;
    call_script(str_editor_defaulthotbar);
    // The thumbnails stay hidden unless the editing view is open.
    if (group_editor && !menu_is(str_editor)) every_set_visible(instances_Editor_thumbnail_hotbar, false);
}

namespace {

// A palette choice from the comma parser: element 1 the file, element 2 the root ("1" or "0").
void apply_palette_choice(Frames& f, const RuntimeString& root_text, int32_t root) {
    // Number 7 of Data_editor must be 0 and element 2 must equal root_text. Once a choice is
    // applied, number 7 is set to 5, which turns away any later choice until it is back at 0.
    if (!f.group_editor || num(f.instances_Data_editor, 7) != 0) return;
    StringParser* parser = comma_parser();
    if (!parser || !string_equals(&parser->get_element(2), &root_text)) return;
    RuntimeString name = parser->get_element(1);
    load_palette(root, name);
    set_str(f.instances_Data_colours, 0, name);
    call_script(str_updatecolours, true);
    set_num(f.instances_Data_editor, 7, 5);
    set_num(f.instances_Data_colours, 0, root);
}

}  // namespace

void Frames::changepalette_apply_root1() { apply_palette_choice(*this, str_1, 1); }

void Frames::changepalette_apply_root0() { apply_palette_choice(*this, str_0, 0); }

void Frames::loop_changepalette() {
    if (!group_editor) return;
    // If the root-1 choice applies, number 7 becomes 5 and the root-0 call returns at once, so at
    // most one choice takes effect per pass.
    changepalette_apply_root1();
    changepalette_apply_root0();
    // Ten passes follow. The loop index of each pass picks the thumbnails and buttons whose number
    // 1 equals it.
    if (group_editor) run_loop<Loop::changepalette_hotbar>(10);
}

void Frames::loop_changepalette_hotbar() {
    if (!group_editor) return;
    changepalette_update_thumbnails();
    int32_t i = loop(Loop::changepalette_hotbar).index;
    // After the update is requested, every thumbnail of this slot is hidden.
    if (group_editor)
        each_where(instances_Editor_thumbnail_hotbar, [i](FrameObject* o) { return num(o, 1) == i; },
                   [](FrameObject* o) { o->set_visible(false); });
}

void Frames::changepalette_update_thumbnails() {
    if (!group_editor) return;
    int32_t i = loop(Loop::changepalette_hotbar).index;
    auto in_slot = [i](FrameObject* o) { return num(o, 1) == i; };
    // The update needs a thumbnail and a button in the slot, and a thumbnail that still has a
    // name. The filter narrows the selection, so first_selected below is a named thumbnail.
    if (!select_where(instances_Editor_thumbnail_hotbar, in_slot)) return;
    if (!select_where(instances_Editor_hotbarbutton, in_slot)) return;
    if (!filter(instances_Editor_thumbnail_hotbar, [](FrameObject* o) { return !str(o, 0).empty(); })) return;
    call_script(str_hotbar_updatethumbnail, str(first_selected(instances_Editor_hotbarbutton), 0),
                fixed_value(first_selected(instances_Editor_thumbnail_hotbar)), i);
}
