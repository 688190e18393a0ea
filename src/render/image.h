#pragma once
// The record every sprite, backdrop and text texture is drawn from (bank images, file images
// and text textures alike).
#include <cstdint>

enum : uint16_t {
    image_used = 0x01,
    image_file = 0x02,
    image_bank = 0x04,
    image_preloaded = 0x08,
    image_keep_pixels = 0x10,
    image_linear = 0x20,
    image_opaque = 0x40,  // no pixel has alpha 0
    image_one_colour = 0x80,
    image_unused = 0x100,
};

struct Image {
    uint16_t id;     // bank number, 0 outside the bank
    uint16_t flags;
    int16_t hot_spot_x, hot_spot_y;
    int16_t action_x, action_y;
    int16_t width, height;
    int32_t texture;                 // slot in the texture table, 0 = none
    unsigned char* pixels;           // width x height RGBA, or null
    uint32_t* collision_mask;        // bit (y * width + x): alpha not 0; null until uploaded
};
static_assert(sizeof(Image) == 40, "Image is a 40-byte record");
