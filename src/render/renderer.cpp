// The renderer core over the device layer: texture table, viewport, the quad and presentation.
#include "render/renderer.h"

#include <SDL.h>

#include <cstring>

#include "platform/log.h"
#include "platform/window_state.h"
#include "platform/display_rect.h"
#include "render/draw_state.h"
#include "render/effects.h"
#include "render/image_bank.h"
#include "render/image_files.h"
#include "render/render_target.h"
#include "render/shader_program.h"
#include "render/textures.h"

// The draw origin is multiplied by draw_scale along with the point. With scale 2 and origin x 10,
// game x 5 lands at target pixel 30 before the viewport's x is taken off.
float draw_scale = 1, draw_origin_x, draw_origin_y;
// 0 means no effect is in force, and draw_quad then applies the default effect.
// present_game_texture, reset_render_states and shutdown_renderer set it back to 0.
int current_effect;
// Both hold texture_slot_count, the "no slot" value, until init_renderer fills them, and again
// after shutdown_renderer.
uint32_t clear_texture_slot = texture_slot_count;
uint32_t background_copy_slot = texture_slot_count;
RenderNotes* render_notes;

namespace {

// One vertex of the quad: clip-space position, D3DCOLOR, texture coordinates of the drawn
// texture and of the unit square.
struct QuadVertex {
    float x, y;
    uint32_t colour;
    float u, v;
    float u2, v2;
};
// The declaration below uses offsets 0, 8, 12 and 20, and draw_quad passes sizeof(QuadVertex) as
// the stride. The struct must therefore stay packed at 28 bytes: 2 floats, a colour and 4 floats.
static_assert(sizeof(QuadVertex) == 28);

// Everything comes from stream 0. The second coordinate set (usage index 1) carries the unit
// square that init_renderer writes into u2 and v2 once.
constexpr VertexElement quad_declaration[] = {
    {0, 0, DECLTYPE_FLOAT2, 0, DECLUSAGE_POSITION, 0},
    {0, 8, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0},
    {0, 12, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
    {0, 20, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 1},
    VERTEX_ELEMENT_END,
};

// Two triangles: top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
QuadVertex quad[6];

// Never-used slots are handed out in rising order from next_unused. Freed slots go on the freed
// stack and are handed out before any never-used one. free_texture keeps slot 0 off the stack.
struct TextureTable {
    TextureSlot slots[texture_slot_count];
    uint32_t next_unused = 1;  // slot 0 is the white texture's from the start
    uint32_t free_count;
    uint32_t freed[texture_slot_count];  // last freed on top
};
TextureTable texture_table;

struct {
    int32_t x, y, width, height;
    float to_clip_x, to_clip_y;  // 2 / width, 2 / height
    float offset_x, offset_y;    // -1.1 / width, -1.1 / height
} viewport;

// Created once by init_renderer and kept across device resets. reset_render_states sets it on the
// device after each reset, and shutdown_renderer releases it.
DeviceVertexDeclaration* vertex_declaration;
QuadCorners noted_corners;  // the quad in game coordinates, for render_notes
uint32_t noted_colour;
// The filter and address last set on sampler 0. -1 matches no slot value, so the next draw_quad
// sets both, which reset_render_states relies on after a reset.
int32_t last_filter = -1, last_address = -1;

// Maps game x to clip space: scale it, add the scaled origin, take off the viewport's x, then map
// 0..width to -1..1. With width 800, viewport x 0 and scale 1, game x 400 gives 400 * 0.0025 - 1 =
// 0, and the offset then moves it 0.55 pixel left.
float clip_x(float x) {
    return (x * draw_scale + draw_origin_x * draw_scale - float(viewport.x)) * viewport.to_clip_x - 1.0f +
           viewport.offset_x;
}

// Negated because clip y grows upward while game y grows downward. Game y 0 lands at 1 + 1.1 /
// height, so the offset moves the point 0.55 pixel up on screen.
float clip_y(float y) {
    return -((y * draw_scale + draw_origin_y * draw_scale - float(viewport.y)) * viewport.to_clip_y - 1.0f +
             viewport.offset_y);
}

// Source rows lie width * 4 bytes apart, locked rows pitch bytes apart, and pitch may be larger.
// Each pixel goes through memcpy, so neither pointer needs 4-byte alignment. A failed lock leaves
// the texture as the device made it.
void fill_texture(DeviceTexture* texture, const unsigned char* pixels, int32_t width, int32_t height) {
    void* bits = nullptr;
    uint32_t pitch = 0;
    if (device_failed(texture->lock_rect(&bits, &pitch))) return;
    // RGBA in memory becomes the device's B, G, R, A.
    for (int32_t row = 0; row < height; ++row) {
        const unsigned char* from = pixels + size_t(row) * size_t(width) * 4;
        auto* to = static_cast<unsigned char*>(bits) + size_t(row) * pitch;
        for (int32_t i = 0; i < width; ++i) {
            uint32_t p;
            std::memcpy(&p, from + size_t(i) * 4, 4);
            // Opaque red is bytes FF 00 00 FF, read as 0xFF0000FF, which becomes 0xFFFF0000.
            p = device_colour(p);
            std::memcpy(to + size_t(i) * 4, &p, 4);
        }
    }
    texture->unlock_rect();
}

// Fills the slot with a new point-filtered, clamped texture of the pixels.
void make_texture(uint32_t slot, const unsigned char* pixels, int32_t width, int32_t height) {
    // Callers pass a slot that holds no live texture, because the pointer is overwritten without a
    // release.
    TextureSlot& s = texture_table.slots[slot];
    s.texture = nullptr;
    s.filter = texture_filter_point;
    s.address = texture_address_clamp;
    // Without a device the slot keeps a null texture but still gets its filter and address.
    if (!device) return;
    if (device_ex) {
        // The extended device has no managed pool: fill a system-memory copy and send it over.
        DeviceTexture* staging = nullptr;
        device->create_texture(uint32_t(width), uint32_t(height), 1, 0, FORMAT_A8R8G8B8, POOL_DEFAULT, &s.texture);
        device->create_texture(uint32_t(width), uint32_t(height), 1, 0, FORMAT_A8R8G8B8, POOL_SYSTEMMEM, &staging);
        // When the staging copy could not be made, the default-pool texture stays but is never
        // filled.
        if (staging) {
            fill_texture(staging, pixels, width, height);
            if (s.texture) device->update_texture(staging, s.texture);
            staging->release();
        }
    } else {
        device->create_texture(uint32_t(width), uint32_t(height), 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &s.texture);
        if (s.texture) fill_texture(s.texture, pixels, width, height);
    }
}

}  // namespace

TextureSlot& texture_slot(uint32_t slot) { return texture_table.slots[slot]; }

// The slot freed last comes back first: freeing 5 and then 9 hands out 9, then 5.
// texture_slot_count means none is left, and callers check for it.
uint32_t allocate_texture_slot() {
    if (texture_table.free_count > 0) return texture_table.freed[--texture_table.free_count];
    if (texture_table.next_unused < texture_slot_count) return texture_table.next_unused++;
    log_cstr(0, "Max number of textures reached\n");
    return texture_slot_count;
}

// The created count grows even when the call fails. A zero or negative size and a full table both
// give 0, the white slot, which owners read as "no texture".
uint32_t create_texture(const unsigned char* pixels, int32_t width, int32_t height) {
    if (render_notes) ++render_notes->textures_created;
    if (width <= 0 || height <= 0) return 0;  // an image of no pixels has nothing to show
    const uint32_t slot = allocate_texture_slot();
    if (slot == texture_slot_count) return 0;
    make_texture(slot, pixels, width, height);
    return slot;
}

// The freed count grows before the checks, so refused calls are counted too.
void free_texture(uint32_t slot) {
    if (render_notes) ++render_notes->textures_freed;
    // The white texture stays, and a slot freed twice cannot push the stack past the table.
    if (slot == white_texture_slot || slot >= texture_slot_count || texture_table.free_count == texture_slot_count)
        return;
    TextureSlot& s = texture_table.slots[slot];
    if (s.texture) s.texture->release();
    s.texture = nullptr;
    texture_table.freed[texture_table.free_count++] = slot;
}

// Only the table entry changes. draw_quad sends the filter to the device the next time this slot
// is drawn after a slot with a different filter.
void set_texture_filter(uint32_t slot, uint32_t filter) {
    if (render_notes && filter == texture_filter_linear) render_notes->linear_slots.push_back(slot);
    texture_table.slots[slot].filter = filter;
}

// Stores the viewport, sets it on the device with depth 0 to 1, and derives the clip scale and the
// 0.55-pixel offset that clip_x and clip_y use. It must therefore come before the quads placed in
// this viewport.
void set_viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    viewport.x = x;
    viewport.y = y;
    viewport.width = width;
    viewport.height = height;
    if (device) device->set_viewport({uint32_t(x), uint32_t(y), uint32_t(width), uint32_t(height), 0.0f, 1.0f});
    viewport.to_clip_x = float(2.0 / double(width));
    viewport.to_clip_y = float(2.0 / double(height));
    viewport.offset_x = float(-1.1 / double(width));
    viewport.offset_y = float(-1.1 / double(height));
}

