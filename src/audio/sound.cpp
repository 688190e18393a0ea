/*
 * Loads the 245 bank sounds from the asset package, opens loose sound files and holds the stream
 * parameters of the shipped music. load_sound_bank reads each entry's kind and size; entries small
 * enough for decodes_into_memory become a SampleSound whose Sample is decoded through
 * open_decoder, while the rest become a BankStreamSound that keeps only its offset and makes
 * stream voices. build_music_preloads fills music_preloads, which find_music_preload reads, so a
 * music voice can be set up from the table.
 */
#include "audio/sound.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <new>

#include "audio/stream_voice.h"
#include "audio/voice.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/asset_package.h"
#include "runtime/string_map.h"

Sound* sound_bank[sound_bank_size];

namespace {

// Keyed by the normalised path of each music file.
StringMap<MusicPreload> music_preloads;

struct MusicRecord {
    const char* name;
    uint64_t file_size;
    uint64_t total;
    uint32_t rate;
    uint8_t channels;
};

// The shipped music files: these must describe the files exactly.
constexpr MusicRecord music_records[] = {
    {"keki", 2323765, 10160640, 44100, 2},      {"burn", 2303549, 9172800, 44100, 2},
    {"cave", 3615042, 16462354, 44100, 2},      {"crystal", 2882333, 10045440, 48000, 2},
    {"editor", 1943577, 6635520, 48000, 2},     {"editorsong", 5255492, 29258496, 48000, 2},
    {"ending", 2801804, 12844470, 44100, 2},    {"factory", 2499852, 10160640, 44100, 2},
    {"float", 2186972, 10303170, 44100, 2},     {"forest", 2078063, 9877100, 44100, 2},
    {"garden", 3187132, 14504314, 44100, 2},    {"map", 1567839, 7451136, 44100, 2},
    {"menu", 1992973, 9483264, 44100, 2},       {"mountain", 2833092, 12689962, 44100, 2},
    {"noise", 160619, 677376, 44100, 2},        {"nothing", 4078, 44982, 44100, 1},
    {"rain", 3101359, 16004736, 48000, 2},      {"ruin", 2715767, 11775054, 44100, 2},
    {"space", 2709468, 12702720, 48000, 2},     {"stars", 3659809, 16186488, 44100, 2},
};

uint32_t read_u32(const uint8_t* data, size_t size, uint64_t at, bool& ok) {
    // The test never forms at + 4, so an offset near the top of the range cannot wrap; at 10 with
    // size 12 fails because only 2 bytes remain.
    ok = at <= size && size - at >= 4;
    uint32_t v = 0;
    // memcpy avoids an unaligned load; the value is taken in host byte order.
    if (ok) std::memcpy(&v, data + at, 4);
    return v;
}

}  // namespace

bool decodes_into_memory(uint32_t kind, uint64_t size) {
    // WAV entries have a lower limit than other kinds: a 300000-byte WAV is streamed while a
    // 300000-byte Ogg is decoded into memory.
    return size <= (kind == sound_kind_wav ? max_memory_wav_size : max_memory_sound_size);
}

Voice* SampleSound::create_voice() { return sample ? alloc_sample_voice(sample) : nullptr; }

SampleSound::~SampleSound() {
    log_line("Cannot destroy sample");
    free_sample(sample);
}

Voice* BankStreamSound::create_voice() { return alloc_stream_voice(offset, kind, size); }

Voice* FileStreamSound::create_voice() { return alloc_stream_voice(path, kind, size); }

void free_sample(Sample* sample) {
    if (!sample) return;
    // The data came from new[] in decode_sample, so it is released with delete[] before the Sample
    // itself.
    delete[] sample->data;
    delete sample;
}

