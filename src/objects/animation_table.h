#pragma once
// The static animation data of an animated sprite class: one AnimationTable per class, its
// Animations by number, each with a Direction record per direction. The generated object
// classes own and fill these; the sprite runtime reads them and replaces frames in them.
#include <cstdint>

struct Image;

// One animation in one direction. Records are shared by the directions that point to them.
struct Direction {
    uint16_t index;         // the direction the record was made for
    int16_t min_speed;      // 0 to 100
    int16_t max_speed;      // also the speed used while none is set
    int16_t back_to;        // frame an endless animation continues from after its last
    int16_t repeat;         // plays: -1 without end, n >= 1 plays n times
    uint16_t frame_count;   // at least 1
    Image** frames;         // frame_count handles, filled once per class
};
static_assert(sizeof(Direction) == 24, "Direction is a 24-byte record");

// Direction records by direction 0 to 31; null where the runtime searches for the nearest.
struct Animation {
    Direction* directions[32];
};

// Animations by number; a null slot is an animation the class does not have.
struct AnimationTable {
    int64_t count;
    Animation** animations;
};
