// Render targets with their registry and bind stack, and the background copy.
#include "render/render_target.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/window_state.h"
#include "render/draw_state.h"
#include "render/textures.h"

// A null slot is free. FBO::init takes the first free one, and the reset functions walk every
// slot.
FBO* fbo_registry[fbo_registry_size];
// The top of the bind stack; each target's previous links to the one bound before it.
FBO* bound_fbo;

namespace {
// The size of the last created copy texture, so resize_background_texture can skip the work when
// nothing has changed.
struct {
    int32_t width, height;
} background_copy_size;
}  // namespace

// The requested size is stored as given. Only the texture uses 1 for a side of 0, so a 0-wide
// target still reports width 0.
void FBO::init(int32_t w, int32_t h) {
    width = w;
    height = h;
    if (w == 0) {
        log_cstr(0, "FBO init: width is 0\n");
        w = 1;
    }
    if (h == 0) {
        log_cstr(0, "FBO init: height is 0\n");
        h = 1;
    }
    // A registry_index of -1 marks a new target. When every registry slot is taken, the index is
    // left at fbo_registry_size and the target is not registered.
    if (registry_index == -1) {
        registry_index = fbo_registry_size;
        for (int32_t i = 0; i < fbo_registry_size; ++i) {
            if (!fbo_registry[i]) {
                fbo_registry[i] = this;
                registry_index = i;
                break;
            }
        }
        texture_slot = allocate_texture_slot();
    }
    // texture_slot_count marks that no slot could be allocated, so there is nothing to create.
    if (texture_slot == texture_slot_count) return;
    TextureSlot& slot = ::texture_slot(texture_slot);
    // The old texture and surface are dropped without release here.
    // release_render_targets_for_reset releases them before the reset path calls init again.
    slot.texture = nullptr;
    surface = nullptr;
    if (device && w > 0 && h > 0)
        device->create_texture(uint32_t(w), uint32_t(h), 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8, POOL_DEFAULT,
                               &slot.texture);
    slot.filter = texture_filter_point;
    slot.address = texture_address_clamp;
    if (slot.texture) slot.texture->get_surface_level(0, &surface);
}

void FBO::destroy() {
    // A target that goes while bound leaves the bind stack first, so nothing points at it.
    if (bound_fbo == this) {
        unbind();
    } else {
        // Walks down from the top of the stack and points the entry above this one past it.
        for (FBO* above = bound_fbo; above; above = above->previous)
            if (above->previous == this) above->previous = previous;
    }
    // Slot 0 marks a target that was never set up or was already destroyed. Only the stack step
    // above runs for it.
    if (texture_slot == 0) return;
    if (registry_index >= 0 && registry_index < fbo_registry_size) fbo_registry[registry_index] = nullptr;
    if (surface) surface->release();
    if (texture_slot != texture_slot_count) free_texture(texture_slot);
    surface = nullptr;
    registry_index = -1;
    texture_slot = 0;
}

// Pushes onto the stack; each bind needs a matching unbind in reverse order.
void FBO::bind() {
    previous = bound_fbo;
    bound_fbo = this;
    if (device && surface) device->set_render_target(0, surface);
}

void FBO::unbind() {
    // When the stack empties, drawing goes back to the backbuffer.
    DeviceSurface* target = previous ? previous->surface : backbuffer_surface;
    if (device && target) device->set_render_target(0, target);
    bound_fbo = previous;
}

// Targets keep their registry place and size, so restore_render_targets_after_reset can recreate
// them at the same size.
void release_render_targets_for_reset() {
    for (FBO* target : fbo_registry) {
        if (!target || !target->surface) continue;
        TextureSlot& slot = texture_slot(target->texture_slot);
        if (slot.texture) slot.texture->release();
        slot.texture = nullptr;
        target->surface->release();
        target->surface = nullptr;
    }
    release_background_texture();
}

void restore_render_targets_after_reset() {
    for (FBO* target : fbo_registry)
        if (target) target->init(target->width, target->height);
    // Zeroing the size means the resize below always creates a new copy texture.
    background_copy_size = {0, 0};
    resize_background_texture(1, 1);
}

void resize_background_texture(int32_t width, int32_t height) {
    if (width == background_copy_size.width && height == background_copy_size.height) return;
    background_copy_size = {width, height};
    // The size is recorded even when no copy slot exists.
    if (background_copy_slot >= texture_slot_count) return;
    TextureSlot& slot = texture_slot(background_copy_slot);
    if (slot.texture) slot.texture->release();
    slot.texture = nullptr;
    if (device && width > 0 && height > 0)
        device->create_texture(uint32_t(width), uint32_t(height), 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8,
                               POOL_DEFAULT, &slot.texture);
}

void release_background_texture() {
    if (background_copy_slot < texture_slot_count) {
        TextureSlot& slot = texture_slot(background_copy_slot);
        if (slot.texture) slot.texture->release();
        slot.texture = nullptr;
    }
    background_copy_size = {0, 0};
}

// Example: on an 800 x 600 target, the region (-10, 20, 100, 620) is copied as (0, 20, 100, 600).
// The out values use the unclipped region: -0.0125, 0.0333, 0.1375, 1.0.
uint32_t copy_background_region(int32_t left, int32_t top, int32_t right, int32_t bottom, float out[4]) {
    // Nothing is bound only outside a frame draw: there is nothing behind the draw to copy.
    const int32_t w = bound_fbo ? bound_fbo->width : 0, h = bound_fbo ? bound_fbo->height : 0;
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int32_t x1 = std::min(right, w), y1 = std::min(bottom, h);
    uint32_t result = white_texture_slot;
    if (x1 - x0 > 0 && y1 - y0 > 0) {
        // The copy texture matches the whole target, so the same rectangle serves as both source
        // and destination.
        resize_background_texture(w, h);
        TextureSlot& slot = texture_slot(background_copy_slot);
        DeviceSurface* copy = nullptr;
        if (device && slot.texture && bound_fbo->surface && !device_failed(slot.texture->get_surface_level(0, &copy))) {
            const Rect area{x0, y0, x1, y1};
            device->stretch_rect(bound_fbo->surface, &area, copy, &area, TEXF_NONE);
            copy->release();
        }
        // The copy slot is returned even when the device copy was skipped.
        result = background_copy_slot;
    }
    // Fractions of the target; a target of no width or height (or none bound) gives zeros
    // rather than infinities for the shader.
    const auto fraction = [](int32_t part, int32_t whole) { return whole > 0 ? float(part) / float(whole) : 0.0f; };
    out[0] = fraction(left, w);
    out[1] = fraction(top, h);
    out[2] = fraction(right - left, w);
    out[3] = fraction(bottom - top, h);
    return result;
}

void get_render_target_size(int& width, int& height) {
    if (bound_fbo) {
        width = bound_fbo->width;
        height = bound_fbo->height;
    } else if (backbuffer_surface) {
        width = int(backbuffer_surface->width());
        height = int(backbuffer_surface->height());
    } else {
        // With no target and no backbuffer, this fixed size is reported.
        width = 854;
        height = 480;
    }
}
