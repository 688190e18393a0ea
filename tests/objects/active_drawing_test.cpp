// Active instances drawn by the real renderer and read back: frame pixels around the hot spot,
// mirrored draws, replaced frames, and turned or scaled draws against the collision shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "objects/sprite_fixture.h"
#include "frame/frame_drawing.h"
#include "support/render_fixture.h"
#include "support/runtime_fixture.h"

namespace {

class ActiveDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        frame.with_layers(1);
    }
    void TearDown() override {
        frame.clear();
        RenderTest::TearDown();
    }

    Active* add(SpriteClass& sprite, int32_t x, int32_t y, int32_t type_id = 2) {
        return static_cast<Active*>(frame.add_instance(sprite.create(x, y, type_id), 0));
    }

    // Animation 0 of the sprite with that many 8 x 6 frames, each with its hot spot on (2, 1).
    static void add_frames(SpriteClass& sprite, int frames) {
        sprite.add(0, {.frames = frames});
        for (int f = 0; f < frames; ++f) {
            Image* image = sprite.frame_image(0, 0, f);
            image->hot_spot_x = 2;
            image->hot_spot_y = 1;
        }
    }

    // Gives a fixture image new pixels before its first draw: colour_at(x, y) in device colours.
    template <class ColourAt>
    static void paint(Image* image, ColourAt colour_at) {
        std::vector<uint32_t> colours;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) colours.push_back(colour_at(x, y));
        const std::vector<uint8_t> bytes = rgba(colours);
        std::copy(bytes.begin(), bytes.end(), image->pixels);
    }
    // Left half red, right half green.
    static void paint_halves(Image* image) {
        const int half = image->width / 2;
        paint(image, [half](int x, int) { return x < half ? opaque_red : opaque_green; });
    }

    // The smallest box holding every drawn pixel.
    static Box drawn_box(const Pixels& p) {
        Box b{1 << 30, 1 << 30, -1, -1};
        const int height = int(p.words.size() / p.width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < int(p.width); ++x)
                if (p.at(x, y) != 0)
                    b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x + 1), std::max(b.y2, y + 1)};
        return b;
    }

    TestFrame frame;
    FBO target;
};

TEST_F(ActiveDrawingTest, TheFrameDrawingShowsTheCurrentFramesPixelsAroundTheHotSpot) {
    SpriteClass sprite(1);
    add_frames(sprite, 2);
    paint_halves(sprite.frame_image(0, 0, 0));
    paint(sprite.frame_image(0, 0, 1), [](int, int) { return opaque_blue; });
    Active* a = add(sprite, 60, 100);
    draw_into(target, 128, 128);
    frame.background_colour = 0xFF000000;
    frame.camera_x = 40;  // the position is 20 on the screen: the 8 x 6 image spans 18..25, 99..104

    draw_frame(&frame);
    Pixels p = read(target.surface);
    struct Case {
        int x, y;
        uint32_t colour;
    } first[] = {{18, 99, opaque_red},   {21, 104, opaque_red},   {22, 99, opaque_green}, {25, 104, opaque_green},
                 {17, 99, opaque_black}, {26, 104, opaque_black}, {18, 98, opaque_black}, {25, 105, opaque_black}};
    for (auto c : first) EXPECT_EQ(p.at(c.x, c.y), c.colour) << c.x << "," << c.y;

    a->update();  // speed 100: frame 1
    ASSERT_EQ(a->get_frame(), 1);
    draw_frame(&frame);
    p = read(target.surface);
    EXPECT_EQ(p.at(18, 99), opaque_blue);
    EXPECT_EQ(p.at(25, 104), opaque_blue);
    EXPECT_EQ(p.at(26, 104), opaque_black);
}

