#include "audio/null/null_output.h"

#include "platform/clock.h"

bool NullOutput::open(OutputListener&) {
    previous_time_ = platform_time();
    elapsed_ = 0;
    produced_this_wake_ = false;
    return true;
}

// Room for one block each time a block's length of real time has passed, at most one per
// wake-up: after a stall the output catches up one block per 10 ms sleep.
uint32_t NullOutput::queued_blocks() { return elapsed_ >= block_seconds && !produced_this_wake_ ? 0 : 2; }

void NullOutput::submit_block(const float*) {
    elapsed_ -= block_seconds;
    produced_this_wake_ = true;
}

void NullOutput::wait(double) {
    sleep_seconds(0.01);
    double t = platform_time();
    elapsed_ += t - previous_time_;
    previous_time_ = t;
    produced_this_wake_ = false;
}

void NullOutput::close(bool) {}
