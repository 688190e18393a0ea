#pragma once
// Voices: one playing instance of a sound. Sample voices play decoded 16-bit data in memory;
// stream voices (stream_voice.h) play a ring that the stream thread keeps filled. Both live in
// fixed pools of 256 slots and are mixed by the engine thread into 44100 Hz stereo float blocks.
// The game thread and the audio threads share a voice through its atomic fields only.
#include <atomic>
#include <cstdint>
#include <new>

struct Sample;

inline constexpr uint32_t voice_pool_size = 256;

struct Voice {
    std::atomic<uint8_t> active{0};           // only active voices are mixed
    std::atomic<uint8_t> looping{0};          // wrap to the start at the end of the data
    std::atomic<uint8_t> stream_looping{0};   // stream: rewind the decoder at the end
    std::atomic<uint8_t> playing{0};
    std::atomic<uint8_t> paused{0};
    std::atomic<uint8_t> release_requested{0};
    std::atomic<uint8_t> resample{0};         // source rate × pitch is not 44100
    std::atomic<uint8_t> busy{0};             // stream: the ring is being rebuilt
    uint8_t stopped = 0;                      // game thread only
    std::atomic<uint64_t> pan_gains{pack_gains(1.0f, 1.0f)};
    std::atomic<float> volume{1.0f};
    std::atomic<float> pitch{1.0f};
    uint32_t channels = 1;                    // any value but 2 is mixed as mono
    std::atomic<uint32_t> step{4096};         // source frames per output frame × 4096
    std::atomic<uint32_t> fraction{0};        // written by the engine thread: 0..4095
    uint32_t rate = 44100;
    std::atomic<int32_t> position{0};         // samples mixed, modulo 2 × total
    std::atomic<int32_t> position_hold{0};
    std::atomic<int32_t> underruns{0};
    int16_t* data = nullptr;
    std::atomic<int32_t> pending_index{-1};   // read index to jump to before the next mix
    std::atomic<uint32_t> read_index{0};      // written by the engine thread only
    uint32_t data_length = 0;
    std::atomic<int32_t> fill_limit{-1};
    std::atomic<int32_t> end_marker{-1};
    uint32_t total = 0;                       // length of the sound in samples

    static uint64_t pack_gains(float left, float right);
    void set_pan_gains(float left, float right) { pan_gains.store(pack_gains(left, right)); }

    virtual int state() const;  // 0 stopped, 1 paused, 2 playing
    virtual void play();
    virtual void stop();
    virtual bool is_looping() const;
    virtual void set_looping(bool on);
    virtual void seek(double seconds) = 0;
    virtual double position_seconds() const = 0;
    virtual ~Voice() = default;

    void update_step();

protected:
    Voice() = default;
    double held_position_seconds(bool loops) const;
};

struct SampleVoice final : Voice {
    const Sample* sample = nullptr;  // not owned: the sample belongs to its sound

    void seek(double seconds) override;
    double position_seconds() const override;
};

// Who may touch the voice of a slot. A claimed slot is the game thread's while it builds the
// voice; the audio threads look only at live slots. A released stream voice is handed over to the
// stream thread, which destroys it; the mixer no longer looks at it.
enum VoiceSlot : uint8_t { slot_free = 0, slot_claimed = 1, slot_live = 2, slot_handed_over = 3 };

// A fixed pool of voice slots, each with its VoiceSlot state, changed atomically.
template <typename V>
struct VoicePool {
    std::atomic<uint8_t> used[voice_pool_size];
    alignas(V) unsigned char storage[voice_pool_size][sizeof(V)];

    V* slot(uint32_t i) { return std::launder(reinterpret_cast<V*>(storage[i])); }
    uint32_t index(V* v) { return uint32_t((reinterpret_cast<unsigned char*>(v) - storage[0]) / sizeof(V)); }
    // The first free slot from 0, claimed and constructed; null when every slot is taken.
    V* claim() {
        for (uint32_t i = 0; i < voice_pool_size; ++i) {
            uint8_t expected = slot_free;
            if (used[i].compare_exchange_strong(expected, slot_claimed)) return new (storage[i]) V();
        }
        return nullptr;
    }
    // The voice is built: from now on the audio threads mix it.
    void publish(V* v) { used[index(v)].store(slot_live); }
    void destroy(uint32_t i) {
        slot(i)->~V();
        used[i].store(slot_free);
    }
    void destroy(V* v) { destroy(index(v)); }
};

extern VoicePool<SampleVoice> sample_voices;

// A voice over the sample, or null (with a log line) when all 256 sample slots are taken: a
// full pool drops the sound rather than making the game thread wait.
SampleVoice* alloc_sample_voice(const Sample* sample);
void log_voice_pool_full();

// The mixing step: one block of interleaved stereo floats (bytes / 4 floats).
void mix_block(float* out, uint32_t bytes);
