#include "platform/device/opengl/gl_device.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/device/opengl/gl_shaders.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The software rasteriser keeps the code it compiles for draws, clears and blits past the end
// of the context; the leak check is not told about what the driver allocates inside them.
struct DriverWork {
    DriverWork() {}  // a scope of its own, with or without the leak check
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driver_allocations;
#endif
};

class GlTexture;

// Draws the device merged and has not sent yet go out before a texture's pixels change, and
// the units it keeps bound forget a texture that is deleted. One device lives at a time.
struct TextureWatch {
    virtual void texture_changing() = 0;
    virtual void texture_deleted(GLuint name) = 0;
};
TextureWatch* texture_watch = nullptr;

// Texture creation and uploads bind on a unit that draws never use, so the units the device
// keeps bound for its draws stay as it left them.
constexpr GLenum upload_unit = GL_TEXTURE0 + sampler_count;

uint64_t gl_draws = 0;      // GL draw calls made, for measurements
bool draw_merging = true;  // off: every draw of the device is a GL draw of its own

// A colour surface: the window's back buffer (framebuffer 0, bottom-up) or level 0 of a
// render-target texture through a framebuffer object of its own (top row first).
class GlSurface final : public DeviceSurface {
public:
    GlSurface(uint32_t width, uint32_t height, GLuint framebuffer, GlTexture* texture);
    ~GlSurface() override;
    uint32_t width() const override { return surface_width; }
    uint32_t height() const override { return surface_height; }
    bool is_back_buffer() const { return framebuffer == 0; }

    uint32_t surface_width, surface_height;
    GLuint framebuffer;
    GlTexture* texture;  // holds a reference; null for the back buffer
};

GlSurface* as_gl(DeviceSurface* surface) { return static_cast<GlSurface*>(surface); }

class GlTexture final : public DeviceTexture {
public:
    GlTexture(uint32_t width, uint32_t height, uint32_t usage, uint32_t pool)
        : texture_width(width), texture_height(height), usage(usage) {
        // System-memory textures only ever feed update_texture: they stay in memory.
        if (pool == POOL_SYSTEMMEM) return;
        glGenTextures(1, &name);
        glActiveTexture(upload_unit);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_s);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_t);
    }
    ~GlTexture() override {
        if (!name) return;
        if (texture_watch) texture_watch->texture_deleted(name);
        glDeleteTextures(1, &name);
    }
    uint32_t width() const override { return texture_width; }
    uint32_t height() const override { return texture_height; }

    DeviceResult lock_rect(void** bits, uint32_t* pitch) override {
        if (!bits || !pitch || locked) return DEVICEERR_INVALIDCALL;
        staging.resize(size_t(texture_width) * texture_height * 4);
        *bits = staging.data();
        *pitch = texture_width * 4;
        locked = true;
        return DEVICE_OK;
    }

    DeviceResult unlock_rect() override {
        if (!locked) return DEVICEERR_INVALIDCALL;
        locked = false;
        if (!name) return DEVICE_OK;  // a system-memory texture keeps its pixels
        if (texture_watch) texture_watch->texture_changing();
        upload(staging.data());
        std::vector<unsigned char>().swap(staging);
        return DEVICE_OK;
    }

    DeviceResult get_surface_level(uint32_t level, DeviceSurface** surface) override {
        if (level != 0 || !surface || !(usage & USAGE_RENDERTARGET) || !name) return DEVICEERR_INVALIDCALL;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &framebuffer);
            return DEVICEERR_NOTAVAILABLE;
        }
        *surface = new GlSurface(texture_width, texture_height, framebuffer, this);
        return DEVICE_OK;
    }

    void upload(const unsigned char* pixels) {
        glActiveTexture(upload_unit);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(texture_width), GLsizei(texture_height), GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels);
    }

    // Sampler states live on the texture object in OpenGL: set only when they change, with the
    // texture bound on the active unit.
    void apply_sampler(GLint min, GLint mag, GLint s, GLint t) {
        if (min != min_filter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter = min);
        if (mag != mag_filter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter = mag);
        if (s != wrap_s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap_s = s);
        if (t != wrap_t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap_t = t);
    }

    uint32_t texture_width, texture_height, usage;
    GLuint name = 0;
    std::vector<unsigned char> staging;  // B, G, R, A rows while locked; a system-memory texture's pixels
    bool locked = false;
    GLint min_filter = GL_NEAREST, mag_filter = GL_NEAREST, wrap_s = GL_CLAMP_TO_EDGE, wrap_t = GL_CLAMP_TO_EDGE;
};

GlTexture* as_gl(DeviceTexture* texture) { return static_cast<GlTexture*>(texture); }