// Vertices 0, 4 and 5 take x1, and vertices 0, 1 and 5 take y1. Nothing orders the edges, so x1 >
// x2 or y1 > y2 flips the quad.
void set_quad_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (render_notes)
        noted_corners = {{float(x1), float(x2), float(x2), float(x1)}, {float(y1), float(y1), float(y2), float(y2)}};
    const float left = clip_x(float(x1)), right = clip_x(float(x2));
    const float top = clip_y(float(y1)), bottom = clip_y(float(y2));
    quad[0].x = quad[4].x = quad[5].x = left;
    quad[1].x = quad[2].x = quad[3].x = right;
    quad[0].y = quad[1].y = quad[5].y = top;
    quad[2].y = quad[3].y = quad[4].y = bottom;
}

void set_quad_corners(const QuadCorners& c) {
    if (render_notes) noted_corners = c;
    // Vertex v takes corner corner_of_vertex[v], which gives the same two triangles as
    // set_quad_rect.
    static constexpr int corner_of_vertex[6] = {0, 1, 2, 2, 3, 0};
    for (int v = 0; v < 6; ++v) {
        quad[v].x = clip_x(c.x[corner_of_vertex[v]]);
        quad[v].y = clip_y(c.y[corner_of_vertex[v]]);
    }
}

