// The OpenGL device layer on its own: a window, a device, clears, read-backs and resets.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/device/device.h"
#include "support/shader_assembly.h"

namespace {

class DeviceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("device test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        const DeviceModule* module = load_device_module("d3d9.dll");
        ASSERT_NE(module, nullptr);
        DeviceResult r = DEVICEERR_INVALIDCALL;
        library = module->create_library_ex(DEVICE_SDK_VERSION, r);
        ASSERT_EQ(r, DEVICE_OK);
        params.device_window = window;
        params.back_buffer_count = 1;
        params.windowed = true;
        params.presentation_interval = PRESENT_INTERVAL_ONE;
        ASSERT_EQ(library->create_device_ex(0, DeviceType::hal, window, CREATE_HARDWARE_VERTEXPROCESSING, params,
                                            nullptr, &device),
                  DEVICE_OK);
    }

    void TearDown() override {
        if (device) device->release();
        if (library) library->release();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // A clear of part of a surface. llvmpipe keeps the code it compiles for a scissored clear
    // past the end of the context, which the leak check would report.
    void clear_part(const Viewport& part, uint32_t colour) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler keep_compiled_code;
#endif
        ASSERT_EQ(device->set_viewport(part), DEVICE_OK);
        ASSERT_EQ(device->clear(CLEAR_TARGET, colour, 0.0f, 0), DEVICE_OK);
    }

    // Pixels of a surface as D3DCOLOR words, top row first.
    std::vector<uint32_t> read(DeviceSurface* surface) {
        std::vector<uint32_t> pixels(surface->width() * surface->height());
        EXPECT_EQ(device->read_render_target(surface, pixels.data(), surface->width() * 4), DEVICE_OK);
        return pixels;
    }

    DeviceSurface* back_buffer() {
        DeviceSurface* surface = nullptr;
        EXPECT_EQ(device->get_render_target(0, &surface), DEVICE_OK);
        return surface;
    }

    SDL_Window* window = nullptr;
    DeviceLibraryEx* library = nullptr;
    Device* device = nullptr;
    PresentParameters params;
};

TEST_F(DeviceTest, CreatedDeviceDescribesItselfAndTakesAnyTextureSize) {
    EXPECT_TRUE(device->is_extended());
    EXPECT_EQ(params.back_buffer_width, 64u);  // a size of 0 would have been the window's
    EXPECT_EQ(params.back_buffer_height, 48u);
    DeviceCaps caps{};
    ASSERT_EQ(device->get_device_caps(caps), DEVICE_OK);
    EXPECT_EQ(caps.texture_caps & TEXTURECAPS_POW2, 0u);
    EXPECT_GE(caps.max_texture_width, 2048u);
    AdapterIdentifier id{};
    ASSERT_EQ(library->get_adapter_identifier(0, 0, id), DEVICE_OK);
    EXPECT_STRNE(id.driver, "d3d10warp.dll");
    EXPECT_STRNE(id.description, "OpenGL") << "the renderer's own name once a context exists";
    EXPECT_EQ(library->get_adapter_identifier(library->get_adapter_count(), 0, id), DEVICEERR_INVALIDCALL);
}

TEST_F(DeviceTest, LibraryRefusesOtherVersionsAndUnknownFiles) {
    DeviceResult r = DEVICE_OK;
    EXPECT_EQ(load_device_module("d3d9.dll")->create_library_ex(31, r), nullptr);
    EXPECT_EQ(r, DEVICEERR_INVALIDCALL);
    EXPECT_EQ(load_device_module("dxvk.dll"), nullptr);
}

TEST_F(DeviceTest, ScenesPairUp) {
    EXPECT_EQ(device->end_scene(), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->begin_scene(), DEVICE_OK);
    EXPECT_EQ(device->begin_scene(), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->end_scene(), DEVICE_OK);
}

