#pragma once
// The effect table: per effect id, its shader program, blend mode and the uniforms it feeds.
#include <cstdint>
#include <vector>

#include "render/shader_program.h"

// One row of the table as written in effect_rows.cpp.
struct EffectRow {
    int32_t id;
    uint32_t entry;
    const char* flags;
    char blend;
    const char* uniforms;
};
extern const EffectRow effect_rows[];
extern const uint32_t effect_row_count;

inline constexpr int32_t max_effect_id = 118;
inline constexpr uint32_t shader_entry_count = 120;

enum class UniformSetter : uint8_t { float_value, int_value, colour, point_clamp, linear_clamp, linear_wrap, point_wrap };

// One uniform an effect feeds: the setter, the parameter key, and the index of the register in
// the program's uniform list (or, for texture setters, the extra sampler).
struct UniformFeed {
    UniformSetter setter;
    int32_t key;
    uint32_t index;
};

struct EffectDefinition {
    ShaderProgram* program = nullptr;
    char blend = 0;          // 'A' to 'G', 0 = none
    bool no_object = false;  // bound with no object and size 0 x 0, fed nothing
    std::vector<UniformFeed> feeds;
};

// The definition of an effect id; null for ids that are not defined.
const EffectDefinition* find_effect(int32_t id);
// The program of a shader-section entry; null when no effect uses that entry.
ShaderProgram* shader_program_for_entry(uint32_t entry);
uint32_t shader_program_count();
// Bound whenever no effect is applied: the program of entry 14.
ShaderProgram& default_shader();