void set_quad_colours(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) {
    // Only the top-left colour is noted. draw_quad turns it back to red-low order, because
    // swapping red and blue twice restores the original.
    noted_colour = c0;
    quad[0].colour = quad[5].colour = c0;
    quad[1].colour = c1;
    quad[2].colour = quad[3].colour = c2;
    quad[4].colour = c3;
}

void set_quad_texture_coords(float u1, float v1, float u2, float v2) {
    quad[0].u = quad[4].u = quad[5].u = u1;
    quad[1].u = quad[2].u = quad[3].u = u2;
    quad[0].v = quad[1].v = quad[5].v = v1;
    quad[2].v = quad[3].v = quad[4].v = v2;
}

void draw_texture_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint32_t slot) {
    set_quad_rect(x1, y1, x2, y2);
    const uint32_t c = device_colour(colour);
    set_quad_colours(c, c, c, c);
    // Covers the whole texture, from (0, 0) at the top left to (1, 1) at the bottom right.
    set_quad_texture_coords(0, 0, 1, 1);
    draw_quad(slot);
}

// Sends the quad as it stands, so the set_quad_ calls for this draw must come first. The note is
// taken before the device check, so draws are recorded even without a device.
void draw_quad(uint32_t slot) {
    if (render_notes)  // the device's A R G B turns back into red in the low byte
        render_notes->quads.push_back({noted_corners, device_colour(noted_colour), slot, draw_scale, current_effect});
    if (current_effect == 0) apply_default_effect();
    if (!device) return;
    const TextureSlot& s = texture_table.slots[slot];
    // The image goes to the sampler the bound program reads it from; the filter and address
    // caches stay those of sampler 0.
    const int32_t image_sampler = current_shader ? current_shader->texture_register : 0;
    device->set_texture(uint32_t(image_sampler), s.texture);
    if (int32_t(s.filter) != last_filter) {
        last_filter = int32_t(s.filter);
        device->set_sampler_state(0, SamplerState::magfilter, s.filter);
        device->set_sampler_state(0, SamplerState::minfilter, s.filter);
    }
    if (int32_t(s.address) != last_address) {
        last_address = int32_t(s.address);
        device->set_sampler_state(0, SamplerState::addressu, s.address);
        device->set_sampler_state(0, SamplerState::addressv, s.address);
    }
    // The six vertices are sent from client memory, so the vertex declaration must already be set,
    // as reset_render_states does.
    device->draw_primitive_up(PRIMITIVE_TRIANGLELIST, 2, quad, sizeof(QuadVertex));
}

