// Script functions of sounds and music: play a sound by name at the player's sound volume, on a
// channel of the script's choosing, stream a music file, cap a channel's volume at the music
// setting, register sound files of a world, and the two sound state numbers.
//
// Scripts number the 32 channels from 1; their channel 0 (index -1) asks for the first free
// channel. A channel beyond the table plays nothing. Music and sound names become file names,
// and level packs bring scripts of their own: a path that would leave the game's folder is not
// used.
#include <algorithm>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "platform/log.h"

namespace {

int32_t music_setting() { return to_int(num(frames.instances_Data_general_3, 4)); }
int32_t sound_setting() { return to_int(num(frames.instances_Data_general_3, 5)); }

// A script's channel number (from 1) as a channel index: -1 for "the first free one"; false for a
// number that names no channel, with a log line.
bool channel_index(const char* function, int argument, int32_t& index) {
    index = to_int(get_lua_arg_number(argument) - 1);
    if (index >= -1 && index < int32_t(game_channel_count)) return true;
    log_line(function, ": no channel ", get_lua_arg_number(argument));
    return false;
}

void play(const RuntimeString& name, int32_t channel, int32_t volume, int32_t pan, int32_t start_ms,
          int32_t frequency, int32_t loops) {
    play_sample(game_channels, name, channel, volume, pan, start_ms, frequency, loops);
}

// A frequency or a start position: below 0 (or not a number) means the sound's own rate, or its
// start; the voices have no meaning for a negative one.
int32_t not_negative_argument(int i) { return std::max(get_lua_arg_number_as_int(i), 0); }

// Registers the sound file "./" + file under the name and lists the file in Debug_list, whether
// or not the file could be registered.
void register_sound(const RuntimeString& name, const RuntimeString& file) {
    RuntimeString path = game_path(file.view());
    if (!path.empty()) add_sound_file(game_channels, name, path);
    if (auto* list = static_cast<ListObject*>(frames.instances_Debug_list.newest)) list->add_line(file);
}

}  // namespace

void Frames::MF_playsound() { play(get_lua_arg_string(1), -1, sound_setting(), 0, 0, 0, 1); }

void Frames::MF_playsound_freq() {
    play(get_lua_arg_string(1), -1, sound_setting(), 0, 0, not_negative_argument(2), 1);
}

// MF_playsound_full(name, pan, start in ms, frequency)
void Frames::MF_playsound_full() {
    play(get_lua_arg_string(1), -1, sound_setting(), get_lua_arg_number_as_int(2), not_negative_argument(3),
         not_negative_argument(4), 1);
}

// MF_playsound_repeat(name, channel, frequency, loops): loops 0 or less repeat until stopped.
void Frames::MF_playsound_repeat() {
    RuntimeString name = get_lua_arg_string(1);
    int32_t channel;
    if (channel_index("MF_playsound_repeat", 2, channel))
        play(name, channel, sound_setting(), 0, 0, not_negative_argument(3), get_lua_arg_number_as_int(4));
}

void Frames::MF_playsound_channel() {
    RuntimeString name = get_lua_arg_string(1);
    int32_t channel;
    if (channel_index("MF_playsound_channel", 2, channel)) play(name, channel, sound_setting(), 0, 0, 0, 1);
}

// MF_playsound_musicvolume(name, channel): at the music setting, for sounds that belong to the music.
void Frames::MF_playsound_musicvolume() {
    RuntimeString name = get_lua_arg_string(1);
    int32_t channel;
    if (channel_index("MF_playsound_musicvolume", 2, channel)) play(name, channel, music_setting(), 0, 0, 0, 1);
}

void Frames::MF_stopsound() { stop_sample(game_channels, get_lua_arg_string(1)); }

// MF_playmusic(name, source, channel, loops): source 0 the game's music folder, 1 the world's.
// The stream plays at the volume its channel holds.
void Frames::MF_playmusic() {
    double source = get_lua_arg_number(2);
    if (source != 0 && source != 1) return;
    RuntimeString name = get_lua_arg_string(1);
    RuntimeString path = game_path(
        (source == 0 ? str_DOT_SLASH_Data_BS_Music_BS + name + str_DOT_ogg
                     : str_DOT_SLASH_Data_BS_Worlds_BS + world_name() + str_BS_Music_BS + name + str_DOT_ogg)
            .view());
    int32_t channel;
    if (!path.empty() && channel_index("MF_playmusic", 3, channel))
        play_music_file(game_channels, path, channel, get_lua_arg_number_as_int(4));
}

// MF_channelvolume(channel, volume): never above the music setting.
void Frames::MF_channelvolume() {
    double volume = std::min(double(music_setting()), get_lua_arg_number(2));
    set_channel_volume(game_channels, uint32_t(to_int(get_lua_arg_number(1) - 1)), volume);
}

// MF_loadsound(name): the world's "Sounds" folder.
void Frames::MF_loadsound() {
    RuntimeString name = get_lua_arg_string(1);
    register_sound(name, str_Data_BS_Worlds_BS + world_name() + str_BS_Sounds_BS + name + str_DOT_ogg);
}

// MF_loadsound_root(name): below the game's "Data" folder.
void Frames::MF_loadsound_root() {
    RuntimeString name = get_lua_arg_string(1);
    register_sound(name, str_Data_BS + name + str_DOT_ogg);
}

void Frames::MF_sound() {
    if (group_ingame) set_num(instances_Data_general, 6, get_lua_arg_number(1));
}

// MF_musicstate(v): which of the two music channels the menu screens fade in (0 the first).
void Frames::MF_musicstate() {
    if (group_ingame) set_num(instances_Data_general_2, 13, get_lua_arg_number(1));
}
