// Saving the level open in the editor: the save requests (key, button, controller, delayed), the
// loops that write the data file, the map and the picture, and the copies for the play-test.
// The data file and the map are written in one step once the loop "save" has filled the data;
// when the save asked for a picture of the screen, they wait for it and the three are written
// together as that frame is drawn. A kill or a failed write leaves the old files or the new ones.
#include "game/frame/level_saving.h"

#include <SDL.h>

#include <utility>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/tile_map.h"
#include "objects/tile_map_format.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/frame_capture.h"
#include "platform/at_exit.h"

namespace {

void show_saved_message() {
    call_script(str_langtext, str_editor_saved, true);
    RuntimeString text = script_string(1);
    call_script(str_timedmessage, text);
}

// What the last full save did with the level's files.
enum class LevelSave { failed, written, waiting };
LevelSave last_save = LevelSave::failed;
// Whether the running loop "handlefullsave" asked for a picture of the screen (the upload and the
// copy save without one).
bool picture_asked = false;

// A level's data file and map as one save writes them (normalised paths).
struct LevelFiles {
    RuntimeString data_path, data, map_path, map;
};

// Takes Ini_levels' contents for the data file and encodes the tile map; false when either is
// missing.
bool take_level_files(const RuntimeString& data_path, const RuntimeString& map_path, const char* what,
                      LevelFiles& files) {
    INI* data = newest_ini(frames.instances_Ini_levels);
    TileMap* map = tile_map(what);
    if (!data || !map || data_path.empty() || map_path.empty()) return false;
    files.data_path = normalize_path(data_path.view());
    files.data = data->take_file_bytes();
    files.map_path = normalize_path(map_path.view());
    files.map = encode_tile_map(map->layers, map->layer_count);
    return true;
}

// Replaces the map, the picture when there is one, and the data file (last) in one step.
bool replace_level_files(const LevelFiles& level, std::string_view picture_path = {}, std::string_view picture = {}) {
    FileReplacement files[3] = {{level.map_path.view(), level.map.view()}};
    size_t count = 1;
    if (!picture_path.empty()) files[count++] = {picture_path, picture};
    files[count++] = {level.data_path.view(), level.data.view()};
    log_line("Saving: ", level.data_path);
    // As any save of an INI file, this one makes the folder it goes in.
    create_file_folders(level.data_path.view());
    if (replace_files({files, count})) return true;
    log_line("Could not save the level: ", level.data_path);
    return false;
}

// The save whose files wait for the picture of the next drawn frame.
struct WaitingSave {
    bool waiting = false;
    bool written = false;        // the capture wrote them with the picture
    bool show_message = false;   // the request shows "saved" once they are written
    LevelFiles files;
    RuntimeString picture_path;  // normalised
} waiting_save;

bool write_with_picture(std::string_view path, std::string_view png) {
    WaitingSave& w = waiting_save;
    if (!w.waiting || w.written || path != w.picture_path.view()) return false;
    w.written = replace_level_files(w.files, path, png);
    return w.written;
}

// Writes the waiting files alone when no picture came with them; whether they are on disk.
bool write_waiting_files() {
    WaitingSave& w = waiting_save;
    w.waiting = false;
    write_next_capture_with(nullptr);
    bool written = w.written;
    if (!written) {
        log_line("Level picture not made: ", w.picture_path);
        written = replace_level_files(w.files);
    }
    w.files = LevelFiles();
    return written;
}

// At the end of the run, a save still waiting is written without its picture.
void write_waiting_files_at_exit() {
    if (waiting_save.waiting) write_waiting_files();
}

// Writes the level's files now, or leaves them waiting for the picture that the save asked for
// (a picture path given) when a frame can be drawn to take it.
LevelSave save_level_files(const RuntimeString& data_path, const RuntimeString& map_path,
                           const RuntimeString& picture_path, const char* what) {
    finish_level_save();
    LevelFiles files;
    if (!take_level_files(data_path, map_path, what, files)) return LevelSave::failed;
    const bool picture_wanted = !picture_path.empty();
    if (!picture_wanted || !capture_can_draw()) {
        if (picture_wanted) log_line("Level picture not made: ", normalize_path(picture_path.view()));
        return replace_level_files(files) ? LevelSave::written : LevelSave::failed;
    }
    static bool exit_registered = false;
    if (!std::exchange(exit_registered, true)) register_at_exit(write_waiting_files_at_exit);
    waiting_save.waiting = true;
    waiting_save.written = waiting_save.show_message = false;
    waiting_save.files = std::move(files);
    waiting_save.picture_path = normalize_path(picture_path.view());
    write_next_capture_with(write_with_picture);
    return LevelSave::waiting;
}

// Shows a request's save once its files are on disk: now, or when the waiting files are written.
void report_save() {
    if (last_save == LevelSave::written) show_saved_message();
    if (last_save == LevelSave::waiting) waiting_save.show_message = true;
}

void set_level(const RuntimeString& group, const RuntimeString& key, const RuntimeString& value) {
    ini_set_string(frames.instances_Ini_levels, group, key, value);
}
void set_level(const RuntimeString& group, const RuntimeString& key, double value) {
    ini_set_value(frames.instances_Ini_levels, group, key, to_int(value));
}

}  // namespace

