#pragma once
// Stream voices: long sounds and music decoded while they play into a ring of four one-second
// parts. The stream thread fills the parts the mixer has played and moves the fill limit; it
// also (re)starts, seeks and destroys stream voices, and opens a music file's decoder late so
// the game thread never reads a music file.
#include <memory>

#include "audio/decoders.h"
#include "audio/voice.h"
#include "runtime/runtime_string.h"

struct StreamVoice final : Voice {
    std::unique_ptr<AudioDecoder> decoder;  // null until opened
    std::atomic<uint8_t> streaming{0};      // the stream thread services the voice
    std::atomic<uint8_t> restart_requested{0};
    std::atomic<double> seek_time{-1.0};    // seconds to seek to; -1 = none
    uint32_t part_index = 0;                // next ring part to fill, 0..3
    uint32_t part_size = 0;                 // samples per part: one second
    uint32_t kind = 0;
    uint64_t size = 0;
    RuntimeString path;                     // source file when the decoder opens late
    uint64_t bank_offset = 0;               // data in the package; 0 = open path instead
    std::unique_ptr<int16_t[]> ring;

    int state() const override;
    void play() override;
    void stop() override;
    bool is_looping() const override;
    void set_looping(bool on) override;
    void seek(double seconds) override;
    double position_seconds() const override;

    bool init_ring();
    bool reopen_stream();
    bool fill_parts(uint32_t n);
};

extern VoicePool<StreamVoice> stream_voices;

// Bank form: the encoded data lies at offset in the package. Null when the pool is full or
// the decoder does not open.
StreamVoice* alloc_stream_voice(uint64_t offset, uint32_t kind, uint64_t size);
// File form: a path (normalised). A shipped music file opens late, on the stream thread.
StreamVoice* alloc_stream_voice(const RuntimeString& path, uint32_t kind, uint64_t size);

// One pass over the stream slots; true when it did work (a restart or a refill).
bool stream_pass();
// The stream thread: passes until one does no work, then sleeps until woken or 100 ms.
void stream_loop();
void wake_stream_thread();
