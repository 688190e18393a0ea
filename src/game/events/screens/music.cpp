// The music: which file plays on channel 0 (the music) and channel 1 (the second layer, the
// sound "noise" or what the scripts start), and the fades of their volumes. A change of music
// fades out over 49 steps of 3, starts the new file and fades it in over 50 steps of 3; every
// fade-in stops at the music volume (number 4 of Data_general_3).
//
// Music names: current (string 4 of Data_general_2, where the music is heading), next (string 5,
// what the in-play start plays), playing (string 6, last started by name), folder (string 7).
// Number 13 of Data_general_5 counts a change: 0 idle, 1 to 50 fading out, -50 to -1 fading in.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "audio/channels.h"

namespace {

const RuntimeString ogg{std::string_view(".ogg")};

InstanceList& general_4() { return frames.instances_Data_general_4; }

double change_counter() { return num(frames.instances_Data_general_5, 13); }
void set_change_counter(double value) { set_num(frames.instances_Data_general_5, 13, value); }
double editor_music_mode() { return num(frames.instances_Data_general_5, 12); }
const RuntimeString& current_name() { return str(general_2(), 4); }
bool current_is(const RuntimeString& name) { return string_equals(&current_name(), &name); }
double music_state() { return num(general_2(), 13); }
double music_volume() { return num(frames.instances_Data_general_3, 4); }
bool transition_closing() { return num(frames.instances_Data_general_3, 18) == 1; }
bool channel1_takeover() { return num(general_4(), 2) != 0; }

void fade_down(uint32_t channel, double step) {
    set_channel_volume(game_channels, channel, std::max(0.0, get_channel_volume(game_channels, channel) - step));
}
// A channel above the music volume drops to it at once.
void fade_up(uint32_t channel, double step) {
    set_channel_volume(game_channels, channel,
                       std::min(music_volume(), get_channel_volume(game_channels, channel) + step));
}

void play_music(const RuntimeString& path) { play_music_file(game_channels, path, 0, loop_forever); }

// A music file named by a level ("./" + folder + name + ".ogg"). The name comes from level data:
// one whose path would leave the game's folder plays nothing, as for a missing file.
void play_named_music(const RuntimeString& name) {
    RuntimeString path = game_path((str(general_2(), 7) + name + ogg).view());
    if (!path.empty()) play_music(path);
}

// A picking event: heads for a new music with a fade; only while no change runs.
void pick_music(const RuntimeString& name) {
    set_str(general_2(), 4, name);
    set_str(general_2(), 5, name);
    set_str(general_2(), 6, name);
    set_change_counter(1);
}

bool editor_music(double wanted_mode) {
    return change_counter() == 0 && game_mode() == 5 && editor_music_mode() == wanted_mode;
}

bool in_music_mode_range() { return editor_music_mode() >= 0 && editor_music_mode() <= 1; }

void noise_fade_in() {
    fade_up(1, 1);
    fade_down(0, 3);
}

bool noise_on_title_side(double wanted_mode) {
    return !transition_closing() && num(general_4(), 2) == 1 && num(general_4(), 14) == 1 && game_mode() == wanted_mode;
}

// The crossfade between the music and the second layer by the music state, while nothing else
// moves the volumes.
bool crossfade_holds() {
    double phase = num(general_2(), 17);
    return num(general(), 20) == 0 && !transition_closing() && !channel1_takeover() && phase != 2 && phase != 5 &&
           phase != 6 && change_counter() == 0;
}

}  // namespace

// --- Picking a change of music

void Frames::music_pick_editor_song() {
    if (editor_music(0) && !current_is(str_editor_hardcoded)) pick_music(str_editor_hardcoded);
}

void Frames::music_leave_editor_song() {
    if (editor_music(1) && current_is(str_editor_hardcoded)) pick_music(str_menu);
}

void Frames::music_pick_level_song() {
    if (!editor_music(1) || !(menu_is(str_editor) || menu_is(str_upload_do) || menu_is(str_editorsettingsmenu)))
        return;
    const RuntimeString& level_song = str(instances_Data_editor_2, 6);
    if (!current_is(level_song)) pick_music(RuntimeString(level_song));
}

