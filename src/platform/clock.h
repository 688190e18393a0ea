#pragma once
// The monotonic clock, calendar time, precise sleeping and the frame pacer with its
// watch over vertical synchronisation.
#include <cstdint>

int64_t get_unix_time();
double platform_time();  // seconds since start_platform_clock (before it: since the program started)

// Records the zero of platform_time; init_platform calls it once.
void start_platform_clock();

// Sleeps the calling thread for s seconds on the monotonic clock; s <= 0 only yields.
void sleep_seconds(double s);

// Paces the main loop to the tick rate when presentation cannot be trusted to do it.
struct FramePacer {
    static inline int target_rate = -1;   // ticks per second; -1 until run_game sets 60
    static inline double last_time = 0;  // platform_time at the end of the previous wait
    static inline double deadline = 0;   // time at which the next tick may start
    static inline double delta = 0;      // seconds between the ends of the last two waits
    static inline double margin = 0;     // wake-up margin taken off a sleep, at most 0.005
    static inline int spins = 0;         // yield rounds of the last wait
    static inline int overshoots = 0;    // waits whose sleep ended past the deadline

    static void reset();
    static void set_rate(int rate);
    static int get_rate();
    static void wait();
};

// What pacing needs to know of the window and the device. The window layer installs its own
// with set_pacing_display; until then nothing is known to present with vertical sync, so
// every tick is paced by sleeping.
class PacingDisplay {
public:
    virtual ~PacingDisplay() = default;
    virtual bool window_visible() = 0;       // shown and not minimised
    virtual int presentation_interval() = 0; // the device's PresentationInterval; 1 = vertical sync
    virtual int refresh_rate() = 0;          // Hz of the window display's current mode; < 1 unknown
    virtual bool vsync_on() = 0;             // vertical sync requested and not yet turned off
    virtual void turn_off_vsync() = 0;       // when a window exists: immediate presentation, reset pending
};
void set_pacing_display(PacingDisplay* display);  // null restores the built-in answers

// True when the pacer must hold the tick rate itself.
bool needs_frame_limiter();

// Watches the pacer's tick lengths; run at the start of every event pump.
void check_swap_interval();

// State of the swap-interval check (process-wide).
struct SwapIntervalCheck {
    double history[3] = {};  // last pacer deltas, oldest first
    int history_count = 0;
    double slow_time = 0;
    double fast_time = 0;
    bool vsync_too_fast = false;  // never cleared once set
};
extern SwapIntervalCheck swap_interval_check;

// Always false on this platform; game_tick skips the frame update while it is true.
bool platform_paused();

// Test seam: a simulated clock behind platform_time and sleep_seconds; null restores the real one.
struct ClockHooks {
    double (*now)();
    void (*sleep)(double seconds);
};
void set_clock_hooks(const ClockHooks* hooks);
