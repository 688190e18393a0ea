/*
 * Tests the random helpers. MersenneTwister is compared word by word with std::mt19937, and
 * random_in_range maps a raw word onto an inclusive range. random_int and seed_random_int draw
 * through that mapping, while shared_random is a separate small generator whose state stays
 * between 0 and 32767 on output.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "objects/random.h"

TEST(Random, MersenneTwisterMatchesTheStandardGenerator) {
    for (uint32_t seed : {0u, 1u, 5489u, 1700000000u, 0xFFFFFFFFu}) {
        MersenneTwister mine;
        mine.seed(seed);
        std::mt19937 standard(seed);
        // 1500 words runs past the 624-word state, so the regeneration of the state is checked as
        // well.
        for (int i = 0; i < 1500; ++i) ASSERT_EQ(mine.next_word(), standard()) << "seed " << seed << " word " << i;
    }
}

TEST(Random, RangeMapping) {
    struct Case { uint32_t word; int32_t a, b, expected; };
    // For b < a - 1 the range runs from b + 2 to a: with a = 5 and b = 0, word 0 gives 5 and word
    // 0xFFFFFFFF gives 2.
    const Case cases[] = {
        {0x12345678, 7, 7, 7},
        {0x7FFFFFFF, 0, 1, 0},  // the lower half of the words gives 0, the upper half 1
        {0x80000000, 0, 1, 1},
        {0xFFFFFFFF, 1, 6, 6},
        {0xFFFFFFFF, 0, -1, 0},  // b = a - 1: n is 0
        {0, 5, 0, 5},            // b < a - 1: from b + 2 to a
        {0xFFFFFFFF, 5, 0, 2},
        // Widths beyond 2^31 - 1 stay inside the range.
        {0, -2000000000, 2000000000, -2000000000},
        {0xFFFFFFFF, -2000000000, 2000000000, 2000000000},
        {0, INT_MIN, INT_MAX, INT_MIN},
        {0x80000000, INT_MIN, INT_MAX, 0},
        {0xFFFFFFFF, INT_MIN, INT_MAX, INT_MAX},
        {0, INT_MAX, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(random_in_range(c.word, c.a, c.b), c.expected) << c.word << " " << c.a << ".." << c.b;
}

TEST(Random, RandomIntStaysInItsRange) {
    EXPECT_EQ(random_int(42, 42), 42);
    // Set when draws land below and above zero, to show both halves of the range are reached.
    bool low = false, high = false;
    for (int i = 0; i < 1000; ++i) {
        int32_t v = random_int(-2000000000, 2000000000);
        ASSERT_GE(v, -2000000000);
        ASSERT_LE(v, 2000000000);
        (v < 0 ? low : high) = true;
    }
    EXPECT_TRUE(low && high);
    for (int i = 0; i < 1000; ++i) {
        // Per the b < a - 1 rule, 10..0 draws from 2 to 10.
        int32_t v = random_int(10, 0);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 10);
    }
}

// Over the full range a word w maps to INT_MIN + w, so the draws show the seeded sequence.
TEST(Random, SeedingRepeatsTheStandardSequence) {
    for (int round = 0; round < 2; ++round) {
        seed_random_int(5489);
        std::mt19937 standard(5489);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(random_int(INT_MIN, INT_MAX), int32_t(int64_t(standard()) + INT_MIN)) << round << " " << i;
    }
}

TEST(Random, SharedGenerator) {
    seed_shared_random(0);
    EXPECT_EQ(shared_random(), 38);
    // From seed 0 the first step leaves the state at 2531011.
    EXPECT_EQ(shared_random_state, 2531011u);
    EXPECT_EQ(shared_random(), 7719);
    seed_shared_random(0xFFFFFFFF);
    // Even from the largest seed every draw stays within 0 to 32767.
    for (int i = 0; i < 100; ++i) {
        int32_t v = shared_random();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}
