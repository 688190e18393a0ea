#pragma once
// The one process-wide audio output: an engine thread that mixes blocks into the output (a
// device through the voice layer, else the null output), the stream thread, and a device watch.
#include <atomic>
#include <thread>

#include "audio/audio_event.h"
#include "audio/output.h"

struct AudioDevice {
    std::atomic<bool> stop{false};
    std::atomic<bool> restart{false};      // an output error asks for a new output
    std::atomic<bool> paused{false};       // the mixing step outputs silence
    std::atomic<float> master_volume{0.0f};
    AudioEvent engine_event;               // a block finished, an error, shutdown
    AudioEvent watch_event;                // shutdown
    std::thread watch_thread, stream_thread, engine_thread;
};

extern AudioDevice audio_device;

// Starts the three threads; the engine thread falls back to the null output by itself.
void open_audio_device();

// Mixes into an opened output until stop or a restart request, then closes it; true when a
// restart was requested.
bool run_output(AudioOutput& output);
