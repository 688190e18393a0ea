#pragma once
// One of the given values, drawn from the game's shared random generator.
#include <cstdint>
#include <initializer_list>
#include <span>

// Advances shared_random_state once and returns the candidate at (draw * count) >> 15, the draw
// being 0..32767. With no candidates it logs "Invalid pick_random count!" and returns 0.
int32_t pick_random(std::span<const int32_t> candidates);

inline int32_t pick_random(std::initializer_list<int32_t> candidates) {
    return pick_random(std::span<const int32_t>(candidates.begin(), candidates.size()));
}
