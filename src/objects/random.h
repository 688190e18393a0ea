#pragma once
// The runtime's two random sources: random_int (a process-wide MT19937, seeded from the
// calendar time at its first use) for the events' random integers, and the small linear
// congruential generator shared_random_state, seeded by run_game, for the letter effects
// and the generated code's random picks. Game thread only.
#include <cstdint>

// MT19937 as its authors define it.
struct MersenneTwister {
    uint32_t state[624];
    uint32_t left = 0;           // words left before the next regeneration
    const uint32_t* next = nullptr;
    bool initialised = false;

    void seed(uint32_t s);
    uint32_t next_word();
};

// A random integer from a to b inclusive. With b < a: 0 for b = a - 1, else a value from b + 2 to a.
int32_t random_int(int32_t a, int32_t b);
// Seeds random_int's generator (it seeds itself from the time when nothing did).
void seed_random_int(uint32_t seed);
// random_int's mapping of one 32-bit word onto the range a..b.
int32_t random_in_range(uint32_t word, int32_t a, int32_t b);

extern uint32_t shared_random_state;
void seed_shared_random(uint32_t seed);
// One draw of the shared generator, 0..32767.
int32_t shared_random();