GlSurface::GlSurface(uint32_t width, uint32_t height, GLuint framebuffer, GlTexture* texture)
    : surface_width(width), surface_height(height), framebuffer(framebuffer), texture(texture) {
    if (texture) texture->add_ref();
}

GlSurface::~GlSurface() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) texture->release();
}

class GlVertexDeclaration final : public DeviceVertexDeclaration {
public:
    std::vector<VertexElement> elements;
    int32_t position_offset = -1;  // of the two-float position 0 the layer moves; -1 = none
};

// Attribute locations of the layer's own program, by vertex usage.
enum : GLuint { attribute_position, attribute_colour, attribute_texcoord0, attribute_texcoord1 };

// The program drawn with while no shader program is bound: texture of sampler 0 times the
// vertex colour.
const char* const builtin_vertex_core = R"(#version 330 core
in vec2 position;
in vec4 colour;
in vec2 texcoord;
out vec4 v_colour;
out vec2 v_texcoord;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    v_colour = colour;
    v_texcoord = texcoord;
}
)";
const char* const builtin_pixel_core = R"(#version 330 core
uniform sampler2D texture0;
in vec4 v_colour;
in vec2 v_texcoord;
out vec4 pixel;
void main() { pixel = texture(texture0, v_texcoord) * v_colour; }
)";
const char* const builtin_vertex_compat = R"(#version 120
attribute vec2 position;
attribute vec4 colour;
attribute vec2 texcoord;
varying vec4 v_colour;
varying vec2 v_texcoord;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    v_colour = colour;
    v_texcoord = texcoord;
}
)";
const char* const builtin_pixel_compat = R"(#version 120
uniform sampler2D texture0;
varying vec4 v_colour;
varying vec2 v_texcoord;
void main() { gl_FragColor = texture2D(texture0, v_texcoord) * v_colour; }
)";

GLuint compile_shader(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint build_builtin_program(bool core_profile) {
    GLuint vertex = compile_shader(GL_VERTEX_SHADER, core_profile ? builtin_vertex_core : builtin_vertex_compat);
    GLuint pixel = compile_shader(GL_FRAGMENT_SHADER, core_profile ? builtin_pixel_core : builtin_pixel_compat);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glBindAttribLocation(program, attribute_position, "position");
    glBindAttribLocation(program, attribute_colour, "colour");
    glBindAttribLocation(program, attribute_texcoord0, "texcoord");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "texture0"), 0);
    return program;
}

GLenum gl_blend_factor(uint32_t blend) {
    switch (blend) {
        case BLEND_ZERO: return GL_ZERO;
        case BLEND_ONE: return GL_ONE;
        case BLEND_SRCCOLOR: return GL_SRC_COLOR;
        case BLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case BLEND_SRCALPHA: return GL_SRC_ALPHA;
        case BLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case BLEND_DESTALPHA: return GL_DST_ALPHA;
        case BLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case BLEND_DESTCOLOR: return GL_DST_COLOR;
        case BLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        default: return GL_ONE;
    }
}

GLenum gl_blend_op(uint32_t op) {
    switch (op) {
        case BLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
        case BLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
        case BLENDOP_MIN: return GL_MIN;
        case BLENDOP_MAX: return GL_MAX;
        default: return GL_FUNC_ADD;
    }
}

GLint gl_filter(uint32_t filter) { return filter == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST; }

GLint gl_address(uint32_t mode) {
    switch (mode) {
        case TADDRESS_WRAP: return GL_REPEAT;
        case TADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
    }
}

// Draws are merged: consecutive draws with the same textures, sampler and blend states, shaders,
// constants, declaration, stride, viewport and target collect their vertices, and go to OpenGL
// as one draw from the stream buffer when any of these changes, before pixels are read, copied
// or cleared, and at presentation. What OpenGL has bound (texture units, program, vertex
// arrays) is remembered, so a draw binds only what differs from the draw before it.
class GlDevice final : public Device, private TextureWatch {
public:
    GlDevice(SDL_Window* window, SDL_GLContext context, bool extended, bool core_profile)
        : window(window), context(context), extended(extended), core_profile(core_profile) {
        back_buffer = new GlSurface(0, 0, 0, nullptr);
        bound = back_buffer;
        bound->add_ref();
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        // Core profiles refuse client-side vertex arrays: vertices go through one buffer
        // and vertex array, bound for the life of the device.
        if (major >= 3) {
            glGenVertexArrays(1, &stream_vao);
            glBindVertexArray(stream_vao);
        }
        glGenBuffers(1, &stream_vbo);
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        {
            DriverWork work;
            builtin_program = build_builtin_program(core_profile);
        }
        // What sampler 0 shows without a texture.
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_texture);
        glBindTexture(GL_TEXTURE_2D, white_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        apply_blend();
        shaders = std::make_unique<GlShaders>([this] { flush_draws(); });
        pending = std::make_unique<unsigned char[]>(stream_buffer_size);
        texture_watch = this;
    }

