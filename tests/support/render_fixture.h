#pragma once
// Shared set-up of the renderer tests: the real platform start-up on SDL's offscreen driver
// with the game window, its device and the renderer, and read-backs of what was drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "platform/window_state.h"
#include "render/draw_state.h"
#include "render/render_target.h"
#include "render/textures.h"

// Read-backs are device colours: 0xAARRGGBB.
inline constexpr uint32_t opaque_red = 0xFFFF0000u, opaque_green = 0xFF00FF00u, opaque_blue = 0xFF0000FFu,
                          opaque_black = 0xFF000000u, opaque_white = 0xFFFFFFFFu;

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        init_platform();
        set_fullscreen(false);
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override {
        while (bound_fbo) bound_fbo->unbind();
        shutdown_platform();
    }

    // Binds a new target of the size, cleared to transparent black, with the viewport on it.
    void draw_into(FBO& target, int32_t width, int32_t height) {
        target.init(width, height);
        target.bind();
        set_viewport(0, 0, width, height);
        device->clear(CLEAR_TARGET, 0, 0.0f, 0);
    }

    // The pixels of a surface, top row first.
    struct Pixels {
        uint32_t width = 0;
        std::vector<uint32_t> words;
        uint32_t at(int x, int y) const { return words[size_t(y) * width + size_t(x)]; }
    };
    Pixels read(DeviceSurface* surface) {
        Pixels p;
        if (!surface) {
            ADD_FAILURE() << "no surface";
            return p;
        }
        p.width = surface->width();
        p.words.resize(size_t(surface->width()) * surface->height());
        EXPECT_EQ(device->read_render_target(surface, p.words.data(), surface->width() * 4), DEVICE_OK);
        return p;
    }

    // RGBA pixels in memory order from device colours.
    static std::vector<uint8_t> rgba(const std::vector<uint32_t>& colours) {
        std::vector<uint8_t> bytes;
        for (uint32_t c : colours)
            for (int shift : {16, 8, 0, 24}) bytes.push_back(uint8_t(c >> shift));
        return bytes;
    }
};
