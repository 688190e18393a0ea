// Script functions that reach files: items of the game's five INI objects and the files they
// are pointed at, the level and path records of the save slot, file and folder listings, the
// tile map, and the play log under "./Logs\".
//
// File names come from the scripts, and level packs bring scripts of their own, so every path
// passes the door (outside_name.h): one that would leave the game's or the save folder reads nothing
// and writes nothing.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "platform/files.h"
#include "platform/log.h"
#include "runtime/numbers.h"

namespace {

// The INI object of a kind word ("level", "world", "save", "settings", "lang"); null for any other
// word. Its newest instance may be missing, which reads as empty.
InstanceList* ini_of_kind(const RuntimeString& kind) {
    if (string_equals(&kind, &str_level)) return &frames.instances_Ini_levels;
    if (string_equals(&kind, &str_world)) return &frames.instances_Ini_map;
    if (string_equals(&kind, &str_save)) return &frames.instances_Ini_save;
    if (string_equals(&kind, &str_settings)) return &frames.instances_Ini_settings;
    if (string_equals(&kind, &str_lang)) return &frames.instances_Ini_lang;
    return nullptr;
}

INI* ini(const InstanceList& list) { return static_cast<INI*>(list.newest); }

// The kinds whose files lie in a folder of their own (the save folder, the language folder).
bool kind_has_own_folder(const RuntimeString& kind) {
    return string_equals(&kind, &str_save) || string_equals(&kind, &str_settings) || string_equals(&kind, &str_lang);
}

// Queues every line of levellist as one table of strings, through the loop that queues a line per
// pass.
template <Loop L>
void queue_levellist_table(ListObject* list) {
    begin_lua_result_table();
    frames.run_loop<L>(list ? list->get_count() : 0);
    end_lua_result_table();
}

bool logs_folder_reported = false;

}  // namespace

// MF_read(kind, group, key): the item's text; nothing for an unknown kind.
void Frames::MF_read() {
    InstanceList* list = ini_of_kind(get_lua_arg_string(1));
    if (!list) return;
    INI* file = ini(*list);
    push_lua_result_string(file ? file->get_string(get_lua_arg_string(2), get_lua_arg_string(3)) : empty_string);
}

// MF_store(kind, group, key, value): the item's text; the object saves itself later.
void Frames::MF_store() {
    InstanceList* list = ini_of_kind(get_lua_arg_string(1));
    if (!list) return;
    if (INI* file = ini(*list)) file->set_string(get_lua_arg_string(2), get_lua_arg_string(3), get_lua_arg_string(4));
}

// The path of the kind's file of that name: "./" + name, the save folder + "\" + name, or the
// languages folder + name; empty for an unknown kind or a name that would leave its root.
RuntimeString kind_file(InstanceList* list, const RuntimeString& file) {
    Frames& f = frames;
    if (list == &f.instances_Ini_levels || list == &f.instances_Ini_map) return game_path(file.view());
    if (list == &f.instances_Ini_save || list == &f.instances_Ini_settings) return save_path(file.view());
    if (list == &f.instances_Ini_lang) return game_path((str_DOT_SLASH_Data_BS_Languages_BS + file).view());
    return RuntimeString();
}

// MF_setfile(kind, name): points the kind's INI object at a file. A name with ".." after its
// first character becomes a fixed name; so does a name beginning with ".." that would leave the
// game's or the save folder.
void Frames::MF_setfile() {
    RuntimeString kind = get_lua_arg_string(1);
    RuntimeString file = get_lua_arg_string(2);
    InstanceList* list = ini_of_kind(kind);
    size_t dots = file.view().find("..");
    bool dots_inside = dots != std::string_view::npos && dots > 0;
    RuntimeString path = dots_inside ? RuntimeString() : kind_file(list, file);
    if (dots_inside || (list && path.empty())) {
        file = kind_has_own_folder(kind) ? str_file_DOT_txt : str_Data_BS_Temp_BS_file_DOT_txt;
        path = kind_file(list, file);
    }
    set_str(instances_Data_general_3, 0, file);  // the last file name given
    if (INI* target = list ? ini(*list) : nullptr) target->load(path, false);
}

void Frames::MF_deletesave_group() {
    RuntimeString group = get_lua_arg_string(1);
    if (INI* save = save_record()) save->delete_group(group);
}

void Frames::MF_deletesave_item() {
    RuntimeString group = get_lua_arg_string(1);
    RuntimeString key = get_lua_arg_string(2);
    if (INI* save = save_record()) save->delete_item(group, key);
}

// MF_savelevel(level, state): raises the level's saved state; it never falls.
void Frames::MF_savelevel() {
    if (!group_ingame) return;
    FrameObject* level = script_arg_instance(1);
    if (!level || str(level, 3).empty()) return;
    double wanted = get_lua_arg_number(2);
    int32_t stored = world_save_value(str(level, 3));
    // A state past the integers (or NaN) would be stored as the smallest integer: kept out.
    int32_t state = to_int(wanted);
    if (stored < wanted && state > stored) set_world_save_value(str(level, 3), state);
}