void Frames::music_pick_menu_in_editor_level() {
    if (editor_music(1) && menu_is(str_level) && !current_is(str_menu)) pick_music(str_menu);
}

void Frames::music_pick_menu_in_editor_start() {
    if (editor_music(1) && menu_is(str_editor_start) && !current_is(str_menu)) pick_music(str_menu);
}

void Frames::music_title_leave_editor_song() {
    if (change_counter() == 0 && game_mode() == 4 && current_is(str_editor_hardcoded)) pick_music(str_menu);
}

void Frames::music_pick_title_menu() {
    if (change_counter() == 0 && game_mode() == 4 && !current_is(str_menu) && num(general_4(), 14) == 0)
        pick_music(str_menu);
}

// --- The change: fade out, start, turn, fade in

void Frames::music_fade_out_step() {
    if (change_counter() <= 0) return;
    set_change_counter(change_counter() + 1);
    fade_down(0, 3);
    fade_down(1, 3);
}

void Frames::music_start_named() {
    if (change_counter() == 50 && !current_is(str_editor_hardcoded) && in_music_mode_range())
        play_named_music(current_name());
}

void Frames::music_start_editor_song() {
    if (change_counter() != 50 || !current_is(str_editor_hardcoded) || !in_music_mode_range()) return;
    play_music(str_DOT_SLASH_Data_BS_Music_BS_editorsong_DOT_ogg);
    set_channel_position(game_channels, 0, num(instances_Data_3d, 2));
}

void Frames::music_fade_turn() {
    if (change_counter() == 50) set_change_counter(-50);
}

void Frames::music_fade_in_step() {
    if (change_counter() >= 0) return;
    set_change_counter(change_counter() + 1);
    fade_up(0, 3);
}

void Frames::music_fade_cancel() {
    if (game_mode() == 4 || game_mode() == 5) return;
    if (change_counter() <= 0 || num(instances_Data_editor, 14) == 0) set_change_counter(0);
}

// Once a second the editor song's position is saved, so that a return to it resumes there.
void Frames::music_keep_editor_position() {
    editor_song_position += frame_time;
    if (editor_song_position < 1.0f) return;
    editor_song_position -= 1.0f;
    if (game_mode() == 5 && editor_music_mode() == 0 && change_counter() == 0 && current_is(str_editor_hardcoded))
        set_num(instances_Data_3d, 2, get_channel_position(game_channels, 0));
}

void Frames::music_state_reset() {
    if (music_state() >= 0 && num(instances_Data_editor_2, 9) == 1 && !channel1_takeover())
        set_num(general_2(), 13, 0);
}

// --- Starts by name, each on the first tick of a run in which its conditions hold

void Frames::music_start_menu_default() {
    if (exists(instances_level) || game_mode() == 0 || !str(general_2(), 5).empty() || channel1_takeover()) return;
    if (!once_condition(once_stamp[once_music_start_menu_default], loop_count)) return;
    play_music(str_DOT_SLASH_Data_BS_Music_BS_menu_DOT_ogg);
    set_str(general_2(), 4, str_menu);
    set_str(general_2(), 5, str_menu);
    set_str(general_2(), 6, str_menu);
}

void Frames::music_start_ending_theme() {
    if (num(instances_Data_ending, 5) != 1) return;
    if (!once_condition(once_stamp[once_music_start_ending_theme], loop_count)) return;
    set_channel_volume(game_channels, 0, 0);
    play_named_music(str_keki);
}

void Frames::music_crossfade_ending() {
    if (num(instances_Data_ending, 5) != 1 || game_mode() != -1) return;
    fade_up(1, 3);
    fade_down(0, 3);
}

// The level loader writes the current and the next name from the same key, so comparing the
// one and playing the other agree in play.
void Frames::music_start_level() {
    if (transition_closing() || num(instances_Data_log, 1) != 0 || game_mode() != 0 || current_name().empty() ||
        string_equals(&str(general_2(), 6), &current_name()) || channel1_takeover())
        return;
    if (!once_condition(once_stamp[once_music_start_level], loop_count)) return;
    RuntimeString next = str(general_2(), 5);
    play_named_music(next);
    set_str(general_2(), 6, next);
}

