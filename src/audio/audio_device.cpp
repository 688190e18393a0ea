/*
 * Plays mixed audio on its own threads. The engine thread opens an SDL output, or a null output if
 * that fails, runs run_output on it, and opens a new output after each restart request. run_output
 * mixes a ring of three blocks, submitting each once fewer than two are queued, and wakes on
 * engine_event. The listener signals that event at each buffer end, on a critical error after
 * setting restart, and at shutdown. A watch thread only waits for shutdown.
 */
#include "audio/audio_device.h"

#include <memory>

#include "audio/audio.h"
#include "audio/channels.h"
#include "audio/null/null_output.h"
#include "audio/sdl/sdl_output.h"
#include "audio/sound.h"
#include "audio/stream_voice.h"
#include "audio/voice.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"

AudioDevice audio_device;

namespace {

class EngineListener final : public OutputListener {
public:
    void buffer_end() override { audio_device.engine_event.signal(); }
    void critical_error(uint32_t error) override {
        log_line("XAudio: critical error: ", error);
        audio_device.restart = true;
        audio_device.engine_event.signal();
    }
    bool wait_buffer_end(double max_seconds) override { return audio_device.engine_event.wait_for(max_seconds); }
};

EngineListener engine_listener;

void run_null_output() {
    NullOutput output;
    output.open(engine_listener);
    run_output(output);
}

void audio_engine_thread() {
    for (;;) {
        auto output = std::make_unique<SdlOutput>();
        // Only a failed open leads to the null output, which is run once and never restarted; a
        // run that ends on stop ends the thread.
        if (!output->open(engine_listener)) {
            run_null_output();
            return;
        }
        if (!run_output(*output)) return;
    }
}

// The voice layer follows the default device by itself; the watch only waits for shutdown.
void device_watch_thread() {
    while (!audio_device.stop) {
        if (audio_device.watch_event.wait_for(0.5)) return;
    }
}

}  // namespace

namespace {

// Waits while two blocks are queued; false when stop or a restart request ends the run.
bool wait_for_room(AudioOutput& output, bool& restart) {
    // Each pass waits up to 0.2 s and takes the restart flag, clearing it so that one request
    // causes one restart.
    while (output.queued_blocks() >= 2) {
        output.wait(0.2);
        restart = audio_device.restart.exchange(false);
        if (audio_device.stop || restart) return false;
    }
    return true;
}

}  // namespace

bool run_output(AudioOutput& output) {
    // The event is reset first so a signal left from an earlier output does not cut the first wait
    // short.
    audio_device.engine_event.reset();
    auto blocks = std::make_unique<float[]>(3 * block_floats);
    // A request raised while the output was opening ends the run before any block is mixed.
    bool restart = audio_device.restart.exchange(false);
    uint32_t i = 0;
    while (!audio_device.stop && !restart) {
        float* block = blocks.get() + i * block_floats;
        mix_block(block, block_bytes);
        // At most two blocks wait in the output while the third is mixed.
        if (!wait_for_room(output, restart)) break;
        output.submit_block(block);
        i = (i + 1) % 3;
        restart = audio_device.restart.exchange(false);
    }
    output.close(restart);
    return restart;
}

void open_audio_device() {
    audio_device.master_volume = 1.0f;
    log_line("Opening audio device");
    // stop is cleared and the events are reset before the threads start, so state left by a
    // previous shutdown does not end them at once.
    audio_device.stop = false;
    audio_device.watch_event.reset();
    audio_device.watch_thread = std::thread(device_watch_thread);
    audio_device.engine_event.reset();
    audio_device.stream_thread = std::thread(stream_loop);
    audio_device.engine_thread = std::thread(audio_engine_thread);
}

void init_audio() {
    open_audio_device();
    double t0 = platform_time();
    build_music_preloads();
    log_line("Preload audio took ", platform_time() - t0);
    double t1 = platform_time();
    load_sound_bank();
    log_line("Sound bank took ", platform_time() - t1);
}

void shutdown_audio() {
    // Channels are released before stop is set, and each waiting thread is woken so it sees stop
    // without waiting out its timeout.
    stop_all_channels(game_channels);
    audio_device.stop = true;
    audio_device.engine_event.signal();
    audio_device.watch_event.signal();
    wake_stream_thread();
    if (audio_device.watch_thread.joinable()) audio_device.watch_thread.join();
    if (audio_device.stream_thread.joinable()) audio_device.stream_thread.join();
    if (audio_device.engine_thread.joinable()) audio_device.engine_thread.join();
}

bool pause_audio() { return audio_device.paused.exchange(true); }
bool resume_audio() { return audio_device.paused.exchange(false); }

// Every pump of the platform's events ends by lifting the output's pause.
[[maybe_unused]] static const bool pump_resumes_audio = (after_each_pump([] { resume_audio(); }), true);

// Both frame numbers are ignored: every frame change stops every game channel.
void audio_on_frame_change(int, int) { stop_all_channels(game_channels); }
void stop_all_channels() { stop_all_channels(game_channels); }
