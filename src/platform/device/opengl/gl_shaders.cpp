/*
 * Turns Direct3D 9 shader bytecode into GL programs through MojoShader and keeps per-device shader
 * state beside the device's draw merging. The translator's GL entry points are wrapped, so every
 * vertex shader source it uploads gets the position fix-up appended. Shader objects come from
 * make, are tracked in a live set and, when destroyed, call back into forget so their GL shader
 * goes with them. set, set_constants and prepare_draw compare against cached copies and call
 * flush_draws only before a real change. prepare_draw needs both stages set, and release_program
 * must come before any draw with the layer's own program.
 */
#include "platform/device/opengl/gl_shaders.h"

// Makes glext.h declare the GL functions themselves, such as glGenVertexArrays, not only their
// pointer types.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <mojoshader/mojoshader.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/log.h"

namespace {

// The translator names its profile; the choice it would make itself includes profiles that
// do not work here.
constexpr const char* profiles[] = {"glsl120", "glsl"};

// Every translated vertex shader ends with this step, so positions get the same fix-up as the
// layer's own program gives them (Direct3D's pixel centres, targets stored top row first).
constexpr char fixup_uniform[] = "device_position_fixup";
// With fix-up scale (1, -1) and offset (0, 0), y is negated and x kept; the offset term is
// multiplied by w so it survives the perspective divide.
constexpr char fixup_main[] =
    "uniform vec4 device_position_fixup;\n"
    "void main()\n"
    "{\n"
    "\tdevice_shader_main();\n"
    "\tgl_Position.xy = gl_Position.xy * device_position_fixup.xy + device_position_fixup.zw * gl_Position.w;\n"
    "}\n";

// Only the first "void main()" is renamed. Sources without gl_Position, such as pixel shaders,
// come back unchanged and so get no fix-up uniform.
std::string with_position_fixup(std::string source) {
    const size_t main = source.find("void main()");
    if (source.find("gl_Position") == std::string::npos || main == std::string::npos) return source;
    source.replace(main, std::strlen("void main()"), "void device_shader_main()");
    return source + fixup_main;
}

// Follows glShaderSource's rule for lengths: null, or a negative entry, means that string ends at
// its terminator. For example, lengths {5, -1} take 5 bytes of the first string and all of the
// second.
std::string joined(GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    std::string source;
    for (GLsizei i = 0; i < count; ++i)
        source.append(strings[i], lengths && lengths[i] >= 0 ? size_t(lengths[i]) : std::strlen(strings[i]));
    return source;
}

// The driver's real functions, stored by gl_entry_point before the wrappers below are handed out,
// so the wrappers never call through null.
PFNGLSHADERSOURCEPROC gl_shader_source;
PFNGLSHADERSOURCEARBPROC gl_shader_source_arb;

// The joined, fixed-up text goes to GL as one terminated string; it lives until the call returns.
void APIENTRY shader_source(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    const std::string source = with_position_fixup(joined(count, strings, lengths));
    const GLchar* text = source.c_str();
    gl_shader_source(shader, 1, &text, nullptr);
}

void APIENTRY shader_source_arb(GLhandleARB shader, GLsizei count, const GLcharARB** strings, const GLint* lengths) {
    const std::string source = with_position_fixup(joined(count, strings, lengths));
    const GLcharARB* text = source.c_str();
    gl_shader_source_arb(shader, 1, &text, nullptr);
}

// The translator's GL entry points, with the shader-source calls passed through the fix-up.
void* gl_entry_point(const char* name, void*) {
    // Other names, and names SDL cannot resolve (null), are returned unchanged.
    void* function = SDL_GL_GetProcAddress(name);
    if (function && std::strcmp(name, "glShaderSource") == 0) {
        gl_shader_source = reinterpret_cast<PFNGLSHADERSOURCEPROC>(function);
        return reinterpret_cast<void*>(&shader_source);
    }
    if (function && std::strcmp(name, "glShaderSourceARB") == 0) {
        gl_shader_source_arb = reinterpret_cast<PFNGLSHADERSOURCEARBPROC>(function);
        return reinterpret_cast<void*>(&shader_source_arb);
    }
    return function;
}

// Only these two declaration types reach the shaders. FLOAT2 gives two floats; D3DCOLOR gives four
// unsigned bytes, normalized to 0..1. prepare_draw skips any other element, leaving that input
// unset.
bool input_format(const VertexElement& e, unsigned& size, MOJOSHADER_attributeType& type, int& normalized) {
    switch (e.type) {
        case DECLTYPE_FLOAT2: size = 2, type = MOJOSHADER_ATTRIBUTE_FLOAT, normalized = 0; return true;
        case DECLTYPE_D3DCOLOR: size = 4, type = MOJOSHADER_ATTRIBUTE_UBYTE, normalized = 1; return true;
        default: return false;
    }
}

}  // namespace

