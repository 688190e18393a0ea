#pragma once
// The voice layer: what the engine thread needs of a sound output. An output plays 44100 Hz
// stereo float in blocks of 1024 frames (8192 bytes) that the engine queues, tells how many are
// still queued, and reports finished blocks and errors to its listener. One implementation per
// folder: sdl/ (a real device) and null/ (no device: blocks are timed and thrown away).
#include <cstdint>

inline constexpr uint32_t output_rate = 44100;
inline constexpr uint32_t block_frames = 1024;
inline constexpr uint32_t block_floats = 2 * block_frames;
inline constexpr uint32_t block_bytes = 4 * block_floats;
inline constexpr double block_seconds = double(block_frames) / output_rate;

class OutputListener {
public:
    virtual void buffer_end() = 0;                        // a queued block has been played
    virtual void critical_error(uint32_t error) = 0;      // the output stopped; start a new one
    virtual bool wait_buffer_end(double max_seconds) = 0; // sleep until buffer_end or the time
protected:
    ~OutputListener() = default;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Creates the output and starts it; false (after its own log line) when it cannot.
    virtual bool open(OutputListener& listener) = 0;
    // Blocks queued and not yet played, the one playing included.
    virtual uint32_t queued_blocks() = 0;
    // Queues one block of block_floats samples; the output copies it.
    virtual void submit_block(const float* block) = 0;
    // Sleeps until a queued block may have finished, at most max_seconds.
    virtual void wait(double max_seconds) = 0;
    // Stops and destroys the output; restarting tells whether another one follows.
    virtual void close(bool restarting) = 0;
};