    ~GlDevice() override {
        if (texture_watch == this) texture_watch = nullptr;
        pending_bytes = 0;  // draws still waiting go with the device
        shaders.reset();
        for (GlTexture*& texture : textures)
            if (texture) texture->release();
        if (declaration) declaration->release();
        if (builtin_program) glDeleteProgram(builtin_program);
        if (white_texture) glDeleteTextures(1, &white_texture);
        bound->release();
        back_buffer->release();
        if (stream_vbo) glDeleteBuffers(1, &stream_vbo);
        if (stream_vao) glDeleteVertexArrays(1, &stream_vao);
        SDL_GL_DeleteContext(context);
    }

    bool is_extended() const override { return extended; }

    // An OpenGL context is never lost, so the device is always usable.
    DeviceResult test_cooperative_level() override { return DEVICE_OK; }

    DeviceResult reset(PresentParameters& params) override {
        // As with the interface this stands for, the caller must have given back every
        // reference to the back buffer before a reset.
        if (back_buffer->reference_count() > 1 + (bound == back_buffer ? 1u : 0u)) return DEVICEERR_INVALIDCALL;
        apply_presentation(params);
        set_render_target(0, back_buffer);
        return DEVICE_OK;
    }

    void apply_presentation(PresentParameters& params) {
        if (params.back_buffer_width == 0 || params.back_buffer_height == 0) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            if (params.back_buffer_width == 0) params.back_buffer_width = uint32_t(std::max(w, 1));
            if (params.back_buffer_height == 0) params.back_buffer_height = uint32_t(std::max(h, 1));
        }
        back_buffer->surface_width = params.back_buffer_width;
        back_buffer->surface_height = params.back_buffer_height;
        const int interval = params.presentation_interval == PRESENT_INTERVAL_IMMEDIATE ? 0 : 1;
        // Some drivers cannot change the interval, and an offscreen window has no display
        // refresh to wait for even when its driver accepts one.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
        in_sync = SDL_GL_SetSwapInterval(interval) == 0 && interval == 1 && !offscreen;
    }

    DeviceResult get_device_caps(DeviceCaps& caps) override {
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        caps = {};
        caps.texture_caps = 0;  // any texture size, no power-of-two restriction
        caps.max_texture_width = caps.max_texture_height = uint32_t(max_size);
        return DEVICE_OK;
    }

    DeviceResult get_render_target(uint32_t index, DeviceSurface** surface) override {
        if (index != 0 || !surface) return DEVICEERR_INVALIDCALL;
        bound->add_ref();
        *surface = bound;
        return DEVICE_OK;
    }

    DeviceResult set_render_target(uint32_t index, DeviceSurface* surface) override {
        if (index != 0 || !surface) return DEVICEERR_INVALIDCALL;
        flush_draws();
        surface->add_ref();
        bound->release();
        bound = as_gl(surface);
        glBindFramebuffer(GL_FRAMEBUFFER, bound->framebuffer);
        return set_viewport({0, 0, bound->width(), bound->height(), 0.0f, 1.0f});
    }

    DeviceResult create_render_target(uint32_t width, uint32_t height, DeviceSurface** surface) override {
        if (!surface || width == 0 || height == 0) return DEVICEERR_INVALIDCALL;
        DeviceTexture* texture = nullptr;
        DeviceResult r = create_texture(width, height, 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8, POOL_DEFAULT, &texture);
        if (device_failed(r)) return r;
        r = texture->get_surface_level(0, surface);
        texture->release();  // the surface holds it
        return r;
    }

    DeviceResult set_viewport(const Viewport& v) override {
        if (uint64_t(v.x) + v.width > bound->width() || uint64_t(v.y) + v.height > bound->height())
            return DEVICEERR_INVALIDCALL;
        flush_draws();
        viewport = v;
        GLint gl_y = GLint(v.y);
        if (bound->is_back_buffer()) gl_y = GLint(bound->height() - v.y - v.height);
        glViewport(GLint(v.x), gl_y, GLsizei(v.width), GLsizei(v.height));
        glDepthRange(v.min_z, v.max_z);
        return DEVICE_OK;
    }

    DeviceResult get_viewport(Viewport& v) override {
        v = viewport;
        return DEVICE_OK;
    }

    DeviceResult begin_scene() override {
        if (in_scene) return DEVICEERR_INVALIDCALL;
        in_scene = true;
        return DEVICE_OK;
    }

    DeviceResult end_scene() override {
        if (!in_scene) return DEVICEERR_INVALIDCALL;
        in_scene = false;
        return DEVICE_OK;
    }

    DeviceResult clear(uint32_t flags, uint32_t colour, float, uint32_t) override {
        if (!(flags & CLEAR_TARGET)) return DEVICE_OK;
        flush_draws();
        glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                     float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
        // The clear covers the viewport only; a whole-surface clear needs no scissor.
        const bool partial = viewport.x != 0 || viewport.y != 0 || viewport.width != bound->width() ||
                             viewport.height != bound->height();
        if (partial) {
            GLint box[4];
            glGetIntegerv(GL_VIEWPORT, box);
            glEnable(GL_SCISSOR_TEST);
            glScissor(box[0], box[1], box[2], box[3]);
        }
        {
            DriverWork work;
            glClear(GL_COLOR_BUFFER_BIT);
        }
        if (partial) glDisable(GL_SCISSOR_TEST);
        return DEVICE_OK;
    }

    DeviceResult present() override {
        flush_draws();
        SDL_GL_SwapWindow(window);
        return DEVICE_OK;
    }

    bool waits_for_vertical_sync() const override { return in_sync; }

    DeviceResult read_render_target(DeviceSurface* surface, void* pixels, uint32_t pitch) override {
        if (!surface || !pixels || pitch < surface->width() * 4 || pitch % 4 != 0) return DEVICEERR_INVALIDCALL;
        GlSurface* source = as_gl(surface);
        const uint32_t w = source->width(), h = source->height();
        flush_draws();
        // The software driver, busy, has been seen to hand back a target's pixels from before its
        // last clear when a present came between; a read is rare (captures), so it waits for all.
        glFinish();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / 4));
        glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bound->framebuffer);
        if (source->is_back_buffer()) {
            // OpenGL reads the window bottom row first.
            std::vector<unsigned char> row(w * 4);
            auto* bytes = static_cast<unsigned char*>(pixels);
            for (uint32_t top = 0, bottom = h ? h - 1 : 0; top < bottom; ++top, --bottom) {
                std::memcpy(row.data(), bytes + top * pitch, w * 4);
                std::memcpy(bytes + top * pitch, bytes + bottom * pitch, w * 4);
                std::memcpy(bytes + bottom * pitch, row.data(), w * 4);
            }
        }
        return glGetError() == GL_NO_ERROR ? DEVICE_OK : DEVICEERR_INVALIDCALL;
    }

    float clip_y_sign() const override { return bound->is_back_buffer() ? 1.0f : -1.0f; }

    DeviceResult create_vertex_shader(const void* bytecode, uint32_t length, DeviceVertexShader** shader) override {
        return shaders->create_vertex_shader(bytecode, length, shader);
    }
    DeviceResult create_pixel_shader(const void* bytecode, uint32_t length, DevicePixelShader** shader) override {
        return shaders->create_pixel_shader(bytecode, length, shader);
    }
    DeviceResult set_vertex_shader(DeviceVertexShader* shader) override { return shaders->set_vertex_shader(shader); }
    DeviceResult set_pixel_shader(DevicePixelShader* shader) override { return shaders->set_pixel_shader(shader); }
    DeviceResult set_vertex_shader_constant_f(uint32_t start, const float* data, uint32_t count) override {
        return shaders->set_vertex_constants(start, data, count);
    }
    DeviceResult set_pixel_shader_constant_f(uint32_t start, const float* data, uint32_t count) override {
        return shaders->set_pixel_constants(start, data, count);
    }

    DeviceResult create_texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                uint32_t pool, DeviceTexture** texture) override {
        if (!texture || width == 0 || height == 0 || levels > 1 || format != FORMAT_A8R8G8B8 ||
            width > max_texture_size() || height > max_texture_size())
            return DEVICEERR_INVALIDCALL;
        if ((usage & USAGE_RENDERTARGET) && pool != POOL_DEFAULT) return DEVICEERR_INVALIDCALL;
        *texture = new GlTexture(width, height, usage, pool);
        return DEVICE_OK;
    }

    DeviceResult update_texture(DeviceTexture* source, DeviceTexture* destination) override {
        GlTexture* from = as_gl(source);
        GlTexture* to = as_gl(destination);
        if (!from || !to || from->name || !to->name || from->width() != to->width() || from->height() != to->height() ||
            from->staging.empty())
            return DEVICEERR_INVALIDCALL;
        flush_draws();
        to->upload(from->staging.data());
        return DEVICE_OK;
    }

    DeviceResult set_texture(uint32_t sampler, DeviceTexture* texture) override {
        if (sampler >= sampler_count) return DEVICEERR_INVALIDCALL;
        if (textures[sampler] == texture) return DEVICE_OK;
        flush_draws();
        if (texture) texture->add_ref();
        if (textures[sampler]) textures[sampler]->release();
        textures[sampler] = as_gl(texture);
        return DEVICE_OK;
    }

    DeviceResult set_sampler_state(uint32_t sampler, SamplerState state, uint32_t value) override {
        if (sampler >= sampler_count) return DEVICEERR_INVALIDCALL;
        Sampler& s = samplers[sampler];
        GLint* field = nullptr;
        GLint gl_value = 0;
        switch (state) {
            case SamplerState::magfilter: field = &s.mag, gl_value = gl_filter(value); break;
            case SamplerState::minfilter: field = &s.min, gl_value = gl_filter(value); break;
            case SamplerState::addressu: field = &s.wrap_s, gl_value = gl_address(value); break;
            case SamplerState::addressv: field = &s.wrap_t, gl_value = gl_address(value); break;
        }
        if (!field || *field == gl_value) return DEVICE_OK;
        flush_draws();
        *field = gl_value;
        return DEVICE_OK;
    }

    DeviceResult set_render_state(RenderState state, uint32_t value) override {
        Blend next = blend;
        switch (state) {
            case RenderState::alphablendenable: next.enable = value != 0; break;
            case RenderState::separatealphablendenable: next.separate = value != 0; break;
            case RenderState::srcblend: next.source = value; break;
            case RenderState::destblend: next.destination = value; break;
            case RenderState::blendop: next.op = value; break;
            case RenderState::srcblendalpha: next.source_alpha = value; break;
            case RenderState::destblendalpha: next.destination_alpha = value; break;
            case RenderState::blendopalpha: next.op_alpha = value; break;
            case RenderState::scissortestenable:
                flush_draws();
                if (value) glEnable(GL_SCISSOR_TEST);
                else glDisable(GL_SCISSOR_TEST);
                return DEVICE_OK;
            case RenderState::cullmode:   // nothing is culled and there is no depth buffer or
            case RenderState::zenable:    // lighting: these keep the one value the game uses
            case RenderState::lighting: return DEVICE_OK;
        }
        if (next == blend) return DEVICE_OK;
        flush_draws();
        blend = next;
        apply_blend();
        return DEVICE_OK;
    }

    DeviceResult create_vertex_declaration(const VertexElement* elements,
                                           DeviceVertexDeclaration** result) override {
        if (!elements || !result) return DEVICEERR_INVALIDCALL;
        auto* declaration = new GlVertexDeclaration;
        for (; elements->stream != 0xFF; ++elements) {
            declaration->elements.push_back(*elements);
            const VertexElement& e = *elements;
            if (e.usage == DECLUSAGE_POSITION && e.usage_index == 0 && e.type == DECLTYPE_FLOAT2 &&
                declaration->position_offset < 0)
                declaration->position_offset = e.offset;
        }
        *result = declaration;
        return DEVICE_OK;
    }

    DeviceResult set_vertex_declaration(DeviceVertexDeclaration* next) override {
        if (next == declaration) return DEVICE_OK;
        flush_draws();
        if (next) next->add_ref();
        if (declaration) declaration->release();
        declaration = static_cast<GlVertexDeclaration*>(next);
        pointer_declaration = nullptr;  // set the attribute pointers again at the next draw
        return DEVICE_OK;
    }

    DeviceResult draw_primitive_up(uint32_t primitive_type, uint32_t count, const void* vertices,
                                   uint32_t stride) override {
        if (primitive_type != PRIMITIVE_TRIANGLELIST || !vertices || !declaration || stride == 0)
            return DEVICEERR_INVALIDCALL;
        const size_t vertex_count = size_t(count) * 3, bytes = vertex_count * stride;
        if (vertex_count == 0) return DEVICE_OK;
        if (bytes > stream_buffer_size) return DEVICEERR_INVALIDCALL;
        if (pending_bytes && (stride != pending_stride || pending_bytes + bytes > stream_buffer_size)) flush_draws();

        unsigned char* out = pending.get() + pending_bytes;
        std::memcpy(out, vertices, bytes);
        pending_bytes += bytes;
        pending_stride = stride;
        // Direct3D 9 puts pixel centres on whole coordinates, OpenGL half a pixel further on:
        // moving every position by half a pixel right and down draws the same pixels. Shaders
        // of the game get the same move after their vertex shader.
        const int32_t at = declaration->position_offset;
        if (!shaders->active() && at >= 0 && uint32_t(at) + 8 <= stride) {
            const float dx = viewport.width ? 1.0f / float(viewport.width) : 0.0f;
            const float dy = viewport.height ? 1.0f / float(viewport.height) : 0.0f;
            const float y_sign = clip_y_sign();
            for (size_t v = 0; v < vertex_count; ++v) {
                float p[2];
                unsigned char* position = out + v * stride + uint32_t(at);
                std::memcpy(p, position, sizeof p);
                p[0] += dx;
                p[1] = (p[1] - dy) * y_sign;
                std::memcpy(position, p, sizeof p);
            }
        }
        if (!draw_merging) return flush_draws() ? DEVICE_OK : DEVICEERR_INVALIDCALL;
        return DEVICE_OK;
    }

    DeviceResult stretch_rect(DeviceSurface* source, const Rect* source_rect, DeviceSurface* destination,
                              const Rect* destination_rect, uint32_t filter) override {
        GlSurface* from = as_gl(source);
        GlSurface* to = as_gl(destination);
        if (!from || !to) return DEVICEERR_INVALIDCALL;
        GLint s[4], d[4];
        if (!gl_rect(from, source_rect, s) || !gl_rect(to, destination_rect, d)) return DEVICEERR_INVALIDCALL;
        flush_draws();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->framebuffer);
        DriverWork work;
        glBlitFramebuffer(s[0], s[1], s[2], s[3], d[0], d[1], d[2], d[3], GL_COLOR_BUFFER_BIT,
                          filter == TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, bound->framebuffer);
        return DEVICE_OK;
    }

    DeviceSurface* back_buffer_surface() { return back_buffer; }
    bool uses_core_profile() const { return core_profile; }