// While the device lives this deletes the GL shader and removes the object from the live set.
// After ~GlShaders, owner is null and nothing is done.
GlVertexShader::~GlVertexShader() {
    if (owner) owner->forget(this);
}

GlPixelShader::~GlPixelShader() {
    if (owner) owner->forget(this);
}

// Profiles are tried in order and the first context made is kept. If none works, context stays
// null, compile refuses every shader and no vertex array is made.
GlShaders::GlShaders(std::function<void()> flush_draws) : flush_draws(std::move(flush_draws)) {
    for (const char* profile : profiles) {
        context = MOJOSHADER_glCreateContext(profile, gl_entry_point, nullptr, nullptr, nullptr, nullptr);
        if (context) break;
    }
    if (!context) {
        log_line("Shader translator unavailable: ", MOJOSHADER_glGetError());
        return;
    }
    make_current();
    GLint previous = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    // The translator's own vertex array, bound only by prepare_draw.
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(GLuint(previous));
    // The translator's registers start equal to the copies kept here: all zeros.
    MOJOSHADER_glSetVertexShaderUniformF(0, vertex_registers, shader_constant_registers);
    MOJOSHADER_glSetPixelShaderUniformF(0, pixel_registers, shader_constant_registers);
}

GlShaders::~GlShaders() {
    if (!context) return;
    make_current();
    // Unsetting a stage that was set calls flush_draws, so that callback must still work while the
    // device is being destroyed.
    set_vertex_shader(nullptr);
    set_pixel_shader(nullptr);
    release_program();
    // Shader objects the game still holds outlive the device as empty shells.
    for (GlVertexShader* s : vertex_shaders) MOJOSHADER_glDeleteShader(s->shader), s->owner = nullptr, s->shader = nullptr;
    for (GlPixelShader* s : pixel_shaders) MOJOSHADER_glDeleteShader(s->shader), s->owner = nullptr, s->shader = nullptr;
    if (vertex_array) glDeleteVertexArrays(1, &vertex_array);
    MOJOSHADER_glDestroyContext(context);
}

void GlShaders::make_current() { MOJOSHADER_glMakeContextCurrent(context); }

MOJOSHADER_glShader* GlShaders::compile(const void* bytecode, uint32_t length, bool vertex_stage) {
    // Eight bytes is the version token plus one more token.
    if (!context || !bytecode || length < 8) return nullptr;
    // The version token says which stage the bytecode is for.
    uint32_t version;
    std::memcpy(&version, bytecode, 4);
    // For example, a token 0xFFFE0300 shifted right by 16 gives 0xFFFE, which is accepted only for
    // the vertex stage. A pixel shader passed to create_vertex_shader is refused here.
    if ((version >> 16) != (vertex_stage ? 0xFFFEu : 0xFFFFu)) return nullptr;
    make_current();
    // D3DCOLOR bytes are B, G, R, A: the colour input is read through a swizzle.
    static const MOJOSHADER_swizzle colour_bgra = {MOJOSHADER_USAGE_COLOR, 0, {2, 1, 0, 3}};
    MOJOSHADER_glShader* shader = MOJOSHADER_glCompileShader(static_cast<const unsigned char*>(bytecode), length,
                                                             vertex_stage ? &colour_bgra : nullptr,
                                                             vertex_stage ? 1 : 0, nullptr, 0);
    if (!shader) log_line("Shader translation failed: ", MOJOSHADER_glGetError());
    return shader;
}

