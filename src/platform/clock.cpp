/*
 * Keeps the program clock and frame pacing. platform_time and sleep_seconds use the monotonic
 * clock unless clock hooks are set. FramePacer::wait sleeps toward a per-frame deadline, yields
 * until the deadline passes and records the frame's delta. check_swap_interval compares recent
 * deltas with the target period. Through the pacing display it flags vsync that runs too fast,
 * which makes needs_frame_limiter limit, or turns off vsync that runs too slow.
 */
#include "platform/clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <sched.h>

#include "platform/log.h"
#include "platform/window.h"

SwapIntervalCheck swap_interval_check;

namespace {

double monotonic_seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Taken at static initialisation; start_platform_clock moves it so platform_time counts from that
// call.
std::atomic<double> clock_start{monotonic_seconds()};
std::atomic<const ClockHooks*> clock_hooks{nullptr};

// Without a window layer to ask, nothing presents with vertical sync.
class NoDisplay : public PacingDisplay {
public:
    bool window_visible() override { return ::window_visible(); }
    int presentation_interval() override { return 0; }
    int refresh_rate() override { return 0; }
    bool vsync_on() override { return false; }
    void turn_off_vsync() override {}
};
NoDisplay no_display;
PacingDisplay* pacing_display = &no_display;

}  // namespace

int64_t get_unix_time() { return int64_t(std::time(nullptr)); }

double platform_time() {
    if (const ClockHooks* hooks = clock_hooks.load(std::memory_order_relaxed)) return hooks->now();
    return monotonic_seconds() - clock_start.load(std::memory_order_relaxed);
}

void start_platform_clock() { clock_start = monotonic_seconds(); }

void set_clock_hooks(const ClockHooks* hooks) { clock_hooks = hooks; }

void sleep_seconds(double s) {
    if (const ClockHooks* hooks = clock_hooks.load(std::memory_order_relaxed)) {
        hooks->sleep(s);
        return;
    }
    // Zero, negative and NaN durations only yield the processor.
    if (!(s > 0)) {
        sched_yield();
        return;
    }
    s = std::min(s, 1e6);
    // An absolute wake-up time keeps the sleep exact across interruptions by signals.
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    double whole;
    double fraction = std::modf(s, &whole);
    until.tv_sec += time_t(whole);
    // Example: s = 1.25 adds 1 second and 250000000 ns; a nanosecond sum of 1.9e9 carries into one
    // more second and 0.9e9.
    until.tv_nsec += long(fraction * 1e9);
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void set_pacing_display(PacingDisplay* display) { pacing_display = display ? display : &no_display; }

void FramePacer::reset() { last_time = deadline = platform_time(); }

void FramePacer::set_rate(int rate) {
    if (rate != target_rate) target_rate = rate;
}

int FramePacer::get_rate() { return target_rate; }

void FramePacer::wait() {
    double now = platform_time();
    bool limit = needs_frame_limiter();
    // A hidden window sleeps right up to the deadline, without the learned margin.
    double applied_margin = pacing_display->window_visible() ? margin : 0;
    double remaining = std::max(0.0, deadline - now);
    if (limit && remaining > 0) {
        if (remaining - applied_margin > 0) sleep_seconds(remaining - applied_margin);
        spins = 0;
        for (;;) {
            now = platform_time();
            if (now >= deadline) break;
            sleep_seconds(0);
            spins++;
        }
        if (spins == 0) {
            // The sleep itself ran past the deadline: wake a little earlier next time.
            overshoots++;
            // The margin grows by 10 microseconds from the one applied, up to 5 ms.
            margin = std::min(applied_margin + 0.00001, 0.005);
        }
    }
    // The next deadline counts from the actual wake time, so a late frame is not made up later; a
    // rate of 0 or less sets no limit.
    deadline = now + (target_rate > 0 ? 1.0 / target_rate : 0.0);
    delta = now - last_time;
    last_time = now;
    // A clock reading that went backwards gives a delta of 1 ms instead of a negative one.
    if (delta < 0) delta = 0.001;
}

bool needs_frame_limiter() {
    PacingDisplay& display = *pacing_display;
    if (!display.window_visible()) return true;
    if (display.presentation_interval() != 1) return true;
    if (swap_interval_check.vsync_too_fast) return true;
    int refresh = display.refresh_rate();
    if (refresh < 1) refresh = 60;
    // An unknown refresh rate counts as 60. A target of 60 on a 59 Hz display is not limited; on a
    // 144 Hz display it is.
    return std::abs(FramePacer::target_rate - refresh) > 1;
}

void check_swap_interval() {
    PacingDisplay& display = *pacing_display;
    if (!display.window_visible() || FramePacer::target_rate <= 0) return;
    SwapIntervalCheck& check = swap_interval_check;
    double period = 1.0 / FramePacer::target_rate;
    // Only the last three deltas are kept: the oldest is dropped before the new one is added.
    if (check.history_count == 3) {
        check.history[0] = check.history[1];
        check.history[1] = check.history[2];
        check.history_count = 2;
    }
    check.history[check.history_count++] = FramePacer::delta;
    double sum = 0;
    for (int i = 0; i < check.history_count; i++) sum += check.history[i];
    // Example: at 60 per second the period is about 16.7 ms, and deltas averaging 20 ms give a
    // ratio of 1.2, a slow frame.
    double ratio = sum / check.history_count / period;

    // Both bounds are single-precision constants compared in double.
    if (ratio > double(1.08f)) {
        check.slow_time += period;
    } else if (ratio < double(0.9259259f)) {
        check.fast_time += period;
    } else {
        // Frames near the period drain both counters by a quarter period, so only a lasting drift
        // builds past 2 seconds.
        check.slow_time = std::max(0.0, check.slow_time - period / 4);
        check.fast_time = std::max(0.0, check.fast_time - period / 4);
        return;
    }
    if (check.fast_time > 2) {
        check.fast_time = 0;
        check.vsync_too_fast = true;
    }
    if (check.slow_time > 2) {
        check.slow_time = 0;
        if (display.vsync_on()) {
            log_line("Swap interval causing slowdown, turning off vsync");
            display.turn_off_vsync();
        }
    }
}

bool platform_paused() { return false; }
