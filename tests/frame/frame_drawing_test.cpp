// Drawing a frame: background colour, visible layers, view and origin, display order.
#include <SDL.h>

#include <vector>

#include "objects/text_input.h"
#include "objects/text_input_overlay.h"
#include "frame/frame_drawing.h"
#include "support/render_fixture.h"
#include "support/runtime_fixture.h"

namespace {

// An instance that fills its box with one colour and notes when it is drawn.
class Square final : public FrameObject {
public:
    // The box shape is bound to this square, and the constructor points collision at it, so the
    // layer's grid and drawing query see the square's 4-pixel box.
    BoxShape shape{this};
    uint32_t fill;
    std::vector<int>* drawn;
    int tag;

    // Size sets both width and height. type_id defaults to 2, and one test overrides it with 252
    // and 310 to exercise the text-input filter.
    Square(int32_t x, int32_t y, int32_t size, uint32_t fill, std::vector<int>* drawn, int tag, int32_t type_id = 2)
        : FrameObject(x, y, type_id), fill(fill), drawn(drawn), tag(tag) {
        width = height = size;
        collision = &shape;
    }
    // The tag is recorded before drawing, so tests can compare the display order. The fill colour
    // tints the white texture over the box from x,y to x+width,y+height.
    void draw() override {
        drawn->push_back(tag);
        draw_texture_rect(x, y, x + width, y + height, fill, white_texture_slot);
    }
    void dispose() override;
};

// The pool is sized for one Square. add() takes storage from it through pool_new, and dispose()
// returns that storage.
ObjectPool square_pool{sizeof(Square)};
// The storage came from square_pool, so the destructor runs in place and the memory is given back
// to the pool instead of being deleted.
void Square::dispose() {
    this->~Square();
    square_pool.give(this);
}

class FrameDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Two layers let tests place squares on layer 1 and hide that layer. The 854 by 480 target
        // receives all the drawing.
        frame.with_layers(2);
        draw_into(target, 854, 480);
    }
    void TearDown() override {
        // Clearing the frame disposes the squares before the target is unbound.
        frame.clear();
        target.unbind();
        RenderTest::TearDown();
    }

    // Every square is 4 pixels wide, and each one records into the fixture's drawn vector. The
    // background flag is set before add_instance, so the frame files the square as a background
    // object.
    Square* add(int32_t x, int32_t y, uint32_t fill, int tag, int layer = 0, bool background = false,
                int32_t type_id = 2) {
        Square* square = pool_new<Square>(square_pool, x, y, 4, fill, &drawn, tag, type_id);
        if (background) square->flags |= object_background;
        frame.add_instance(square, layer);
        return square;
    }

    TestFrame frame;
    FBO target;
    std::vector<int> drawn;
};

// Insertion order is 1, 5, 3, 0. Drawing puts the background squares first by depth (3 then 5),
// then the plain ones by depth (0 then 1).
TEST_F(FrameDrawingTest, BackgroundInstancesComeFirstThenDepthOrder) {
    add(0, 0, 0xFFFFFFFF, 1)->depth = 1;
    add(10, 0, 0xFFFFFFFF, 5, 0, true)->depth = 5;
    add(20, 0, 0xFFFFFFFF, 3, 0, true)->depth = 3;
    add(30, 0, 0xFFFFFFFF, 0)->depth = 0;
    draw_frame(&frame);
    EXPECT_EQ(drawn, (std::vector<int>{3, 5, 0, 1}));
}

// While text input is active, only the background square (1) and the type 252 squares (2 and 5, on
// layers 0 and 1) are drawn. The type 310 square and the plain square are skipped.
TEST_F(FrameDrawingTest, WhileTextIsEnteredOnlyBackgroundsAndTheTitleBackgroundAreDrawn) {
    constexpr int32_t title_background = 252, extension = 310;
    add(0, 0, 0xFFFFFFFF, 1, 0, true);
    add(10, 0, 0xFFFFFFFF, 2, 0, false, title_background);
    add(20, 0, 0xFFFFFFFF, 3, 0, false, extension);
    add(30, 0, 0xFFFFFFFF, 4);
    add(40, 0, 0xFFFFFFFF, 5, 1, false, title_background);
    start_text_input("");
    ASSERT_TRUE(is_text_input_active());
    draw_frame(&frame);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 5}));

    SDL_Event escape{};  // the input ends: everything is drawn again
    escape.type = SDL_KEYDOWN;
    escape.key.state = SDL_PRESSED;
    escape.key.keysym.sym = SDLK_ESCAPE;
    on_text_input_event(escape);
    ASSERT_FALSE(is_text_input_active());
    drawn.clear();
    draw_frame(&frame);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5}));
}

// View x is 100 × 0.5 = 50 and view y is -20, so the square at layer (60,100) lands at game
// (10,120). It covers x 10..13 and y 120..123, which leaves 9, 14 and 119 background green. Hidden
// layer 1 never draws its square. The origin is the negated view: -50 and 20.
TEST_F(FrameDrawingTest, TheTargetIsClearedAndVisibleLayersDrawnThroughTheirView) {
    frame.background_colour = 0xFF00FF00;  // green, red in the low byte
    frame.camera_x = 100;
    frame.layers[0].coefficient_x = 0.5;  // the view starts at layer x 50
    frame.layers[0].scroll_offset_y = 20;  // and at layer y -20
    add(60, 100, 0xFF0000FF, 1, 0);       // drawn at game x 10, y 120
    add(200, 200, 0xFFFF0000, 3, 1);
    frame.layers[1].visible = 0;
    draw_frame(&frame);
    EXPECT_EQ(drawn, (std::vector<int>{1}));
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(10, 120), opaque_red);
    EXPECT_EQ(p.at(9, 120), opaque_green);
    EXPECT_EQ(p.at(14, 120), opaque_green);
    EXPECT_EQ(p.at(10, 119), opaque_green);
    EXPECT_EQ(p.at(100, 200), opaque_green);
    EXPECT_EQ(draw_origin_x, -50);
    EXPECT_EQ(draw_origin_y, 20);
}

// Calling draw_layer directly skips the clear. The origin is the negated floor of the view:
// floor(-0.5) = -1, so the origin is 1. The square at layer x 0 lands on pixel 1, and pixel 0
// keeps its zero value.
TEST_F(FrameDrawingTest, ANegativeFractionalViewTruncatesTheViewAndFloorsTheOrigin) {
    frame.camera_x = -1;
    frame.layers[0].coefficient_x = 0.5;  // view x -0.5
    add(0, 0, 0xFF0000FF, 1);
    draw_layer(frame.layers[0], frame.camera_x, frame.camera_y);
    EXPECT_EQ(draw_origin_x, 1);
    Pixels p = read(target.surface);
    EXPECT_EQ(p.at(0, 0), 0u);
    EXPECT_EQ(p.at(1, 0), opaque_red);
}

}  // namespace