// A clear of the top-left quarter lands in the top-left quarter of what is read back, on the
// bottom-up back buffer and on a top-down render target alike, in D3DCOLOR words. (The back
// buffer's alpha is not kept, as with the desktop format, so the colours here are opaque.)
TEST_F(DeviceTest, ClearOfAViewportReadsBackTopLeftOnEverySurface) {
    DeviceSurface* target = nullptr;
    ASSERT_EQ(device->create_render_target(64, 48, &target), DEVICE_OK);
    DeviceSurface* back = back_buffer();
    for (DeviceSurface* surface : {back, target}) {
        SCOPED_TRACE(surface == back ? "back buffer" : "render target");
        ASSERT_EQ(device->set_render_target(0, surface), DEVICE_OK);
        EXPECT_EQ(device->clip_y_sign(), surface == back ? 1.0f : -1.0f);
        ASSERT_EQ(device->clear(CLEAR_TARGET, 0xFF102030, 0.0f, 0), DEVICE_OK);
        clear_part({0, 0, 32, 24, 0.0f, 1.0f}, 0xFFFF0000);
        std::vector<uint32_t> pixels = read(surface);
        EXPECT_EQ(pixels[0], 0xFFFF0000u);
        EXPECT_EQ(pixels[23 * 64 + 31], 0xFFFF0000u);
        EXPECT_EQ(pixels[24 * 64 + 31], 0xFF102030u);
        EXPECT_EQ(pixels[47 * 64 + 63], 0xFF102030u);
        unsigned char bytes[4];
        std::memcpy(bytes, &pixels[0], 4);
        EXPECT_EQ(bytes[2], 0xFF) << "B, G, R, A in memory";
    }
    clear_part({0, 0, 64, 48, 0.0f, 1.0f}, 0x80402010);
    EXPECT_EQ(read(target)[0], 0x80402010u) << "a render target keeps alpha";
    EXPECT_EQ(device->set_viewport({40, 0, 32, 24, 0.0f, 1.0f}), DEVICEERR_INVALIDCALL) << "past the right edge";
    EXPECT_EQ(device->set_viewport({33, 0, 32, 24, 0.0f, 1.0f}), DEVICEERR_INVALIDCALL) << "one past the right edge";
    EXPECT_EQ(device->set_viewport({0, 25, 32, 24, 0.0f, 1.0f}), DEVICEERR_INVALIDCALL) << "one past the bottom edge";
    device->set_render_target(0, back);
    back->release();
    target->release();
}

TEST_F(DeviceTest, ResetWaitsForTheBackBufferToBeGivenBackAndFollowsTheWindow) {
    DeviceSurface* back = back_buffer();
    params.presentation_interval = PRESENT_INTERVAL_IMMEDIATE;
    EXPECT_EQ(device->reset(params), DEVICEERR_INVALIDCALL) << "a back-buffer reference is still held";
    back->release();
    ASSERT_EQ(device->reset(params), DEVICE_OK);
    EXPECT_FALSE(device->waits_for_vertical_sync());
    back = back_buffer();
    device->clear(CLEAR_TARGET, 0xFF00FF00, 0.0f, 0);
    std::vector<uint32_t> pixels = read(back);
    EXPECT_EQ(pixels[0], 0xFF00FF00u);
    EXPECT_EQ(pixels.back(), 0xFF00FF00u);
    EXPECT_EQ(device->present(), DEVICE_OK);
    back->release();

    // A size of 0 asks for the window's.
    SDL_SetWindowSize(window, 100, 70);
    params.back_buffer_width = params.back_buffer_height = 0;
    ASSERT_EQ(device->reset(params), DEVICE_OK);
    EXPECT_EQ(params.back_buffer_width, 100u);
    EXPECT_EQ(params.back_buffer_height, 70u);
    back = back_buffer();
    EXPECT_EQ(back->width(), 100u);
    EXPECT_EQ(back->height(), 70u);
    Viewport v{};
    device->get_viewport(v);
    EXPECT_EQ(v.width, 100u);
    EXPECT_EQ(v.height, 70u);
    back->release();
}

// Two triangles of six vertices laid out as the elements say, under a declaration of them.
template <class Vertex>
void draw_quad(Device* device, const VertexElement* elements, const Vertex (&quad)[6]) {
    DeviceVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(device->create_vertex_declaration(elements, &declaration), DEVICE_OK);
    device->set_vertex_declaration(declaration);
    declaration->release();
    ASSERT_EQ(device->draw_primitive_up(PRIMITIVE_TRIANGLELIST, 2, quad, sizeof(Vertex)), DEVICE_OK);
}

// A quad in the top-left quarter of clip space, as the game computes it (pixel centres on whole
// coordinates: the -1.1 / size offset lands each edge just before a pixel centre).
void draw_top_left_quarter(Device* device, uint32_t width, uint32_t height, uint32_t colour) {
    struct Vertex {
        float x, y;
        uint32_t colour;
    };
    const float ox = -1.1f / float(width), oy = -1.1f / float(height);
    const float l = -1 + ox, r = 0 + ox, t = -(-1 + oy), b = -(0 + oy);
    const Vertex quad[6] = {{l, t, colour}, {r, t, colour}, {r, b, colour}, {r, b, colour}, {l, b, colour}, {l, t, colour}};
    const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT2, 0, DECLUSAGE_POSITION, 0},
                                      {0, 8, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0},
                                      VERTEX_ELEMENT_END};
    draw_quad(device, elements, quad);
}

