#pragma once
// The record every sprite, backdrop and text texture is drawn from (bank images, file images
// and text textures alike).
#include <cstdint>
#include <vector>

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

    // Makes sure the pixels exist (read from the package or the file on first use).
    void load();
    // Makes the texture and the collision mask from the pixels (when there is no texture yet).
    void upload();
    // Linear or point filtering, at once when the image has a texture.
    void set_linear_filter(bool linear);
    // Frees pixels, texture and mask; the record stays and a later load reads it again.
    void unload();
    // Nothing for a bank image; any other image is unloaded and deleted.
    void destroy();
    // Reads the pixels of a file image from its file again.
    void load_from_file();
    // Draws with the hot spot on (x, y), in layer coordinates under the current draw origin,
    // turned `angle` degrees counter-clockwise and scaled; a scale of 0 or less draws nothing.
    void draw(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y);
    // The same, mirrored left to right inside the same box.
    void draw_flipped(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y);
    // The source rectangle one to one with its top-left corner on (x, y), ignoring the hot spot.
    void draw_region(int32_t x, int32_t y, int32_t source_x, int32_t source_y, int32_t width, int32_t height,
                     uint32_t colour);
};
static_assert(sizeof(Image) == 40, "Image is a 40-byte record");

// Images this large in either direction are refused, from the package and from files alike.
constexpr int32_t max_image_side = 8192;

// Test observer: while a caller points this at a list, every Image::draw and draw_flipped call
// is noted here as asked (before any check); null = not noted.
struct ImageDrawCall {
    const Image* image;
    int32_t x, y;
    uint32_t colour;
    float angle, scale_x, scale_y;
    bool flipped;
    int effect;  // current_effect during the draw
};
extern std::vector<ImageDrawCall>* noted_image_draws;
