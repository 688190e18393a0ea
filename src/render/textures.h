#pragma once
// The texture table and the single quad every draw goes through: what text drawing and the
// text-input overlay ask of the renderer core. Coordinates are game pixels under the current
// draw scale and origin; colours are u32 with red in the low byte unless said otherwise.
#include <cstdint>
#include <vector>

// Slot 0 holds a 1 x 1 opaque white texture for the whole run (solid rectangles).
constexpr uint32_t white_texture_slot = 0;
enum : uint32_t { texture_filter_point = 1, texture_filter_linear = 2 };

// A new texture from width x height RGBA pixels, point-filtered; 0 when the table is full.
uint32_t create_texture(const unsigned char* pixels, int32_t width, int32_t height);
void free_texture(uint32_t slot);
void set_texture_filter(uint32_t slot, uint32_t filter);

// The texture stretched over the rectangle; x1 > x2 mirrors it.
void draw_texture_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint32_t slot);

struct QuadCorners {
    float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};
void set_quad_corners(const QuadCorners& corners);
// Corner colours in the device's order: A << 24 | R << 16 | G << 8 | B.
void set_quad_colours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
// Texture coordinates of the top-left and bottom-right corners.
void set_quad_texture_coords(float u1, float v1, float u2, float v2);
void draw_quad(uint32_t slot);
void disable_scissor_test();

// Until the renderer draws for real, its stand-in notes here what it is asked to do while a
// caller points render_notes at a record; null = not noted.
struct RenderNotes {
    struct Quad {
        QuadCorners corners;
        uint32_t colour;  // red in the low byte
        uint32_t slot;
        float scale;      // draw_scale during the draw
        int effect;       // current_effect during the draw
    };
    std::vector<Quad> quads;
    int32_t textures_created = 0, textures_freed = 0;
    std::vector<uint32_t> linear_slots;  // slots set to linear filtering, in order
};
extern RenderNotes* render_notes;
