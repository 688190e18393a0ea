// The start of the frame "Everything", first and last steps: the boot script runs the game's
// scripts, the data files load, the scripts receive the menu objects, two silent channels keep
// the audio device busy; at the end the scripts set up their mods and the title screen takes over.
#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "script/lua_host.h"

namespace {

void dehighlight(const InstanceList& list) {
    if (auto* l = static_cast<ListObject*>(list.newest)) l->dehighlight();
}

}  // namespace

void Frames::start_dehighlight_lists() {
    dehighlight(instances_Debug_list);
    dehighlight(instances_levellist);
}

void Frames::start_run_boot_script() { run_boot_script(); }

void Frames::start_luasetup() { run_loop<Loop::luasetup>(1); }

void Frames::start_load_data_files() {
    ini_load(instances_Ini_map, str_DOT_SLASH_Data_BS_map0_DOT_m);
    ini_load(instances_Ini_levels, str_DOT_SLASH_Data_BS_levels_DOT_m);
    set_str(instances_Data_editor, 8, str_Sprites);
    ini_load(instances_Ini_lang, str_DOT_SLASH_Data_BS_Languages_BS_lang_en_DOT_txt);
    uint32_t colour = palette_colour(3, 2);
    select_all(&instances_Continue_box);
    for_selected(instances_Continue_box, [&](FrameObject* o, int32_t) { o->set_colour(colour); });
}

void Frames::start_setup_menu() {
    set_flag(instances_Editor_tileplacer, 9, true);
    call_script(str_setupmenu, fixed_value(newest(instances_Data_editor)), fixed_value(newest(instances_Data_editor_2)),
                fixed_value(newest(instances_Data_editor_3)), fixed_value(newest(instances_Data_editor_4)),
                fixed_value(newest(instances_Editor_levelplacer)), fixed_value(newest(instances_Editor_tileplacer)));
}

void Frames::start_silent_channels() {
    set_channel_volume(game_channels, 0, 0);
    set_channel_volume(game_channels, 1, 0);
    play_sample_by_id(game_channels, noise_sound, 0, loop_forever);
    play_sample_by_id(game_channels, noise_sound, 1, loop_forever);
}

void Frames::start_tail() {
    call_script(str_setupmods_global);
    // A one-time repair of the editor's music choice, asked for by an older settings file.
    if (ini_value(instances_Ini_settings, str_editor, str_musichack) == 1) {
        set_num(instances_Data_general_5, 12, 0);
        ini_set_value(instances_Ini_settings, str_editor, str_musictype, 0);
        ini_set_value(instances_Ini_settings, str_editor, str_musichack, 0);
    }
    if (num(instances_Data_ending, 5) == 0)
        set_num(instances_Data_general_2, 22, ini_value(instances_Ini_save, str_keki, str_lastslot));
    set_num(instances_Data_general, 3, 5);
    group_title = 1;
    group_ingame = 0;
    if (num(instances_Data_general_4, 23) == 0) {  // the controller is not switched off
        select_all(&instances_Title_gamepadinfo);
        for_selected(instances_Title_gamepadinfo, [](FrameObject* o, int32_t) { set_num(o, 0, 1); });
    }
    if (auto* window = static_cast<WindowControl*>(instances_Window_Control.newest)) window->set_visible(true);
}
