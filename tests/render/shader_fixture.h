#pragma once
// A running renderer on an offscreen window, with a package of assembled shaders: the default
// program (entry 14) and whatever a test adds. Draws go into the game picture's target, which
// read_target returns as RGBA words (red in the low byte), top row first.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "render/asset_package.h"
#include "render/draw_state.h"
#include "render/renderer.h"
#include "render/effects.h"
#include "render/frame_capture.h"
#include "render/shader_program.h"
#include "render/textures.h"
#include "support/asset_package_writer.h"
#include "support/scoped_env.h"
#include "support/shader_assembly.h"
#include "support/temp_folder.h"

class ShaderTest : public testing::Test {
protected:
    void SetUp() override {
        add_pixel_shader(14, default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    }

    void add_pixel_shader(uint32_t entry, std::string_view source, const std::vector<ShaderSymbolSpec>& symbols = {}) {
        package.set_shader(entry, assemble_shader(passthrough_vertex_shader()), assemble_shader(source, symbols));
    }

    // Effect 14 (entry 109): samples the background copy at its own place and inverts it.
    void add_background_inverter() {
        add_pixel_shader(109,
                         "ps_2_0\ndef c7, 1, 1, 1, 1\ndcl t1.xy\ndcl_2d s1\n"
                         "mad r1, t1, c1.zwzw, c1\ntexld r0, r1, s1\nsub r0, c7, r0\nmov r0.w, c7.w\nmov oC0, r0\n",
                         {{ShaderSymbolSpec::float4, "$backtex_offset", 1},
                          {ShaderSymbolSpec::sampler2d, "$background_texture", 1}});
    }

    // Writes the package, opens the window with its renderer and starts a frame on the game
    // picture's target (854 x 480, cleared to opaque black).
    void start() {
        const std::string path = folder.path() + "/Assets.dat";
        ASSERT_TRUE(package.write(path));
        set_assets_file_path(path);
        init_platform();
        set_fullscreen(false);
        ASSERT_NE(device, nullptr);
        begin_frame();
        set_viewport(0, 0, 854, 480);
        clear_render_target(0xFF000000);
    }

    void TearDown() override {
        shutdown_platform();
        set_assets_file_path(asset_package_path);
    }

    std::vector<uint32_t> read_target() {
        int32_t w = 0, h = 0;
        std::unique_ptr<uint32_t[]> pixels = read_texture_pixels(game_target.texture_slot, w, h);
        EXPECT_EQ(w, 854);
        EXPECT_EQ(h, 480);
        if (!pixels) return {};
        return std::vector<uint32_t>(pixels.get(), pixels.get() + size_t(w) * size_t(h));
    }

    static uint32_t at(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[size_t(y) * 854 + size_t(x)]; }

    // A solid rectangle under the default effect (colour: red in the low byte).
    static void fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
        current_effect = 0;
        draw_texture_rect(x1, y1, x2, y2, colour, white_texture_slot);
    }

    // The same with blending off: the target gets exactly the colour, alpha included.
    static void fill_exactly(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
        device->set_render_state(RenderState::alphablendenable, 0);
        fill(x1, y1, x2, y2, colour);
        device->set_render_state(RenderState::alphablendenable, 1);
    }

    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    TempFolder folder;
    AssetPackageWriter package;
};

inline std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// Each channel of a pixel within one step of the expected bytes (R, G, B, A from the low byte).
inline testing::AssertionResult near_colour(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        if (a - e > 1 || e - a > 1)
            return testing::AssertionFailure() << testing::PrintToString(hex(actual)) << " is not near "
                                               << testing::PrintToString(hex(expected));
    }
    return testing::AssertionSuccess();
}
