#pragma once
// Shader programs: a vertex and a pixel shader from the package's shader section, created on
// first bind, with the registers of the constants the draw code feeds. The definitions (entry,
// flags, extra samplers, uniform names) come from the effect table.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/runtime_string.h"

class DeviceVertexShader;
class DevicePixelShader;
struct EffectParameters;

// The area of a draw that is not a frame object's: its parameters and its box in
// render-target pixels (right and bottom exclusive).
struct EffectBox {
    EffectParameters* parameters;
    int32_t left, top, right, bottom;
};

inline constexpr uint32_t shader_samples_background = 0x1;  // background_texture, backtex_offset
inline constexpr uint32_t shader_takes_texture_size = 0x2;   // texture_size

struct ShaderProgram {
    int32_t texture_register = 0;  // sampler of the drawn image; 0 when the shader names none
    int32_t background_texture_register = -1;
    int32_t texture_size_register = -1;
    int32_t backtex_offset_register = -1;
    DeviceVertexShader* vertex_shader = nullptr;  // null until created, or refused
    DevicePixelShader* pixel_shader = nullptr;
    bool created = false;  // set at the first creation attempt and never cleared
    uint32_t entry = 0;    // index in the package's shader section
    uint32_t flags = 0;
    uint32_t sampler_count = 0;
    std::string_view sampler_names[2];
    int32_t sampler_registers[2] = {-1, -1};
    // The program's own uniforms: names from the effect table, registers found at creation.
    std::vector<std::string_view> uniform_names;
    std::vector<int32_t> uniform_registers;

    void create();
    void find_uniforms();
    void bind(const EffectBox& box, int32_t width, int32_t height);

private:
    void bind_area(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width, int32_t height);
};

// The program whose shaders are set on the device; null forces the next bind to set them.
extern ShaderProgram* current_shader;

// One entry of a pixel shader's constant table.
struct ShaderConstant {
    RuntimeString name;  // exactly as stored
    uint32_t register_set, register_index, register_count;
    uint32_t rows, columns, elements, struct_members;
    int64_t size;  // rows * columns * elements * 4
};

// The constants of the program created last.
extern std::vector<ShaderConstant> shader_constants;

// Refills shader_constants from the bytecode's constant table. False (and no constants) when
// there is none, or when any part of it lies outside the comment that holds it.
bool parse_constant_table(const uint8_t* bytecode, size_t length);

// Register of the first constant whose name, past its first character, is `name`; -1 if none.
int32_t find_shader_constant(std::string_view name);

// Test seam: give back every created program's shaders and mark all programs not created, so
// that a new device starts from scratch.
void forget_shader_programs();
