#pragma once
// Decoders that turn stored audio into interleaved 16-bit samples: RIFF/WAVE (16-bit PCM)
// and Ogg Vorbis. A decoder reads from bytes it borrows or owns.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files.h"

struct stb_vorbis;

// Encoded bytes: a view into memory that outlives the decoder (the mapped package), a file's
// contents owned here, or an open file read as the decoder goes (size bytes from its position).
struct SoundBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::unique_ptr<uint8_t[]> owned;
    std::unique_ptr<File> file;
    bool from_file = false;  // the bytes came from a file (selects the log wording)
};

struct AudioDecoder {
    uint64_t length = 0;  // in samples, all channels counted; 0 until known
    uint32_t rate = 0;
    uint8_t channels = 0;
    uint8_t flags = 0;    // bit 0: opened

    bool opened() const { return flags & 1; }
    virtual uint32_t read(int16_t* out, uint32_t count) = 0;  // samples written
    virtual void seek(double seconds) = 0;
    virtual void seek_samples(uint32_t sample) = 0;
    virtual ~AudioDecoder() = default;
    virtual void compute_length() {}

protected:
    AudioDecoder() = default;
};

class WavDecoder final : public AudioDecoder {
public:
    explicit WavDecoder(SoundBytes source);
    uint32_t read(int16_t* out, uint32_t count) override;
    void seek(double seconds) override;
    void seek_samples(uint32_t sample) override;

    uint32_t bits_per_sample = 0;
    uint32_t block_align = 0;
    int64_t data_start = 0;  // offset of the first sample byte; 0 = no data chunk
    int64_t data_size = 0;   // bytes
    uint64_t remaining = 0;  // bytes left to read

private:
    size_t take(void* out, size_t n);
    void skip(uint64_t n);
    void move_to(size_t position);
    void seek_bytes(int64_t bytes);
    SoundBytes source_;
    size_t position_ = 0;     // in the source's size bytes
    uint64_t file_base_ = 0;  // file offset of the source's first byte
};

class OggDecoder final : public AudioDecoder {
public:
    explicit OggDecoder(SoundBytes source);
    ~OggDecoder() override;
    uint32_t read(int16_t* out, uint32_t count) override;
    void seek(double seconds) override;
    void seek_samples(uint32_t sample) override;
    void compute_length() override;

    static constexpr size_t arena_size = 524288;

private:
    SoundBytes source_;
    stb_vorbis* vorbis_ = nullptr;
    // stb_vorbis takes all its memory from here, so decoding never allocates.
    alignas(16) char arena_[arena_size];
};

enum SoundKind : uint32_t { sound_kind_none = 0, sound_kind_wav = 1, sound_kind_ogg = 2 };

// A decoder of the kind over the bytes (at most size of them), or null after the line
// "Could not load sound" when the kind is unknown or the data does not open.
std::unique_ptr<AudioDecoder> open_decoder(SoundBytes source, uint32_t kind, uint64_t size);