private:
    struct Sampler {
        GLint min = GL_NEAREST, mag = GL_NEAREST, wrap_s = GL_REPEAT, wrap_t = GL_REPEAT;
    };
    struct Blend {
        bool enable = false, separate = false;
        uint32_t source = BLEND_ONE, destination = BLEND_ZERO, op = BLENDOP_ADD;
        uint32_t source_alpha = BLEND_ONE, destination_alpha = BLEND_ZERO, op_alpha = BLENDOP_ADD;
        bool operator==(const Blend&) const = default;
    };

    // The merged draw waiting to go out, if any: its vertices into the stream buffer, at a whole
    // number of strides so that the draw's first vertex finds them (a full buffer is replaced
    // by a fresh one, so no write ever waits for a draw still reading), then one GL draw.
    // False when the buffer could not be written.
    bool flush_draws() {
        if (pending_bytes == 0) return true;
        const size_t bytes = pending_bytes, stride = pending_stride;
        pending_bytes = 0;
        size_t first = (stream_offset + stride - 1) / stride;
        if ((first * stride) + bytes > stream_buffer_size) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream_buffer_size), nullptr, GL_STREAM_DRAW);
            first = 0;
        }
        void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(first * stride), GLsizeiptr(bytes),
                                        GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (!mapped) return false;
        std::memcpy(mapped, pending.get(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        stream_offset = first * stride + bytes;

        bind_textures();
        DriverWork work;  // the first draw of a shader pair also links it
        if (shaders->active()) {
            program_in_use = Program::shaders;
            const float dx = viewport.width ? 1.0f / float(viewport.width) : 0.0f;
            const float dy = viewport.height ? 1.0f / float(viewport.height) : 0.0f;
            const float y_sign = clip_y_sign();
            shaders->prepare_draw(declaration->elements, uint32_t(stride), 1.0f, y_sign, dx, -dy * y_sign, viewport,
                                  bound->height(), !bound->is_back_buffer());
        } else {
            use_builtin_program(uint32_t(stride));
        }
        glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(bytes / stride));
        ++gl_draws;
        return true;
    }

    // Each unit's texture (white without one), bound only where it differs from what the unit
    // holds, and its sampler states on the texture object.
    void bind_textures() {
        for (uint32_t unit = sampler_count; unit-- > 0;) {
            GlTexture* texture = textures[unit];
            const bool own = texture && texture->name;
            const GLuint name = own ? texture->name : white_texture;
            const Sampler& s = samplers[unit];
            const bool sampler_differs = own && (texture->min_filter != s.min || texture->mag_filter != s.mag ||
                                                 texture->wrap_s != s.wrap_s || texture->wrap_t != s.wrap_t);
            if (unit_textures[unit] == name && !sampler_differs) continue;
            glActiveTexture(GL_TEXTURE0 + unit);
            if (unit_textures[unit] != name) glBindTexture(GL_TEXTURE_2D, name);
            unit_textures[unit] = name;
            if (sampler_differs) texture->apply_sampler(s.min, s.mag, s.wrap_s, s.wrap_t);
        }
    }

    // The layer's own program with its vertex array, the attribute pointers following the
    // declaration and stride.
    void use_builtin_program(uint32_t stride) {
        if (program_in_use != Program::builtin) {
            shaders->release_program();
            glBindVertexArray(stream_vao);
            glUseProgram(builtin_program);
            program_in_use = Program::builtin;
        }
        if (declaration == pointer_declaration && stride == pointer_stride) return;
        pointer_declaration = declaration;
        pointer_stride = stride;
        for (GLuint a = attribute_position; a <= attribute_texcoord1; ++a) glDisableVertexAttribArray(a);
        for (const VertexElement& e : declaration->elements) {
            const auto* offset = reinterpret_cast<const void*>(uintptr_t(e.offset));
            GLuint location;
            if (e.usage == DECLUSAGE_POSITION && e.usage_index == 0) location = attribute_position;
            else if (e.usage == DECLUSAGE_COLOR && e.usage_index == 0) location = attribute_colour;
            else if (e.usage == DECLUSAGE_TEXCOORD && e.usage_index <= 1) location = attribute_texcoord0 + e.usage_index;
            else continue;
            glEnableVertexAttribArray(location);
            if (e.type == DECLTYPE_D3DCOLOR)
                glVertexAttribPointer(location, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), offset);
            else
                glVertexAttribPointer(location, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), offset);
        }
    }

    void texture_changing() override { flush_draws(); }

    // OpenGL unbinds a deleted texture from every unit.
    void texture_deleted(GLuint name) override {
        for (GLuint& unit : unit_textures)
            if (unit == name) unit = 0;
    }

    uint32_t max_texture_size() {
        if (!max_size) {
            GLint size = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
            max_size = uint32_t(std::max(size, 1));
        }
        return max_size;
    }

    void apply_blend() {
        if (!blend.enable) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        if (blend.separate) {
            glBlendFuncSeparate(gl_blend_factor(blend.source), gl_blend_factor(blend.destination),
                                gl_blend_factor(blend.source_alpha), gl_blend_factor(blend.destination_alpha));
            glBlendEquationSeparate(gl_blend_op(blend.op), gl_blend_op(blend.op_alpha));
        } else {
            glBlendFunc(gl_blend_factor(blend.source), gl_blend_factor(blend.destination));
            glBlendEquation(gl_blend_op(blend.op));
        }
    }

    // A rectangle of a surface in OpenGL's rows (the back buffer is bottom-up); false when it
    // does not lie within the surface.
    static bool gl_rect(GlSurface* surface, const Rect* rect, GLint out[4]) {
        const Rect r = rect ? *rect : Rect{0, 0, int32_t(surface->width()), int32_t(surface->height())};
        if (r.left < 0 || r.top < 0 || r.left > r.right || r.top > r.bottom || uint32_t(r.right) > surface->width() ||
            uint32_t(r.bottom) > surface->height())
            return false;
        out[0] = r.left;
        out[2] = r.right;
        if (surface->is_back_buffer()) {
            out[1] = GLint(surface->height()) - r.bottom;
            out[3] = GLint(surface->height()) - r.top;
        } else {
            out[1] = r.top;
            out[3] = r.bottom;
        }
        return true;
    }

    SDL_Window* window;
    SDL_GLContext context;
    bool extended;
    bool core_profile;
    GlSurface* back_buffer;
    GlSurface* bound;
    Viewport viewport{};
    bool in_scene = false;
    bool in_sync = false;
    GLuint stream_vao = 0, stream_vbo = 0;
    GLuint builtin_program = 0, white_texture = 0;
    std::unique_ptr<GlShaders> shaders;
    GlTexture* textures[sampler_count] = {};
    Sampler samplers[sampler_count];
    Blend blend;
    GlVertexDeclaration* declaration = nullptr;
    static constexpr size_t stream_buffer_size = 1 << 20;
    size_t stream_offset = stream_buffer_size;  // full: the first draw makes the buffer
    const GlVertexDeclaration* pointer_declaration = nullptr;  // what the attribute pointers follow
    uint32_t pointer_stride = 0;
    uint32_t max_size = 0;
    std::unique_ptr<unsigned char[]> pending;  // vertices of the merged draw, positions moved
    size_t pending_bytes = 0;
    uint32_t pending_stride = 0;
    GLuint unit_textures[sampler_count] = {};  // what each unit holds
    enum class Program { none, builtin, shaders } program_in_use = Program::none;
};

