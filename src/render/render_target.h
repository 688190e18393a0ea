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

// Before a full device reset: every registered target gives back its texture and surface,
// and the background copy texture is released.
void release_render_targets_for_reset();
// After a full device reset: every registered target is initialised again at its own size,
// and the background copy starts again at 1 x 1.
void restore_render_targets_after_reset();
