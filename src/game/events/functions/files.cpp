// Script functions that reach files: items of the game's five INI objects and the files they
// are pointed at, the level and path records of the save slot, file and folder listings, the
// tile map, and the play log under "./Logs\".
//
// File names come from the scripts, and level packs bring scripts of their own, so every name is
// kept below the folder it is joined to: one that would leave it reads nothing and writes nothing.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/outside_name.h"
#include "runtime/numbers.h"

namespace {

// "./" + the parts, the path of a file of the game's folder.
RuntimeString game_path(std::string_view a, std::string_view b = {}) {
    RuntimeString path("./");
    string_append(path, a);
    string_append(path, b);
    return path;
}

// A script's name for a file below the game's folder; a name that would leave it is logged.
bool script_name_stays_inside(const char* function, std::string_view name) {
    if (is_safe_relative_path(name)) return true;
    log_line(function, ": refused the file name \"", name, "\"");
    return false;
}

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
ListObject* list_object(const InstanceList& list) { return static_cast<ListObject*>(list.newest); }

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

// MF_setfile(kind, name): points the kind's INI object at a file. A name with ".." after its
// first character becomes a fixed name; so does any other name that would leave the folder the
// kind's files lie in (a name beginning with ".." among them).
void Frames::MF_setfile() {
    RuntimeString kind = get_lua_arg_string(1);
    RuntimeString file = get_lua_arg_string(2);
    size_t dots = file.view().find("..");
    bool dots_inside = dots != std::string_view::npos && dots > 0;
    if (dots_inside || !script_name_stays_inside("MF_setfile", file.view()))
        file = kind_has_own_folder(kind) ? str_file_DOT_txt : str_Data_BS_Temp_BS_file_DOT_txt;
    set_str(instances_Data_general_3, 0, file);  // the last file name given

    RuntimeString path;
    InstanceList* list = ini_of_kind(kind);
    if (list == &instances_Ini_levels || list == &instances_Ini_map) {
        path = game_path(file.view());
    } else if (list == &instances_Ini_save || list == &instances_Ini_settings) {
        path = get_save_folder();
        string_append(path, str_BS.view());
        string_append(path, file.view());
    } else if (list == &instances_Ini_lang) {
        path = str_DOT_SLASH_Data_BS_Languages_BS;
        string_append(path, file.view());
    } else {
        return;
    }
    if (INI* target = ini(*list)) target->load(path, false);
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
        RuntimeString relative = folder + pattern;
        if (script_name_stays_inside("MF_filelist", relative.view())) list->load_file_list(game_path(relative.view()));
        set_str(list, 0, game_path(folder.view()));
    }
    queue_levellist_table<Loop::filelist>(list);
}

// MF_dirlist(pattern): one table of the folder's subfolders, each as "[name]".
void Frames::MF_dirlist() {
    RuntimeString pattern = get_lua_arg_string(1);
    ListObject* list = list_object(instances_levellist);
    if (list) {
        list->clear();
        if (script_name_stays_inside("MF_dirlist", pattern.view())) {
            list->load_dir_list(game_path(pattern.view()));
            list->delete_line(0);  // "[.]"
            list->delete_line(0);  // "[..]"
        }
        std::string_view without_last = pattern.view().substr(0, pattern.empty() ? 0 : pattern.size() - 1);
        set_str(list, 1, game_path(without_last));
    }
    queue_levellist_table<Loop::dirlist>(list);
}

// MF_findfile(name): true then false when the file can be read, false alone when not.
void Frames::MF_findfile() {
    RuntimeString name = get_lua_arg_string(1);
    if (script_name_stays_inside("MF_findfile", name.view()) && file_readable(game_path(name.view()).view()))
        push_lua_result_bool(1);
    push_lua_result_bool(0);
}

void Frames::MF_loadtilemap() {
    RuntimeString name = get_lua_arg_string(1);
    if (!script_name_stays_inside("MF_loadtilemap", name.view())) return;
    if (TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest)) map->load(game_path(name.view()));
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
    RuntimeString name = str(frames.instances_Data_log, 0);
    string_append(name, str_DOT_txt.view());
    bool written = false;
    if (is_safe_outside_name(name.view()) && create_directories("./Logs")) {
        RuntimeString path = str_DOT_SLASH_Logs_BS;
        string_append(path, name.view());
        written = log->save_file(path);
    }
    if (!written && !logs_folder_reported) {
        logs_folder_reported = true;
        log_line("Could not write the play log \"", name, "\" in ./Logs");
    }
}

// MF_savelog(): writes the event log to "./Logs\" + log name + ".txt", logging on or not.
void Frames::MF_savelog() {
    if (group_ingame) save_play_log();
}
