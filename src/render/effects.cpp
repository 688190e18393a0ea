#include "render/effects.h"

#include "platform/window_state.h"

int blend_dirty;

void restore_default_blend() {
    if (!device) return;  // no device yet: the first reset writes every state
    if (blend_dirty >= 1) {
        device->set_render_state(RenderState::srcblend, BLEND_SRCALPHA);
        device->set_render_state(RenderState::destblend, BLEND_INVSRCALPHA);
        device->set_render_state(RenderState::srcblendalpha, BLEND_ONE);
        device->set_render_state(RenderState::destblendalpha, BLEND_INVSRCALPHA);
    }
    if (blend_dirty >= 2) {
        device->set_render_state(RenderState::blendop, BLENDOP_ADD);
        device->set_render_state(RenderState::blendopalpha, BLENDOP_ADD);
    }
    blend_dirty = 0;
}

void apply_default_effect() { restore_default_blend(); }

void invalidate_blend_state() { blend_dirty = 2; }
