#include "platform/device/opengl/gl_device.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "platform/device/opengl/gl_shaders.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A colour surface: the window's back buffer (framebuffer 0, bottom-up) or a texture with
// its own framebuffer object (top row first).
class GlSurface final : public DeviceSurface {
public:
    GlSurface(uint32_t width, uint32_t height, GLuint framebuffer, GLuint texture)
        : surface_width(width), surface_height(height), framebuffer(framebuffer), texture(texture) {}
    ~GlSurface() override {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (texture) glDeleteTextures(1, &texture);
    }
    uint32_t width() const override { return surface_width; }
    uint32_t height() const override { return surface_height; }
    bool is_back_buffer() const { return framebuffer == 0; }

    uint32_t surface_width, surface_height;
    GLuint framebuffer;
    GLuint texture;
};

GlSurface* as_gl(DeviceSurface* surface) { return static_cast<GlSurface*>(surface); }

class GlDevice final : public Device {
public:
    GlDevice(SDL_Window* window, SDL_GLContext context, bool extended, bool core_profile)
        : window(window), context(context), extended(extended), core_profile(core_profile) {
        back_buffer = new GlSurface(0, 0, 0, 0);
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
        shaders = std::make_unique<GlShaders>();
    }

    ~GlDevice() override {
        shaders.reset();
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
        surface->add_ref();
        bound->release();
        bound = as_gl(surface);
        glBindFramebuffer(GL_FRAMEBUFFER, bound->framebuffer);
        return set_viewport({0, 0, bound->width(), bound->height(), 0.0f, 1.0f});
    }

    DeviceResult create_render_target(uint32_t width, uint32_t height, DeviceSurface** surface) override {
        if (!surface || width == 0 || height == 0) return DEVICEERR_INVALIDCALL;
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(width), GLsizei(height), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, bound->framebuffer);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteTextures(1, &texture);
            return DEVICEERR_NOTAVAILABLE;
        }
        *surface = new GlSurface(width, height, framebuffer, texture);
        return DEVICE_OK;
    }

    DeviceResult set_viewport(const Viewport& v) override {
        if (uint64_t(v.x) + v.width > bound->width() || uint64_t(v.y) + v.height > bound->height())
            return DEVICEERR_INVALIDCALL;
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
        glClear(GL_COLOR_BUFFER_BIT);
        if (partial) glDisable(GL_SCISSOR_TEST);
        return DEVICE_OK;
    }

    DeviceResult present() override {
        SDL_GL_SwapWindow(window);
        return DEVICE_OK;
    }

    bool waits_for_vertical_sync() const override { return in_sync; }

    DeviceResult read_render_target(DeviceSurface* surface, void* pixels, uint32_t pitch) override {
        if (!surface || !pixels || pitch < surface->width() * 4 || pitch % 4 != 0) return DEVICEERR_INVALIDCALL;
        GlSurface* source = as_gl(surface);
        const uint32_t w = source->width(), h = source->height();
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

    DeviceSurface* back_buffer_surface() { return back_buffer; }
    bool uses_core_profile() const { return core_profile; }

private:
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
    std::unique_ptr<GlShaders> shaders;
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
