/*
 * Plays sounds through 32 channels, each holding at most one voice. Names resolve against the
 * built-in bank with A..Z folded to lower case, then against names added by add_sound_file, whose
 * ids follow the bank's and which stay for the whole run. Starting a sound releases the channel's
 * old voice, makes a new one from the Sound, applies volume, pan and any nonzero frequency, sets
 * looping and plays. Operations on an out-of-range index or a dead voice do nothing.
 */
#include "audio/channels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/sound.h"
#include "audio/voice.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "runtime/string_map.h"

GameChannel game_channels[game_channel_count];

namespace {

struct AddedSound {
    int32_t id = -1;
    Sound* sound = nullptr;
};

StringMap<AddedSound> added_names;              // exact case; entries are never removed
std::vector<std::unique_ptr<Sound>> added_sounds;
// Counts added names. Their ids follow the bank, so with a bank of 10 the first added sound gets
// id 10 and the next gets 11.
int32_t added_name_count;

const StringMap<int32_t>& builtin_names() {
    static const StringMap<int32_t> names = [] {
        StringMap<int32_t> map;
        for (int32_t i = 0; i < int32_t(sound_bank_size); ++i) map[sound_names[i]] = i;
        return map;
    }();
    return names;
}

// The built-in index of a name with A..Z folded to lower case, or -1.
int32_t find_builtin(std::string_view name) {
    char folded[64];
    if (name.size() > sizeof folded) return -1;  // longer than every built-in name
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        folded[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const int32_t* found = const_cast<StringMap<int32_t>&>(builtin_names()).find({folded, name.size()});
    return found ? *found : -1;
}

// An index of 32 or more gives null; a -1 cast to uint32_t becomes 4294967295 and is rejected the
// same way.
GameChannel* channel_at(GameChannel* channels, uint32_t i) { return i < game_channel_count ? &channels[i] : nullptr; }

// The channel's voice when it has one that has not been stopped.
Voice* live_voice(GameChannel* channels, uint32_t i) {
    GameChannel* c = channel_at(channels, i);
    return c && c->voice && !c->voice->stopped ? c->voice : nullptr;
}

// The voice is stopped, marked and dropped from the channel but not deleted here; sound_id is left
// as it was.
void release_voice(GameChannel& channel) {
    if (!channel.voice) return;
    Voice* v = channel.voice;
    v->stop();
    v->active = 0;
    v->release_requested = 1;  // the audio threads destroy it
    channel.voice = nullptr;
}

void apply_volume(GameChannel& channel) {
    channel.volume = std::clamp(channel.volume, 0.0, 100.0);
    channel.voice->volume = std::max(float(channel.volume / 100), 0.0f);
}

void apply_pan(GameChannel& channel) {
    // pan is scaled to p in -1..1; the first gain uses 1 - p and the second 1 + p, each capped at
    // 1. Pan 0 gives 1 and 1, pan 100 gives 0 and 1, and pan 50 gives about 0.0049 and 1.
    double p = std::clamp(channel.pan / 100, -1.0, 1.0);
    channel.voice->set_pan_gains(float(pan_gain(std::min(1.0, 1 - p))), float(pan_gain(std::min(1.0, 1 + p))));
}

void apply_frequency(GameChannel& channel) {
    Voice& v = *channel.voice;
    // Pitch is the whole-Hz frequency over the voice's rate: 22050.7 on a 44100 voice gives 0.5.
    // The step is recomputed only when the pitch changes.
    float pitch = float(std::trunc(channel.frequency) / v.rate);
    if (pitch != v.pitch.load()) {
        v.pitch = pitch;
        v.update_step();
    }
}

}  // namespace

double pan_gain(double x) {
    // 1 and 0 are exact. Between them the gain is 2^(x*10000/600)/65535: x = 0.96 gives
    // 65536/65535, clamped to 1, and x = 0.9 gives 32768/65535, about 0.5.
    if (x == 1) return 1;
    if (x == 0) return 0;
    return std::clamp(std::exp2(x * 10000 / 600) / 65535, 0.0, 1.0);
}

SoundRef lookup_sound(const RuntimeString& name) {
    int32_t id = find_builtin(name.view());
    if (id >= 0) return {id, sound_bank[id]};
    if (AddedSound* added = added_names.find(name.view())) return {added->id, added->sound};
    return {-1, nullptr};
}

uint32_t find_free_channel(GameChannel* channels, uint32_t first) {
    // A channel is free when it has no voice, a stopped voice or a voice in state 0. When none is
    // free from first, first itself is taken and the caller's start replaces its voice.
    uint32_t chosen = first;
    for (uint32_t i = first; i < game_channel_count; ++i) {
        Voice* v = channels[i].voice;
        if (!v || v->stopped || v->state() == 0) {
            chosen = i;
            break;
        }
    }
    channels[chosen].volume = 100;
    channels[chosen].frequency = 0;
    channels[chosen].pan = 0;
    return chosen;
}

void start_channel(GameChannel& channel, int32_t id, Sound* sound, int32_t loops) {
    // sound_id is set even when no voice can be made. A loops value below 1 loops forever; a value
    // above 1 is logged and the sound plays without looping.
    release_voice(channel);
    channel.sound_id = id;
    channel.voice = sound ? sound->create_voice() : nullptr;
    if (!channel.voice) {
        log_line("Ignored play");
        return;
    }
    apply_volume(channel);
    apply_pan(channel);
    if (channel.frequency != 0) apply_frequency(channel);
    channel.voice->set_looping(loops < 1);
    if (loops > 1) log_line("Invalid number of loops (", loops, ")");
    channel.voice->play();
}

void play_sample(GameChannel* channels, const RuntimeString& name, int32_t channel, int32_t volume, int32_t pan,
                 int32_t start_ms, int32_t frequency, int32_t loops) {
    SoundRef ref = lookup_sound(name);
    if (ref.id < 0) {
        log_line("invalid name: ", name);
        return;
    }
    // -1 searches from channel 2 up, so this search skips channels 0 and 1. Seeking happens after
    // play and only on a live voice.
    if (channel == -1) channel = int32_t(find_free_channel(channels, 2));
    GameChannel* c = channel_at(channels, uint32_t(channel));
    if (!c) return;
    release_voice(*c);
    c->volume = std::clamp(double(volume), 0.0, 100.0);
    c->pan = pan;
    c->frequency = frequency;
    start_channel(*c, ref.id, ref.sound, loops);
    if (start_ms != 0 && c->voice && !c->voice->stopped) c->voice->seek(start_ms / 1000.0);
}

int32_t play_sample_by_id(GameChannel* channels, uint32_t index, int32_t channel, int32_t loops) {
    // A named channel keeps its own volume, pan and frequency. An out-of-range index starts no
    // voice but still records index as sound_id and returns the channel.
    Sound* sound = index < sound_bank_size ? sound_bank[index] : nullptr;
    if (channel == -1) channel = int32_t(find_free_channel(channels, 0));
    GameChannel* c = channel_at(channels, uint32_t(channel));
    if (!c) return -1;
    start_channel(*c, sound ? sound->id : int32_t(index), sound, loops);
    return channel;
}

int32_t play_music_file(GameChannel* channels, const RuntimeString& path, int32_t channel, int32_t loops) {
    RuntimeString p = normalize_path(path.view());
    const MusicPreload* preload = find_music_preload(p);
    uint64_t size = preload ? preload->file_size : get_file_size(p.view());
    if (size == 0) {
        log_line("Audio file does not exist: ", p);
        return -1;
    }
    // The stream sound is local to this call and has id -1, which becomes the channel's sound_id.
    FileStreamSound music(-1, sound_kind_from_path(p), p, size);
    if (channel == -1) channel = int32_t(find_free_channel(channels, 0));
    GameChannel* c = channel_at(channels, uint32_t(channel));
    if (!c) return -1;
    start_channel(*c, music.id, &music, loops);
    return channel;
}

void add_sound_file(GameChannel*, const RuntimeString& name, const RuntimeString& path) {
    if (lookup_sound(name).id >= 0) {
        log_line("cannot add existing name");
        return;
    }
    RuntimeString p = normalize_path(path.view());
    uint64_t size = get_file_size(p.view());
    if (size == 0) {
        log_line("cannot find name: ", p);
        return;
    }
    // The id is taken before decoding, so a file that fails to decode is still registered, as a
    // SampleSound with a null sample.
    int32_t id = int32_t(sound_bank_size) + added_name_count++;
    uint32_t kind = sound_kind_from_path(p);
    std::unique_ptr<Sound> sound;
    if (decodes_into_memory(kind, size)) {
        SoundBytes bytes;
        Sample* sample = open_sound_file(p.view(), kind, size, bytes) ? decode_sample(std::move(bytes), kind, size) : nullptr;
        sound = std::make_unique<SampleSound>(id, sample);
    } else {
        sound = std::make_unique<FileStreamSound>(id, kind, p, size);
    }
    added_names[name.view()] = AddedSound{id, sound.get()};
    added_sounds.push_back(std::move(sound));
}

void stop_channel(GameChannel* channels, uint32_t channel) {
    if (GameChannel* c = channel_at(channels, channel)) release_voice(*c);
}

void stop_sample(GameChannel* channels, const RuntimeString& name) {
    SoundRef ref = lookup_sound(name);
    if (ref.id < 0) {
        log_line("invalid name: ", name);
        return;
    }
    // Only the lowest-numbered channel whose sound_id matches is released.
    for (uint32_t i = 0; i < game_channel_count; ++i) {
        if (channels[i].sound_id == ref.id) {
            release_voice(channels[i]);
            return;
        }
    }
}

void stop_all_channels(GameChannel* channels) {
    for (uint32_t i = 0; i < game_channel_count; ++i) release_voice(channels[i]);
}

// State 2 is what this acts on. State 1 is what resume_channel and is_channel_paused treat as
// paused, and find_free_channel treats state 0 as free.
void pause_channel(GameChannel* channels, uint32_t channel) {
    Voice* v = live_voice(channels, channel);
    if (v && v->state() == 2) v->paused = 1;
}

void resume_channel(GameChannel* channels, uint32_t channel) {
    Voice* v = live_voice(channels, channel);
    if (v && v->state() == 1) v->play();
}

void set_channel_volume(GameChannel* channels, uint32_t channel, double volume) {
    GameChannel* c = channel_at(channels, channel);
    if (!c) return;
    // The volume is kept even without a live voice, and start_channel applies it when it next runs
    // on this channel.
    c->volume = std::clamp(volume, 0.0, 100.0);
    if (c->voice && !c->voice->stopped) apply_volume(*c);
}

double get_channel_volume(GameChannel* channels, uint32_t channel) {
    GameChannel* c = channel_at(channels, channel);
    return c ? c->volume : 0;
}

void set_channel_position(GameChannel* channels, uint32_t channel, double ms) {
    if (Voice* v = live_voice(channels, channel)) v->seek(ms / 1000);
}

double get_channel_position(GameChannel* channels, uint32_t channel) {
    Voice* v = live_voice(channels, channel);
    return v ? v->position_seconds() * 1000 : 0;
}

bool is_channel_paused(GameChannel* channels, uint32_t channel) {
    Voice* v = live_voice(channels, channel);
    return v && v->state() == 1;
}

bool is_channel_in_use(GameChannel* channels, uint32_t channel) {
    Voice* v = live_voice(channels, channel);
    return v && v->state() != 0;
}
