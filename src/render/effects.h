#pragma once
// Effects: applying an effect id before a draw binds its shader program, sets its blend mode
// and feeds its uniforms from the drawn thing's effect parameters (effect_table.h lists them).
// With no effect applied, draws run under the default effect: source alpha over the target,
// drawn with the default program.
#include <cstdint>

#include "render/shader_program.h"


// Up to 32 {key, value} effect parameters, filled from the front; key -1 = empty.
struct EffectParameters {
    struct Entry {
        int32_t key;
        double value;
    };
    Entry entries[32];

    // An empty name does nothing; a 33rd distinct key is dropped.
    void set(const char* name, uint32_t length, double value);
    void set_key(int32_t key, double value);
};
static_assert(sizeof(EffectParameters) == 512);

EffectParameters* alloc_effect_parameters();
void free_effect_parameters(EffectParameters* block);

// Applies an effect to a draw whose parameters and area come from the box (layer backdrops,
// surfaces). Width and height are the size of the image about to be drawn.
void apply_effect(int32_t id, const EffectBox* box, int32_t width, int32_t height);
// (apply_object_effect, for frame objects, is declared in frame/frame_object.h.)

// Writes the default blend states when an effect changed them, then binds the default program.
void apply_default_effect();
void restore_default_blend();
// After device creation and reset: the next restore writes every blend state.
void invalidate_blend_state();
// 0 = the defaults are in force; 1 = the four factors were changed; 2 = factors and operations.
extern int blend_dirty;

// Uniform setters: the parameter of the key (0 when absent or when there is no block) into a
// register; registers of -1 are skipped.
void set_float_uniform(const EffectParameters* parameters, int32_t key, int32_t reg);
void set_int_uniform(const EffectParameters* parameters, int32_t key, int32_t reg);
void set_colour_uniform(const EffectParameters* parameters, int32_t key, int32_t reg);
// The parameter is a texture slot for extra sampler i of the bound program; a value that is
// not a slot of the table samples no texture.
void set_texture_point_clamp(const EffectParameters* parameters, int32_t key, uint32_t i);
void set_texture_linear_clamp(const EffectParameters* parameters, int32_t key, uint32_t i);
void set_texture_linear_wrap(const EffectParameters* parameters, int32_t key, uint32_t i);
void set_texture_point_wrap(const EffectParameters* parameters, int32_t key, uint32_t i);

// The value of a parameter: the first pair with the key, 0 when absent.
double effect_parameter(const EffectParameters* parameters, int32_t key);