void Frames::music_start_default_level() {
    if (exists(instances_level) || transition_closing() || num(instances_Data_log, 1) != 0 || game_mode() != 0 ||
        !current_name().empty() || string_equals(&str(general_2(), 6), &str_keki) || channel1_takeover())
        return;
    if (!once_condition(once_stamp[once_music_start_default_level], loop_count)) return;
    play_music(str_DOT_SLASH_Data_BS_Music_BS_keki_DOT_ogg);
    set_str(general_2(), 6, str_keki);
    set_str(general_2(), 5, str_keki);
}

void Frames::music_start_map() {
    if (!exists(instances_level) || num(instances_Data_colours, 4) != 0 || game_mode() != 0 ||
        !current_name().empty() || string_equals(&str(general_2(), 6), &str_map) || num(general(), 11) != 2 ||
        channel1_takeover())
        return;
    if (!once_condition(once_stamp[once_music_start_map], loop_count)) return;
    play_music(str_DOT_SLASH_Data_BS_Music_BS_map_DOT_ogg);
    set_str(general_2(), 5, str_map);
    set_str(general_2(), 6, str_map);
}

// --- Volume ramps

void Frames::music_fade_on_transition() {
    if (!transition_closing() || num(general(), 19) == 3 || num(instances_Data_general_3, 19) != 1) return;
    fade_down(0, 3);
    fade_down(1, 3);
}

void Frames::music_fade_after_win() {
    if (num(general(), 20) <= 40) return;
    fade_down(0, 1);
    fade_down(1, 1);
}

void Frames::music_fade_ending_start() {
    double ending = num(instances_Data_ending, 0);
    if (ending <= 0 || ending >= 3) return;
    fade_down(0, 3);
    fade_down(1, 3);
}

void Frames::music_crossfade_by_state_0() {
    if (!crossfade_holds() || music_state() != 0) return;
    fade_up(0, 3);
    fade_down(1, 3);
}

void Frames::music_crossfade_by_state_1() {
    if (!crossfade_holds() || music_state() != 1) return;
    fade_up(1, 3);
    fade_down(0, 3);
}

void Frames::music_swap_to_channel1_ending() {
    double ending = num(instances_Data_ending, 4);
    if (num(general(), 20) != 0 || transition_closing() || ending < 0 || ending >= 3 ||
        num(instances_Data_ending, 5) != 1)
        return;
    set_channel_volume(game_channels, 0, 0);
    fade_up(1, 1);
}

void Frames::music_state_reset_in_editor() {
    if (game_mode() == 5 && num(instances_Data_editor, 14) > 0 && music_state() == 1) set_num(general_2(), 13, 0);
}

void Frames::level_loaded_signal_reset() {
    if (num(general(), 11) == 2) set_num(general(), 11, 0);
}

// --- With the music volume at 0 both channels keep playing, silently

void Frames::music_keep_channel0_busy() {
    if (!is_channel_in_use(game_channels, 0) && music_volume() == 0 && !channel1_takeover())
        play_music(str_DOT_SLASH_Data_BS_Music_BS_keki_DOT_ogg);
}

void Frames::music_keep_channel1_busy() {
    if (!is_channel_in_use(game_channels, 1) && music_volume() == 0) play_noise_loop();
}

// --- The second layer after the ending: the title plays it instead of the menu music

void Frames::title_noise_takeover() {
    if (num(general_4(), 14) != 1 || game_mode() != 4) return;
    if (!once_condition(once_stamp[once_title_noise_takeover], loop_count)) return;
    set_num(general_4(), 2, 1);
    set_channel_volume(game_channels, 0, 0);
}

void Frames::noise_fade_in_title() {
    if (noise_on_title_side(4)) noise_fade_in();
}

void Frames::noise_fade_in_settings() {
    if (noise_on_title_side(1)) noise_fade_in();
}

void Frames::noise_fade_in_credits() {
    if (game_mode() == 2 && num(instances_Data_ending, 6) == 0 && num(general_4(), 14) == 1) noise_fade_in();
}
