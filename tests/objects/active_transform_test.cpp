/*
 * Tests how an Active's angle and scales reshape its collision shape and action point, and how
 * drawing and frame replacement pick the image. SpriteScene puts instances of a one-animation
 * class with 8 x 6 frames into a one-layer frame. set_angle and the scale setters update the
 * ImageShape, whose box, hot spot and inverse matrix (32768 standing for 1) are read back.
 * NotedDraws points the global noted_image_draws at a vector, so each draw() call is recorded and
 * compared. The replace_frame tests write PNG files and compare the loaded images by pointer with
 * load_image_file's cached result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "objects/sprite_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/draw_state.h"
#include "render/image_files.h"
#include "support/runtime_fixture.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {
// A sprite class of one animation with 8 x 6 frames, and a frame with one layer to put it in.
struct SpriteScene {
    TestFrame frame;
    SpriteClass sprite{1};
    // Only frame 0 gets the hot spot and action point; frame 1 keeps the fixture's own.
    SpriteScene(int16_t hot_x = 0, int16_t hot_y = 0, int16_t action_x = 0, int16_t action_y = 0) {
        frame.with_layers(1);
        sprite.add(0, {.frames = 2});
        Image* first = sprite.frame_image(0, 0, 0);
        first->hot_spot_x = hot_x;
        first->hot_spot_y = hot_y;
        first->action_x = action_x;
        first->action_y = action_y;
    }
    Active* add(int32_t x, int32_t y, int32_t type_id = 2) {
        return static_cast<Active*>(frame.add_instance(sprite.create(x, y, type_id), 0));
    }
};

TEST(ActiveTransform, AnglesAreReducedAndExactAtTheQuadrants) {
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    struct Case {
        float asked, stored, cos, sin;
    } cases[] = {
        {-90, 270, 0, -1}, {360, 0, 1, 0}, {90, 90, 0, 1}, {180, 180, -1, 0}, {450, 90, 0, 1}, {-720, 0, 1, 0},
        {45, 45, std::cos(float(45 / 57.29577951308232)), std::sin(float(45 / 57.29577951308232))},
    };
    // 45 degrees goes to radians in double and is rounded to float before cos and sin, which the
    // expected values mirror; the quadrant cases expect exact 0 and ±1.
    for (auto c : cases) {
        a->set_angle(c.asked, false);
        EXPECT_EQ(a->get_angle(), c.stored) << c.asked;
        EXPECT_EQ(a->shape.angle, c.stored) << c.asked;
        EXPECT_EQ(a->shape.cos, c.cos) << c.asked;
        EXPECT_EQ(a->shape.sin, c.sin) << c.asked;
    }
    // In float, 360 - 1e-6 rounds to 360, so the bounds check that the stored angle still lands in
    // [0, 360); passing true also sets active_resample.
    a->set_angle(-1e-6f, true);
    EXPECT_GE(a->get_angle(), 0.0f);
    EXPECT_LT(a->get_angle(), 360.0f);
    EXPECT_TRUE(a->active_flags & active_resample);
}

TEST(ActiveTransform, ScalesAreNeverNegative) {
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    // A negative scale is stored as 0 on both axes, and the shape stays transformed with zero
    // width.
    a->set_scale(-2, false);
    EXPECT_EQ(a->x_scale, 0.0f);
    EXPECT_EQ(a->y_scale, 0.0f);
    EXPECT_EQ(a->shape.kind, shape_kind_transformed);
    EXPECT_EQ(a->shape.width, 0) << "a zero scale leaves an empty shape";
    // NaN also becomes 0 on the x axis; the y setter then changes y only.
    a->set_x_scale(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ(a->x_scale, 0.0f);
    a->set_y_scale(3, false);
    EXPECT_EQ(a->y_scale, 3.0f);
    EXPECT_EQ(a->x_scale, 0.0f);
    a->set_angle(30, false);  // turned with a zero scale: still no overflow
    EXPECT_EQ(a->shape.kind, shape_kind_transformed);
}

TEST(ActiveTransform, ShapeFollowsScaleAndTheGridSeesIt) {
    SpriteScene scene(2, 1);
    Active* a = scene.add(100, 50);
    EXPECT_EQ(a->shape.kind, shape_kind_mask);
    // Hot spot (2, 1) at (100, 50): the 8 x 6 box runs from 98 to 106 and from 49 to 55.
    EXPECT_EQ(a->shape.box(), (Box{98, 49, 106, 55}));
    EXPECT_EQ(a->shape.hot_x, 2);

    a->set_scale(2, false);
    EXPECT_EQ(a->shape.kind, shape_kind_transformed);
    EXPECT_EQ(a->shape.box(), (Box{96, 48, 112, 60})) << "double size around the doubled hot spot";
    EXPECT_EQ(a->shape.hot_x, 4);
    EXPECT_EQ(a->shape.hot_y, 2);
    // Scale 2 halves the inverse: 0.5 in units where 32768 is 1 gives 16384, with no cross terms
    // while unturned.
    EXPECT_EQ(a->shape.inverse_a, 16384);
    EXPECT_EQ(a->shape.inverse_c, 16384);
    EXPECT_EQ(a->shape.inverse_b, 0);
    EXPECT_EQ(a->shape.inverse_d, 0);

    // Back at scale 1, the shape returns to the plain mask kind.
    a->set_scale(1, false);
    EXPECT_EQ(a->shape.kind, shape_kind_mask);
    EXPECT_EQ(a->shape.box(), (Box{98, 49, 106, 55}));
    a->set_x_scale(2, false);  // each axis on its own
    EXPECT_EQ(a->shape.box(), (Box{96, 49, 112, 55}));
    a->set_y_scale(3, false);
    // A y scale of 3 makes hot_y 3 and the height 18: from 50 - 3 = 47 to 65.
    EXPECT_EQ(a->shape.box(), (Box{96, 47, 112, 65}));

    SpriteClass boxed(1);
    boxed.add(0);
    // The last create argument gives a class whose shape is only the image box.
    Active* b = static_cast<Active*>(scene.frame.add_instance(boxed.create(250, 0, 3, 0, true), 0));
    EXPECT_EQ(b->shape.kind, shape_kind_image_box);
    Layer& layer = scene.frame.layers[0];
    std::vector<FrameObject*> found;
    Layer::collect_drawable(&layer.grid, found, {300, 0, 310, 10});
    EXPECT_TRUE(found.empty());
    b->set_scale(10, false);  // 250..330: now in the next grid cell too
    // found is not cleared between calls, but it is empty after the first, so the second result is
    // the instance alone.
    Layer::collect_drawable(&layer.grid, found, {300, 0, 310, 10});
    EXPECT_EQ(found, (std::vector<FrameObject*>{b}));
}

TEST(ActiveTransform, QuarterTurnsAreExact) {
    SpriteScene scene;
    Active* a = scene.add(100, 100);
    struct Case {
        float angle;
        int32_t offset_x, offset_y, width, height, a, b, c, d;
    } cases[] = {
        {90, 0, -8, 6, 8, 0, 32768, 0, 32768},
        {180, -8, -6, 8, 6, -32768, 0, -32768, 0},
        {270, -6, 0, 6, 8, 0, -32768, 0, -32768},
    };
    // With hot spot (0, 0) at (100, 100), a 90 degree turn makes the 8 x 6 image 6 x 8 above the
    // position, so the box offset is (0, -8); the other turns move it left, up or both.
    for (auto c : cases) {
        a->set_angle(c.angle, false);
        const ImageShape& s = a->shape;
        EXPECT_EQ(s.kind, shape_kind_transformed);
        EXPECT_EQ((std::vector<int32_t>{s.box_offset_x, s.box_offset_y, s.width, s.height}),
                  (std::vector<int32_t>{c.offset_x, c.offset_y, c.width, c.height}))
            << c.angle;
        EXPECT_EQ((std::vector<int32_t>{s.inverse_a, s.inverse_b, s.inverse_c, s.inverse_d}),
                  (std::vector<int32_t>{c.a, c.b, c.c, c.d}))
            << c.angle;
        // The hot spot (0, 0) stays on the position.
        EXPECT_EQ(s.x1 + s.hot_x, 100);
        EXPECT_EQ(s.y1 + s.hot_y, 100);
    }
}

TEST(ActiveTransform, PixelCollisionFollowsTheTurnedImage) {
    SpriteScene scene;
    Image* image = scene.sprite.frame_image(0, 0, 0);
    // Rows are 8 pixels of 4 bytes; zeroing byte 3, the alpha, for x 0..3 clears the left half.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) image->pixels[(size_t(y) * 8 + size_t(x)) * 4 + 3] = 0;  // left half clear
    Active* a = scene.add(100, 100);
    auto hits = [&](int32_t x, int32_t y) {
        CollisionShape probe(nullptr, shape_kind_probe, shape_box_only);
        probe.set_box({x, y, x + 1, y + 1});
        return CollisionShape::overlaps(&a->shape, &probe);
    };
    // Unturned, the box spans 100..108 by 100..106: (101, 101) is in the clear half and (105, 101)
    // in the opaque one.
    EXPECT_FALSE(hits(101, 101));
    EXPECT_TRUE(hits(105, 101));
    // A quarter turn counter-clockwise puts the clear half at the bottom of the 6 x 8 box.
    a->set_angle(90, false);
    ASSERT_EQ(a->shape.box(), (Box{100, 92, 106, 100}));
    // (101, 94) is in the opaque upper part of the turned box and (101, 98) in the clear lower
    // part.
    EXPECT_TRUE(hits(101, 94));
    EXPECT_FALSE(hits(101, 98));
}

TEST(ActiveTransform, ActionPointIsTurnedAndScaledWithTheImage) {
    SpriteScene scene(2, 1, 6, 2);
    Active* a = scene.add(100, 50);
    scene.frame.layers[0].origin_x = 10;
    scene.frame.layers[0].origin_y = 20;
    struct Case {
        float angle, scale;
        int32_t action_x, action_y;
    } cases[] = {{0, 1, 4, 1}, {0, 2, 8, 2}, {90, 1, 1, -4}, {180, 1, -4, -1}};
    // Relative to hot spot (2, 1), action point (6, 2) is (4, 1); scale 2 doubles it to (8, 2), a
    // quarter turn maps it to (1, -4) and a half turn to (-4, -1).
    for (auto c : cases) {
        a->set_scale(c.scale, false);
        a->set_angle(c.angle, false);
        EXPECT_EQ(a->action_x, c.action_x) << c.angle << " " << c.scale;
        EXPECT_EQ(a->action_y, c.action_y) << c.angle << " " << c.scale;
        // get_x adds the layer origin and the action offset to the position: 10 + 100 + 4
        // unturned.
        EXPECT_EQ(a->get_x(), 10 + 100 + c.action_x);
        EXPECT_EQ(a->get_y(), 20 + 50 + c.action_y);
    }
}

TEST(ActiveTransform, PixelReadsInsideTheShownImageOnly) {
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    // Pixels are RGBA bytes 8 wide, so (2 * 8 + 3) * 4 is the red byte of (3, 2); get_pixel
    // returns it in the low byte.
    scene.sprite.frame_image(0, 0, 0)->pixels[(2 * 8 + 3) * 4 + 0] = 0x11;  // red of (3, 2)
    struct Case {
        int32_t x, y;
        uint32_t rgb;
    } cases[] = {{3, 2, 0x000011u}, {0, 0, 0x000000u}, {-1, 0, 0}, {8, 0, 0}, {0, 6, 0}, {0, -1, 0}};
    // Coordinates outside 0..7 and 0..5 read 0.
    for (auto c : cases) EXPECT_EQ(a->get_pixel(c.x, c.y), c.rgb) << c.x << "," << c.y;
    a->force_frame(1);  // frame 1 of animation 0 is coloured 0x000001
    EXPECT_EQ(a->get_pixel(7, 5), 0x000001u);
    Image* shown = a->frame_image;
    unsigned char* pixels = shown->pixels;
    // The pointer is put back after the check so that later use of the image sees its data.
    shown->pixels = nullptr;
    EXPECT_EQ(a->get_pixel(0, 0), 0u) << "no pixel data";
    shown->pixels = pixels;
}

struct NotedDraws {
    std::vector<ImageDrawCall> calls;
    // For its lifetime, each draw records one ImageDrawCall in calls; the destructor sets the
    // global back to null.
    NotedDraws() { noted_image_draws = &calls; }
    ~NotedDraws() { noted_image_draws = nullptr; }
};

TEST(ActiveDraw, ChoosesImagePositionAndEffect) {
    SpriteScene scene(2, 1);
    Active* a = scene.add(30, 40);
    a->colour = 0x80112233;
    NotedDraws noted;
    float saved_scale = draw_scale;
    draw_scale = 2;
    // 12 is the length of "scale_factor"; the key is compared with the parameter the rotated draw
    // stores.
    int32_t scale_factor_key = hash_effect_parameter_name("scale_factor", 12);
    // An effect of the instance's own is drawn as it is, turned or not; with none, a turned draw
    // uses effect 118 and an unturned one stays 0.
    struct Case {
        int32_t effect;
        float angle;
        int drawn_effect;
    } cases[] = {{0, 0, 0}, {7, 0, 7}, {7, 45, 7}, {0, 45, 118}};
    for (auto c : cases) {
        noted.calls.clear();
        a->effect = c.effect;
        a->set_angle(c.angle, false);
        a->draw();
        ASSERT_EQ(noted.calls.size(), 1u);
        const ImageDrawCall& call = noted.calls[0];
        EXPECT_EQ(call.image, scene.sprite.frame_image(0, 0, 0));
        // The call gets the position itself, not the position less the hot spot.
        EXPECT_EQ(call.x, 30);
        EXPECT_EQ(call.y, 40);
        EXPECT_EQ(call.colour, 0x80112233u);
        EXPECT_EQ(call.angle, c.angle);
        EXPECT_FALSE(call.flipped);
        EXPECT_EQ(call.effect, c.drawn_effect) << c.effect << " " << c.angle;
        EXPECT_EQ(current_effect, 0) << "the effect ends with the draw";
    }
    ASSERT_NE(a->effect_parameters, nullptr);
    EXPECT_EQ(a->effect_parameters->entries[0].key, scale_factor_key);
    EXPECT_EQ(a->effect_parameters->entries[0].value, 2.0) << "the rotation shader gets the draw scale";
    // draw_scale is a global and is set back once the effect cases are done.
    draw_scale = saved_scale;

    noted.calls.clear();
    // Each axis reaches the draw call with its own scale.
    a->set_x_scale(0.35f, false);
    a->set_y_scale(0.5f, false);
    a->draw();
    ASSERT_EQ(noted.calls.size(), 1u);
    EXPECT_EQ(noted.calls[0].scale_x, 0.35f);
    EXPECT_EQ(noted.calls[0].scale_y, 0.5f);

    noted.calls.clear();
    a->set_scale(1.5f, false);
    // draw_image_flip passes its flip and scale arguments straight into the call.
    a->draw_image_flip(a->frame_image, 5, 6, 0xFFFFFFFF, 0, 1.5f, 1.5f, true);
    ASSERT_EQ(noted.calls.size(), 1u);
    EXPECT_TRUE(noted.calls[0].flipped);
    EXPECT_EQ(noted.calls[0].scale_x, 1.5f);

    noted.calls.clear();
    // A null frame image skips the draw altogether.
    a->frame_image = nullptr;
    a->draw();
    EXPECT_TRUE(noted.calls.empty()) << "nothing shown, nothing drawn";
}

TEST(ActiveReplaceFrame, ChangesThatFrameForEveryInstanceOfTheTypeOnly) {
    PngFolder files;
    // A 33 x 5 picture of one colour; the arguments after the frame number are hot x, hot y,
    // action x, action y and the colour key.
    RuntimeString red = files.write("red.png", 33, 5, 0xFF140AC8u);
    SpriteScene scene;
    SpriteClass other(1);
    other.add(0, {.frames = 2});
    Active* a1 = scene.add(10, 10, 10);
    Active* a2 = scene.add(50, 10, 10);
    Active* b = static_cast<Active*>(scene.frame.add_instance(other.create(90, 10, 11), 0));
    Image* b_image = b->frame_image;

    a2->replace_frame(red, 0, 0, 0, 100000, 110000, 3, 110000, 0);  // the first in the list is refreshed too
    Image* loaded = load_image_file(normalize_path(red), 0);
    ASSERT_NE(loaded, nullptr);
    // For the hot x, 33 / 2 truncates to 16, while action x 3 is taken as given.
    EXPECT_EQ(scene.sprite.frame_image(0, 0, 0), loaded);
    EXPECT_EQ((std::vector<int>{loaded->hot_spot_x, loaded->hot_spot_y, loaded->action_x, loaded->action_y}),
              (std::vector<int>{16, 5, 3, 5}))
        << "100000 is half the size, truncated; 110000 the whole size";
    for (Active* a : {a1, a2}) {
        EXPECT_EQ(a->frame_image, loaded);
        EXPECT_EQ(a->get_pixel(32, 4), 0x140AC8u);
        // The 33 x 5 box sits around hot spot (16, 5): from x - 16 to x + 17, and from 10 - 5 = 5
        // to 10; the action offset is 3 - 16.
        EXPECT_EQ(a->shape.box(), (Box{a->x - 16, 5, a->x + 17, 10}));
        EXPECT_EQ(a->action_x, 3 - 16);
    }
    // b belongs to another class, so its image is untouched.
    EXPECT_EQ(b->frame_image, b_image);

    NotedDraws noted;
    for (Active* a : {a1, a2, b}) a->draw();
    ASSERT_EQ(noted.calls.size(), 3u);
    EXPECT_EQ(noted.calls[0].image, loaded);
    EXPECT_EQ(noted.calls[1].image, loaded);
    EXPECT_EQ(noted.calls[2].image, b_image);

    // A frame that is not shown changes too, and shows when the animation reaches it; 31 is
    // the last direction there is.
    a2->replace_frame(red, 0, 31, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(scene.sprite.frame_image(0, 31, 1), loaded);
}

TEST(ActiveReplaceFrame, DataPathsAreReadAsTheGameWritesThemWithTheColourKey) {
    TempFolder dir;
    InFolder inside{dir.path()};
    // Files are written under temp in the working folder; replace_frame gets Data/Temp/key.png,
    // and the expectation shows it loads the file normalized as ./Data/Temp/key.png.
    ASSERT_TRUE(create_directories("temp"));
    const uint32_t black_then_white[] = {0xFF000000u, 0xFFFFFFFFu};
    ASSERT_NE(stbi_write_png("temp/key.png", 2, 1, 4, black_then_white, 8), 0);
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    a->replace_frame("Data/Temp/key.png", 0, 0, 0, 0, 0, 0, 0, int32_t(0xFF000000u));  // the temp folder
    ASSERT_EQ(a->frame_image, load_image_file(normalize_path("./Data/Temp/key.png"), 0));
    // Byte 3 is the alpha of the first, black pixel, cleared by the colour key; byte 7 is the
    // alpha of the white one.
    EXPECT_EQ(a->frame_image->pixels[3], 0) << "black, the key, is clear";
    EXPECT_EQ(a->frame_image->pixels[7], 255);
}

TEST(ActiveReplaceFrame, ReplacedImagesStayOwnedByTheImageCache) {
    PngFolder files;
    RuntimeString first = files.write("first.png", 4, 4, 0xFF0000FFu);
    RuntimeString second = files.write("second.png", 4, 4, 0xFF00FF00u);
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    a->replace_frame(first, 0, 0, 0, 0, 0, 0, 0, 0);
    // Replacing back and forth must leave the first cached image intact, so going back to it reads
    // that file's pixel again.
    a->replace_frame(second, 0, 0, 0, 0, 0, 0, 0, 0);
    a->replace_frame(first, 0, 0, 0, 0, 0, 0, 0, 0);  // the first picture must still be whole
    EXPECT_EQ(a->frame_image, load_image_file(normalize_path(first), 0));
    EXPECT_EQ(a->get_pixel(3, 3), 0x0000FFu);
    a->replace_frame(second, 0, 0, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(scene.sprite.frame_image(0, 0, 1), load_image_file(normalize_path(second), 0));
    // The second picture's bytes are still whole after it is used for another frame.
    EXPECT_EQ(load_image_file(normalize_path(second), 0)->pixels[1], 0xFF);
}

TEST(ActiveReplaceFrame, AFrameWhoseFileWasWrittenOverIsReadAgainWhenItShows) {
    PngFolder files;
    RuntimeString picture = files.write("picture.png", 4, 4, 0xFF0000FFu);
    SpriteScene scene;
    Active* a = scene.add(0, 0);
    // Frame 1 is not shown when it is replaced, so its image is fetched only when a tick moves to
    // it.
    a->replace_frame(picture, 0, 0, 1, 0, 0, 0, 0, 0);
    files.write("picture.png", 4, 4, 0xFF00FF00u);
    unload_image_file(normalize_path(picture));  // as the file layer's notice of the write does
    a->update();
    ASSERT_EQ(a->get_frame(), 1);
    // One tick shows frame 1, which now reads the rewritten file.
    EXPECT_EQ(a->get_pixel(3, 3), 0x00FF00u);
}

TEST(ActiveReplaceFrame, RefusesMissingRecordsFramesAndFiles) {
    PngFolder files;
    RuntimeString picture = files.write("p.png", 2, 2, 0xFFFFFFFFu);
    TestFrame frame;
    frame.with_layers(1);
    SpriteClass sprite(2);
    sprite.add_directions(0, {0}, {.frames = 2});
    Active* a = static_cast<Active*>(frame.add_instance(sprite.create(0, 0), 0));
    Image* before[2] = {sprite.frame_image(0, 0, 0), sprite.frame_image(0, 0, 1)};
    // Each case names a slot that is out of range or holds nothing: direction 7 and animation 1
    // have no record, 2, 32 and frame 2 lie past the ends, and -1 lies below them.
    struct Case {
        int32_t animation, direction, frame;
    } cases[] = {{0, 7, 0}, {1, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {0, 32, 0}, {0, -1, 0}, {0, 0, 2}, {0, 0, -1}};
    LogEnabledScope log;
    for (auto c : cases) {
        // A fresh capture for each case lets each log line be checked on its own.
        StdoutCapture capture;
        a->replace_frame(picture, c.animation, c.direction, c.frame, 0, 0, 0, 0, 0);
        log_flush();
        EXPECT_NE(capture.text().find("Cannot replace frame"), std::string::npos)
            << c.animation << " " << c.direction << " " << c.frame;
    }
    RuntimeString missing = files.write("q.png", 1, 1, 0);
    string_append(missing, ".missing");
    // A file that cannot be loaded leaves both frames and the shown image as they were.
    a->replace_frame(missing, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(sprite.frame_image(0, 0, 0), before[0]);
    EXPECT_EQ(sprite.frame_image(0, 0, 1), before[1]);
    EXPECT_EQ(a->frame_image, before[0]);
}
}  // namespace
