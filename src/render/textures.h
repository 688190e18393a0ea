#pragma once
// The renderer core: the texture table every texture of the run lives in, the viewport with its
// point-to-clip mapping, and the single quad of six vertices every draw goes through (one
// device draw per quad, nothing batched). Coordinates are game pixels under the current
// draw_scale and draw origin (draw_state.h); colours are u32 with red in the low byte unless
// said otherwise.
#include <cstdint>
#include <vector>

class DeviceTexture;

constexpr uint32_t texture_slot_count = 25000;  // also the "no slot" value
// Slot 0 holds a 1 x 1 opaque white texture for the whole run (solid rectangles), so owners
// of textures use 0 to mean "no texture".
constexpr uint32_t white_texture_slot = 0;
extern uint32_t clear_texture_slot;    // 1 x 1, all bytes 0
extern uint32_t background_copy_slot;  // render_target.h

enum : uint32_t { texture_filter_point = 1, texture_filter_linear = 2 };
enum : uint32_t { texture_address_clamp = 3 };

struct TextureSlot {
    DeviceTexture* texture;  // null when free
    uint32_t filter;
    uint32_t address;
};
TextureSlot& texture_slot(uint32_t slot);

// A free slot: the last freed first, else the next never used; 25000 with the line
// "Max number of textures reached" when all are taken.
uint32_t allocate_texture_slot();
// A new texture from width x height RGBA pixels, point-filtered and clamped; 0 when the table
// is full.
uint32_t create_texture(const unsigned char* pixels, int32_t width, int32_t height);
// The slot must hold a texture; it is reused before any new one.
void free_texture(uint32_t slot);
void set_texture_filter(uint32_t slot, uint32_t filter);

void set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);

// The texture stretched over the rectangle; x1 > x2 mirrors it.
void draw_texture_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint32_t slot);

// Parts of the quad for draws that set their own corners, colours and texture coordinates.
struct QuadCorners {
    float x[4], y[4];  // top-left, top-right, bottom-right, bottom-left
};
void set_quad_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void set_quad_corners(const QuadCorners& corners);
// Corner colours in the device's order: A << 24 | R << 16 | G << 8 | B.
void set_quad_colours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
// Texture coordinates of the top-left and bottom-right corners.
void set_quad_texture_coords(float u1, float v1, float u2, float v2);
// Draws the quad as it stands with the slot's texture, under the default effect when no
// effect is in force.
void draw_quad(uint32_t slot);
void disable_scissor_test();

// Red in the low byte to the device's A << 24 | R << 16 | G << 8 | B.
constexpr uint32_t device_colour(uint32_t rgba) {
    return (rgba & 0xFF00FF00u) | (rgba >> 16 & 0xFFu) | (rgba & 0xFFu) << 16;
}

// Test observer: while a caller points render_notes at a record, the renderer notes here what
// it is asked to do, in game coordinates; null = not noted.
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
