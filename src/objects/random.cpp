/*
 * Holds one process-wide MT19937 generator behind random_int, seeded lazily from the clock, and
 * maps its 32-bit words onto a range. A separate 32-bit linear congruential state serves
 * shared_random.
 */
#include "objects/random.h"

#include "platform/clock.h"

void MersenneTwister::seed(uint32_t s) {
    state[0] = s;
    // MT19937's seeding recurrence. Each word comes from the previous one and its index.
    for (uint32_t i = 1; i < 624; ++i) state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    left = 0;  // the first draw regenerates the state
    initialised = true;
}

uint32_t MersenneTwister::next_word() {
    if (left == 0) {
        for (int i = 0; i < 624; ++i) {
            // Takes the top bit of word i and the low 31 bits of word i+1. Indices wrap modulo
            // 624, so the whole block is regenerated in place.
            uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % 624] & 0x7FFFFFFFu);
            state[i] = state[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908B0DFu : 0u);
        }
        left = 624;
        next = state;
    }
    --left;
    uint32_t y = *next++;
    // Tempering: four shift-and-mask steps applied to each output word.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

namespace {
MersenneTwister random_source;
}

void seed_random_int(uint32_t seed) { random_source.seed(seed); }

int32_t random_in_range(uint32_t word, int32_t a, int32_t b) {
    // The width in 64 bits: a range wider than 2^31 - 1 would wrap in 32 bits and land outside a..b.
    int64_t n = int64_t(b) - int64_t(a) + 1;
    // Scales the word into [0, 1), multiplies by the width, and truncates toward zero. For a=1,
    // b=6 and word 2^31: 0.5 * 6 = 3, so the result is 4.
    return int32_t(int64_t(a) + int64_t(double(word) * 2.3283064365386963e-10 * double(n)));
}

int32_t random_int(int32_t a, int32_t b) {
    // With no explicit seed, the first call seeds from the Unix time, so runs started in the same
    // second produce the same sequence.
    if (!random_source.initialised) random_source.seed(uint32_t(get_unix_time()));
    return random_in_range(random_source.next_word(), a, b);
}

uint32_t shared_random_state;

void seed_shared_random(uint32_t seed) { shared_random_state = seed; }

int32_t shared_random() {
    // Advances the state, then returns its bits 16..30, a value from 0 to 32767.
    shared_random_state = shared_random_state * 214013u + 2531011u;
    return int32_t((shared_random_state >> 16) & 0x7FFF);
}