TEST_F(DeviceTest, DrawsAndCopiesKeepTheTopRowOnTopOnEverySurface) {
    DeviceSurface* back = back_buffer();
    DeviceTexture* texture = nullptr;
    ASSERT_EQ(device->create_texture(64, 48, 1, USAGE_RENDERTARGET, FORMAT_A8R8G8B8, POOL_DEFAULT, &texture), DEVICE_OK);
    DeviceSurface* target = nullptr;
    ASSERT_EQ(texture->get_surface_level(0, &target), DEVICE_OK);

    for (DeviceSurface* surface : {back, target}) {
        ASSERT_EQ(device->set_render_target(0, surface), DEVICE_OK);
        device->clear(CLEAR_TARGET, 0xFF000000, 0.0f, 0);
        draw_top_left_quarter(device, 64, 48, 0xFFFF0000);
        std::vector<uint32_t> p = read(surface);
        EXPECT_EQ(p[0], 0xFFFF0000u);
        EXPECT_EQ(p[23 * 64 + 31], 0xFFFF0000u) << "the quarter's last pixel";
        EXPECT_EQ(p[23 * 64 + 32], 0xFF000000u);
        EXPECT_EQ(p[24 * 64 + 31], 0xFF000000u);
    }
    // The back buffer's top-left quarter copied into the target's bottom-right one.
    device->set_render_target(0, back);
    const Rect from{0, 0, 32, 24}, to{32, 24, 64, 48};
    ASSERT_EQ(device->stretch_rect(back, &from, target, &to, TEXF_NONE), DEVICE_OK);
    std::vector<uint32_t> p = read(target);
    EXPECT_EQ(p[24 * 64 + 32], 0xFFFF0000u);
    EXPECT_EQ(p[47 * 64 + 63], 0xFFFF0000u);
    const Rect outside{0, 0, 65, 1};
    EXPECT_EQ(device->stretch_rect(back, &outside, target, nullptr, TEXF_NONE), DEVICEERR_INVALIDCALL);
    target->release();
    texture->release();
    back->release();
}

// A textured quad over the whole target: position, colour, texture coordinates.
void draw_whole_target(Device* device, DeviceTexture* texture) {
    struct Vertex {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    const Vertex quad[6] = {{-2, 2, 0xFFFFFFFF, 0, 0}, {2, 2, 0xFFFFFFFF, 1, 0}, {2, -2, 0xFFFFFFFF, 1, 1},
                            {2, -2, 0xFFFFFFFF, 1, 1}, {-2, -2, 0xFFFFFFFF, 0, 1}, {-2, 2, 0xFFFFFFFF, 0, 0}};
    const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT2, 0, DECLUSAGE_POSITION, 0},
                                      {0, 8, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0},
                                      {0, 12, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
                                      VERTEX_ELEMENT_END};
    device->set_texture(0, texture);
    draw_quad(device, elements, quad);
}

// The device binds a unit's texture only when it differs from the one the unit holds: what
// creating, filling and deleting other textures does to the units must not fool it.
TEST_F(DeviceTest, DrawsSampleTheirTextureWhateverWasMadeOrDeletedInBetween) {
    auto one_colour = [&](uint32_t colour) {
        DeviceTexture* texture = nullptr;
        EXPECT_EQ(device->create_texture(2, 2, 1, 0, FORMAT_A8R8G8B8, POOL_MANAGED, &texture), DEVICE_OK);
        void* bits = nullptr;
        uint32_t pitch = 0;
        EXPECT_EQ(texture->lock_rect(&bits, &pitch), DEVICE_OK);
        for (uint32_t i = 0; i < 2; ++i)
            for (uint32_t j = 0; j < 2; ++j) std::memcpy(static_cast<char*>(bits) + i * pitch + j * 4, &colour, 4);
        texture->unlock_rect();
        return texture;
    };
    DeviceSurface* back = back_buffer();
    device->set_render_state(RenderState::alphablendenable, 0);
    DeviceTexture* red = one_colour(0xFFFF0000);
    draw_whole_target(device, red);
    DeviceTexture* green = one_colour(0xFF00FF00);  // made and filled while red is bound
    draw_whole_target(device, red);
    EXPECT_EQ(read(back)[0], 0xFFFF0000u);

    // Red goes while bound; a texture made next may take its name.
    device->set_texture(0, nullptr);
    red->release();
    DeviceTexture* blue = one_colour(0xFF0000FF);
    draw_whole_target(device, blue);
    EXPECT_EQ(read(back)[0], 0xFF0000FFu);
    draw_whole_target(device, green);
    EXPECT_EQ(read(back)[0], 0xFF00FF00u);
    device->set_texture(0, nullptr);
    green->release();
    blue->release();
    back->release();
}

