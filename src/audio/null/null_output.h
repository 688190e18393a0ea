#pragma once
// The output used when no device can be opened: keeps the block timing in real time and
// throws the audio away, so voices still advance, end and release as with a device.
#include "audio/output.h"

class NullOutput final : public AudioOutput {
public:
    bool open(OutputListener& listener) override;
    uint32_t queued_blocks() override;
    void submit_block(const float* block) override;
    void wait(double max_seconds) override;
    void close(bool restarting) override;

private:
    double previous_time_ = 0;
    double elapsed_ = 0;            // play time owed, in seconds
    bool produced_this_wake_ = false;
};
