// The renderer core on the real device: texture table, quads, scale and origin, presentation.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/display_rect.h"
#include "render/renderer.h"
#include "support/render_fixture.h"
#include "support/stdout_capture.h"

namespace {

using RendererTest = RenderTest;

// Slots 1 and 2 are reserved, so new textures begin after them. Freeing a and then b hands back b
// first, then a, and only then the next unused slot, b + 1.
TEST_F(RendererTest, TheFirstSlotsAreWhiteAndClearAndAFreedSlotIsReusedLastFreedFirst) {
    EXPECT_EQ(clear_texture_slot, 1u);
    EXPECT_EQ(background_copy_slot, 2u);
    EXPECT_NE(texture_slot(white_texture_slot).texture, nullptr);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    const uint32_t a = create_texture(pixel, 1, 1), b = create_texture(pixel, 1, 1);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(texture_slot(a).filter, uint32_t(texture_filter_point));
    EXPECT_EQ(texture_slot(a).address, uint32_t(texture_address_clamp));
    free_texture(a);
    free_texture(b);
    EXPECT_EQ(texture_slot(a).texture, nullptr);
    EXPECT_EQ(create_texture(pixel, 1, 1), b);
    EXPECT_EQ(create_texture(pixel, 1, 1), a);
    EXPECT_EQ(create_texture(pixel, 1, 1), b + 1);
}

TEST_F(RendererTest, AFullTableLogsOnceAndGivesNoTexture) {
    StdoutCapture capture;
    LogEnabledScope log;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    std::vector<uint32_t> made;
    // Textures are made until create_texture returns 0, the value meaning no texture. The last
    // slot handed out is texture_slot_count - 1, and allocate_texture_slot reports a full table
    // with texture_slot_count.
    for (uint32_t slot; (slot = create_texture(pixel, 1, 1)) != 0;) made.push_back(slot);
    EXPECT_EQ(made.back(), texture_slot_count - 1);
    EXPECT_EQ(allocate_texture_slot(), texture_slot_count);
    log_flush();
    const std::string text = capture.text();
    size_t lines = 0;
    for (size_t at = text.find("Max number of textures reached\n"); at != std::string::npos;
         at = text.find("Max number of textures reached\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u);  // one for create_texture, one for allocate_texture_slot
    for (uint32_t slot : made) free_texture(slot);
    // Once every slot made here is freed, creating works again.
    EXPECT_NE(create_texture(pixel, 1, 1), 0u);
}

TEST_F(RendererTest, TextureRectDrawsTheTextureAndMirrorsItWhenTheEdgesAreSwapped) {
    FBO target;
    draw_into(target, 8, 4);
    const std::vector<uint8_t> pixels = rgba({opaque_red, opaque_green});
    const uint32_t slot = create_texture(pixels.data(), 2, 1);
    draw_texture_rect(0, 0, 2, 1, 0xFFFFFFFF, slot);
    // With x1 = 6 and x2 = 4 the texture runs right to left: green lands at x 4 and red at x 5.
    draw_texture_rect(6, 0, 4, 1, 0xFFFFFFFF, slot);  // x1 > x2
    draw_texture_rect(0, 2, 2, 3, 0xFF0000FF, white_texture_slot);  // red in the low byte
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(0, 0), opaque_red);
    EXPECT_EQ(p.at(1, 0), opaque_green);
    EXPECT_EQ(p.at(2, 0), 0u);
    EXPECT_EQ(p.at(4, 0), opaque_green);
    EXPECT_EQ(p.at(5, 0), opaque_red);
    EXPECT_EQ(p.at(0, 1), 0u);
    EXPECT_EQ(p.at(0, 2), opaque_red);
    EXPECT_EQ(p.at(1, 2), opaque_red);
    EXPECT_EQ(p.at(2, 2), 0u);
    EXPECT_EQ(p.at(0, 3), 0u);
}

TEST_F(RendererTest, ScaleAndOriginMapGameCoordinatesToTargetPixels) {
    FBO target;
    draw_into(target, 16, 16);
    draw_scale = 2;
    draw_origin_x = 1;
    draw_origin_y = -1;
    // The origin moves the rectangle to (2, 1)..(3, 2), and a scale of 2 doubles it to target
    // pixels (4, 2)..(6, 4). The loop checks that exactly this 2 x 2 block is white.
    draw_texture_rect(1, 2, 2, 3, 0xFFFFFFFF, white_texture_slot);  // (2, 1)..(3, 2) in the target's game pixels
    // These are globals, so they are set back before anything else draws.
    draw_scale = 1;
    draw_origin_x = draw_origin_y = 0;
    Pixels p = read(target.surface);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(p.at(x, y), (x >= 4 && x < 6 && y >= 2 && y < 4) ? opaque_white : 0u) << x << "," << y;
}

TEST_F(RendererTest, TranslucentDrawsBlendOverWhatIsThere) {
    FBO target;
    draw_into(target, 2, 2);
    draw_texture_rect(0, 0, 2, 2, 0xFF0000FF, white_texture_slot);
    // Alpha 0x80 is 128 of 255. Blue becomes 255 * 128 / 255 = 128 and red keeps 255 * 127 / 255 =
    // 127, each checked to within 1.
    draw_texture_rect(0, 0, 1, 1, 0x80FF0000, white_texture_slot);  // half blue
    const uint32_t mixed = read(target.surface).at(0, 0);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(double(mixed >> 16 & 0xFF), 127, 1);
    EXPECT_NEAR(double(mixed & 0xFF), 128, 1);
}

// The game picture is presented letter-boxed into the window on black.
struct PresentCase {
    // These are the window size, the mode given to update_display_rect and the expected picture
    // edges, with x2 and y2 just past the last picture pixel.
    int window_width, window_height, mode;
    int x1, y1, x2, y2;
};

TEST_F(RendererTest, ThePictureIsPresentedLetterBoxed) {
    // In both cases the 854 x 480 picture is drawn at its own size and centred. The side bars are
    // (1000 - 854) / 2 = 73 wide, giving 73..927. In the 1000-high window the bars above and below
    // are (1000 - 480) / 2 = 260 tall, giving 260..740.
    const PresentCase cases[] = {
        {1000, 480, 0, 73, 0, 927, 480},
        {1000, 1000, 1, 73, 260, 927, 740},
    };
    for (const PresentCase& c : cases) {
        SDL_SetWindowSize(window_state.window, c.window_width, c.window_height);
        begin_frame();
        update_display_rect(-1, -1, c.window_width, c.window_height, c.mode, 1);
        clear_render_target(opaque_red);
        // The game picture is unbound so that it can be drawn from as a texture into
        // window_picture.
        game_target.unbind();
        // The offscreen driver keeps the window's surface at its first size, so a target of the
        // window's size stands in for the back buffer.
        FBO window_picture;
        window_picture.init(c.window_width, c.window_height);
        window_picture.bind();
        present_game_texture(game_target.texture_slot);
        Pixels p = read(window_picture.surface);
        window_picture.unbind();
        device->end_scene();
        ASSERT_EQ(p.width, uint32_t(c.window_width));
        const int mid_x = (c.x1 + c.x2) / 2, mid_y = (c.y1 + c.y2) / 2;
        EXPECT_EQ(p.at(c.x1, mid_y), opaque_red) << c.mode;
        EXPECT_EQ(p.at(c.x2 - 1, mid_y), opaque_red) << c.mode;
        EXPECT_EQ(p.at(c.x1 - 1, mid_y), opaque_black) << c.mode;
        EXPECT_EQ(p.at(c.x2, mid_y), opaque_black) << c.mode;
        EXPECT_EQ(p.at(mid_x, c.y1), opaque_red) << c.mode;
        EXPECT_EQ(p.at(mid_x, c.y2 - 1), opaque_red) << c.mode;
        // Black is checked beyond an edge only where a border exists: with a 480-high window the
        // picture fills the height.
        if (c.y1 > 0) {
            EXPECT_EQ(p.at(mid_x, c.y1 - 1), opaque_black) << c.mode;
        }
        if (c.y2 < c.window_height) {
            EXPECT_EQ(p.at(mid_x, c.y2), opaque_black) << c.mode;
        }
    }
}

}  // namespace
