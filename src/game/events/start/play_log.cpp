// The play log: a record of a session's events that the scripts add to the list Logging_new. The
// start of the frame turns it on (by an id in ./data.txt or by the settings) and numbers the
// session; the end of the game writes it to ./Logs.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

// The log's name is its id, "_" and the session number; the number is that of this start.
void turn_play_log_on() {
    Frames& f = frames;
    set_flag(f.instances_Data_general, 5, true);
    set_num(f.instances_Data_log, 0, ini_value(f.instances_Ini_settings, str_logging, str_session));
    set_str(f.instances_Data_log, 1, ini_string(f.instances_Ini_settings, str_logging, str_id));
    set_str(f.instances_Data_log, 0,
            str(f.instances_Data_log, 1) + str__ + string_from_number(num(f.instances_Data_log, 0)));
    set_num(f.instances_Data_log, 2, 1);
}

}  // namespace

void Frames::start_log_defaults() {
    if (!title_is(str_Quillow) || !ini_string(instances_Ini_settings, str_log, str_file).empty()) return;
    ini_set_string(instances_Ini_settings, str_log, str_file, str_logfile);
    ini_set_value(instances_Ini_settings, str_log, str_log, 1);
    ini_set_value(instances_Ini_settings, str_log, str_session, 0);
}

void Frames::start_load_play_log_id() { ini_load(instances_Ini_log, str_DOT_SLASH_data_DOT_txt); }

void Frames::start_copy_log_id() {
    const RuntimeString& id = ini_string(instances_Ini_log, str_data, str_id);
    if (!id.empty()) ini_set_string(instances_Ini_settings, str_logging, str_id, id);
}

void Frames::start_logging_by_id() {
    if (!ini_string(instances_Ini_log, str_data, str_id).empty()) turn_play_log_on();
}

void Frames::start_logging_active() {
    if (ini_value(instances_Ini_settings, str_logging, str_active) == 1) turn_play_log_on();
}

void Frames::start_next_log_session() {
    if (num(instances_Data_log, 2) != 1) return;
    // The count stops at the largest number the settings hold rather than overflow.
    int32_t session = ini_value(instances_Ini_settings, str_logging, str_session);
    ini_set_value(instances_Ini_settings, str_logging, str_session, session < INT32_MAX ? session + 1 : session);
}

// Runs once after the main loop, which holds the script lock around it: the call into the
// scripts is made under that lock (taking it again here would stop the program).
void Frames::end_of_game() {
    if (num(instances_Data_general, 2) == 0) call_script(str_dolog, str_end);
    if (num(instances_Data_log, 2) == 1 && num(instances_Data_log, 1) == 0) save_play_log();
}
