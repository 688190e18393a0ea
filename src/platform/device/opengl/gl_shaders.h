#pragma once
// Direct3D 9 shader bytecode on OpenGL: MojoShader translates each shader to GLSL and links
// vertex and pixel shader pairs; this keeps its context, the shaders set on the device and
// the constant registers, and prepares a draw with them. The device merges draws: a change of
// shaders or of a constant's value sends the draws waiting first.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/device/device.h"

struct MOJOSHADER_glContext;
struct MOJOSHADER_glShader;

class GlShaders;

class GlVertexShader final : public DeviceVertexShader {
public:
    GlVertexShader(GlShaders* owner, MOJOSHADER_glShader* shader) : owner(owner), shader(shader) {}
    ~GlVertexShader() override;
    GlShaders* owner;  // null once the device is gone
    MOJOSHADER_glShader* shader;
};

class GlPixelShader final : public DevicePixelShader {
public:
    GlPixelShader(GlShaders* owner, MOJOSHADER_glShader* shader) : owner(owner), shader(shader) {}
    ~GlPixelShader() override;
    GlShaders* owner;
    MOJOSHADER_glShader* shader;
};

class GlShaders {
public:
    // Needs the device's OpenGL context current. Without a working translator every shader
    // is refused and draws use the layer's own program. `flush_draws` sends the device's
    // waiting draws.
    explicit GlShaders(std::function<void()> flush_draws);
    ~GlShaders();
    GlShaders(const GlShaders&) = delete;
    GlShaders& operator=(const GlShaders&) = delete;

    DeviceResult create_vertex_shader(const void* bytecode, uint32_t length, DeviceVertexShader** result);
    DeviceResult create_pixel_shader(const void* bytecode, uint32_t length, DevicePixelShader** result);
    DeviceResult set_vertex_shader(DeviceVertexShader* shader);
    DeviceResult set_pixel_shader(DevicePixelShader* shader);
    DeviceResult set_vertex_constants(uint32_t start, const float* data, uint32_t count);
    DeviceResult set_pixel_constants(uint32_t start, const float* data, uint32_t count);

    bool active() const { return vertex && pixel; }
    // With both stages set: binds their program and its own vertex array, points the shader
    // inputs at the bound vertex buffer as the declaration lays it out, sends the constants,
    // and sets the position fix-up (clip-space xy * scale + offset * w); each only where it
    // differs from the draw before. The program and vertex array stay bound for the caller's
    // draw and the next ones, until release_program.
    // The pixel position a shader reads (vPos) counts from the top of the viewport's target.
    void prepare_draw(const std::vector<VertexElement>& elements, uint32_t stride, float scale_x, float scale_y,
                      float offset_x, float offset_y, const Viewport& viewport, uint32_t target_height,
                      bool target_bound);
    // Before a draw with the layer's own program: nothing of the translator stays bound (the
    // caller binds its own vertex array).
    void release_program();

    void forget(GlVertexShader* shader);
    void forget(GlPixelShader* shader);

private:
    void make_current();
    MOJOSHADER_glShader* compile(const void* bytecode, uint32_t length, bool vertex_stage);
    template <class Object, class Interface>
    DeviceResult make(std::unordered_set<Object*>& live, const void* bytecode, uint32_t length, Interface** result);
    template <class Object>
    DeviceResult set(Object*& slot, Object* next);
    DeviceResult set_constants(float* registers, uint32_t start, const float* data, uint32_t count, bool vertex_stage);
    template <class Object>
    void drop(std::unordered_set<Object*>& live, Object* shader);

    std::function<void()> flush_draws;
    MOJOSHADER_glContext* context = nullptr;
    GlVertexShader* vertex = nullptr;  // each holds a reference while set
    GlPixelShader* pixel = nullptr;
    // What the last prepared draw left bound: the vertex array and a program (false once
    // released), the pair linked into it, the inputs and the view it was told of.
    bool program_bound = false;
    MOJOSHADER_glShader* bound_vertex = nullptr;
    MOJOSHADER_glShader* bound_pixel = nullptr;
    unsigned bound_program = 0;
    std::vector<VertexElement> input_elements;
    uint32_t input_stride = 0;
    int view[5] = {};
    unsigned vertex_array = 0;
    std::unordered_set<GlVertexShader*> vertex_shaders;  // live shader objects, orphaned at the end
    std::unordered_set<GlPixelShader*> pixel_shaders;
    struct Fixup {
        int location;
        float values[4];  // last sent
    };
    std::unordered_map<unsigned, Fixup> fixups;  // GL program -> its fix-up uniform
    // The constant registers as last sent to the translator, which starts with all zeros.
    float vertex_registers[shader_constant_registers * 4] = {};
    float pixel_registers[shader_constant_registers * 4] = {};
};