void disable_scissor_test() {
    if (device) device->set_render_state(RenderState::scissortestenable, 0);
}

void init_renderer() {
    // The white and the clear texture take slots 0 and 1; the quad's unit square never changes.
    const unsigned char white[4] = {255, 255, 255, 255}, clear[4] = {0, 0, 0, 0};
    // Filled directly, because allocation starts at next_unused 1 and never hands out slot 0.
    make_texture(white_texture_slot, white, 1, 1);
    clear_texture_slot = create_texture(clear, 1, 1);
    static constexpr float unit[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (int v = 0; v < 6; ++v) {
        quad[v].u2 = unit[v][0];
        quad[v].v2 = unit[v][1];
    }
    if (device && !vertex_declaration) device->create_vertex_declaration(quad_declaration, &vertex_declaration);
    // This slot exists before reset_render_states reads its filter, and the vertex declaration
    // exists before that call sets it. A full table leaves background_copy_slot at
    // texture_slot_count.
    background_copy_slot = allocate_texture_slot();
    if (background_copy_slot != texture_slot_count) {
        TextureSlot& s = texture_table.slots[background_copy_slot];
        s = {nullptr, texture_filter_point, texture_address_clamp};
    }
    reset_render_states();
    resize_background_texture(1, 1);
}

// Restores the device state a reset loses and clears the caches of that state. With current_shader
// null the next bind sets its shaders.
void reset_render_states() {
    current_shader = nullptr;
    current_effect = 0;
    invalidate_blend_state();
    apply_default_effect();
    if (!device) return;
    device->set_vertex_declaration(vertex_declaration);
    last_filter = last_address = -1;
    device->set_render_state(RenderState::separatealphablendenable, 1);
    // Culling is off so that flipped quads, whose triangles wind the other way, still draw.
    device->set_render_state(RenderState::cullmode, CULL_NONE);
    device->set_render_state(RenderState::alphablendenable, 1);
    device->set_render_state(RenderState::zenable, 0);
    device->set_render_state(RenderState::lighting, 0);
    for (uint32_t sampler = 0; sampler < 2; ++sampler) {
        device->set_sampler_state(sampler, SamplerState::addressu, TADDRESS_CLAMP);
        device->set_sampler_state(sampler, SamplerState::addressv, TADDRESS_CLAMP);
    }
    // Sampler 1 takes the background copy slot's filter, or point filtering when there is no such
    // slot. draw_quad's cache covers sampler 0 only.
    const uint32_t copy_filter = background_copy_slot < texture_slot_count
                                     ? texture_table.slots[background_copy_slot].filter
                                     : texture_filter_point;
    device->set_sampler_state(1, SamplerState::magfilter, copy_filter);
    device->set_sampler_state(1, SamplerState::minfilter, copy_filter);
}

// Programs, images and targets give back their textures first. Then every slot below next_unused,
// the white one included, is released directly, which also catches textures that never went
// through free_texture.
void shutdown_renderer() {
    forget_shader_programs();
    unload_image_bank();
    unload_image_files();
    // Targets still alive give their slots back now, so their later destruction does nothing.
    for (FBO* target : fbo_registry)
        if (target) target->destroy();
    while (bound_fbo) bound_fbo = bound_fbo->previous;
    release_background_texture();
    for (uint32_t slot = 0; slot < texture_table.next_unused; ++slot) {
        TextureSlot& s = texture_table.slots[slot];
        if (s.texture) s.texture->release();
        s.texture = nullptr;
    }
    // From here the next init_renderer hands out slot 1 again for the clear texture.
    texture_table.next_unused = 1;
    texture_table.free_count = 0;
    if (vertex_declaration) vertex_declaration->release();
    vertex_declaration = nullptr;
    clear_texture_slot = background_copy_slot = texture_slot_count;
    current_effect = 0;
    draw_scale = 1;
    draw_origin_x = draw_origin_y = 0;
}

// Draws the slot over the display rect in a viewport the size of the window. Blending is off
// during the draw, so the picture's alpha does not mix it with the opaque black clear.
// current_effect returns to 0, so the next draw picks its effect afresh.
void present_game_texture(uint32_t slot) {
    const DisplayRect& rect = get_display_rect();
    set_viewport(0, 0, rect.window_width, rect.window_height);
    draw_origin_x = draw_origin_y = 0;
    if (!device) return;
    device->set_render_state(RenderState::alphablendenable, 0);
    device->clear(CLEAR_TARGET, 0xFF000000u, 0.0f, 0);
    draw_texture_rect(rect.x1, rect.y1, rect.x2, rect.y2, 0xFFFFFFFFu, slot);
    current_effect = 0;
    device->set_render_state(RenderState::alphablendenable, 1);
}

FBO game_target;
// present_frame sets this back to game_target, so pointing it elsewhere lasts one frame.
FBO* current_target = &game_target;

// Windowed, a window size that differs from the back buffer forces a reset, as does a pending
// reset. reset_pending stays true while reset_device runs.
void begin_frame() {
    WindowState& s = window_state;
    if (!device) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(s.window, &width, &height);
    const PresentParameters& pp = s.present_params;
    if (!s.fullscreen && (uint32_t(width) != pp.back_buffer_width || uint32_t(height) != pp.back_buffer_height)) {
        s.reset_pending = true;
        reset_device(false);
        s.reset_pending = false;
    } else if (s.reset_pending) {
        reset_device(false);
        s.reset_pending = false;
    }

    if (DeviceResult r = device->begin_scene(); device_failed(r)) {
        log_line("BeginScene failed: ", r);
        return;
    }
    // The scale type counts only in fullscreen; windowed, 0 is passed.
    update_display_rect(-1, -1, int(pp.back_buffer_width), int(pp.back_buffer_height), s.fullscreen ? s.scale_type : 0, -1);
    const DisplayRect& rect = get_display_rect();
    const int picture_width = rect.x2 - rect.x1, picture_height = rect.y2 - rect.y1;
    // A picture of negative size (a factor-scaled mode without a factor) gets no target either.
    if (picture_width > 0 && picture_height > 0 &&
        (picture_width != s.game_target_size.width || picture_height != s.game_target_size.height)) {
        s.game_target_size = {picture_width, picture_height};
        log_line("FBO resized: ", int32_t(picture_width), " ", int32_t(picture_height));
        game_target.destroy();
        game_target.init(picture_width, picture_height);
    }
    current_target->bind();
}

// Must follow begin_frame: it unbinds the target, draws its texture into the window, ends the
// scene and presents. A failed present triggers a full reset, which releases and re-creates every
// render target.
void present_frame() {
    if (!device) return;
    current_target->unbind();
    present_game_texture(current_target->texture_slot);
    device->end_scene();
    if (device_failed(device->present())) {
        log_line("Failed present: ", window_state.fullscreen);
        reset_device(true);
    }
    current_target = &game_target;
}

namespace {

// The game target starts at the device's size. That size is recorded, so begin_frame rebuilds the
// target only when the display rect asks for another one.
void on_device_created(int width, int height) {
    init_renderer();
    game_target.init(width, height);
    window_state.game_target_size = {game_target.width, game_target.height};
}

// Only a full reset releases and re-creates the render targets, while every reset then restores
// the render states.
void before_device_reset(bool full) {
    if (full) release_render_targets_for_reset();
}

void after_device_reset(bool full) {
    if (full) restore_render_targets_after_reset();
    reset_render_states();
}

void on_device_closing() {
    // The game target is destroyed before shutdown_renderer releases the texture table, and
    // current_target points at it again for the next device.
    game_target.destroy();
    current_target = &game_target;
    shutdown_renderer();
}

// The platform's window calls these as the device is made, reset and released.
[[maybe_unused]] const bool renderer_watches_device =
    (watch_device({on_device_created, before_device_reset, after_device_reset, on_device_closing}), true);

}  // namespace
