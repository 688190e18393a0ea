/*
 * Tests edit boxes, text objects and surfaces by driving them through the process-wide input
 * tables, image loading and the render hooks. The EditBox fixture takes an edit object from its
 * pool, gives it a 200 x 23 box and clears key_table, mouse_table and typed_text before and after
 * each test, because those tables are shared by every test. tick feeds one frame of input and then
 * calls update. The Surface fixture works inside a temporary folder and sets up a 24 x 24 surface
 * with one slot that is both selected and shown; write_png makes white test pictures of any size.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <vector>

#include "objects/display_objects.h"
#include "platform/files.h"
#include "platform/input.h"
#include "render/frame_capture.h"
#include "render/image.h"
#include "render/textures.h"
#include "support/runtime_fixture.h"
#include "support/temp_folder.h"

namespace {
class EditBox : public ::testing::Test {
protected:
    EditObject* edit = pool_new<EditObject>(edit_object_pool, 100, 50, 50);
    void SetUp() override {
        edit->width = 200, edit->height = 23;
        // update_box is called after every change of position or size in these tests so the hit
        // box matches the new values.
        edit->shape.update_box();
        key_table.count = mouse_table.count = 0;
        typed_text = empty_string;
    }
    void TearDown() override {
        edit->dispose();
        key_table.count = mouse_table.count = 0;
        typed_text = empty_string;
    }
    // One tick of input: a click at (x, y) when x >= 0, typed text, pressed keys.
    void tick(int x, int y, const char* typed, std::vector<int> keys = {}) {
        // Counts are reset first so that only this tick's events are in the tables.
        key_table.count = mouse_table.count = 0;
        if (x >= 0) {
            mouse_x = x, mouse_y = y;
            // Button 1 pressed at the stored mouse position is the click that the edit object
            // tests against its box.
            on_mouse_button_event(1, true);
        }
        typed_text = typed;
        for (int key : keys) on_key_event(key, true);
        edit->update();
    }
    bool focused() const { return edit->edit_flags & edit_has_focus; }
};
}  // namespace

TEST_F(EditBox, ClicksGiveAndTakeTheFocusThatTypingNeeds) {
    // Typing without the focus leaves the text empty.
    tick(-1, 0, "no");
    EXPECT_TRUE(edit->get_text().empty());
    tick(150, 60, "ab");
    EXPECT_TRUE(focused());
    tick(299, 72, "c");  // inside again: keeps the focus
    EXPECT_TRUE(focused());
    tick(-1, 0, "d", {8});
    EXPECT_EQ(edit->get_text().view(), "abc");  // typed first, then Backspace removes the last byte
    // Key 13 takes the focus away, after which typed text is ignored.
    tick(-1, 0, "", {13});
    EXPECT_FALSE(focused());
    tick(-1, 0, "x");
    EXPECT_EQ(edit->get_text().view(), "abc");
    tick(150, 60, "");
    // The click at 150 gives the focus back first; 300 is the box's right edge, 100 + 200, and
    // counts as outside, so the focus goes.
    tick(300, 60, "y");  // just outside
    EXPECT_FALSE(focused());
    EXPECT_EQ(edit->get_text().view(), "abc");
}

TEST_F(EditBox, ClicksAreTakenInTheFramesCoordinates) {
    TestFrame frame;
    frame.camera_x = 500;
    edit->frame = &frame;
    edit->x = 600;
    edit->shape.update_box();
    // The click is shifted by the frame's camera_x: 150 + 500 = 650, which lies in the box that
    // now starts at 600.
    tick(150, 60, "a");  // 650 in the frame
    EXPECT_TRUE(focused());
    tick(650, 60, "b");  // 1150 in the frame: outside
    EXPECT_FALSE(focused());
    EXPECT_EQ(edit->get_text().view(), "a");
    // The frame is a local, so the pointer is cleared before the frame goes out of scope.
    edit->frame = nullptr;
}

TEST_F(EditBox, BackspaceOnAnEmptyBoxAndDrawingHides) {
    tick(150, 60, "", {8});
    EXPECT_TRUE(edit->get_text().empty());
    edit->set_text("name");
    EXPECT_EQ(edit->get_text().view(), "name");
    edit->set_visible(true);
    // After draw the visible flag is expected to be cleared.
    edit->draw();
    EXPECT_FALSE(edit->flags & object_visible);
}

TEST(TextObject, KeepsTheFirstParagraphAndHidesWhenDrawn) {
    // Only the first paragraph is kept; later add_paragraph calls leave text as it was.
    Text* text = pool_new<Text>(text_pool, 0, 0, 100);
    text->add_paragraph("481d");
    text->add_paragraph("other");
    EXPECT_EQ(text->text.view(), "481d");
    EXPECT_TRUE(text->has_text);
    text->draw();
    EXPECT_FALSE(text->flags & object_visible);
    text->dispose();
}

class Surface : public ::testing::Test {
protected:
    TempFolder dir;
    // The relative paths in the tests below rely on InFolder pointing file access at dir.
    InFolder inside{dir.path()};
    // The surface is placed at (10, 20), as the box check after the resize shows.
    SurfaceObject* surface = pool_new<SurfaceObject>(surface_object_pool, 10, 20, 200);
    void SetUp() override {
        // As its create function makes it: 24 x 24, one empty slot, selected and shown.
        surface->width = surface->height = 24;
        surface->slots.resize(1);
        surface->init_slot(surface->slots[0], 24, 24);
        surface->select_slot(0, true);
    }
    void TearDown() override { surface->dispose(); }
    static void write_png(const char* path, int w, int h) {
        // Every byte is 255: opaque white RGBA, four bytes per pixel, with a row stride of w * 4.
        std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4, 255);
        ASSERT_TRUE(stbi_write_png(path, w, h, 4, pixels.data(), w * 4));
    }
};

TEST_F(Surface, ResizeMovesTheBoxAndSelectionFollowsTheSlots) {
    surface->resize(216, 112);
    EXPECT_EQ(surface->width, 216);
    EXPECT_EQ(surface->height, 112);
    // The box runs from (x, y) to (x + width, y + height): 10 + 216 = 226 and 20 + 112 = 132.
    EXPECT_EQ(surface->shape.box(), (Box{10, 20, 226, 132}));

    // Selecting a slot that does not exist, whether past the end or negative, clears the selection
    // to -1 but leaves slot 0 shown.
    for (int32_t missing : {1, 3, -1}) {
        surface->select_slot(0, false);
        surface->select_slot(missing, false);
        EXPECT_EQ(surface->selected, -1) << missing;
        EXPECT_EQ(surface->shown, 0) << missing;
    }
    // With no selected slot the resize is ignored, so slot 0 keeps its width of 216.
    surface->resize(5, 5);  // nothing without a selected slot
    EXPECT_EQ(surface->slots[0].width, 216);
    surface->draw();  // no image: nothing

    // A slot selected but not shown is resized without changing the object's size.
    surface->slots.resize(2);
    surface->init_slot(surface->slots[1], 40, 30);
    // The second argument of select_slot decides whether the slot is also shown; only the shown
    // slot's size becomes the object's size.
    surface->select_slot(1, false);
    surface->resize(50, 60);
    EXPECT_EQ((std::vector<int32_t>{surface->width, surface->height}), (std::vector<int32_t>{216, 112}));
    surface->select_slot(1, true);
    EXPECT_EQ((std::vector<int32_t>{surface->width, surface->height}), (std::vector<int32_t>{50, 60}));
}

TEST_F(Surface, LoadsPicturesAndReadsSavedOnesAgain) {
    ASSERT_TRUE(create_directories("savegames"));
    write_png("savegames/level.png", 30, 10);
    // Loading puts the picture in the selected slot and takes the slot's and the object's size
    // from it; the image has image_linear set.
    surface->load_image("savegames/level.png");
    const SurfaceSlot& slot = surface->slots[0];
    ASSERT_NE(slot.image, nullptr);
    EXPECT_EQ(slot.width, 30);
    EXPECT_EQ(surface->width, 30);
    EXPECT_EQ(surface->height, 10);
    EXPECT_TRUE(slot.image->flags & image_linear);

    // The picture changed on disk: a path under "savegames" is read again.
    write_png("savegames/level.png", 40, 12);
    // This second load gets 40 x 12 from disk instead of a kept copy, because the path lies under
    // savegames.
    surface->load_image("savegames/level.png");
    EXPECT_EQ(surface->width, 40);

    // A failed load clears the slot's image and sets the width to 0; drawing afterwards does
    // nothing.
    surface->load_image("missing.png");
    EXPECT_EQ(surface->slots[0].image, nullptr);
    EXPECT_EQ(surface->width, 0);
    surface->draw();
}

TEST_F(Surface, TheCapturePathShowsTheCapturedPictureWithoutReadingAFile) {
    set_capture_path("savegames/level.png");  // no such file
    // A path equal to the capture path takes the captured image and its size without reading the
    // disk.
    surface->load_image("savegames/level.png");
    EXPECT_EQ(surface->slots[0].image, get_capture_image());
    EXPECT_EQ(surface->width, capture_width);
    EXPECT_EQ(surface->height, capture_height);
    set_capture_path("");
    surface->load_image("");  // no capture path: an empty path is no picture
    EXPECT_EQ(surface->slots[0].image, nullptr);
}

TEST_F(Surface, DrawsTheShownPictureFromItsTopLeftAtTheSlotsSize) {
    write_png("picture.png", 20, 10);
    surface->load_image("picture.png");
    Image* image = surface->slots[0].image;
    ASSERT_NE(image, nullptr);
    image->hot_spot_x = 5, image->hot_spot_y = 3;
    // Resizing to 40 x 30 over a 20 x 10 picture gives the scales 2 and 3 in the draw call.
    surface->resize(40, 30);
    surface->colour = 0x80FFFFFFu;
    std::vector<ImageDrawCall> calls;
    RenderNotes notes;
    // These hooks record draws into the locals and are cleared right after the draw, so no later
    // draw writes through pointers to them.
    noted_image_draws = &calls;
    render_notes = &notes;
    surface->draw();
    noted_image_draws = nullptr;
    render_notes = nullptr;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].image, image);
    EXPECT_EQ((std::vector<float>{float(calls[0].x), float(calls[0].y), calls[0].angle, calls[0].scale_x, calls[0].scale_y}),
              (std::vector<float>{10, 20, 0, 2, 3}));
    EXPECT_EQ(calls[0].colour, 0x80FFFFFFu);
    EXPECT_FALSE(calls[0].flipped);
    // The hot spot is left out of the draw and kept on the image.
    ASSERT_EQ(notes.quads.size(), 1u);
    const QuadCorners& c = notes.quads[0].corners;
    // Corners 0 and 2 span from (10, 20) to (10 + 40, 20 + 30), so the hot spot (5, 3) is not
    // subtracted from the position.
    EXPECT_EQ((std::vector<float>{c.x[0], c.y[0], c.x[2], c.y[2]}), (std::vector<float>{10, 20, 50, 50}));
    EXPECT_EQ(image->hot_spot_x, 5);
    EXPECT_EQ(image->hot_spot_y, 3);
    EXPECT_TRUE(image->flags & image_linear);
}