SDL_GLContext create_context(SDL_Window* window, bool& core_profile) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    core_profile = true;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) return context;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    core_profile = false;
    return SDL_GL_CreateContext(window);
}

// A driver allocates and frees memory for every frame it draws: a software rasteriser's record
// of a frame with a state change per draw runs to tens of megabytes, and presentation may take
// a window-sized buffer. The C library would map the larger blocks afresh and give the top of
// the heap back to the system at each free, so that every frame faults all those pages in
// again: blocks up to 32 MB come from the heap, and up to 64 MB of freed memory stays in it.
void keep_freed_heap() {
#if defined(__GLIBC__)
    static const int kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) + mallopt(M_TRIM_THRESHOLD, 64 << 20);
    (void)kept;
#endif
}

void copy_text(char* destination, size_t size, const char* text) {
    std::snprintf(destination, size, "%s", text ? text : "");
}

// The library object: adapters are SDL's displays, devices are OpenGL contexts.
class GlLibrary final : public DeviceLibraryEx {
public:
    uint32_t get_adapter_count() override {
        int n = SDL_GetNumVideoDisplays();
        return n > 0 ? uint32_t(n) : 0;
    }

    DeviceResult get_adapter_identifier(uint32_t adapter, uint32_t, AdapterIdentifier& identifier) override {
        if (adapter >= get_adapter_count()) return DEVICEERR_INVALIDCALL;
        identifier = {};
        copy_text(identifier.driver, sizeof identifier.driver, "opengl");
        // The renderer's name is known once a context exists.
        const char* renderer = SDL_GL_GetCurrentContext() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
        copy_text(identifier.description, sizeof identifier.description, renderer ? renderer : "OpenGL");
        copy_text(identifier.device_name, sizeof identifier.device_name, SDL_GetDisplayName(int(adapter)));
        return DEVICE_OK;
    }

