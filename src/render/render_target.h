#pragma once
// Render targets: textures the game draws into, kept in a registry so that a device reset
// can release and re-create every live one.
#include <cstdint>

class DeviceSurface;

struct FBO {
    int32_t width = 0, height = 0;  // as requested at the last init
    uint32_t texture_slot = 0;      // 0 = not initialised, 25000 = no texture
    DeviceSurface* surface = nullptr;
    int32_t registry_index = -1;
    FBO* previous = nullptr;        // the target bound before this one

    FBO() = default;
    FBO(const FBO&) = delete;
    FBO& operator=(const FBO&) = delete;
    ~FBO() { destroy(); }

    void init(int32_t width, int32_t height);
    void destroy();
    void bind();
    void unbind();
};

inline constexpr int32_t fbo_registry_size = 512;
extern FBO* fbo_registry[fbo_registry_size];  // null = free
extern FBO* bound_fbo;                        // top of the bind stack; null = the back buffer

// Before a full device reset: every registered target gives back its texture and surface,
// and the background copy texture is released.
void release_render_targets_for_reset();
// After a full device reset: every registered target is initialised again at its own size,
// and the background copy starts again at 1 x 1.
void restore_render_targets_after_reset();

// The background copy: the part of the bound target under an effect draw, copied into
// background_copy_slot (which always has the bound target's size) so the effect can sample
// what lies behind it. out = {left / W, top / H, (right - left) / W, (bottom - top) / H} of
// the unclamped area; the result is background_copy_slot, or the white slot when nothing of
// the area lies on the target.
uint32_t copy_background_region(int32_t left, int32_t top, int32_t right, int32_t bottom, float out[4]);
void resize_background_texture(int32_t width, int32_t height);
void release_background_texture();
