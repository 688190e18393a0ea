#pragma once
// The 32 numbered channels through which the game plays every sound, and play by name. Each
// channel holds at most one voice and keeps its own volume (0..100), frequency (Hz, 0 = the
// sound's own rate) and pan (-100 left .. 100 right). Game thread only; the operations take the
// channel array first, as the generated game code passes it.
#include <cstdint>

#include "runtime/runtime_string.h"

struct Sound;
struct Voice;

inline constexpr uint32_t game_channel_count = 32;

struct GameChannel {
    int32_t sound_id = 0;   // id of the sound last started here; kept when it ends
    Voice* voice = nullptr; // owned by the channel until released
    double volume = 100;
    double frequency = 0;
    double pan = 0;
};

extern GameChannel game_channels[game_channel_count];

struct SoundRef {
    int32_t id;    // -1 when the name is unknown
    Sound* sound;  // null for an unknown name or an empty bank entry
};

extern const char* const sound_names[245];

// Built-in names in any letter case first, then added names in their exact case.
SoundRef lookup_sound(const RuntimeString& name);

void play_sample(GameChannel* channels, const RuntimeString& name, int32_t channel, int32_t volume, int32_t pan,
                 int32_t start_ms, int32_t frequency, int32_t loops);
int32_t play_sample_by_id(GameChannel* channels, uint32_t index, int32_t channel, int32_t loops);
int32_t play_music_file(GameChannel* channels, const RuntimeString& path, int32_t channel, int32_t loops);
void add_sound_file(GameChannel* channels, const RuntimeString& name, const RuntimeString& path);
void stop_channel(GameChannel* channels, uint32_t channel);
void stop_sample(GameChannel* channels, const RuntimeString& name);
void stop_all_channels(GameChannel* channels);
// Pauses the channel's sound while it plays (an ended or paused one is left as it is).
void pause_channel(GameChannel* channels, uint32_t channel);
void resume_channel(GameChannel* channels, uint32_t channel);
void set_channel_volume(GameChannel* channels, uint32_t channel, double volume);
double get_channel_volume(GameChannel* channels, uint32_t channel);
void set_channel_position(GameChannel* channels, uint32_t channel, double ms);
double get_channel_position(GameChannel* channels, uint32_t channel);
bool is_channel_paused(GameChannel* channels, uint32_t channel);
bool is_channel_in_use(GameChannel* channels, uint32_t channel);

// The first free channel from first (0 or 2), else first itself; its volume, frequency and
// pan are reset.
uint32_t find_free_channel(GameChannel* channels, uint32_t first);
void start_channel(GameChannel& channel, int32_t id, Sound* sound, int32_t loops);

// Gain of one pan side for x in [0, 1]: halves for every 0.06 below 0.96.
double pan_gain(double x);
