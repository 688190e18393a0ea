#pragma once
// Test fixtures: Direct3D 9 shader assembly turned into bytecode, with a constant table when
// constants are given.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ShaderSymbolSpec {
    enum Kind { float4, sampler2d } kind;
    std::string name;  // as stored in the table (the runtime ignores its first character)
    uint32_t register_index;
};

// The bytecode; the test fails (and the result is empty) when the source does not assemble.
std::vector<uint8_t> assemble_shader(std::string_view source, const std::vector<ShaderSymbolSpec>& symbols = {});

// A package shader entry: u32 length and bytes of the vertex shader, then of the pixel shader.
std::vector<uint8_t> shader_entry_bytes(const std::vector<uint8_t>& vertex, const std::vector<uint8_t>& pixel);

// A pass-through vertex shader: position, colour and both texture coordinates.
std::string_view passthrough_vertex_shader();