template <class Object, class Interface>
DeviceResult GlShaders::make(std::unordered_set<Object*>& live, const void* bytecode, uint32_t length,
                             Interface** result) {
    // The result is nulled before anything can fail, so every failure leaves it null.
    if (!result) return DEVICEERR_INVALIDCALL;
    *result = nullptr;
    MOJOSHADER_glShader* shader = compile(bytecode, length, std::is_same_v<Object, GlVertexShader>);
    if (!shader) return DEVICEERR_INVALIDCALL;
    // The object records this instance as owner, and the live set lets the destructor orphan it.
    auto* object = new Object(this, shader);
    live.insert(object);
    *result = object;
    return DEVICE_OK;
}

template <class Object>
DeviceResult GlShaders::set(Object*& slot, Object* next) {
    // Objects from another GlShaders are refused. Setting the shader already set returns before
    // flushing, which keeps the waiting draws merging.
    if (next && next->owner != this) return DEVICEERR_INVALIDCALL;
    if (next == slot) return DEVICE_OK;
    // Flushing before the swap makes the waiting draws run with the shader they were recorded
    // with. The reference on the new shader is taken before the old one is released.
    flush_draws();
    if (next) next->add_ref();
    if (slot) slot->release();
    slot = next;
    return DEVICE_OK;
}

DeviceResult GlShaders::create_vertex_shader(const void* bytecode, uint32_t length, DeviceVertexShader** result) {
    return make(vertex_shaders, bytecode, length, result);
}

DeviceResult GlShaders::create_pixel_shader(const void* bytecode, uint32_t length, DevicePixelShader** result) {
    return make(pixel_shaders, bytecode, length, result);
}

DeviceResult GlShaders::set_vertex_shader(DeviceVertexShader* shader) {
    return set(vertex, static_cast<GlVertexShader*>(shader));
}

DeviceResult GlShaders::set_pixel_shader(DevicePixelShader* shader) {
    return set(pixel, static_cast<GlPixelShader*>(shader));
}

// Registers past c255 are refused; the translator keeps its own copy of every register.
static bool constants_fit(const float* data, uint32_t start, uint32_t count) {
    // Written as a subtraction so start + count cannot wrap. With 256 registers, start 250 with
    // count 6 fits, but count 7 is refused.
    return data && start <= shader_constant_registers && count <= shader_constant_registers - start;
}

DeviceResult GlShaders::set_vertex_constants(uint32_t start, const float* data, uint32_t count) {
    return set_constants(vertex_registers, start, data, count, true);
}

DeviceResult GlShaders::set_pixel_constants(uint32_t start, const float* data, uint32_t count) {
    return set_constants(pixel_registers, start, data, count, false);
}

// Values equal to those already sent change nothing, and keep the waiting draws merging.
DeviceResult GlShaders::set_constants(float* registers, uint32_t start, const float* data, uint32_t count,
                                      bool vertex_stage) {
    // Bad arguments are refused even without a translator, while a count of zero succeeds and does
    // nothing.
    if (!constants_fit(data, start, count)) return DEVICEERR_INVALIDCALL;
    if (!context || !count) return DEVICE_OK;
    // Each register holds four floats, so start 3 begins at float 12.
    float* at = registers + size_t(start) * 4;
    const size_t bytes = size_t(count) * 4 * sizeof(float);
    if (std::memcmp(at, data, bytes) == 0) return DEVICE_OK;
    // The waiting draws go out first so they keep the old values, and only then are the copy and
    // the translator updated.
    flush_draws();
    std::memcpy(at, data, bytes);
    make_current();
    if (vertex_stage) MOJOSHADER_glSetVertexShaderUniformF(start, data, count);
    else MOJOSHADER_glSetPixelShaderUniformF(start, data, count);
    return DEVICE_OK;
}