Sample* decode_sample(SoundBytes source, uint32_t kind, uint64_t size) {
    std::unique_ptr<AudioDecoder> decoder = open_decoder(std::move(source), kind, size);
    if (!decoder) return nullptr;
    // An Ogg decoder reports length 0 after opening, so it is measured here; a WAV decoder's
    // length is already set from its data chunk.
    if (decoder->length == 0) decoder->compute_length();
    // An Ogg stream's length is what its last page claims, not what its data holds.
    if (decoder->length > max_memory_sound_samples) {
        log_line("Sound claims ", decoder->length, " samples, more than a sound in memory may hold");
        log_line("Could not load sound");
        return nullptr;
    }
    auto* sample = new Sample;
    sample->channels = decoder->channels;
    sample->rate = decoder->rate;
    // The check above keeps length within 2^25, so the cast to 32 bits cannot cut it.
    sample->count = uint32_t(decoder->length);
    // With nothrow, a failed allocation becomes a logged null instead of an exception.
    sample->data = new (std::nothrow) int16_t[sample->count];
    if (!sample->data) {
        log_line("Could not load sound");
        delete sample;
        return nullptr;
    }
    // count becomes what was actually decoded, which may be fewer than claimed; the buffer keeps
    // its full size.
    sample->count = decoder->read(sample->data, sample->count);
    return sample;
}

void load_bank_sound(uint32_t index, const uint8_t* package, size_t package_size, uint64_t at) {
    bool ok;
    // Each entry starts with a 4-byte kind and a 4-byte size, with the encoded bytes following at
    // at + 8.
    uint32_t kind = read_u32(package, package_size, at, ok);
    // Kind 0 marks an empty entry and leaves the slot null.
    if (!ok || kind == 0) return;
    uint32_t size = read_u32(package, package_size, at + 4, ok);
    uint64_t p = at + 8;
    if (decodes_into_memory(kind, size)) {
        SoundBytes bytes;
        // Start and length are both clamped to the package, so a header pointing past its end
        // gives an empty source that does not open, and the slot holds a SampleSound with a null
        // sample.
        bytes.data = package + std::min<uint64_t>(p, package_size);
        bytes.size = size_t(std::min<uint64_t>(size, package_size - std::min<uint64_t>(p, package_size)));
        sound_bank[index] = new SampleSound(int32_t(index), decode_sample(std::move(bytes), kind, size));
    } else {
        // A streamed entry keeps only where its bytes lie; each voice made from it opens its own
        // decoder over the package.
        sound_bank[index] = new BankStreamSound(int32_t(index), kind, p, size);
    }
}

void load_sound_bank() {
    const AssetPackage& package = open_assets_file();
    for (uint32_t n = 0; n < sound_bank_size; ++n) {
        delete sound_bank[n];  // a second load replaces the first
        sound_bank[n] = nullptr;
        load_bank_sound(n, package.data, package.size, package.header.sounds[n]);
    }
}

bool open_sound_file(std::string_view path, uint32_t kind, uint64_t max_bytes, SoundBytes& out) {
    auto file = std::make_unique<File>(path, "r");
    if (!file->is_open()) return false;
    uint64_t n = std::min(file->size(), max_bytes);
    out.from_file = true;
    out.size = size_t(n);
    // A WAV file stays open and is read by the decoder as it plays; any other kind is read whole
    // into owned memory, which stb_vorbis needs to decode from.
    if (kind == sound_kind_wav) {
        out.file = std::move(file);
        return true;
    }
    out.owned = std::make_unique<uint8_t[]>(size_t(n));
    // size becomes the bytes actually read, which may be fewer than asked for.
    out.size = file->read(out.owned.get(), size_t(n));
    out.data = out.owned.get();
    return true;
}

uint32_t sound_kind_from_path(const RuntimeString& path) {
    std::string_view p = path.view();
    // Only a three-letter extension after a dot counts: "a.OGG" is Ogg, "a.ogg2" is none.
    if (p.size() < 4 || p[p.size() - 4] != '.') return sound_kind_none;
    char ext[3];
    for (int i = 0; i < 3; ++i) {
        char c = p[p.size() - 3 + i];
        // Lowercases ASCII letters only.
        ext[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    if (std::memcmp(ext, "ogg", 3) == 0) return sound_kind_ogg;
    if (std::memcmp(ext, "wav", 3) == 0) return sound_kind_wav;
    return sound_kind_none;
}

void build_music_preloads() {
    for (const MusicRecord& r : music_records) {
        // Keys are built in normalize_path's form, so a lookup finds a record only when its path
        // has been normalised the same way.
        RuntimeString path = normalize_path(".\\Data\\Music\\" + std::string(r.name) + ".ogg");
        music_preloads[path.view()] = MusicPreload{r.total, r.rate, r.channels, r.file_size};
    }
}

const MusicPreload* find_music_preload(const RuntimeString& path) {
    const MusicPreload* found = music_preloads.find(path.view());
    if (!found) log_line("No preloads for ", path);
    return found;
}