TEST_F(ActiveDrawingTest, AMirroredDrawSwapsTheHalvesInsideTheSameBox) {
    SpriteClass sprite(1);
    add_frames(sprite, 1);
    Image* image = sprite.frame_image(0, 0, 0);
    paint_halves(image);
    Active* a = add(sprite, 10, 10);
    draw_into(target, 64, 64);
    a->draw_image_flip(image, 10, 10, 0xFFFFFFFF, 0, 1, 1, true);
    a->draw_image_flip(image, 40, 30, 0xFFFFFFFF, 0, 2, 2, true);  // 16 x 12 from (36, 28)
    Pixels p = read(target.surface);
    struct Case {
        int x, y;
        uint32_t colour;
    } cases[] = {
        {8, 9, opaque_green},   {11, 14, opaque_green}, {12, 9, opaque_red},  {15, 14, opaque_red},
        {7, 9, 0},              {16, 9, 0},             {8, 8, 0},            {8, 15, 0},
        {37, 29, opaque_green}, {42, 38, opaque_green}, {45, 29, opaque_red}, {50, 38, opaque_red},
        {35, 33, 0},            {52, 33, 0},            {40, 27, 0},          {40, 40, 0},
    };
    for (auto c : cases) EXPECT_EQ(p.at(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(ActiveDrawingTest, AReplacedFrameChangesTheDrawnPixelsOfThatClassOnly) {
    PngFolder files;
    // 4 x 3: the left column blue, the rest white.
    std::vector<uint32_t> words;
    for (int i = 0; i < 12; ++i) words.push_back(i % 4 == 0 ? 0xFFFF0000u : 0xFFFFFFFFu);
    RuntimeString picture = files.write("picture.png", 4, 3, words);
    SpriteClass replaced(1), other(1);
    replaced.add(0, {.frames = 1});
    other.add(0, {.frames = 1});
    paint(replaced.frame_image(0, 0, 0), [](int, int) { return opaque_red; });
    paint(other.frame_image(0, 0, 0), [](int, int) { return opaque_red; });
    Active* a1 = add(replaced, 10, 10, 10);
    Active* a2 = add(replaced, 30, 10, 10);
    Active* b = add(other, 50, 10, 11);
    draw_into(target, 64, 32);
    auto draw_all = [&] {
        device->clear(CLEAR_TARGET, 0, 0.0f, 0);
        for (Active* a : {a1, a2, b}) a->draw();
        return read(target.surface);
    };
    Pixels before = draw_all();
    for (int x : {10, 17, 30, 37, 50, 57}) EXPECT_EQ(before.at(x, 10), opaque_red) << x;

    a1->replace_frame(picture, 0, 0, 0, 0, 0, 0, 0, 0);
    Pixels after = draw_all();
    for (int x : {10, 30}) {
        EXPECT_EQ(after.at(x, 10), opaque_blue) << x;
        EXPECT_EQ(after.at(x, 12), opaque_blue) << x;
        EXPECT_EQ(after.at(x + 1, 10), opaque_white) << x;
        EXPECT_EQ(after.at(x + 3, 12), opaque_white) << x;
        EXPECT_EQ(after.at(x + 4, 10), 0u) << x << ": the new picture is 4 wide";
        EXPECT_EQ(after.at(x, 13), 0u) << x << ": and 3 high";
    }
    EXPECT_EQ(after.at(50, 10), opaque_red) << "another class keeps its frame";
    EXPECT_EQ(after.at(57, 15), opaque_red);
}

TEST_F(ActiveDrawingTest, TurnedAndScaledDrawsLandOnTheCollisionShape) {
    SpriteClass sprite(1);
    add_frames(sprite, 1);
    Image* image = sprite.frame_image(0, 0, 0);
    // A clear 5 x 4 notch in the top-left corner: a turn or a mirror the wrong way puts it
    // several pixels away from where the collision mask has it.
    paint(image, [](int x, int y) { return x < 5 && y < 4 ? 0u : opaque_white; });
    Active* a = add(sprite, 32, 32);
    auto hits = [&](int32_t x, int32_t y) {
        CollisionShape probe(nullptr, shape_kind_probe, shape_box_only);
        probe.set_box({x, y, x + 1, y + 1});
        return CollisionShape::overlaps(&a->shape, &probe);
    };
    // The mask is read at the top-left corner of each pixel, and its image coordinates are
    // truncated toward zero, so its outline may sit a pixel off the drawn one after a quarter
    // turn or a whole scale, and two at other angles; no more.
    struct Case {
        float angle, scale;
        bool quarter;  // a quarter turn and a whole scale: the drawn box is the shape's box
    } cases[] = {{90, 1, true}, {0, 2, true},      {180, 1, true},  {270, 1, true},
                 {90, 2, true}, {30, 1.5f, false}, {225, 1, false}, {300, 0.5f, false}};
    for (auto c : cases) {
        a->set_angle(c.angle, false);
        a->set_scale(c.scale, false);
        FBO turned;
        draw_into(turned, 64, 64);
        a->draw();
        Pixels p = read(turned.surface);
        turned.unbind();
        if (c.quarter) {
            EXPECT_EQ(drawn_box(p), a->shape.box()) << c.angle << " " << c.scale;
        }
        const int slack = c.quarter ? 1 : 2;
        auto near = [slack](int x, int y, auto&& test) {
            for (int dy = -slack; dy <= slack; ++dy)
                for (int dx = -slack; dx <= slack; ++dx)
                    if (test(x + dx, y + dy)) return true;
            return false;
        };
        auto drawn = [&](int x, int y) { return p.at(x, y) != 0; };
        int stray = 0;
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x)
                if ((drawn(x, y) && !near(x, y, hits)) || (hits(x, y) && !near(x, y, drawn))) ++stray;
        EXPECT_EQ(stray, 0) << c.angle << " " << c.scale << ": pixels farther than " << slack
                            << " from the collision shape";
    }
}

}  // namespace
