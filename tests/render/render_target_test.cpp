// Render targets: registry, bind stack, sizes of 0, device resets and the background copy.
#include <cmath>
#include <string>

#include "platform/log.h"
#include "support/render_fixture.h"
#include "support/stdout_capture.h"

namespace {

using RenderTargetTest = RenderTest;

DeviceSurface* current_render_target() {
    DeviceSurface* surface = nullptr;
    device->get_render_target(0, &surface);
    surface->release();  // the target holds its own reference
    return surface;
}

TEST_F(RenderTargetTest, BindsNestLikeAStackDownToTheBackBuffer) {
    FBO a, b;
    a.init(8, 8);
    b.init(16, 4);
    EXPECT_EQ(a.registry_index + 1, b.registry_index);
    EXPECT_EQ(fbo_registry[a.registry_index], &a);
    // Drawn from without smoothing, like every texture of the game.
    EXPECT_EQ(texture_slot(a.texture_slot).filter, uint32_t(texture_filter_point));
    int width, height;
    a.bind();
    EXPECT_EQ(current_render_target(), a.surface);
    b.bind();
    EXPECT_EQ(current_render_target(), b.surface);
    get_render_target_size(width, height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 4);
    b.unbind();
    EXPECT_EQ(current_render_target(), a.surface);
    a.unbind();
    EXPECT_EQ(current_render_target(), backbuffer_surface);
    get_render_target_size(width, height);
    EXPECT_EQ(width, 854);
    // A target destroyed while bound leaves the stack; the one below is bound again.
    a.bind();
    b.bind();
    b.destroy();
    EXPECT_EQ(bound_fbo, &a);
    EXPECT_EQ(current_render_target(), a.surface);
    a.unbind();
    const int32_t index = a.registry_index;
    a.destroy();
    EXPECT_EQ(fbo_registry[index], nullptr);
    EXPECT_EQ(a.texture_slot, 0u);
    a.destroy();  // nothing left to do
    FBO never_initialised;
    never_initialised.destroy();
    EXPECT_EQ(never_initialised.registry_index, -1);
    // One destroyed below the top leaves the stack too: the top unbinds past it.
    FBO below, top;
    below.init(2, 2);
    top.init(2, 2);
    below.bind();
    top.bind();
    below.destroy();
    top.unbind();
    EXPECT_EQ(bound_fbo, nullptr);
    EXPECT_EQ(current_render_target(), backbuffer_surface);
}

TEST_F(RenderTargetTest, ASizeOf0IsLoggedAndMadeOnePixel) {
    StdoutCapture capture;
    FBO target;
    {
        LogEnabledScope log;
        target.init(0, 5);
        log_flush();
    }
    EXPECT_NE(capture.text().find("FBO init: width is 0\n"), std::string::npos);
    EXPECT_EQ(target.width, 0);
    ASSERT_NE(target.surface, nullptr);
    EXPECT_EQ(target.surface->width(), 1u);
    EXPECT_EQ(target.surface->height(), 5u);
    // Its background copies are always empty, and the offsets stay finite.
    target.bind();
    float offset[4];
    EXPECT_EQ(copy_background_region(0, 0, 1, 5, offset), white_texture_slot);
    EXPECT_EQ(offset[0], 0.0f);
    EXPECT_EQ(offset[2], 0.0f);
    EXPECT_FLOAT_EQ(offset[3], 1.0f);
    target.unbind();
}

TEST_F(RenderTargetTest, AResetGivesEveryTargetItsTextureBackInTheSameSlot) {
    FBO target;
    draw_into(target, 6, 4);
    target.unbind();
    const uint32_t slot = target.texture_slot;
    const int32_t index = target.registry_index;
    release_render_targets_for_reset();
    EXPECT_EQ(target.surface, nullptr);
    EXPECT_EQ(texture_slot(slot).texture, nullptr);
    restore_render_targets_after_reset();
    EXPECT_EQ(target.texture_slot, slot);
    EXPECT_EQ(target.registry_index, index);
    ASSERT_NE(target.surface, nullptr);
    EXPECT_EQ(target.surface->width(), 6u);
    EXPECT_EQ(target.surface->height(), 4u);
    EXPECT_NE(texture_slot(slot).texture, nullptr);
    EXPECT_NE(texture_slot(background_copy_slot).texture, nullptr);

    // A reset of a device that keeps its resources leaves every target as it is.
    ASSERT_NE(device_ex, nullptr);
    DeviceTexture* kept = texture_slot(slot).texture;
    window_state.present_params.presentation_interval = PRESENT_INTERVAL_IMMEDIATE;
    reset_device(false);
    EXPECT_EQ(texture_slot(slot).texture, kept);
}

TEST_F(RenderTargetTest, TheBackgroundCopyTakesTheClampedAreaAndReportsTheUnclampedOne) {
    FBO target;
    draw_into(target, 854, 480);
    device->clear(CLEAR_TARGET, opaque_red, 0.0f, 0);
    float offset[4];
    EXPECT_EQ(copy_background_region(-10, 20, 90, 70, offset), background_copy_slot);
    EXPECT_FLOAT_EQ(offset[0], -10.0f / 854);
    EXPECT_FLOAT_EQ(offset[1], 20.0f / 480);
    EXPECT_FLOAT_EQ(offset[2], 100.0f / 854);
    EXPECT_FLOAT_EQ(offset[3], 50.0f / 480);
    DeviceTexture* copy = texture_slot(background_copy_slot).texture;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 854u) << "the copy has the size of the bound target";
    DeviceSurface* surface = nullptr;
    ASSERT_EQ(copy->get_surface_level(0, &surface), DEVICE_OK);
    Pixels p = read(surface);
    surface->release();
    EXPECT_EQ(p.at(0, 20), opaque_red);
    EXPECT_EQ(p.at(89, 69), opaque_red);
    EXPECT_NE(p.at(90, 69), opaque_red);
    EXPECT_NE(p.at(0, 70), opaque_red);
    EXPECT_NE(p.at(0, 19), opaque_red);

    // Entirely left of or above the target: nothing copied, the white texture stands in.
    EXPECT_EQ(copy_background_region(-50, 10, 0, 20, offset), white_texture_slot);
    EXPECT_FLOAT_EQ(offset[0], -50.0f / 854);
    EXPECT_FLOAT_EQ(offset[2], 50.0f / 854);
    EXPECT_EQ(copy_background_region(10, -30, 20, 0, offset), white_texture_slot);
    EXPECT_FLOAT_EQ(offset[1], -30.0f / 480);

    // Under a target of the same width and another height, the copy takes that size.
    FBO lower;
    draw_into(lower, 854, 100);
    EXPECT_EQ(copy_background_region(0, 0, 10, 10, offset), background_copy_slot);
    ASSERT_NE(texture_slot(background_copy_slot).texture, nullptr);
    EXPECT_EQ(texture_slot(background_copy_slot).texture->height(), 100u);
}

}  // namespace
