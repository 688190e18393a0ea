/*
 * Applies effects before draws: it looks up an effect id's definition, switches blend states,
 * binds the effect's program and pushes each feed's parameter into a pixel-shader constant or
 * sampler. Parameters live in fixed 32-entry blocks from an object pool, keyed by a hash of the
 * name; the table stores the same hash in its feeds, so a name set on an object reaches the
 * uniform that names it. blend_dirty records how far the blend states differ from the defaults, so
 * restore_default_blend rewrites only what changed. Every apply starts with that restore. Device
 * calls are skipped while there is no device, but blend_dirty is still kept.
 */
#include "render/effects.h"

#include <climits>

#include "platform/device/device.h"
#include "platform/window_state.h"
#include "render/draw_state.h"
#include "render/effect_table.h"
#include "render/textures.h"
#include "runtime/object_pool.h"
#include "runtime/numbers.h"

namespace {

// Association value of each byte in a parameter key; letters count the same in either case.
struct KeyValues {
    int32_t value[256];
    // Any byte that is not a letter, digit or underscore keeps 1085; letters get the same value in
    // either case.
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
// Built at compile time, so hashing needs no setup.
constexpr KeyValues key_values;

}  // namespace

// Every block is the 512-byte size of EffectParameters.
constinit ObjectPool effect_parameters_pool{sizeof(EffectParameters)};

// --- effect parameters

EffectParameters* alloc_effect_parameters() {
    auto* block = static_cast<EffectParameters*>(effect_parameters_pool.take());
    // Resetting the keys makes the block read as empty to both set_key and effect_parameter, so
    // stale values are never returned.
    for (auto& entry : block->entries) entry.key = -1;  // values are left as they are
    return block;
}

void free_effect_parameters(EffectParameters* block) { effect_parameters_pool.give(block); }

void EffectParameters::set(const char* name, uint32_t length, double value) {
    // An empty name would hash to 0, so it is refused rather than stored.
    if (length == 0) return;
    set_key(hash_effect_parameter_name(name, length), value);
}

void EffectParameters::set_key(int32_t key, double value) {
    // Entries fill from the front and none are removed, so the first empty slot means the key is
    // absent and is taken for it; with all 32 slots holding other keys the value is dropped.
    for (auto& entry : entries) {
        if (entry.key == -1 || entry.key == key) {
            entry.key = key;
            entry.value = value;
            return;
        }
    }
}

int32_t hash_effect_parameter_name(const char* bytes, uint32_t length) {
    if (length == 0) return 0;  // no parameter has an empty name
    auto a = [&](uint32_t i) { return key_values.value[static_cast<unsigned char>(bytes[i])]; };
    // The key adds the length to the values of the first and last bytes and of bytes 1, 3, 5 and 6
    // when present; for a three-byte name xyz it is 3 + v(x) + v(z) + v(y), since the last byte
    // and byte 1 are both y. Names of equal length that differ only at other positions share a
    // key.
    int32_t key = int32_t(length) + a(0) + a(length - 1);
    if (length >= 2) key += a(1);
    if (length >= 4) key += a(3);
    if (length >= 6) key += a(5);
    if (length >= 7) key += a(6);
    return key;
}

// Zero at start, so the defaults are assumed until an effect changes them.
int blend_dirty;

double effect_parameter(const EffectParameters* parameters, int32_t key) {
    if (!parameters) return 0.0;  // a missing block reads as every parameter absent
    for (const EffectParameters::Entry& e : parameters->entries) {
        // Because entries fill from the front, the first empty key ends the search.
        if (e.key == -1) break;
        if (e.key == key) return e.value;
    }
    return 0.0;
}

void set_float_uniform(const EffectParameters* parameters, int32_t key, int32_t reg) {
    if (reg == -1 || !device) return;
    // The value fills only the first of the register's four floats.
    const float v[4] = {float(effect_parameter(parameters, key)), 0, 0, 0};
    device->set_pixel_shader_constant_f(uint32_t(reg), v, 1);
}

void set_int_uniform(const EffectParameters* parameters, int32_t key, int32_t reg) {
    if (reg == -1 || !device) return;
    // Truncated to an integer, then stored as a float because only float constants are set.
    const float v[4] = {float(truncate_to_int32(effect_parameter(parameters, key))), 0, 0, 0};
    device->set_pixel_shader_constant_f(uint32_t(reg), v, 1);
}

void set_colour_uniform(const EffectParameters* parameters, int32_t key, int32_t reg) {
    if (reg == -1 || !device) return;
    const auto c = uint32_t(truncate_to_int32(effect_parameter(parameters, key)));
    // The lowest byte goes first: 0x80FF0000 gives (0, 0, 1, 0.502).
    const float v[4] = {float(c & 0xFF) / 255.0f, float(c >> 8 & 0xFF) / 255.0f, float(c >> 16 & 0xFF) / 255.0f,
                        float(c >> 24) / 255.0f};
    device->set_pixel_shader_constant_f(uint32_t(reg), v, 1);
}

namespace {

void set_texture_uniform(const EffectParameters* parameters, int32_t key, uint32_t i, uint32_t filter,
                         uint32_t address) {
    // The register comes from current_shader, so this must run after the program is bound; apply
    // binds before it feeds.
    if (!device || !current_shader || i >= current_shader->sampler_count) return;
    const int32_t slot = truncate_to_int32(effect_parameter(parameters, key));
    // A value outside the slot table binds a null texture to the sampler.
    DeviceTexture* texture = slot >= 0 && uint32_t(slot) < texture_slot_count ? texture_slot(uint32_t(slot)).texture : nullptr;
    const auto reg = uint32_t(current_shader->sampler_registers[i]);
    device->set_texture(reg, texture);
    device->set_sampler_state(reg, SamplerState::magfilter, filter);
    device->set_sampler_state(reg, SamplerState::minfilter, filter);
    device->set_sampler_state(reg, SamplerState::addressu, address);
    device->set_sampler_state(reg, SamplerState::addressv, address);
}

void feed_effect_uniforms(const EffectDefinition& effect, const EffectParameters* parameters) {
    // Float, int and colour feeds index this list; texture feeds pass their sampler index on
    // instead.
    const std::vector<int32_t>& registers = effect.program->uniform_registers;
    for (const UniformFeed& f : effect.feeds) {
        switch (f.setter) {
            case UniformSetter::float_value: set_float_uniform(parameters, f.key, registers[f.index]); break;
            case UniformSetter::int_value: set_int_uniform(parameters, f.key, registers[f.index]); break;
            case UniformSetter::colour: set_colour_uniform(parameters, f.key, registers[f.index]); break;
            case UniformSetter::point_clamp: set_texture_point_clamp(parameters, f.key, f.index); break;
            case UniformSetter::linear_clamp: set_texture_linear_clamp(parameters, f.key, f.index); break;
            case UniformSetter::linear_wrap: set_texture_linear_wrap(parameters, f.key, f.index); break;
            case UniformSetter::point_wrap: set_texture_point_wrap(parameters, f.key, f.index); break;
        }
    }
}

// The blend modes of effects: render states in this order, 0 = left alone, and the level
// stored in blend_dirty.
struct BlendMode {
    uint32_t source, destination, source_alpha, destination_alpha, op, op_alpha;
    int level;
};
// Indexed by the letter minus 'A', so the order must stay A to G.
constexpr BlendMode blend_modes[] = {
    /* A */ {BLEND_SRCALPHA, BLEND_ONE, BLEND_ZERO, BLEND_ONE, 0, 0, 1},
    /* B */ {BLEND_SRCALPHA, BLEND_ONE, BLEND_SRCALPHA, BLEND_ONE, 0, 0, 1},
    /* C */ {BLEND_SRCALPHA, BLEND_ONE, BLEND_ZERO, BLEND_ONE, BLENDOP_REVSUBTRACT, BLENDOP_ADD, 2},
    /* D */ {BLEND_ONE, BLEND_ONE, BLEND_ZERO, BLEND_ONE, BLENDOP_REVSUBTRACT, BLENDOP_ADD, 2},
    /* E */ {BLEND_DESTCOLOR, BLEND_ONE, BLEND_ZERO, BLEND_ONE, BLENDOP_REVSUBTRACT, BLENDOP_ADD, 2},
    /* F */ {BLEND_ZERO, BLEND_SRCCOLOR, BLEND_ZERO, BLEND_ONE, 0, 0, 1},
    /* G */ {BLEND_ONE, BLEND_INVSRCALPHA, BLEND_ONE, BLEND_INVSRCALPHA, 0, 0, 1},
};

void set_blend_mode(char mode) {
    // The mode must be a letter from 'A' to 'G'.
    const BlendMode& m = blend_modes[mode - 'A'];
    // Recorded before the device check so a later restore still knows what to undo.
    blend_dirty = m.level;
    if (!device) return;
    device->set_render_state(RenderState::srcblend, m.source);
    device->set_render_state(RenderState::destblend, m.destination);
    device->set_render_state(RenderState::srcblendalpha, m.source_alpha);
    device->set_render_state(RenderState::destblendalpha, m.destination_alpha);
    // A zero operation leaves the device's current operation in place.
    if (m.op) device->set_render_state(RenderState::blendop, m.op);
    if (m.op_alpha) device->set_render_state(RenderState::blendopalpha, m.op_alpha);
}

// What both apply operations do; the bind differs in where the area comes from.
template <class Bind>
void apply(int32_t id, const EffectParameters* parameters, int32_t width, int32_t height, Bind&& bind) {
    // Restoring first means an effect with no blend letter draws with the defaults, not the
    // previous effect's blend.
    restore_default_blend();
    const EffectDefinition* effect = find_effect(id);
    if (!effect) return;  // undefined ids bind nothing: the program bound before stays
    if (effect->blend) set_blend_mode(effect->blend);
    // No-object effects skip the bind callback and the feeds entirely.
    if (effect->no_object) {
        effect->program->bind(EffectBox{}, 0, 0);
        return;
    }
    bind(*effect->program, width, height);
    feed_effect_uniforms(*effect, parameters);
}

}  // namespace

void set_texture_point_clamp(const EffectParameters* p, int32_t key, uint32_t i) {
    set_texture_uniform(p, key, i, TEXF_POINT, TADDRESS_CLAMP);
}
void set_texture_linear_clamp(const EffectParameters* p, int32_t key, uint32_t i) {
    set_texture_uniform(p, key, i, TEXF_LINEAR, TADDRESS_CLAMP);
}
void set_texture_linear_wrap(const EffectParameters* p, int32_t key, uint32_t i) {
    set_texture_uniform(p, key, i, TEXF_LINEAR, TADDRESS_WRAP);
}
void set_texture_point_wrap(const EffectParameters* p, int32_t key, uint32_t i) {
    set_texture_uniform(p, key, i, TEXF_POINT, TADDRESS_WRAP);
}

void apply_effect(int32_t id, const EffectBox* box, int32_t width, int32_t height) {
    // A null box means no parameters, so every feed reads 0, and the program is bound with an
    // empty box.
    apply(id, box ? box->parameters : nullptr, width, height, [&](ShaderProgram& program, int32_t w, int32_t h) {
        program.bind(box ? *box : EffectBox{}, w, h);
    });
}

void apply_default_effect() {
    restore_default_blend();
    default_shader().bind(EffectBox{}, 0, 0);
}

void restore_default_blend() {
    if (!device) return;  // no device yet: the first reset writes every state
    // Level 1 rewrites the four factors and level 2 also the two operations.
    if (blend_dirty != 0) {
        device->set_render_state(RenderState::srcblend, BLEND_SRCALPHA);
        device->set_render_state(RenderState::destblend, BLEND_INVSRCALPHA);
        device->set_render_state(RenderState::srcblendalpha, BLEND_ONE);
        device->set_render_state(RenderState::destblendalpha, BLEND_INVSRCALPHA);
        if (blend_dirty == 2) {
            device->set_render_state(RenderState::blendop, BLENDOP_ADD);
            device->set_render_state(RenderState::blendopalpha, BLENDOP_ADD);
        }
    }
    // Cleared even when nothing was written, since the states now match the defaults.
    blend_dirty = 0;
}

// Level 2 makes the next restore write all six states.
void invalidate_blend_state() { blend_dirty = 2; }
