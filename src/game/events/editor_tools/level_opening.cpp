// Opening a level in the editor: the events of "loadeditor" that read the level's data file and
// map into the editor's state, the tile walk that hands every cell to the scripts, and the level
// list, path list and custom parent that the open reads from other data files.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/files.h"
#include "platform/log.h"

RuntimeString editor_level_file(const RuntimeString& extension) {
    // Builds the world file named by string 3 of Data_editor with the given extension.
    return world_file(str(frames.instances_Data_editor, 3), extension);
}

RuntimeString editor_data_file() { return world_file(current_stem(), str_DOT_ld); }

void reopen_editor_data_file() {
    // Number 8 of Data_editor_4 is 1 only after loadeditor_open_temp_level. In that case the temp
    // data file is read instead of the level's own.
    if (num(frames.instances_Data_editor_4, 8) == 1)
        ini_load(frames.instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
    else
        ini_load(frames.instances_Ini_levels, editor_data_file());
}

void make_empty_editor_map(TileMap& map, int32_t width, int32_t height) {
    // All existing layers are removed first. Each of the three new layers gets one data plane with
    // every cell set to 3.
    map.delete_all_layers();
    for (int layer = 0; layer < 3; ++layer) {
        map.add_layer(width, height);
        map.add_data_plane();
        map.fill_data(3);
    }
}

void open_editor_map(const RuntimeString& path) {
    TileMap* map = tile_map("Opening a level in the editor");
    if (!map) return;
    // An empty path counts as not read, without calling load.
    const bool read = !path.empty() && map->load(path);
    // A damaged map loads with no layer, which is as unusable as a map that cannot be read. A new
    // level's map, made just before its first open, has no file yet and is kept.
    if (map->get_layer_count() == 0 || (!read && !frames.editor_map_made)) {
        log_line("The editor opens the level with an empty map: ", path.empty() ? RuntimeString("(no path)") : path);
        // The width and height come from numbers 10 and 12 of Data_general.
        make_empty_editor_map(*map, to_int(num(frames.instances_Data_general, 10)),
                              to_int(num(frames.instances_Data_general, 12)));
    }
}

RuntimeString palette_image_path(double root, const RuntimeString& name) {
    // The getpath script leaves the root folder in its string 1. The palette path is that folder,
    // then str_Palettes_BS, then the name, resolved through game_path.
    call_script(str_getpath, root);
    return game_path((script_string(1) + str_Palettes_BS + name).view());
}

void show_tool_selection(int32_t tool) {
    // Tool 0 highlights tool_normal and tool 6 highlights tool_erase, by 1-based position.
    call_script(str_makeselection,
                script_table(str_tool_normal, str_tool_line, str_tool_rectangle, str_tool_fillrectangle, str_tool_select,
                             str_tool_fill, str_tool_erase),
                tool + 1);
}

namespace {

double cell_pixels() { return num(frames.instances_Data_general, 9); }

// The frame position of a map cell's centre at `scale` (the level list is placed unscaled, the
// paths at the room's scale).
void map_cell_centre(double x, double y, double scale, FrameObject* o) {
    FrameObject* corner = newest(frames.instances_Game_topleft);
    double t = cell_pixels();
    // For example, with the corner at (100, 50), 24-pixel cells and cell (2, 1) at scale 1, the
    // result is x = 100 + 48 + 12 = 160 and y = 50 + 24 + 12 = 86. At scale 0.5 the same cell
    // gives x = 100 + 24 + 6 = 130.
    o->set_position(to_int(position_x(corner) + t * x * scale + t * 0.5 * scale),
                    to_int(position_y(corner) + t * y * scale + t * 0.5 * scale));
}

void half_size(FrameObject* o) {
    // Objects without a sprite keep their size.
    if (Active* sprite = sprite_of(o)) {
        sprite->set_scale(0.5f, resample_flag());
    }
}

// The steps that both opens take after the files: a fresh cursor preview and selector.
void make_editor_cursor(Frames& f) {
    select_none(f.instances_Editor_preview_icon);
    // The preview is created at the frame point (3, -100) on layer 2, and the selector at (67,
    // -46) on layer 1. Only the preview's own settings are skipped if its creation fails.
    FrameObject* preview = create_instance(f.instances_Editor_preview_icon, 3, -100, 2);
    select_none(f.instances_Editor_selector);
    create_instance(f.instances_Editor_selector, 67, -46, 1);
    if (preview) {
        set_num(preview, 5, 1);
        set_alpha(preview, 85);
        turn_selected(f.instances_Editor_preview_icon, 1);
    }
    f.run_loop<Loop::roomsize>(1);
    // Runs after the roomsize loop and sets number 7 on every preview icon, not just the new one.
    each_instance(f.instances_Editor_preview_icon, [](FrameObject* o) { set_num(o, 7, 1); });
}

// A "general" text of the level that changes a variable only when it is set.
template <class Store>
void if_set(const RuntimeString& group, const RuntimeString& key, Store store) {
    const RuntimeString& text = ini_string(frames.instances_Ini_levels, group, key);
    // An empty text leaves the variable as it was, so an earlier default or reset stays in place.
    if (!text.empty()) store(text);
}

// Runs the loop once per row that the level data states (none for a count of 0 or less).
template <Loop L>
void run_rows(const RuntimeString& group, const RuntimeString& key, const char* what) {
    // level_row_count turns the stated count into the number of loop runs. A result of 0 or less
    // starts no loop.
    int32_t rows = level_row_count(level_int(group, key), what);
    if (rows > 0) frames.run_loop<L>(rows);
}

// The newest map instance, or null. Every walk step checks it.
TileMap* walked_map() { return static_cast<TileMap*>(frames.instances_Tile_Map.newest); }

}  // namespace

void Frames::loadeditor_reset_values() {
    if (!group_editor) return;
    set_num(instances_Data_general_4, 10, 0);
    for (int k = 11; k <= 15; ++k) set_num(instances_Data_3d, k, 0);
}

void Frames::loadeditor_open_world_level() {
    // Runs only when number 14 of Data_editor_3 is 0. Number 8 of Data_editor_4 is set to 0 so
    // that the later data-file reopenings read the level's own file.
    if (!group_editor || num(instances_Data_editor_3, 14) != 0) return;
    set_num(instances_Data_editor_4, 8, 0);
    set_num(instances_Data_editor_3, 15, 0);
    ini_load(instances_Ini_levels, editor_level_file(str_DOT_ld));
    open_editor_map(editor_level_file(str_DOT_l));
    make_editor_cursor(*this);
    // The undo state is set only for a world level; the temp open does not call it.
    call_script(str_setundo_editor);
}

void Frames::loadeditor_open_temp_level() {
    if (!group_editor || num(instances_Data_editor_3, 14) != 1) return;
    set_num(instances_Data_editor_4, 8, 1);
    // Number 14 is reset, so the next open reads the world level unless something sets it to 1
    // again.
    set_num(instances_Data_editor_3, 14, 0);
    ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
    open_editor_map(str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_l);
    make_editor_cursor(*this);
}

void Frames::loadeditor_reset_view() {
    if (!group_editor) return;
    every_set_visible(instances_Intro_selector, false);
    TileMap* map = walked_map();
    // The view centre is half of layer 0's width and height in cells, or 0 with no map.
    set_num(instances_Data_controls_editor, 0, map ? map->get_layer_width(0) / 2 : 0);
    set_num(instances_Data_controls_editor, 1, map ? map->get_layer_height(0) / 2 : 0);
    set_num(instances_Editor_tileplacer, 3, -1);
    set_num(instances_Editor_tileplacer, 4, -1);
    every_set_visible(instances_Editor_tileplacer, false);
    set_str(instances_Data_editor_3, 8, str(instances_Data_editor, 3));
    every_set_visible(instances_Editor_currobjlist_selector, true);
    set_num(instances_Data_editor_4, 7, 1);
    set_num(instances_Data_editor_4, 9, 0);
    each_instance(qualifier_15, [](FrameObject* o) { o->set_visible(false); });
}

void Frames::loadeditor_read_palette_root() {
    if (!group_editor) return;
    // Number 0 of Data_colours is the palette root that palette_image_path passes to getpath.
    // Number 3 holds the localmusic flag read by set_world_music_path.
    set_num(instances_Data_colours, 0, level_int(str_general, str_paletteroot));
    set_num(instances_Data_colours, 3, level_int(str_general, str_localmusic));
    set_num(instances_Data_colours, 4, level_int(str_general, str_forcemusic));
    // The customparent loop runs once here whatever the parent is; customparent_open_parent and
    // customparent_reopen_level each check for a parent themselves.
    run_loop<Loop::customparent>(1);
    set_str(instances_Data_colours, 3, str_contrast_DOT_png);
}

void Frames::loadeditor_read_general() {
    if (!group_editor) return;
    set_num(instances_Data_editor_3, 12, 0);
    set_str(instances_Data_editor_2, 0, level_text(str_general, str_customparent));
    set_str(instances_Data_editor_2, 5, level_text(str_general, str_subtitle));
    set_num(instances_Data_editor_3, 3, 0);
    set_num(instances_Data_general_5, 17, level_int(str_general, str_rhythm));
    set_str(instances_Data_general_5, 3, level_text(str_general, str_customruleword));
    set_str(instances_Data_editor_2, 3, empty_string);
    set_str(instances_Data_editor_4, 5, empty_string);
    set_str(instances_Data_general_5, 0, empty_string);
    set_num(instances_Data_general_5, 20, 20);
    set_num(instances_Data_general_5, 16, 0);
    set_num(instances_Data_general_5, 15, 0);
    set_num(instances_Data_general_5, 21, 1);
    set_str(instances_Data_editor_2, 1, empty_string);
}

void Frames::loadeditor_run_customparent() {
    if (!group_editor) return;
    const RuntimeString& parent = str(instances_Data_editor_2, 0);
    // Runs again only when the level names a parent other than str_LT_win_GT.
    if (!parent.empty() && !string_equals(&parent, &str_LT_win_GT)) run_loop<Loop::customparent>(1);
}

void Frames::loadeditor_read_contrastpalette() {
    if (group_editor)
        if_set(str_general, str_contrastpalette, [this](const RuntimeString& t) { set_str(instances_Data_colours, 3, t); });
}

void Frames::loadeditor_read_levelz() {
    if (group_editor)
        if_set(str_general, str_levelz,
               [this](const RuntimeString&) { set_num(instances_Data_general_5, 20, level_int(str_general, str_levelz)); });
}

void Frames::loadeditor_read_levels_levelid() {
    // The "levels" group's id goes to Data_colours, and the "general" group's id (next event) goes
    // to Data_general_5.
    if (group_editor)
        if_set(str_levels, str_levelid, [this](const RuntimeString& t) { set_str(instances_Data_colours, 2, t); });
}

void Frames::loadeditor_read_levelid() {
    if (group_editor)
        if_set(str_general, str_levelid, [this](const RuntimeString& t) { set_str(instances_Data_general_5, 1, t); });
}

void Frames::set_default_music_path() {
    if (group_editor) set_str(instances_Data_general_2, 7, str_Data_BS_Music_BS);
}

void Frames::set_world_music_path() {
    // Only a level with the localmusic flag at 1 takes its music from the world's own Music
    // folder.
    if (group_editor && num(instances_Data_colours, 3) == 1)
        set_str(instances_Data_general_2, 7, str_Data_BS_Worlds_BS + current_world() + str_BS_Music_BS);
}

void Frames::loadeditor_load_palette() {
    if (!group_editor) return;
    const RuntimeString& name = level_text(str_general, str_palette);
    RuntimeString path = palette_image_path(num(instances_Data_colours, 0), name);
    // Its condition is the exact opposite of loadeditor_default_palette's, which builds the same
    // path. So when the root and name are unchanged in between, exactly one of the two replaces
    // the palette.
    if (path.empty() || !file_exists(path.view())) return;
    replace_palette(path);
    set_str(instances_Data_colours, 0, level_text(str_general, str_palette));
}

void Frames::loadeditor_default_palette() {
    if (!group_editor) return;
    RuntimeString path = palette_image_path(num(instances_Data_colours, 0), level_text(str_general, str_palette));
    if (!path.empty() && file_exists(path.view())) return;
    replace_palette(str_DOT_SLASH_Data_BS_Palettes_BS_default_DOT_png);
    set_str(instances_Data_colours, 0, str_default_DOT_png);
    // Falls back to the default palette, and the root number becomes 1.
    set_num(instances_Data_colours, 0, 1);
}

void Frames::loadeditor_read_name() {
    if (group_editor) if_set(str_general, str_name, [this](const RuntimeString& t) { set_str(instances_Data_general, 3, t); });
}

void Frames::loadeditor_read_author() {
    if (group_editor)
        if_set(str_general, str_author, [this](const RuntimeString& t) { set_str(instances_Data_editor_2, 4, t); });
}

void Frames::loadeditor_default_author() {
    // The author from the settings file is used only when the level names none.
    if (group_editor && level_text(str_general, str_author).empty())
        set_str(instances_Data_editor_2, 4, ini_string(instances_Ini_settings, str_editor, str_author));
}

void Frames::loadeditor_read_dopairs() {
    if (!group_editor) return;
    int32_t pairs = ini_value(instances_Ini_settings, str_editor, str_dopairs);
    // The setting is stored one lower, so 3 gives 2. A value of 0 or less leaves the variable
    // unchanged.
    if (pairs > 0) set_num(instances_Data_editor_2, 12, pairs - 1);
}

void Frames::loadeditor_load_tiles() {
    if (!group_editor) return;
    set_num(instances_Data_general_5, 19, level_int(str_images, str_total));
    run_loop<Loop::loadtileset>(1);
    call_script(str_levelborder);
    call_script(str_editor_setunitmap);
    run_loop<Loop::changes>(1);
    TileMap* map = walked_map();
    // The editorz loop runs once per map layer, or not at all with no map.
    run_loop<Loop::editorz>(map ? int32_t(map->get_layer_count()) : 0);
}

void Frames::loadeditor_load_levels() {
    if (group_editor) run_rows<Loop::loadl>(str_general, str_levels, "level rows");
}

void Frames::loadeditor_load_paths() {
    if (group_editor) run_rows<Loop::loadp>(str_general, str_paths, "path rows");
}

void Frames::loadeditor_load_specials() {
    if (group_editor) run_rows<Loop::loadspecials>(str_general, str_specials, "special rows");
}

void Frames::loadeditor_load_images() {
    if (group_editor) run_rows<Loop::loadimages>(str_images, str_total, "pictures");
}

void Frames::loadeditor_place_selector() {
    if (!group_editor) return;
    call_script(str_updatecolours, true);
    // The selector's cell comes from the level data, and it is placed at scale 1.
    int32_t sx = level_int(str_general, str_selectorX), sy = level_int(str_general, str_selectorY);
    each_instance(instances_Editor_selector, [&](FrameObject* o) {
        set_num(o, 3, sx);
        set_num(o, 4, sy);
        map_cell_centre(sx, sy, 1, o);
        o->set_visible(true);
    });
    call_script(str_loadcurrobjlist);
    call_script(str_editor_objects_build, empty_string, no_items());
    call_script(str_editor_resetselectionrect);
}

void Frames::loadeditor_read_level_settings() {
    if (!group_editor) return;
    // Layer 0 is made current before the level settings are read.
    if (TileMap* map = walked_map()) map->select_layer(0);
    set_num(instances_Data_editor, 17, level_int(str_general, str_leveltype));
    set_num(instances_Data_editor, 18, level_int(str_general, str_unlockcount));
    set_str(instances_Data_editor, 6, level_text(str_tiles, str_changed));
    set_str(instances_Data_editor_2, 6, level_text(str_general, str_music));
    set_str(instances_Data_editor_2, 7, level_text(str_general, str_particles));
    read_effect_switches();
    run_loop<Loop::spawnparticles>(1);
}

void Frames::loadeditor_rename_old_music() {
    // The old music name str_crystal_beta is replaced by str_crystal.
    if (group_editor && string_equals(&str(instances_Data_editor_2, 6), &str_crystal_beta))
        set_str(instances_Data_editor_2, 6, str_crystal);
}

void Frames::loadeditor_center_tileplacer() {
    if (!group_editor || num(instances_Data_controls_editor, 2) != 1) return;
    // Centres the placer on the level when number 2 of Data_controls_editor is 1. A 35 by 20 level
    // gives cell (17, 10), because the halves are floored.
    set_num(instances_Editor_tileplacer, 3, std::floor(num(instances_Data_general, 10) * 0.5));
    set_num(instances_Editor_tileplacer, 4, std::floor(num(instances_Data_general, 12) * 0.5));
    every_set_visible(instances_Editor_tileplacer, true);
}

void Frames::loadeditor_default_rhythm() {
    // A rhythm of 0 becomes 10.
    if (group_editor && num(instances_Data_general_5, 17) == 0) set_num(instances_Data_general_5, 17, 10);
}

void Frames::loadeditor_reset_tools() {
    if (!group_editor) return;
    set_num(instances_Data_editor, 7, 5);
    set_num(instances_Data_editor, 1, 0);
    // Back to normal tiles on the remembered tile layer, and the placer has no kind and number 5
    // at -1.
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    set_num(instances_Data_editor_2, 13, 0);
    set_str(instances_Editor_levelplacer, 0, empty_string);
    set_num(instances_Editor_levelplacer, 5, -1);
    show_tool_selection(0);
    run_loop<Loop::updatecursor>(1);
}

// The tile walk: layer by layer, column by column, each column top to bottom. Each layer is walked
// over its own size, so a layer smaller or larger than layer 0 is neither read past its planes
// nor cut short.
void Frames::loop_editorz() {
    if (!group_editor) return;
    TileMap* map = walked_map();
    // The index of the editorz loop is the layer being walked.
    run_loop<Loop::editorx>(map ? map->get_layer_width(loop(Loop::editorz).index) : 0);
}

void Frames::loop_editorx() {
    if (group_editor) editor_load_tile();
}

void Frames::editor_load_tile() {
    if (!group_editor) return;
    TileMap* map = walked_map();
    // The column's height comes from the layer currently walked, not from layer 0.
    run_loop<Loop::editory>(map ? map->get_layer_height(loop(Loop::editorz).index) : 0);
}

void Frames::loop_editory() {
    TileMap* map = walked_map();
    if (!map) return;
    int32_t z = loop(Loop::editorz).index, x = loop(Loop::editorx).index, y = loop(Loop::editory).index;
    // Tile (0, 0) reads 0 and is skipped like an empty cell (-1).
    const RuntimeString* reader[] = {&str_loadtile, &str_loadtile_oldlevel};
    for (int old = 0; old < 2; ++old) {
        // Number 19 of Data_editor_3 picks the reader. A value of 0 uses str_loadtile, 1 uses
        // str_loadtile_oldlevel, and any other value places nothing.
        if (!group_editor || map->get_tile(z, x, y) <= 0 || num(instances_Data_editor_3, 19) != old) continue;
        call_script(*reader[old], map->get_tile_x(z, x, y), map->get_tile_y(z, x, y));
        RuntimeString name = script_string(1);
        // The tile's name comes from the reader's string 1. It is placed with its cell, its layer
        // and its data-plane value.
        call_script(str_placetile, name, x, y, z, map->get_data(z, x, y), true);
    }
}

void Frames::loadl_read_levels() {
    if (!group_editor) return;
    int32_t i = loop(Loop::loadl).index;
    select_none(instances_level);
    FrameObject* icon = create_instance(instances_level, 91, -66, 0);
    if (!icon) return;
    // Number 0 at 3 marks the icon as placed, which layer_view tests. Number 8 at 3 is the layer
    // that the level brush uses.
    set_num(icon, 0, 3);
    set_num(icon, 3, level_int(str_levels, row_key(i, str_X)));
    set_num(icon, 4, level_int(str_levels, row_key(i, str_Y)));
    set_num(icon, 8, 3);
    struct Field {
        const RuntimeString& key;
        int k;
    };
    for (const Field& field : {Field{str_state, 11}, Field{str_number, 12}, Field{str_style, 13}, Field{str_dir, 5}})
        set_num(icon, field.k, level_int(str_levels, row_key(i, field.key)));
    for (const Field& field : {Field{str_file, 3}, Field{str_name, 4}, Field{str_colour, 9}, Field{str_clearcolour, 8}})
        set_str(icon, field.k, level_text(str_levels, row_key(i, field.key)));
    // The icon's colour is the palette colour at the cell named in its string 9.
    icon->set_colour(palette_colour(read_palette_cell(str(icon, 9))));
    map_cell_centre(num(icon, 3), num(icon, 4), 1, icon);
    half_size(icon);
    // Number 0 of Data_vars keeps the newest icon's fixed value.
    set_num(instances_Data_vars, 0, fixed_value(icon));
    call_script(str_addunit, fixed_value(icon));
}

void Frames::loadl_open_level() {
    // Ini_levels holds one file at a time. This load points it at the icon's own level data, and
    // loadl_open_level_2 points it back at the edited level's data file, except for a temp level.
    if (group_editor && select_current_level_icon())
        ini_load(instances_Ini_levels, world_file(str(first_selected(instances_level), 3), str_DOT_ld));
}

void Frames::loadl_open_level_2() {
    if (group_editor && select_current_level_icon() && num(instances_Data_editor_4, 8) == 0)
        ini_load(instances_Ini_levels, editor_data_file());
}

void Frames::loadp_read_paths() {
    if (!group_editor) return;
    int32_t i = loop(Loop::loadp).index;
    select_none(instances_path);
    FrameObject* path = create_instance(instances_path, 164, -56, 0);
    if (!path) return;
    set_num(path, 0, 3);
    struct Field {
        const RuntimeString& key;
        int k;
    };
    for (const Field& field : {Field{str_X, 3}, Field{str_Y, 4}, Field{str_Z, 8}, Field{str_dir, 5}, Field{str_style, 12},
                               Field{str_gate, 13}, Field{str_requirement, 15}})
        set_num(path, field.k, level_int(str_paths, row_key(i, field.key)));
    set_str(path, 5, level_text(str_paths, row_key(i, str_object)));
    set_str(path, 6, level_text(str_paths, row_key(i, str_unlock)));
    // Unlike level icons, paths are placed at the room's scale (number 2 of Data_sprite).
    map_cell_centre(num(path, 3), num(path, 4), num(instances_Data_sprite, 2), path);
    half_size(path);
    call_script(str_addunit, fixed_value(path));
}

void Frames::customparent_open_parent() {
    const RuntimeString& parent = str(instances_Data_editor_2, 0);
    // The parent's data file replaces Ini_levels. customparent_reopen_level loads the level's own
    // file again afterwards, except for a temp level.
    if (group_editor && !parent.empty()) ini_load(instances_Ini_levels, world_file(parent, str_DOT_ld));
}

void Frames::customparent_reopen_level() {
    if (group_editor && !str(instances_Data_editor_2, 0).empty() && num(instances_Data_editor_4, 8) == 0)
        ini_load(instances_Ini_levels, editor_level_file(str_DOT_ld));
}

void Frames::loop_setmusicpath() {
    if (!group_editor) return;
    // The world folder is written after the default, so it overrides the default whenever the
    // localmusic flag is 1.
    set_default_music_path();
    set_world_music_path();
}