void Frames::editor_save_request() {
    if (!group_editor || !menu_is(str_editor) || num(instances_Data_editor, 0) != 0 || num(instances_Data_editor, 7) != 0)
        return;
    bool key = is_key_pressed(SDLK_s) && is_key_down(SDLK_LCTRL) && num(instances_Data_editor_4, 22) == 0;
    bool button = key || each_where(
                             instances_Editor_editorbutton,
                             [](FrameObject* o) { return num(o, 14) == 1 && str_is(o, 0, str_save); },
                             [](FrameObject*) {});
    if (!button && num(instances_Data_controls_editor_3, 7) != 1) return;
    set_num(instances_Data_general_5, 23, 0);
    set_num(instances_Data_editor, 7, 5);
    run_loop<Loop::handlefullsave>(1);
    report_save();
    set_num(instances_Data_editor_2, 7, 1);
    set_num(instances_Data_3d, 10, 50);
}

void Frames::editor_save_countdown() {
    if (group_editor && num(instances_Data_editor_3, 24) > 0) add_num(instances_Data_editor_3, 24, -1);
}

void Frames::editor_delayed_save() {
    if (!group_editor || num(instances_Data_editor_3, 24) != 1 || num(instances_Data_general, 2) != 5) return;
    set_num(instances_Data_general_5, 23, 0);
    run_loop<Loop::handlefullsave>(1);
    set_num(instances_Data_general, 18, 0);
    report_save();
}

void Frames::loop_handlefullsave() {
    last_save = LevelSave::failed;
    if (!group_editor) return;
    set_num(instances_Data_editor_3, 15, 0);
    set_num(instances_Data_editor_3, 14, 0);
    picture_asked = false;
    handlefullsave_capture();
    set_num(instances_Data_general_5, 23, 0);
    run_loop<Loop::fullsave>(1);
    picture_asked = false;
    // A save that did not reach the disk leaves the level unsaved, so leaving it still asks.
    if (last_save == LevelSave::failed) set_num(instances_Data_editor_3, 15, 1);
}

void Frames::handlefullsave_capture() {
    if (!group_editor || num(instances_Data_general_5, 23) != 0) return;
    RuntimeString picture = editor_level_file(str_DOT_png);
    if (picture.empty()) return;
    set_capture_path(picture.view());
    request_frame_capture();
    picture_asked = true;
}

void Frames::loop_fullsave() {
    if (!group_editor) return;
    fullsave_write_map();
    if (group_editor) run_loop<Loop::save>(1);
    last_save = save_level_files(editor_data_file(), editor_level_file(str_DOT_l),
                                 picture_asked ? editor_level_file(str_DOT_png) : RuntimeString(),
                                 "Saving the level's map");
}

// Points Ini_levels at the level's data file; the map is written with it after the loop "save".
void Frames::fullsave_write_map() {
    if (group_editor) ini_load(instances_Ini_levels, editor_data_file());
}

void Frames::loop_tempsave() {
    if (!group_editor) return;
    ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
    if (group_editor) run_loop<Loop::save>(1);
    LevelFiles files;
    if (take_level_files(str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_l,
                         "Saving the play-test map", files))
        replace_level_files(files);
}

