// The actions a screen transition was started for, carried out when it covers the screen (number
// 17 of Data_general is 1): a level conversion (action 6), by the play mode in number 14 of
// Data_editor, and a restart (action 3), which silences and fades the music first. Clearing number
// 17 makes each action run once. Units marked for removal (number 6 = -1) go every update.
#include <algorithm>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

constexpr int32_t action_restart = 3, action_conversion = 6;

bool conversion_due(double play_mode) {
    return frames.group_ingame && transition_covered(action_conversion) && num(general(), 2) == 0 &&
           num(frames.instances_Data_editor, 14) == play_mode;
}

bool restart_pending() { return frames.group_ingame && num(general(), 19) == action_restart; }

bool music_playing() { return is_channel_in_use(game_channels, 0); }

}  // namespace

void Frames::level_conversion_play() {
    if (!conversion_due(0)) return;
    end_transition();
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    call_script(str_convertlevel);
}

void Frames::level_conversion_editor() {
    if (!conversion_due(1) && !conversion_due(2)) return;
    end_transition();
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    run_loop<Loop::returntoeditor>(1);
    set_num(instances_Data_editor, 14, 1);
}

void Frames::level_conversion_level_list() {
    if (!conversion_due(3)) return;
    end_transition();
    run_loop<Loop::levelconversion_single>(1);
    run_loop<Loop::backtolevellist>(1);
    show_selector(true);
    set_num(instances_Data_editor_3, 14, 0);
}

void Frames::removed_units_destroy() {
    if (group_ingame) each_where(qualifier_1, [](FrameObject* o) { return num(o, 6) == -1; }, [](FrameObject* o) { o->destroy(); });
}

// The music keeps playing, silent, until the level is back.
void Frames::level_restart_mute_music() {
    if (restart_pending() && num(general(), 17) == 1 && music_playing()) set_channel_volume(game_channels, 0, 0);
}

void Frames::level_restart_fade_music() {
    if (!restart_pending() || num(instances_Data_general_3, 18) != 1 || !music_playing()) return;
    set_channel_volume(game_channels, 1, std::clamp(get_channel_volume(game_channels, 1) - 5, 0.0, 100.0));
}

void Frames::level_restart_reset_ending() {
    if (!restart_pending() || num(general(), 17) != 1 || num(general(), 2) != 3) return;
    stop_channel(game_channels, 2);
    set_channel_volume(game_channels, 2, num(instances_Data_general_3, 5));
    set_num(instances_Data_general_4, 2, 0);
    set_num(instances_Data_ending, 0, 0);
    set_num(instances_Data_ending, 1, 0);
    set_num(general(), 24, 0);
    set_num(instances_Data_general_2, 23, 0);
}

void Frames::level_restart_reload() {
    if (!restart_pending() || num(general(), 17) != 1) return;
    run_loop<Loop::clear>(1);
    run_loop<Loop::new_>(1);
    set_num(general(), 18, 0);
    set_num(general(), 17, 0);
    run_loop<Loop::restartmodhook>(1);
}
