/*
 * Drives the frame pacer and the swap-interval check with a simulated clock and display installed
 * through hooks, then checks the real clock once. SetUp installs the fakes and resets the pacer
 * and check state these tests read, because that state outlives each test, before calling
 * set_rate(60) and reset. Pacing tests advance FakeClock::now by a tick's own work, call
 * FramePacer::wait, and read the sleeps, the yields, the learned margin and delta. Swap-interval
 * tests set delta directly, call check_swap_interval repeatedly, and read the accumulated slow and
 * fast times and the too-fast flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

// A simulated clock: sleeps end a little late, a yield costs 2 µs.
struct FakeClock {
    // The fake's state is static so the plain function pointers in fake_hooks can reach it; SetUp
    // resets it before each test.
    static inline double now = 0;
    static inline double oversleep = 0.0002;
    static inline int sleeps = 0;
    static inline int yields = 0;
    static double read() { return now; }
    // A positive request counts as a sleep that ends oversleep late; zero or a negative one counts
    // as a yield costing 2 µs, so a pacer that spins shows up as many yields.
    static void sleep(double s) {
        if (s > 0) {
            sleeps++;
            now += s + oversleep;
        } else {
            yields++;
            now += 0.000002;
        }
    }
};
constexpr ClockHooks fake_hooks = {FakeClock::read, FakeClock::sleep};

struct FakeDisplay : PacingDisplay {
    bool visible = true;
    int interval = 1;
    int refresh = 60;
    bool vsync = true;
    int turned_off = 0;
    bool window_visible() override { return visible; }
    int presentation_interval() override { return interval; }
    int refresh_rate() override { return refresh; }
    bool vsync_on() override { return vsync; }
    // Besides counting, it drops the interval to 0, which the limiter cases below treat as needing
    // the frame limiter.
    void turn_off_vsync() override {
        turned_off++;
        vsync = false;
        interval = 0;
    }
};

class Pacing : public ::testing::Test {
protected:
    void SetUp() override {
        FakeClock::now = 100;
        FakeClock::oversleep = 0.0002;
        FakeClock::sleeps = FakeClock::yields = 0;
        set_clock_hooks(&fake_hooks);
        set_pacing_display(&display);
        FramePacer::target_rate = -1;
        FramePacer::margin = 0;
        FramePacer::spins = FramePacer::overshoots = 0;
        FramePacer::delta = 0;
        swap_interval_check = {};
        FramePacer::set_rate(60);
        FramePacer::reset();
    }
    void TearDown() override {
        // Removes the fake hooks so the Clock test below, which sleeps for real and expects a time
        // under a second, does not read the fake's 100 s.
        set_clock_hooks(nullptr);
        set_pacing_display(nullptr);
        swap_interval_check = {};
    }
    FakeDisplay display;
};

}  // namespace

TEST_F(Pacing, HoldsSixtyTicksPerSecondBySleeping) {
    display.interval = 0;  // no vertical sync to rely on
    const double period = 1.0 / 60;
    double start = FakeClock::now, previous_end = start;
    // 600 ticks of 1/60 s make the 10 s checked below; each tick after the first must last at
    // least a period and at most 0.5 ms longer.
    for (int tick = 0; tick < 600; tick++) {
        FakeClock::now += 0.003;  // the tick's own work
        FramePacer::wait();
        double length = FakeClock::now - previous_end;
        previous_end = FakeClock::now;
        // The first wait only starts the period, so its length is not bounded and it does not
        // sleep, hence 599 sleeps.
        if (tick == 0) continue;
        ASSERT_GE(length, period - 1e-9) << "tick " << tick;
        ASSERT_LE(length, period + 0.0005) << "tick " << tick;
    }
    EXPECT_NEAR(FakeClock::now - start, 10.0, 0.1);
    EXPECT_EQ(FakeClock::sleeps, 599);
    // The margin learns to wake before the deadline; the rest is a short stretch of yields.
    EXPECT_GT(FramePacer::margin, FakeClock::oversleep);
    EXPECT_LE(FramePacer::margin, 0.005);
    // 60000 yields at 2 µs each would be 0.12 s, a small part of the 10 s, so the bulk of every
    // wait has to be sleeping.
    EXPECT_LT(FakeClock::yields, 600 * 100) << "the wait must sleep, not spin";
    EXPECT_NEAR(FramePacer::delta, period, 0.0005);
}

// Sleeps that always end 10 ms late: the margin grows by 10 µs at every wait, up to 5 ms.
TEST_F(Pacing, TheWakeUpMarginGrowsWithEveryOvershootUpToFiveMilliseconds) {
    display.interval = 0;
    FakeClock::oversleep = 0.01;
    for (int tick = 0; tick < 600; tick++) {
        FakeClock::now += 0.003;
        FramePacer::wait();  // the first wait finds its deadline passed and only starts the period
        if (tick == 10) {
            // Ticks 1 to 10 each overshoot once: 10 × 10 µs = 0.1 ms.
            EXPECT_NEAR(FramePacer::margin, 10 * 0.00001, 1e-12);
        }
    }
    EXPECT_EQ(FramePacer::overshoots, 599);
    // Exact equality holds because the margin stops at 5 ms, reached after about 500 of the 599
    // overshoots.
    EXPECT_EQ(FramePacer::margin, 0.005);
}

TEST_F(Pacing, AHiddenWindowSleepsTheWholeRestOfTheTick) {
    display.visible = false;
    FramePacer::margin = 0.004;
    for (int tick = 0; tick < 2; tick++) {
        FakeClock::now += 0.003;
        FramePacer::wait();
    }
    EXPECT_EQ(FakeClock::sleeps, 1);
    EXPECT_EQ(FakeClock::yields, 0) << "no margin is taken off the sleep";
    EXPECT_DOUBLE_EQ(FramePacer::margin, 0.00001) << "the sleep overshot with no margin applied";
}

TEST_F(Pacing, LeavesPacingToVerticalSyncWhenItCanBeTrusted) {
    for (int tick = 0; tick < 10; tick++) {
        FakeClock::now += 1.0 / 60;
        FramePacer::wait();
    }
    // Each tick already lasts exactly one 60 Hz period with interval 1, so the pacer neither
    // sleeps nor yields and only measures delta.
    EXPECT_EQ(FakeClock::sleeps, 0);
    EXPECT_EQ(FakeClock::yields, 0);
    EXPECT_NEAR(FramePacer::delta, 1.0 / 60, 1e-9);
    FakeClock::now += 0.005;  // a presentation that returned early is not held back either
    FramePacer::wait();
    EXPECT_EQ(FakeClock::sleeps, 0);
    EXPECT_EQ(FakeClock::yields, 0);
}

TEST_F(Pacing, WhenTheFrameLimiterIsNeeded) {
    struct Case {
        bool visible;
        int interval;
        int refresh;
        bool too_fast;
        bool limit;
    };
    // Here the limiter is skipped only for a visible window with interval 1, a refresh of 59, 60,
    // 61 or 0, and no too-fast flag; 62 or 144 Hz, a hidden window, interval 0 or 2, or the flag
    // each turn it on.
    const Case cases[] = {
        {true, 1, 60, false, false},  {true, 1, 61, false, false}, {true, 1, 59, false, false},
        {true, 1, 0, false, false},  // unknown refresh counts as 60
        {true, 1, 62, false, true},   {true, 1, 144, false, true}, {false, 1, 60, false, true},
        {true, 0, 60, false, true},   {true, 2, 60, false, true},  {true, 1, 60, true, true},
    };
    for (const Case& c : cases) {
        display.visible = c.visible;
        display.interval = c.interval;
        display.refresh = c.refresh;
        swap_interval_check.vsync_too_fast = c.too_fast;
        EXPECT_EQ(needs_frame_limiter(), c.limit)
            << c.visible << " " << c.interval << " " << c.refresh << " " << c.too_fast;
    }
}

// The bounds are single-precision 1.08 and 0.9259259.
TEST_F(Pacing, TickLengthRatiosCountAsSlowSteadyOrFast) {
    struct Case {
        double ratio;
        bool slow, fast;
    } cases[] = {{1.09, true, false}, {1.07, false, false}, {0.93, false, false}, {0.92, false, true}};
    for (const Case& c : cases) {
        swap_interval_check = {};
        // Dividing by 60 makes delta that ratio of a period. Three checks fill the history before
        // a tick is judged, so 1.09 counts as slow and 0.92 as fast, while 1.07 and 0.93 lie
        // inside the bounds.
        FramePacer::delta = c.ratio / 60;
        for (int tick = 0; tick < 3; tick++) check_swap_interval();
        EXPECT_EQ(swap_interval_check.slow_time > 0, c.slow) << c.ratio;
        EXPECT_EQ(swap_interval_check.fast_time > 0, c.fast) << c.ratio;
    }
}

TEST_F(Pacing, SlowTicksTurnVsyncOffOnce) {
    std::string log;
    {
        StdoutCapture capture;
        LogEnabledScope on;
        FramePacer::delta = 1.0 / 60 * 1.1;
        for (int tick = 0; tick < 600; tick++) check_swap_interval();
        log_flush();
        log = capture.text();
    }

    EXPECT_EQ(display.turned_off, 1);
    std::string line = "Swap interval causing slowdown, turning off vsync\n";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    // A second search past the first match finds nothing, so 600 slow checks log the line, and
    // turn vsync off, only once.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
    EXPECT_FALSE(swap_interval_check.vsync_too_fast);
}

TEST_F(Pacing, FastTicksMakeThePacerLimit) {
    FramePacer::delta = 1.0 / 60 * 0.5;
    // At half a period every tick is fast; 100 checks are not yet enough to flag vsync as too
    // fast, but 200 are.
    for (int tick = 0; tick < 100; tick++) check_swap_interval();
    EXPECT_FALSE(swap_interval_check.vsync_too_fast);
    EXPECT_FALSE(needs_frame_limiter());
    for (int tick = 0; tick < 100; tick++) check_swap_interval();
    EXPECT_TRUE(swap_interval_check.vsync_too_fast);
    EXPECT_TRUE(needs_frame_limiter());
    // Fast ticks hand pacing to the limiter instead of turning vsync off.
    EXPECT_EQ(display.turned_off, 0);
}

TEST_F(Pacing, SteadyTicksDecayAndHiddenWindowsAreNotWatched) {
    FramePacer::delta = 1.0 / 60 * 1.2;
    for (int tick = 0; tick < 60; tick++) check_swap_interval();
    double slow = swap_interval_check.slow_time;
    // Each tick judged slow adds 1/60 s, so 60 slow ticks give 1.0.
    EXPECT_NEAR(slow, 1.0, 1e-9);
    FramePacer::delta = 1.0 / 60;
    for (int tick = 0; tick < 10; tick++) check_swap_interval();  // the history needs 3 to settle
    EXPECT_LT(swap_interval_check.slow_time, slow);
    // One more slow tick while slow lengths fill the history, then nine that take a quarter
    // period off each.
    EXPECT_NEAR(swap_interval_check.slow_time, 235.0 / 240, 1e-9);
    swap_interval_check = {};
    FramePacer::delta = 1.0 / 60 * 0.5;
    for (int tick = 0; tick < 3; tick++) check_swap_interval();
    FramePacer::delta = 1.0 / 60;
    for (int tick = 0; tick < 3; tick++) check_swap_interval();
    EXPECT_NEAR(swap_interval_check.fast_time, 19.0 / 240, 1e-9) << "five fast ticks, then one of decay";

    // With the window hidden, even a 1 s tick leaves the history and the slow time unchanged.
    display.visible = false;
    SwapIntervalCheck before = swap_interval_check;
    FramePacer::delta = 1.0;
    check_swap_interval();
    EXPECT_EQ(swap_interval_check.history_count, before.history_count);
    EXPECT_EQ(swap_interval_check.slow_time, before.slow_time);
}

TEST(Clock, RealSleepAndTime) {
    start_platform_clock();
    double t0 = platform_time();
    // platform_time counts from start_platform_clock, so right after the start it reads under a
    // second.
    EXPECT_LT(t0, 1.0);
    sleep_seconds(0.005);
    sleep_seconds(0);
    sleep_seconds(-1);
    EXPECT_GE(platform_time() - t0, 0.005);
    // Whatever the clock's fraction of a second, one of two half-second sleeps ends in the next
    // second, where the wake-up time's nanoseconds carry into its seconds.
    const double before_halves = platform_time();
    sleep_seconds(0.5);
    sleep_seconds(0.5);
    EXPECT_GE(platform_time() - before_halves, 1.0);
    EXPECT_GT(get_unix_time(), 1700000000);
}
