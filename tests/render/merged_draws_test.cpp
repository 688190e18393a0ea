// The device merges consecutive draws of the same state into one GL draw: a scene that mixes
// images, effects with their constants and blend modes, a render target drawn into and drawn
// from, a background copy, a sampler change and a texture rewritten between two of its draws
// gives the same picture merged as drawn one quad at a time.
#include <cstring>

#include "platform/device/opengl/gl_device.h"
#include "render/effect_table.h"
#include "render/render_target.h"
#include "render/shader_fixture.h"
#include "frame/frame_object.h"

namespace {

class MergedDrawsTest : public ShaderTest {
protected:
    void TearDown() override {
        set_opengl_draw_merging(true);
        ShaderTest::TearDown();
    }

    // A 4 x 4 image of distinct colours, shaded by `seed`.
    static uint32_t make_image(int seed) {
        unsigned char pixels[4 * 4 * 4];
        for (int i = 0; i < 16; ++i) {
            pixels[4 * i] = uint8_t(seed * 70 + i * 13);
            pixels[4 * i + 1] = uint8_t(seed * 30 + i * 7);
            pixels[4 * i + 2] = uint8_t(255 - i * 11);
            pixels[4 * i + 3] = uint8_t(i % 4 == 3 ? 128 : 255);
        }
        return create_texture(pixels, 4, 4);
    }

    static void rewrite(uint32_t slot, uint32_t colour) {
        DeviceTexture* texture = texture_slot(slot).texture;
        void* bits = nullptr;
        uint32_t pitch = 0;
        ASSERT_EQ(texture->lock_rect(&bits, &pitch), DEVICE_OK);
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t x = 0; x < 4; ++x) std::memcpy(static_cast<char*>(bits) + row * pitch + x * 4, &colour, 4);
        texture->unlock_rect();
    }

    static void draw_with_effect(int32_t effect, EffectBox* box, int32_t x, int32_t y, uint32_t slot) {
        current_effect = effect;
        apply_effect(effect, box, 40, 40);
        draw_texture_rect(x, y, x + 40, y + 40, 0xFFFFFFFF, slot);
        current_effect = 0;
    }

    // Draws the scene into the game picture and reads it back; `draws` gets the GL draws made.
    std::vector<uint32_t> draw_scene(uint64_t& draws) {
        const uint64_t before = opengl_draw_count();
        clear_render_target(0xFF000000);
        const uint32_t a = make_image(1), b = make_image(2), c = make_image(3);
        fill(0, 0, 854, 240, 0xFF3C6E14);

        // Runs of one image, interrupted by another, in colours and with alpha.
        for (int i = 0; i < 12; ++i) {
            const int32_t x = 10 + i * 30;
            draw_texture_rect(x, 10, x + 40, 50, i % 2 ? 0x80FFFFFF : 0xFF40C0FF, i == 5 || i == 9 ? b : a);
        }
        // Constants of one program: the same values twice, then others.
        EffectParameters params;
        for (auto& e : params.entries) e = {-1, 0};
        params.set("fFade", 5, 0.25);
        params.set("fC", 2, double(int32_t(0xFF2080C0)));
        EffectBox box{&params, 0, 0, 0, 0};
        draw_with_effect(13, &box, 10, 70, a);
        draw_with_effect(13, &box, 60, 70, a);
        params.set("fFade", 5, 0.75);
        draw_with_effect(13, &box, 110, 70, a);
        // The image through s1, a blend mode, then default draws again.
        draw_with_effect(1, nullptr, 160, 70, b);
        draw_with_effect(32, nullptr, 200, 70, c);
        draw_with_effect(113, nullptr, 230, 80, a);
        draw_texture_rect(280, 70, 320, 110, 0xFFFFFFFF, c);

        // A texture drawn, rewritten and drawn again.
        draw_texture_rect(340, 70, 380, 110, 0xFFFFFFFF, c);
        rewrite(c, 0xFF0000FF);
        draw_texture_rect(390, 70, 430, 110, 0xFFFFFFFF, c);

        // A target drawn into, drawn from, drawn into again and drawn from again.
        FBO target;
        target.init(64, 64);
        for (int pass = 0; pass < 2; ++pass) {
            target.bind();
            set_viewport(0, 0, 64, 64);
            if (pass == 0) clear_render_target(0x00000000);
            draw_texture_rect(pass * 20, 0, pass * 20 + 30, 30, 0xFFFFFFFF, a);
            draw_texture_rect(pass * 20 + 10, 20, pass * 20 + 50, 60, 0xC0FFFFFF, b);
            target.unbind();
            set_viewport(0, 0, 854, 480);
            draw_texture_rect(10 + pass * 80, 130, 74 + pass * 80, 194, 0xFFFFFFFF, target.texture_slot);
        }

        // A smaller viewport for some draws.
        draw_texture_rect(500, 130, 540, 170, 0xFFFFFFFF, b);
        set_viewport(427, 0, 427, 240);
        draw_texture_rect(500, 130, 540, 170, 0xFFFFFFFF, b);
        set_viewport(0, 0, 854, 480);

        // Linear filtering on an image between draws of it.
        draw_texture_rect(200, 130, 260, 190, 0xFFFFFFFF, a);
        set_texture_filter(a, texture_filter_linear);
        draw_texture_rect(270, 130, 330, 190, 0xFFFFFFFF, a);
        set_texture_filter(a, texture_filter_point);

        // An effect over what was just drawn, through a copy of the background, twice over
        // the same place: the second copy holds what the first draw made.
        draw_texture_rect(340, 130, 400, 190, 0xFFFFFFFF, b);
        EffectBox copy_box{nullptr, 350, 140, 420, 180};
        for (int i = 0; i < 2; ++i) {
            current_effect = 14;
            apply_effect(14, &copy_box, 70, 40);
            draw_texture_rect(350, 140, 380 + i * 40, 180, 0xFFFFFFFF, white_texture_slot);
            current_effect = 0;
        }
        draw_texture_rect(430, 130, 470, 170, 0xFFFFFFFF, b);

        std::vector<uint32_t> pixels = read_target();
        free_texture(c);
        free_texture(b);
        free_texture(a);
        draws = opengl_draw_count() - before;
        return pixels;
    }
};

TEST_F(MergedDrawsTest, AMixedSceneIsTheSameMergedAndOneQuadAtATime) {
    add_pixel_shader(13, "ps_2_0\ndef c7, 1, 1, 1, 1\nmov r0, c1\nmov r0.x, c0.x\nmov r0.w, c7.w\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::float4, "$fFade", 0}, {ShaderSymbolSpec::float4, "$fC", 1}});
    add_pixel_shader(91, "ps_2_0\ndcl t0.xy\ndcl_2d s1\ntexld r0, t0, s1\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::sampler2d, "$texture", 1}});
    add_background_inverter();
    start();

    uint64_t merged_draws = 0, single_draws = 0;
    const std::vector<uint32_t> merged = draw_scene(merged_draws);
    set_opengl_draw_merging(false);
    const std::vector<uint32_t> single = draw_scene(single_draws);

    ASSERT_EQ(merged.size(), single.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < merged.size(); ++i)
        if (merged[i] != single[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at x " << first % 854 << ", y " << first / 854;
    EXPECT_LT(merged_draws, single_draws);
    // The rewritten texture shows its old pixels in the draw before the rewrite.
    EXPECT_FALSE(near_colour(at(merged, 360, 90), 0xFFFF0000));
    EXPECT_TRUE(near_colour(at(merged, 410, 90), 0xFFFF0000));
}

}  // namespace