void GlShaders::prepare_draw(const std::vector<VertexElement>& elements, uint32_t stride, float scale_x,
                             float scale_y, float offset_x, float offset_y, const Viewport& viewport,
                             uint32_t target_height, bool target_bound) {
    make_current();
    // The translator keeps track of the inputs it enabled: they live in a vertex array of
    // their own, which nothing else touches.
    if (!program_bound) glBindVertexArray(vertex_array);
    // Needs active(): both vertex and pixel are dereferenced. A cleared program_bound forces a
    // relink even for the same pair.
    const bool relink = !program_bound || bound_vertex != vertex->shader || bound_pixel != pixel->shader;
    if (relink) {
        MOJOSHADER_glBindShaders(vertex->shader, pixel->shader);
        program_bound = true;
        bound_vertex = vertex->shader;
        bound_pixel = pixel->shader;
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        bound_program = GLuint(program);
    }
    const bool same_inputs = elements.size() == input_elements.size() && stride == input_stride &&
                             std::memcmp(elements.data(), input_elements.data(), elements.size() * sizeof elements[0]) == 0;
    // A new program needs its inputs pointed again, even when the declaration is unchanged.
    if (relink || !same_inputs) {
        input_elements = elements;
        input_stride = stride;
        for (const VertexElement& e : elements) {
            unsigned size;
            MOJOSHADER_attributeType type;
            int normalized;
            if (!input_format(e, size, type, normalized)) continue;
            MOJOSHADER_glSetVertexAttribute(static_cast<MOJOSHADER_usage>(e.usage), e.usage_index, size, type,
                                            normalized, stride, reinterpret_cast<const void*>(uintptr_t(e.offset)));
        }
    }
    // Called on every draw; the translator sends the constants from its own register copies here.
    MOJOSHADER_glProgramReady();
    // The viewport width appears twice because the call takes five values. The last value flags
    // whether a render target is bound.
    const int next_view[5] = {int(viewport.width), int(viewport.height), int(viewport.width), int(target_height),
                              target_bound ? 1 : 0};
    if (relink || std::memcmp(view, next_view, sizeof view) != 0) {
        std::memcpy(view, next_view, sizeof view);
        MOJOSHADER_glProgramViewportInfo(view[0], view[1], view[2], view[3], view[4]);
    }
    // Uniform locations are cached per GL program. A location of -1 means the program has no
    // fix-up uniform, and then nothing is sent.
    auto [it, added] = fixups.try_emplace(bound_program, Fixup{-1, {}});
    Fixup& fixup = it->second;
    if (added) fixup.location = glGetUniformLocation(bound_program, fixup_uniform);
    const float values[4] = {scale_x, scale_y, offset_x, offset_y};
    if (fixup.location >= 0 && (added || std::memcmp(fixup.values, values, sizeof values) != 0)) {
        std::memcpy(fixup.values, values, sizeof values);
        glUniform4f(fixup.location, scale_x, scale_y, offset_x, offset_y);
    }
}

void GlShaders::release_program() {
    // Only program_bound is cleared. The next prepare_draw therefore relinks, re-sends the inputs
    // and the view, and rebinds the translator's vertex array.
    if (!program_bound) return;
    make_current();
    MOJOSHADER_glBindShaders(nullptr, nullptr);
    program_bound = false;
}

template <class Object>
void GlShaders::drop(std::unordered_set<Object*>& live, Object* shader) {
    make_current();
    MOJOSHADER_glDeleteShader(shader->shader);  // programs linked with it go too
    live.erase(shader);
    // Deleting the shader can free program names that GL may reuse, so every cached location is
    // dropped.
    fixups.clear();
    // A shader made later may come at the same address: the next draw binds afresh.
    if (shader->shader == bound_vertex || shader->shader == bound_pixel) bound_vertex = bound_pixel = nullptr;
}

// Reached from the shader objects' destructors, which may run from release inside set.
void GlShaders::forget(GlVertexShader* shader) { drop(vertex_shaders, shader); }

void GlShaders::forget(GlPixelShader* shader) { drop(pixel_shaders, shader); }
