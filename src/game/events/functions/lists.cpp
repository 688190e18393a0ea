// Script functions for lists, strings and counters: the scratch line list and its file, text
// split at commas or equals signs, the runtime's global strings, the level list of the
// level-sharing service, removing an on-screen counter, and two debugging helpers.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "online/level_requests.h"

namespace {

StringParser* parser_object(const InstanceList& list) { return static_cast<StringParser*>(list.newest); }

// The level list the level-sharing client reports in this update, else null.
const LevelListRequest* reported_level_list() {
    LevelRequest* request = current_level_request();
    return request && request->kind == level_list_kind ? static_cast<const LevelListRequest*>(request) : nullptr;
}

// A text split by a parser: one table of its elements, queued by the loop that walks them.
template <Loop L>
void queue_elements(Frames& frame, StringParser* parser) {
    begin_lua_result_table();
    if (parser) {
        parser->set_source(get_lua_arg_string(1));
        int32_t count = parser->get_element_count();
        if (count > 0) frame.run_loop<L>(count);
    }
    end_lua_result_table();
}

}  // namespace

void Frames::MF_resetlist() {
    if (ListObject* list = list_object(instances_levellist)) list->clear();
}

void Frames::MF_addtolist() {
    RuntimeString line = get_lua_arg_string(1);
    if (ListObject* list = list_object(instances_levellist)) list->add_line(line);
}

// MF_savelist(name): writes the scratch list to "./Data\" + name. A name with ".." after its first
// character, or one that would leave the game's folder, is written as "file.txt".
void Frames::MF_savelist() {
    RuntimeString name = get_lua_arg_string(1);
    set_str(instances_Data_general_3, 0, name);
    size_t parent = name.view().find("..");
    bool dots_inside = parent != std::string_view::npos && parent > 0;
    RuntimeString path = dots_inside ? RuntimeString() : game_path((str_DOT_SLASH_Data_BS + name).view());
    if (path.empty()) {
        set_str(instances_Data_general_3, 0, str_file_DOT_txt);
        path = str_DOT_SLASH_Data_BS + str_file_DOT_txt;
    }
    if (ListObject* list = list_object(instances_levellist)) list->save_file(path);
}

void Frames::MF_parsestring() {
    queue_elements<Loop::mf_parsestring>(*this, parser_object(instances_String_Parser_comma));
}

void Frames::MF_parsestring_equals() {
    queue_elements<Loop::mf_parsestring2>(*this, parser_object(instances_String_Parser_equals));
}

// MF_getglobalstr(n): global string n, counted from 1; outside 1 to 256 the empty string.
void Frames::MF_getglobalstr() {
    int32_t index = to_int(get_lua_arg_number(1) - 1);
    bool inside = ::global_strings && index >= 0 && index < global_count;
    push_lua_result_string(inside ? ::global_strings[index] : empty_string);
}

void Frames::MF_getlevelcount() {
    const LevelListRequest* list = reported_level_list();
    set_num(instances_Data_general_3, 25, list ? double(list->entries.size()) : 0);
    push_lua_result_int(to_int(num(instances_Data_general_3, 25)));
}

void Frames::MF_getpagecount() {
    const LevelListRequest* list = reported_level_list();
    set_num(instances_Data_general_2, 25, list ? double(list->page_count) : 0);
    push_lua_result_int(to_int(num(instances_Data_general_2, 25)));
}

// MF_getlistlevel(i): the six texts of entry i (from 0); six empty strings when no list is
// reported in this update or i is not one of its entries.
void Frames::MF_getlistlevel() {
    const LevelListRequest* list = reported_level_list();
    int32_t i = to_int(get_lua_arg_number(1));
    const LevelEntry* entry = list && i >= 0 && size_t(i) < list->entries.size() ? &list->entries[size_t(i)] : nullptr;
    for (const RuntimeString LevelEntry::*text : {&LevelEntry::id, &LevelEntry::name, &LevelEntry::author,
                                                  &LevelEntry::difficulty, &LevelEntry::desc, &LevelEntry::thumbnail})
        push_lua_result_string(entry ? entry->*text : empty_string);
}

void Frames::MF_removecounter() {
    RuntimeString name = get_lua_arg_string(1);
    if (select_where(qualifier_14, [&](FrameObject* o) { return string_equals(&str(o, 0), &name); }))
        for_each_selected(qualifier_14, remove_counter_digits_slot, [this] { remove_counter_digits(); });
}

void Frames::MF_getprint() { push_lua_result_string(get_print_str()); }

void Frames::MF_alert() {
    RuntimeString line = str_A_COLON_SP;
    string_append(line, get_lua_arg_string(1).view());
    if (ListObject* list = list_object(instances_Debug_list)) list->add_line(line);
}