    DeviceResult get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) override {
        SDL_DisplayMode current;
        if (SDL_GetCurrentDisplayMode(int(adapter), &current) != 0) return DEVICEERR_INVALIDCALL;
        mode = {uint32_t(current.w), uint32_t(current.h), uint32_t(std::max(current.refresh_rate, 0)), FORMAT_A8R8G8B8};
        return DEVICE_OK;
    }

    int adapter_for_display(int display_index) override { return display_index; }

    DeviceResult create_device(uint32_t adapter, DeviceType type, SDL_Window* focus_window, uint32_t flags,
                               PresentParameters& params, Device** device) override {
        return make_device(adapter, type, focus_window, flags, params, false, device);
    }

    DeviceResult query_library(DeviceLibrary** library) override {
        add_ref();
        *library = this;
        return DEVICE_OK;
    }

    DeviceResult create_device_ex(uint32_t adapter, DeviceType type, SDL_Window* focus_window, uint32_t flags,
                                  PresentParameters& params, const DisplayMode*, Device** device) override {
        return make_device(adapter, type, focus_window, flags, params, true, device);
    }

private:
    DeviceResult make_device(uint32_t adapter, DeviceType type, SDL_Window* focus_window, uint32_t flags,
                             PresentParameters& params, bool extended, Device** device) {
        (void)flags;  // every vertex-processing mode is the same to OpenGL
        SDL_Window* window = params.device_window ? params.device_window : focus_window;
        if (!device || !window || type != DeviceType::hal || adapter >= get_adapter_count()) return DEVICEERR_INVALIDCALL;
        if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return DEVICEERR_INVALIDCALL;
        bool core_profile = false;
        keep_freed_heap();
        SDL_GLContext context = create_context(window, core_profile);
        if (!context) return DEVICEERR_NOTAVAILABLE;
        auto* gl_device = new GlDevice(window, context, extended, core_profile);
        gl_device->apply_presentation(params);
        gl_device->set_render_target(0, gl_device->back_buffer_surface());
        *device = gl_device;
        return DEVICE_OK;
    }
};

DeviceLibraryEx* create_library_ex(uint32_t sdk_version, DeviceResult& result) {
    if (sdk_version != DEVICE_SDK_VERSION) {
        result = DEVICEERR_INVALIDCALL;
        return nullptr;
    }
    result = DEVICE_OK;
    return new GlLibrary;
}

DeviceLibrary* create_library(uint32_t sdk_version) {
    return sdk_version == DEVICE_SDK_VERSION ? new GlLibrary : nullptr;
}

const DeviceModule module{create_library_ex, create_library};

}  // namespace

const DeviceModule& opengl_device_module() { return module; }

uint64_t opengl_draw_count() { return gl_draws; }

void set_opengl_draw_merging(bool on) { draw_merging = on; }