void Frames::save_level_general() {
    if (!group_editor) return;
    set_level(str_general, str_name, str(instances_Data_general, 3));
    set_level(str_general, str_customparent, str(instances_Data_editor_2, 0));
    set_level(str_general, str_palette, str(instances_Data_colours, 0));
    set_level(str_general, str_paletteroot, num(instances_Data_colours, 0));
    set_level(str_general, str_music, str(instances_Data_editor_2, 6));
    set_level(str_general, str_localmusic, num(instances_Data_colours, 3));
    set_level(str_general, str_particles, str(instances_Data_editor_2, 7));
    set_level(str_general, str_author, str(instances_Data_editor_2, 4));
    set_level(str_general, str_subtitle, str(instances_Data_editor_2, 5));
    set_level(str_general, str_rhythm, num(instances_Data_general_5, 17));
    set_level(str_images, str_total, num(instances_Data_general_5, 19));
    set_level(str_general, str_levelz, num(instances_Data_general_5, 20));
    set_level(str_general, str_levelid, str(instances_Data_general_5, 1));
    set_level(str_general, str_customruleword, str(instances_Data_general_5, 3));
    set_level(str_general, str_contrastpalette, str(instances_Data_colours, 3));
    set_level(str_levels, str_levelid, str(instances_Data_colours, 2));
}

void Frames::loop_save() {
    if (!group_editor) return;
    save_level_general();
    if (group_editor) {
        set_level(str_general, str_levels, instance_count(instances_level));
        set_level(str_general, str_paths, instance_count(instances_path));
        set_level(str_general, str_specials, instance_count(instances_specialobject));
        set_level(str_general, str_leveltype, num(instances_Data_editor, 17));
        set_level(str_general, str_disableparticles, num(instances_Data_general_5, 5));
        set_level(str_general, str_disableruleeffect, num(instances_Data_general_5, 6));
        set_level(str_general, str_disableshake, num(instances_Data_general_5, 7));
        set_level(str_general, str_unlockcount, num(instances_Data_editor, 18));
        if (INI* ini = newest_ini(instances_Ini_levels)) ini->delete_group(str_tiles);
        set_level(str_tiles, str_changed, str(instances_Data_editor, 6));
        call_script(str_storechanges);
        call_script(str_savecurrobjlist);
    }
    save_level_object_rows();
    if (group_editor && num(instances_Data_general_5, 19) > 0)
        run_loop<Loop::savebackimages>(level_row_count(to_int(num(instances_Data_general_5, 19)), "pictures"));
    if (group_editor) {
        set_level(str_hotbar, str_saved, 1);
        run_loop<Loop::savehotbar>(10);
    }
    if (group_editor) {
        FrameObject* selector = newest(instances_Editor_selector);
        set_level(str_general, str_selectorX, num(selector, 3));
        set_level(str_general, str_selectorY, num(selector, 4));
    }
    save_level_thumbnail();
}

void Frames::loop_savebackimages() {
    if (!group_editor) return;
    StringParser* parser = comma_parser();
    if (!parser) return;
    parser->set_source(str(instances_Data_general_5, 0));
    int32_t i = loop(Loop::savebackimages).index;
    set_level(str_images, string_from_int(i), parser->get_element(i + 1));
}

void Frames::loop_savehotbar() {
    if (group_editor) save_hotbar_entries();
}

void Frames::save_hotbar_entries() {
    if (!group_editor) return;
    int32_t i = loop(Loop::savehotbar).index;
    if (!select_where(instances_Editor_hotbarbutton, [i](FrameObject* o) { return num(o, 1) == i; })) return;
    FrameObject* slot = first_selected(instances_Editor_hotbarbutton);
    set_level(str_hotbar, row_key(i, str_target), str(slot, 0));
    set_level(str_hotbar, row_key(i, str_X), num(slot, 3));
    set_level(str_hotbar, row_key(i, str_Y), num(slot, 4));
    set_level(str_hotbar, row_key(i, str_fixed), num(slot, 2));
}

void Frames::save_level_thumbnail() {
    if (!group_editor || num(instances_Data_editor_3, 14) != 0) return;
    RuntimeString picture = editor_level_file(str_DOT_png);
    if (picture.empty()) return;
    auto* thumbnail = static_cast<SurfaceObject*>(create_instance(instances_Editor_thumbnail, 0, 0, 0));
    if (!thumbnail) return;
    thumbnail->load_image(picture);
    thumbnail->resize(capture_width, capture_height);
    thumbnail->save(picture);
    defer_destroy(thumbnail);
}

void finish_level_save() {
    if (!waiting_save.waiting) return;
    const bool show = std::exchange(waiting_save.show_message, false);
    if (!write_waiting_files()) set_num(frames.instances_Data_editor_3, 15, 1);
    else if (show) show_saved_message();
}
