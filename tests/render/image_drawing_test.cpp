// Drawing an Image: around its hot spot, scaled, turned, mirrored, and a region of it.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/image.h"
#include "support/render_fixture.h"

namespace {

class ImageDrawingTest : public RenderTest {
protected:
    void TearDown() override {
        for (Image& image : images) image.unload();
        RenderTest::TearDown();
    }

    // An image outside the bank with the given pixels (device colours, rows top first).
    Image& make(int16_t width, int16_t height, int16_t hot_x, int16_t hot_y, const std::vector<uint32_t>& colours) {
        Image& image = images.emplace_back();
        image.width = width;
        image.height = height;
        image.hot_spot_x = hot_x;
        image.hot_spot_y = hot_y;
        const std::vector<uint8_t> bytes = rgba(colours);
        image.pixels = static_cast<unsigned char*>(std::malloc(bytes.size()));
        std::memcpy(image.pixels, bytes.data(), bytes.size());
        return image;
    }

    // The columns of a row that are not empty, as [first, last + 1).
    static std::pair<int, int> span(const Pixels& p, int y) {
        int first = -1, end = -1;
        for (int x = 0; x < int(p.width); ++x)
            if (p.at(x, y) != 0) {
                if (first < 0) first = x;
                end = x + 1;
            }
        return {first, end};
    }

    std::vector<Image> images = std::vector<Image>();
    FBO target;
};

TEST_F(ImageDrawingTest, PlainAndScaledDrawsSitAroundTheHotSpot) {
    images.reserve(4);
    draw_into(target, 128, 128);
    Image& square = make(10, 10, 5, 5, std::vector<uint32_t>(100, opaque_white));
    square.draw(100, 100, 0xFFFFFFFF, 0, 1, 1);
    square.draw(30, 30, 0xFFFFFFFF, 0, 1.5f, 1.5f);  // edges snapped: 15 pixels from x - 7
    square.draw(60, 60, 0xFFFFFFFF, 0, 0, 1);        // a scale of 0 draws nothing
    square.draw(60, 60, 0xFFFFFFFF, 0, 1, -1);
    Pixels p = read(target.surface);
    EXPECT_EQ(span(p, 100), std::make_pair(95, 105));
    EXPECT_EQ(p.at(100, 94), 0u);
    EXPECT_EQ(p.at(100, 95), opaque_white);
    EXPECT_EQ(p.at(100, 104), opaque_white);
    EXPECT_EQ(p.at(100, 105), 0u);
    EXPECT_EQ(span(p, 30), std::make_pair(23, 38));
    EXPECT_EQ(span(p, 60), std::make_pair(-1, -1));
}

TEST_F(ImageDrawingTest, TurnedDrawsGoCounterClockwiseAndMirroredOnesSwapLeftAndRight) {
    images.reserve(4);
    draw_into(target, 32, 32);
    // Left half red, right half green.
    Image& bar = make(4, 2, 0, 0, {opaque_red, opaque_red, opaque_green, opaque_green,
                                   opaque_red, opaque_red, opaque_green, opaque_green});
    bar.draw(10, 10, 0xFFFFFFFF, 90, 1, 1);  // local (1, 0) lands at (x, y - 1): the bar points up
    bar.draw_flipped(20, 20, 0xFFFFFFFF, 0, 1, 1);
    bar.draw_flipped(20, 25, 0xFFFFFFFF, 0, 1, 0);  // still drawn: degenerate, nothing shows
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(10, 9), opaque_red);
    EXPECT_EQ(p.at(11, 8), opaque_red);
    EXPECT_EQ(p.at(10, 7), opaque_green);
    EXPECT_EQ(p.at(11, 6), opaque_green);
    EXPECT_EQ(p.at(10, 10), 0u);
    EXPECT_EQ(p.at(12, 8), 0u);
    EXPECT_EQ(p.at(10, 5), 0u);
    EXPECT_EQ(p.at(20, 20), opaque_green);
    EXPECT_EQ(p.at(21, 20), opaque_green);
    EXPECT_EQ(p.at(22, 21), opaque_red);
    EXPECT_EQ(p.at(23, 21), opaque_red);
    EXPECT_EQ(p.at(24, 20), 0u);
}

TEST_F(ImageDrawingTest, ARegionIsDrawnOneToOneFromItsCorner) {
    images.reserve(4);
    draw_into(target, 16, 16);
    Image& quarters = make(2, 2, 1, 1, {opaque_red, opaque_green, opaque_blue, opaque_white});
    quarters.draw_region(5, 5, 1, 0, 1, 2, 0xFFFFFFFF);  // the right column
    // Of an image wider than high: a pixel of the bottom row.
    Image& rows = make(4, 2, 0, 0, {opaque_red, opaque_red, opaque_red, opaque_red,
                                    opaque_green, opaque_green, opaque_green, opaque_green});
    rows.draw_region(8, 5, 2, 1, 1, 1, 0xFFFFFFFF);
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(8, 5), opaque_green);
    EXPECT_EQ(p.at(8, 6), 0u);
    EXPECT_EQ(p.at(5, 5), opaque_green);
    EXPECT_EQ(p.at(5, 6), opaque_white);
    EXPECT_EQ(p.at(4, 5), 0u);
    EXPECT_EQ(p.at(6, 5), 0u);
    EXPECT_EQ(p.at(5, 7), 0u);
}

TEST_F(ImageDrawingTest, AnImageWithoutPixelsOrTextureDrawsNothing) {
    draw_into(target, 8, 8);
    Image empty{};
    empty.width = empty.height = 4;
    empty.draw(2, 2, 0xFFFFFFFF, 0, 1, 1);
    empty.draw_flipped(2, 2, 0xFFFFFFFF, 30, 2, 2);
    empty.draw_region(0, 0, 0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(empty.texture, 0);
    for (uint32_t word : read(target.surface).words) ASSERT_EQ(word, 0u);
}

TEST_F(ImageDrawingTest, LinearFilteringFollowsTheFlagAtOnceAndUnloadingFreesTheTexture) {
    images.reserve(1);
    draw_into(target, 16, 4);
    Image& image = make(2, 1, 0, 0, {opaque_red, opaque_green});
    image.set_linear_filter(true);
    image.upload();
    ASSERT_NE(image.texture, 0);
    EXPECT_EQ(texture_slot(uint32_t(image.texture)).filter, uint32_t(texture_filter_linear));
    // Stretched eight times: smoothed between the two pixels, then sharp again.
    image.draw(0, 0, 0xFFFFFFFF, 0, 8, 1);
    image.set_linear_filter(false);
    EXPECT_EQ(texture_slot(uint32_t(image.texture)).filter, uint32_t(texture_filter_point));
    image.draw(0, 2, 0xFFFFFFFF, 0, 8, 1);
    Pixels p = read(target.surface);
    const uint32_t smoothed = p.at(7, 0);
    EXPECT_NE(smoothed >> 16 & 0xFF, 0u) << std::hex << smoothed;
    EXPECT_NE(smoothed >> 8 & 0xFF, 0u) << std::hex << smoothed;
    EXPECT_EQ(p.at(7, 2), opaque_red);
    EXPECT_EQ(p.at(8, 2), opaque_green);
    // Unloaded, the image gives its slot back: the next texture takes it.
    const uint32_t slot = uint32_t(image.texture);
    image.unload();
    const unsigned char pixel[4] = {0, 0, 0, 255};
    EXPECT_EQ(create_texture(pixel, 1, 1), slot);
}

}  // namespace