// Shader bytecode the layer translates, and what it refuses.
TEST_F(DeviceTest, ShadersAreMadeFromBytecodeAndBadBytecodeIsRefused) {
    const std::vector<uint8_t> vertex = assemble_shader(passthrough_vertex_shader());
    const std::vector<uint8_t> pixel = assemble_shader("ps_2_0\nmov oC0, c0\n");
    DeviceVertexShader* vs = nullptr;
    DevicePixelShader* ps = nullptr;
    ASSERT_EQ(device->create_vertex_shader(vertex.data(), uint32_t(vertex.size()), &vs), DEVICE_OK);
    ASSERT_EQ(device->create_pixel_shader(pixel.data(), uint32_t(pixel.size()), &ps), DEVICE_OK);
    EXPECT_EQ(device->set_vertex_shader(vs), DEVICE_OK);
    EXPECT_EQ(device->set_pixel_shader(ps), DEVICE_OK);

    const uint8_t garbage[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    DeviceVertexShader* refused_vs = reinterpret_cast<DeviceVertexShader*>(1);
    DevicePixelShader* refused_ps = reinterpret_cast<DevicePixelShader*>(1);
    EXPECT_EQ(device->create_vertex_shader(pixel.data(), uint32_t(pixel.size()), &refused_vs), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(refused_vs, nullptr);
    EXPECT_EQ(device->create_pixel_shader(vertex.data(), uint32_t(vertex.size()), &refused_ps), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->create_pixel_shader(garbage, sizeof garbage, &refused_ps), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->create_pixel_shader(pixel.data(), 4, &refused_ps), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->create_pixel_shader(nullptr, 0, &refused_ps), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(refused_ps, nullptr);

    const float four[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(device->set_pixel_shader_constant_f(254, four, 2), DEVICE_OK);
    EXPECT_EQ(device->set_pixel_shader_constant_f(255, four, 2), DEVICEERR_INVALIDCALL);
    EXPECT_EQ(device->set_vertex_shader_constant_f(0xFFFFFFFF, four, 2), DEVICEERR_INVALIDCALL);

    // The device holds what is set; the caller's references go, then the device, then a
    // shader that outlived it is given back without harm.
    vs->release();
    device->set_vertex_shader(nullptr);
    device->set_pixel_shader(nullptr);
    device->release();
    device = nullptr;
    ps->release();
}

// Draws follow the pixel shader set, whether it changes under the same vertex shader or is made
// after the one before it was deleted (the translator may give it the same address).
TEST_F(DeviceTest, DrawsFollowThePixelShaderSet) {
    const std::vector<uint8_t> vertex = assemble_shader(passthrough_vertex_shader());
    DeviceVertexShader* vs = nullptr;
    ASSERT_EQ(device->create_vertex_shader(vertex.data(), uint32_t(vertex.size()), &vs), DEVICE_OK);
    device->set_vertex_shader(vs);
    auto one_colour = [&](const char* constant) {
        const std::vector<uint8_t> pixel = assemble_shader(std::string("ps_2_0\ndef c1, ") + constant + "\nmov oC0, c1\n");
        DevicePixelShader* ps = nullptr;
        EXPECT_EQ(device->create_pixel_shader(pixel.data(), uint32_t(pixel.size()), &ps), DEVICE_OK);
        return ps;
    };
    DeviceSurface* back = back_buffer();
    auto draw_with = [&](DevicePixelShader* ps) {
        device->set_pixel_shader(ps);
        device->clear(CLEAR_TARGET, 0xFF000000, 0.0f, 0);
        draw_top_left_quarter(device, 64, 48, 0xFFFFFFFF);
        return read(back)[0];
    };
    DevicePixelShader* red = one_colour("1, 0, 0, 1");
    DevicePixelShader* green = one_colour("0, 1, 0, 1");
    EXPECT_EQ(draw_with(red), 0xFFFF0000u);
    EXPECT_EQ(draw_with(green), 0xFF00FF00u);
    device->set_pixel_shader(nullptr);
    green->release();
    DevicePixelShader* blue = one_colour("0, 0, 1, 1");
    EXPECT_EQ(draw_with(blue), 0xFF0000FFu);
    device->set_pixel_shader(nullptr);
    device->set_vertex_shader(nullptr);
    red->release();
    blue->release();
    vs->release();
    back->release();
}

}  // namespace
