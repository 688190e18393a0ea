#pragma once
#include <cstdint>

int64_t get_unix_time();
double platform_time();  // seconds since init_platform

// Paces the main loop to the tick rate.
struct FramePacer {
    static void reset();
    static void set_rate(int rate);
    static int get_rate();
    static void wait();
};
