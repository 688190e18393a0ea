// pick_random: one step of the shared generator per call, the draw scaled by the count.
#include <gtest/gtest.h>

#include "game/objects/pick_random.h"
#include "objects/random.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

// The generator state whose next step yields this draw (the state's low 16 bits are zero).
uint32_t state_before_draw(int32_t draw) {
    uint32_t inverse = 214013u;  // Newton's iteration for the multiplier's inverse modulo 2^32
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    return ((uint32_t(draw) << 16) - 2531011u) * inverse;
}

TEST(PickRandom, FromStateZeroDrawsThirtyEightAndTakesTheFirst) {
    shared_random_state = 0;
    EXPECT_EQ(pick_random({7, 8}), 7);
    EXPECT_EQ(shared_random_state, 2531011u);
    shared_random_state = 0;
    EXPECT_EQ(pick_random({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), 0);
    shared_random_state = 0;
    EXPECT_EQ(pick_random({42}), 42);
    EXPECT_EQ(shared_random_state, 2531011u);  // advanced once, also for a single candidate
}

TEST(PickRandom, ScalesTheDrawByTheCount) {
    const int32_t seventeen[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const struct {
        int32_t draw, count, expected;
    } cases[] = {
        {16383, 2, 0}, {16384, 2, 1}, {32767, 2, 1}, {0, 17, 0}, {32767, 17, 16},
        {1927, 17, 0}, {1928, 17, 1},  // 1928 = ceil(32768 / 17)
        {30840, 17, 15}, {30841, 17, 16},  // 30841 = ceil(16 * 32768 / 17)
    };
    for (const auto& c : cases) {
        shared_random_state = state_before_draw(c.draw);
        EXPECT_EQ(pick_random(std::span(seventeen, size_t(c.count))), c.expected) << c.draw << " of " << c.count;
    }
}

TEST(PickRandom, NoCandidatesLogsAndGivesZero) {
    LogEnabledScope logging;
    StdoutCapture capture;
    shared_random_state = 0;
    EXPECT_EQ(pick_random(std::span<const int32_t>()), 0);
    EXPECT_EQ(pick_random({}), 0);
    EXPECT_EQ(shared_random_state, 2531011u * 214013u + 2531011u);  // still two steps
    log_flush();
    EXPECT_EQ(capture.text(), "Invalid pick_random count!\nInvalid pick_random count!\n");
}

}  // namespace
