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

// A pass-through vertex shader: position, colour and both texture coordinates.
std::string_view passthrough_vertex_shader();

// Texture of sampler 0 times the vertex colour, as the layer's own program draws; with the
// constant "$texture" on s0 it is the game's default program (entry 14).
inline constexpr std::string_view default_pixel_shader =
    "ps_2_0\n"
    "dcl t0.xy\n"
    "dcl v0\n"
    "dcl_2d s0\n"
    "texld r0, t0, s0\n"
    "mul r0, r0, v0\n"
    "mov oC0, r0\n";
