#pragma once
// The output over an SDL audio device (44100 Hz stereo float, 1024-frame callbacks). The
// engine's blocks wait in a small ring that SDL's callback drains.
#include <SDL.h>
#include <atomic>

#include "audio/output.h"

class SdlOutput final : public AudioOutput {
public:
    ~SdlOutput() override;
    bool open(OutputListener& listener) override;
    uint32_t queued_blocks() override;
    void submit_block(const float* block) override;
    void wait(double max_seconds) override;
    void close(bool restarting) override;

private:
    static void SDLCALL callback(void* self, Uint8* stream, int length);
    void fill(float* out, uint32_t floats);

    static constexpr uint32_t ring_blocks = 4;
    OutputListener* listener_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    bool lost_reported_ = false;
    float ring_[ring_blocks][block_floats];
    std::atomic<uint32_t> submitted_{0};  // written by the engine thread
    std::atomic<uint32_t> played_{0};     // written by SDL's callback thread
    uint32_t read_offset_ = 0;            // floats of the oldest queued block already played
};