// MF_savepath(path, value): records the path's state under "level,x,y" once; a stored non-zero
// value is never changed.
void Frames::MF_savepath() {
    if (!group_ingame) return;
    FrameObject* path = script_arg_instance(1);
    if (!path) return;
    RuntimeString key = str(instances_Data_general, 2);
    string_append(key, str_COMMA.view());
    string_append(key, string_from_number(num(path, 3)).view());
    string_append(key, str_COMMA.view());
    string_append(key, string_from_number(num(path, 4)).view());
    if (world_save_value(key) == 0) set_world_save_value(key, to_int(get_lua_arg_number(2)));
}

// MF_filelist(folder, pattern): one table of the names of the folder's files that end with the
// text after the pattern's "*".
void Frames::MF_filelist() {
    RuntimeString folder = get_lua_arg_string(1);
    RuntimeString pattern = get_lua_arg_string(2);
    ListObject* list = list_object(instances_levellist);
    if (list) {
        list->clear();
        RuntimeString files = game_path((folder + pattern).view());
        if (!files.empty()) list->load_file_list(files);
        set_str(list, 0, RuntimeString("./") + folder);
    }
    queue_levellist_table<Loop::filelist>(list);
}

// MF_dirlist(pattern): one table of the folder's subfolders, each as "[name]".
void Frames::MF_dirlist() {
    RuntimeString pattern = get_lua_arg_string(1);
    ListObject* list = list_object(instances_levellist);
    if (list) {
        list->clear();
        RuntimeString folders = game_path(pattern.view());
        if (!folders.empty()) {
            list->load_dir_list(folders);
            list->delete_line(0);  // "[.]"
            list->delete_line(0);  // "[..]"
        }
        std::string_view without_last = pattern.view().substr(0, pattern.empty() ? 0 : pattern.size() - 1);
        set_str(list, 1, RuntimeString("./") + RuntimeString(without_last));
    }
    queue_levellist_table<Loop::dirlist>(list);
}

// MF_findfile(name): true then false when the file can be read, false alone when not.
void Frames::MF_findfile() {
    RuntimeString path = game_path(get_lua_arg_string(1).view());
    if (!path.empty() && file_readable(path.view())) push_lua_result_bool(1);
    push_lua_result_bool(0);
}

void Frames::MF_loadtilemap() {
    RuntimeString path = game_path(get_lua_arg_string(1).view());
    if (path.empty()) return;
    if (TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest)) map->load(path);
}

// MF_resetlog(): the event log holds its header line alone.
void Frames::MF_resetlog() {
    if (!group_ingame) return;
    if (ListObject* log = list_object(instances_Logging_new)) {
        log->clear();
        log->add_line(str_ID_COMMA_Global_SP_timestamp_COMMA_Timestamp_COMMA_Event_SP_type_COMMA_Event_COMMA_Level_COMMA_Details);
    }
}

// MF_log(type, event, details): one line "ID,global clock,level clock,type,event,stem:name,details"
// while logging is on and no replay runs. Fields are written as given: a comma adds a column.
void Frames::MF_log() {
    if (group_ingame && logging_now()) run_loop<Loop::gettimestamp>(1);
    if (!group_ingame || !logging_now()) return;
    ListObject* log = list_object(instances_Logging_new);
    if (!log) return;
    const RuntimeString* fields[] = {&str(instances_Data_log, 1), &str(instances_Data_log, 3), &str(instances_Data_log, 2)};
    RuntimeString line;
    for (const RuntimeString* field : fields) {
        string_append(line, field->view());
        string_append(line, str_COMMA.view());
    }
    string_append(line, get_lua_arg_string(1).view());
    string_append(line, str_COMMA.view());
    string_append(line, get_lua_arg_string(2).view());
    string_append(line, str_COMMA.view());
    string_append(line, str(instances_Data_general, 2).view());
    string_append(line, str_COLON.view());
    string_append(line, str(instances_Data_general, 3).view());
    string_append(line, str_COMMA.view());
    string_append(line, get_lua_arg_string(3).view());
    log->add_line(line);
}

void save_play_log() {
    ListObject* log = list_object(frames.instances_Logging_new);
    if (!log) return;
    RuntimeString name = str(frames.instances_Data_log, 0) + str_DOT_txt;
    RuntimeString path = game_path((str_DOT_SLASH_Logs_BS + name).view());
    std::string_view folder = path.view().substr(0, path.view().find_last_of("\\/"));
    bool written = !path.empty() && create_directories(folder) && log->save_file(path);
    if (!written && !logs_folder_reported) {
        logs_folder_reported = true;
        log_line("Could not write the play log \"", name, "\" in ./Logs");
    }
}

// MF_savelog(): writes the event log to "./Logs\" + log name + ".txt", logging on or not.
void Frames::MF_savelog() {
    if (group_ingame) save_play_log();
}
