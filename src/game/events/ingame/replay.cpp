// The play log and its replay. Data_log holds the log state: string 0 the log name (the file is
// "./Logs\" + name + ".txt"), 1 the log ID, 2 and 3 the level and global clocks as text; number
// 0 the session, 1 a replay running, 2 logging on, 3 the level clock and 4 the global clock (in
// ticks). A replay log read through Ini_log names, per session group (session + "logs"), the level
// played ("level") and the command recorded at each tick of the level clock.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "runtime/numbers.h"

namespace {

InstanceList& log_data() { return frames.instances_Data_log; }
bool replaying() { return num(log_data(), 1) == 1; }

// H:M:S:C of a tick count at 60 ticks a second, C in hundredths, no field padded.
RuntimeString clock_text(double ticks) {
    const double seconds = std::floor(ticks / 60);
    const double parts[] = {std::floor(ticks / 60 / 3600), std::fmod(std::floor(ticks / 60 / 60), 60),
                            std::fmod(seconds, 60), std::floor(std::fmod(ticks, 60) * 100 / 60)};
    RuntimeString text;
    for (int i = 0; i < 4; ++i) {
        if (i) text = text + str_COLON;
        text = text + string_from_number(parts[i]);
    }
    return text;
}

RuntimeString session_group() { return string_from_number(num(log_data(), 0)) + str_logs; }

// The command recorded at the current tick of the level clock.
const RuntimeString& recorded_command() {
    return ini_string(frames.instances_Ini_log, session_group(), string_from_number(num(log_data(), 3)));
}
bool command_is(const RuntimeString& word) { return string_equals(&recorded_command(), &word); }

StringParser* comma_parser_for(const RuntimeString& text) {
    StringParser* parser = comma_parser();
    if (parser) parser->set_source(text);
    return parser;
}

// One table argument of the elements of a comma list, queued by a loop's passes.
template <Loop loop>
void queue_list_table(const RuntimeString& text) {
    StringParser* parser = comma_parser_for(text);
    begin_lua_arg_table();
    if (parser) frames.run_loop<loop>(parser->get_element_count());
    end_lua_arg_table();
}

}  // namespace

void Frames::format_timestamp() {
    if (!group_ingame) return;
    set_str(log_data(), 2, clock_text(num(log_data(), 3)));
    set_str(log_data(), 3, clock_text(num(log_data(), 4)));
}

void Frames::new_log_start() {
    if (!group_ingame || !logging_now()) return;
    set_num(log_data(), 3, 0);
    run_loop<Loop::gettimestamp>(1);
    if (auto* lines = static_cast<ListObject*>(instances_Logging_new.newest))
        lines->add_line(str(log_data(), 1) + str_COMMA + str(log_data(), 3) + str_COMMA + str(log_data(), 2) +
                        str_COMMA_event_COMMA_start_COMMA + current_stem() + str_COMMA);
}

// --- Loading the world's game state

void Frames::loadgame_setup_mods() {
    const RuntimeString& world = current_world();
    if (string_equals(&world, &str_keki) || string_equals(&world, &str_keki_m) || string_equals(&world, &str_levels))
        return;
    if (ini_value(instances_Ini_map, str_general, str_mods) == 1) run_loop<Loop::handlemods>(1);
}

void Frames::loadgame_store_leveltree() {
    RuntimeString tree = ini_string(instances_Ini_save, current_world(), str_leveltree);
    if (tree.empty()) return;
    if (StringParser* parser = comma_parser_for(tree)) {
        RuntimeString level = parser->get_element(parser->get_element_count());
        if (level_name_allowed(current_world(), level)) set_str(instances_Data_general, 2, level);
    }
    queue_list_table<Loop::storeleveltree>(tree);
    queue_list_table<Loop::storeleveltree_id>(ini_string(instances_Ini_save, current_world(), str_leveltree_id));
    call_lua_function(str_storeleveltree);
}

void Frames::loop_loadgame() {
    group_ingame = 1;
    call_script(str_worldinit);
    if (auto* list = static_cast<ListObject*>(instances_Debug_list.newest)) list->add_line(str_QMARK_QMARK_QMARK_QMARK);
    loadgame_setup_mods();
    call_script(str_firstlevel);
    loadgame_store_leveltree();
    set_num(instances_Data_general_3, 3, ini_value(instances_Ini_save, current_world(), str_time));
    set_num(instances_Data_general_4, 13, ini_value(instances_Ini_save, current_world(), str_time_frames));
    group_ingame = 0;
}

// --- Starting a replay and its sessions

void Frames::startplayback_setup() {
    set_str(instances_Data_general, 1, str_keki);
    set_str(log_data(), 0, ini_string(instances_Ini_settings, str_log, str_file));
    set_num(instances_Data_general, 2, 0);
    ini_load(instances_Ini_map, str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_world_data_DOT_txt);
    // The log name comes from the settings file; a refused one replays nothing.
    RuntimeString log_path = game_path((str_DOT_SLASH_Logs_BS + str(log_data(), 0) + str_DOT_txt).view());
    ini_load(instances_Ini_log, log_path);
    const int32_t first = ini_value(instances_Ini_settings, str_log, str_session);
    set_num(log_data(), 0, first < 2 ? 0 : first - 1);
    set_num(log_data(), 2, 0);
    set_num(log_data(), 1, 1);
    set_num(log_data(), 3, 0);
    run_loop<Loop::loadgame>(1);
    run_loop<Loop::newplayback>(1);
    run_loop<Loop::hidetitle>(1);
    set_num(log_data(), 4, 0);
    if (auto* lines = static_cast<ListObject*>(instances_Logging_new.newest)) lines->load_file(log_path);
}

void Frames::newplayback_start() {
    set_num(instances_Data_general, 2, 0);
    // Both numbers come from files: worked out in 64 bits, no sum or remainder can overflow.
    const int64_t sessions = ini_value(instances_Ini_log, str_general, str_sessions);
    const int64_t session = to_int(num(log_data(), 0));
    set_num(log_data(), 0, double(sessions == 0 ? 1 : (session % sessions + sessions) % sessions + 1));
    set_num(log_data(), 3, 0);
    RuntimeString level = ini_string(instances_Ini_log, session_group(), str_level);
    set_str(instances_Data_general, 2, level_name_allowed(current_world(), level) ? level : empty_string);
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    set_num(log_data(), 4, 0);
}

// --- One step of the log per tick

void Frames::logcheck_command() {
    if (!replaying() || recorded_command().empty() || command_is(str_end) || command_is(str_restart) ||
        command_is(str_undo))
        return;
    call_script(str_command, RuntimeString(recorded_command()));
}

void Frames::logcheck_end() {
    if (!replaying() || !(command_is(str_end) || command_is(str_restart))) return;
    start_transition(12);
    set_num(log_data(), 3, -1);
}

void Frames::logcheck_undo() {
    if (!replaying() || !command_is(str_undo)) return;
    run_loop<Loop::undo>(1);
    play_variant_sound("undo", 5, true);
    InstanceList& general = instances_Data_general;
    set_num(general, 3, 9 - std::min(5.0, std::floor(num(general, 16) / 6)));
    add_num(general, 16, 1);
}

void Frames::loop_logcheck() {
    add_num(log_data(), 3, 1);
    add_num(log_data(), 4, 1);
    logcheck_command();
    logcheck_end();
    logcheck_undo();
}
