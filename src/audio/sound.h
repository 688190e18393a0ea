#pragma once
// Sound sources: the 245 entries of the package's sound section, sounds added from loose files,
// and music played by path. Short sounds are decoded once into a Sample; long ones are streamed.
#include <cstdint>
#include <string_view>

#include "audio/decoders.h"
#include "runtime/runtime_string.h"

struct Voice;

inline constexpr uint32_t sound_bank_size = 245;
// Entries up to these sizes are decoded into memory; larger ones are streamed.
inline constexpr uint64_t max_memory_wav_size = 209715;  // 0.4 × 524288, rounded down
inline constexpr uint64_t max_memory_sound_size = 524288;
// The most samples a sound decoded into memory may claim (64 MiB of them; six minutes of 48 kHz
// stereo). 512 KiB of Ogg at any usable bitrate holds far less, so a longer claim is damage.
inline constexpr uint64_t max_memory_sound_samples = uint64_t(1) << 25;

bool decodes_into_memory(uint32_t kind, uint64_t size);

struct Sample {
    int16_t* data = nullptr;  // interleaved when stereo
    uint32_t count = 0;       // i16 values in data
    uint32_t rate = 0;
    uint32_t channels = 0;
};

struct Sound {
    int32_t id;  // bank index 0..244; 245 and up for added names; -1 for a music play
    explicit Sound(int32_t sound_id) : id(sound_id) {}
    virtual Voice* create_voice() = 0;  // null when no voice can be made
    virtual ~Sound() = default;
};

struct SampleSound final : Sound {
    Sample* sample;  // owned; null when the data did not decode
    SampleSound(int32_t sound_id, Sample* decoded) : Sound(sound_id), sample(decoded) {}
    Voice* create_voice() override;
    ~SampleSound() override;
};

struct BankStreamSound final : Sound {
    uint32_t kind;
    uint64_t offset;  // of the encoded data in the package
    uint64_t size;
    BankStreamSound(int32_t sound_id, uint32_t k, uint64_t at, uint64_t n) : Sound(sound_id), kind(k), offset(at), size(n) {}
    Voice* create_voice() override;
};

struct FileStreamSound final : Sound {
    uint32_t kind;
    RuntimeString path;
    uint64_t size;
    FileStreamSound(int32_t sound_id, uint32_t k, const RuntimeString& p, uint64_t n) : Sound(sound_id), kind(k), path(p), size(n) {}
    Voice* create_voice() override;
};

// Indexed by bank entry; null for an empty entry. Filled once at start-up.
extern Sound* sound_bank[sound_bank_size];

void load_sound_bank();

// Opens a loose sound file as a decoder source of at most max_bytes: a WAV file is read as the
// decoder goes, any other kind is read whole. False when the file does not open.
bool open_sound_file(std::string_view path, uint32_t kind, uint64_t max_bytes, SoundBytes& out);
// Loads entry index from the package bytes at the entry's offset.
void load_bank_sound(uint32_t index, const uint8_t* package, size_t package_size, uint64_t at);

// 2 for ".ogg", 1 for ".wav" (letters in any case), else 0.
uint32_t sound_kind_from_path(const RuntimeString& path);

// Decodes the whole sound into a new Sample, or null when the decoder does not open or the
// sound claims more than max_memory_sound_samples.
Sample* decode_sample(SoundBytes source, uint32_t kind, uint64_t size);
void free_sample(Sample* sample);

// Stream parameters of the twenty shipped music files, so a music voice can be made without
// touching the disk on the game thread.
struct MusicPreload {
    uint64_t total;  // samples: frames × channels
    uint32_t rate;
    uint8_t channels;
    uint64_t file_size;
};

void build_music_preloads();
// The record of a normalised path, or null after the line "No preloads for ".
const MusicPreload* find_music_preload(const RuntimeString& path);
