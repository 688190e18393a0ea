#include "render/effects.h"

#include "platform/window_state.h"
#include "render/draw_state.h"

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

namespace {

// Association value of each byte in a parameter key; letters count the same in either case.
struct KeyValues {
    int32_t value[256];
    constexpr KeyValues() : value() {
        for (int32_t& v : value) v = 1085;
        constexpr int32_t letters[26] = {50, 130, 20, 175, 10, 15, 155, 145, 140, 1085, 110, 85, 285,
                                         5,  15,  365, 0, 70, 10, 30, 110, 471, 235, 5, 0, 30};
        for (int i = 0; i < 26; ++i) value['a' + i] = value['A' + i] = letters[i];
        constexpr int32_t digits[10] = {35, 155, 295, 125, 50, 15, 55, 45, 20, 5};
        for (int i = 0; i < 10; ++i) value['0' + i] = digits[i];
        value['_'] = 350;
    }
};
constexpr KeyValues key_values;

}  // namespace

int32_t hash_effect_parameter_name(const char* bytes, uint32_t length) {
    if (length == 0) return 0;  // no parameter has an empty name
    auto a = [&](uint32_t i) { return key_values.value[static_cast<unsigned char>(bytes[i])]; };
    int32_t key = int32_t(length) + a(0) + a(length - 1);
    if (length >= 2) key += a(1);
    if (length >= 4) key += a(3);
    if (length >= 6) key += a(5);
    if (length >= 7) key += a(6);
    return key;
}
