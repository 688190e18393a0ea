#include <gtest/gtest.h>

#include "audio/null/null_output.h"
#include "platform/clock.h"

namespace {

// A clock that moves only when the output sleeps, or when the test says a stall passed.
struct SteppedClock {
    static inline double now = 0;
    static double read() { return now; }
    static void sleep(double s) { now += s > 0 ? s : 0; }
};
constexpr ClockHooks stepped_hooks = {SteppedClock::read, SteppedClock::sleep};

struct SteppedClockScope {
    explicit SteppedClockScope(double start) {
        SteppedClock::now = start;
        set_clock_hooks(&stepped_hooks);
    }
    ~SteppedClockScope() { set_clock_hooks(nullptr); }
};

struct SilentListener final : OutputListener {
    void buffer_end() override {}
    void critical_error(uint32_t) override {}
    bool wait_buffer_end(double) override { return false; }
};

// The engine's side of the output: after each wait it queues a block while there is room.
int blocks_over(NullOutput& output, int waits) {
    const float block[block_floats] = {};
    int blocks = 0;
    for (int w = 0; w < waits; ++w) {
        output.wait(0.2);
        for (int tries = 0; tries < 100 && output.queued_blocks() == 0; ++tries) {
            output.submit_block(block);
            ++blocks;
        }
    }
    return blocks;
}

// Each wait sleeps 10 ms: a second of waits has room for the blocks a second holds (43 of
// 1024 frames at 44100 Hz), and after a stall the output catches up one block per wait, not at once.
TEST(NullOutputTest, TakesBlocksAtThePaceOfRealTimeAndCatchesUpOnePerWait) {
    SteppedClockScope clock(50);
    SilentListener listener;
    NullOutput output;
    ASSERT_TRUE(output.open(listener));
    EXPECT_EQ(output.queued_blocks(), 2u);  // no time has passed yet
    EXPECT_EQ(blocks_over(output, 100), 43);
    SteppedClock::now += 1.0;
    EXPECT_EQ(blocks_over(output, 10), 10);
    // Opened again, the output owes nothing for the time it was closed.
    output.close(false);
    SteppedClock::now += 5.0;
    ASSERT_TRUE(output.open(listener));
    EXPECT_EQ(blocks_over(output, 2), 0);
    EXPECT_EQ(blocks_over(output, 98), 43);
}

}  // namespace
