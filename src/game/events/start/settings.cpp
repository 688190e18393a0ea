// The start of the frame: the save folder, the settings file SettingsC.txt with its first-run
// defaults, the settings copied into the game's data objects, and the default control bindings
// on the first run of a settings file (and of a controller).
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/controllers.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/window.h"
#include "script/lua_host.h"

namespace {

// The values a first start writes, in this order, in group "settings".
struct FirstRunSetting {
    const RuntimeString& item;
    int32_t value;
};
// Applied only when init reads 0. Its first entry writes init = 1, so the next start skips the
// whole table.
const FirstRunSetting first_run_settings[] = {
    {str_init, 1}, {str_music, 70}, {str_sound, 100}, {str_delay, 10}, {str_fullscreen, 1}, {str_grid, 0},
};

// A setting copied into a number variable of a data object, as the double of the integer read.
struct SettingRead {
    // group and item name the setting in the settings file, and object and variable name the
    // number it is copied into.
    const RuntimeString& group;
    const RuntimeString& item;
    InstanceList& object;
    int variable;
};

}  // namespace

void Frames::start_make_save_folder() {
    RuntimeString folder = save_path(str_BS.view());
    // A failure is only logged, and the start goes on.
    if (!path_exists(folder.view()) && !create_directories(folder.view()))
        log_line("Could not create the save folder ", folder);
}

void Frames::start_load_settings() { ini_load(instances_Ini_settings, save_path(str_BS_SettingsC_DOT_txt.view())); }

void Frames::start_load_save_file() { ini_load(instances_Ini_save, save_path(str_BS_ke_DOT_ki.view())); }

void Frames::start_first_run_settings() {
    // Existing values are overwritten only on this first start.
    if (ini_value(instances_Ini_settings, str_settings, str_init) != 0) return;
    for (const FirstRunSetting& s : first_run_settings) ini_set_value(instances_Ini_settings, str_settings, s.item, s.value);
}

void Frames::start_scale_type() {
    int32_t type = ini_value(instances_Ini_settings, str_settings, str_fullscreentype);
    // A type of 0 or below leaves the scale type as it is.
    if (type > 0) set_scale_type(type);
}

void Frames::start_read_settings() {
    // Later events read these numbers: start_sprite_mode_reset reads number 10 of Data_general_4,
    // and start_tail reads number 23 and resets number 12 of Data_general_5. So this must run
    // before them. "contrast" is copied to two numbers.
    const SettingRead reads[] = {
        {str_settings, str_music, instances_Data_general_3, 4},
        {str_settings, str_sound, instances_Data_general_3, 5},
        {str_settings, str_delay, instances_Data_general_3, 6},
        {str_settings, str_fullscreen, instances_Debug_list, 0},
        {str_settings, str_grid, instances_Data_general_4, 0},
        {str_settings, str_wobble, instances_Data_general_4, 1},
        {str_settings, str_restartask, instances_Data_general_4, 4},
        {str_settings, str_nogamepad, instances_Data_general_4, 5},
        {str_settings, str_zoom, instances_Data_general_4, 10},
        {str_settings, str_shake, instances_Data_general_4, 20},
        {str_settings, str_disablegamepad, instances_Data_general_4, 23},
        {str_settings, str_particles, instances_Data_general, 22},
        {str_settings, str_contrast, instances_Data_colours, 1},
        {str_settings, str_contrast, instances_Data_colours, 2},
        {str_editor, str_special, instances_Data_editor_2, 17},
        {str_editor, str_mode, instances_Data_editor_2, 18},
        {str_editor, str_sort, instances_Data_editor_2, 20},
        {str_editor, str_sorttypes, instances_Data_editor_2, 21},
        {str_editor, str_tips, instances_Data_editor_4, 10},
        {str_editor, str_slide, instances_Data_editor_4, 16},
        {str_editor, str_firsttime, instances_Data_editor_4, 24},
        {str_settings, str_disablestick, instances_Data_general_5, 10},
        {str_editor, str_musictype, instances_Data_general_5, 12},
        {str_settings, str_blinking, instances_Data_general_5, 24},
        {str_settings, str_m_hand, instances_Data_controls_editor_3, 20},
        {str_settings, str_m_pointers, instances_Data_controls_editor_3, 21},
    };
    for (const SettingRead& r : reads) set_num(r.object, r.variable, ini_value(instances_Ini_settings, r.group, r.item));
    // The "seeding" setting goes to the script function setseedingtype and not to a data object.
    call_script(str_setseedingtype, ini_value(instances_Ini_settings, str_settings, str_seeding));
}

void Frames::start_sprite_mode_reset() {
    if (num(instances_Data_general_4, 10) == 2) set_num(instances_Data_sprite, 3, 0);  // the third zoom setting
}

void Frames::start_debug_setting() {
    if (ini_value(instances_Ini_settings, str_settings, str_debug) == 1) set_num(instances_Data_general_2, 10, 1);
}

void Frames::start_default_controls() {
    // The flag is set before the default loops run, so later starts keep the player's bindings.
    if (ini_value(instances_Ini_settings, str_settings, str_controlinit) != 0) return;
    ini_set_value(instances_Ini_settings, str_settings, str_controlinit, 1);
    run_loop<Loop::default_keyboard>(1);
    run_loop<Loop::default_gamepad>(1);
    run_loop<Loop::default_gamepad_editor>(1);
}

void Frames::start_default_gamepad_profile() {
    // Without joystick 1 the flag stays 0, and the defaults are tried again at the next start.
    if (ini_value(instances_Ini_settings, str_settings, str_gamepadprofileinit) != 0 || !is_joystick_connected(1)) return;
    ini_set_value(instances_Ini_settings, str_settings, str_gamepadprofileinit, 1);
    run_loop<Loop::default_gamepad>(1);
    run_loop<Loop::default_gamepad_editor>(1);
}

void Frames::start_editor_pad_defaults() {
    // Runs while the flag is 0, and at every start in edition n.
    if (ini_value(instances_Ini_settings, str_settings, str_editorcontrolinit) != 0 && !edition_is(str_n)) return;
    ini_set_value(instances_Ini_settings, str_settings, str_editorcontrolinit, 1);
    run_loop<Loop::default_gamepad_editor>(1);
}

void Frames::start_controlsetup() { run_loop<Loop::controlsetup>(1); }

void Frames::start_pad_defaults_n() {
    // In edition n the loop defaultpad_editor_n runs with a count of 2.
    if (edition_is(str_n)) run_loop<Loop::defaultpad_editor_n>(2);
}
