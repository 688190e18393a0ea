#include "game/objects/pick_random.h"

#include "objects/random.h"
#include "platform/log.h"

int32_t pick_random(std::span<const int32_t> candidates) {
    int64_t draw = shared_random();  // every call advances the generator, whatever the count
    if (candidates.empty()) {
        log_line("Invalid pick_random count!");
        return 0;
    }
    return candidates[size_t((draw * int64_t(candidates.size())) >> 15)];
}
