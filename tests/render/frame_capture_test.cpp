/*
 * Checks the frame capture from drawing to output. The fixture paints a known picture and sets the
 * capture rectangle, each test then sets a path, calls request_frame_capture and then
 * capture_to_png. The checks cover the PNG written at capture_width by capture_height, a temp path
 * that refreshes only the capture texture and leaves the draw state alone, the order of the log
 * lines when the file cannot be opened, and a one-shot writer that takes the encoded PNG in place
 * of the file.
 */
#include <stb/stb_image.h>
#include <sys/stat.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "render/image.h"
#include "render/render_target.h"
#include "render/shader_fixture.h"
#include "support/stdout_capture.h"

namespace {

// Colours are packed with R in the low byte, so red is 0xFF0000FF and blue 0xFFFF0000, the same
// layout the read-back pixels use.
constexpr uint32_t white = 0xFFFFFFFF, red = 0xFF0000FF, blue = 0xFFFF0000;

// A successful stat means the path exists; the tests use this to tell whether a PNG file was
// actually written.
bool file_exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Builds on ShaderTest for start, fill, folder and the device, and adds the picture and the
// thumbnail checks that several tests share.
class FrameCaptureTest : public ShaderTest {
protected:
    // The game picture: white, with the capture rectangle (24, 16, 806, 448) split into a red
    // top-left and a blue bottom-right quarter.
    void draw_picture() {
        fill(0, 0, 854, 480, white);
        fill(24, 16, 415, 232, red);
        fill(415, 232, 806, 448, blue);
        set_capture_position(24, 16);
        set_capture_size(782, 432);
    }

    // The 782 x 432 rectangle is scaled to the thumbnail, so each quarter of it becomes 108 x 56
    // thumbnail pixels. (54, 28) is the middle of the red top-left quarter, (162, 28) and (54, 84)
    // are white, and (162, 84) and the last pixel (215, 111) are blue. Pixels are read row-major
    // with capture_width as the stride.
    static void expect_thumbnail(const uint32_t* pixels) {
        auto px = [&](int x, int y) { return pixels[size_t(y) * capture_width + size_t(x)]; };
        EXPECT_EQ(px(0, 0), red);
        EXPECT_EQ(px(54, 28), red);
        EXPECT_EQ(px(162, 28), white);
        EXPECT_EQ(px(54, 84), white);
        EXPECT_EQ(px(162, 84), blue);
        EXPECT_EQ(px(215, 111), blue);
    }
};

}  // namespace

TEST_F(FrameCaptureTest, WritesTheRectangleAsA216By112Png) {
    start();
    draw_picture();
    const std::string path = folder.path() + "/thumb.png";
    set_capture_path(path);
    std::string log;
    {
        LogEnabledScope logging;
        StdoutCapture out;
        request_frame_capture();
        request_frame_capture();  // two requests, one capture
        capture_to_png();
        capture_to_png();
        log_flush();
        log = out.text();
    }
    int w = 0, h = 0, channels = 0;
    // Forcing 4 channels gives bytes R, G, B, A per pixel, which read as one uint32 match the
    // constants above.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, capture_width);
    EXPECT_EQ(h, capture_height);
    expect_thumbnail(reinterpret_cast<const uint32_t*>(png));
    stbi_image_free(png);

    // Exactly one "On capture:" line must appear, and it must come before "Capture time:". This
    // shows that the two requests and two capture calls produced a single capture.
    const size_t on = log.find("On capture: "), time = log.find("Capture time: ");
    EXPECT_NE(log.find("Capture frame"), std::string::npos);
    ASSERT_NE(on, std::string::npos);
    EXPECT_GT(time, on);
    EXPECT_EQ(log.find("On capture: ", on + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("Could not open"), std::string::npos);

    // Surface objects show the captured picture for that path.
    EXPECT_EQ(get_capture_path(), normalize_path(path));
    // The capture image shown by surface objects uses the capture target's own texture slot, not a
    // copy.
    EXPECT_EQ(uint32_t(get_capture_image()->texture), capture_target().texture_slot);
}

// InFolder makes the relative ".\\temp.png" resolve inside the test folder, so the later file
// check looks in the right place.
TEST_F(FrameCaptureTest, TempPathOnlyRefreshesTheTargetAndTheDrawStateIsKept) {
    start();
    InFolder inside(folder.path());
    draw_picture();
    set_capture_path(".\\temp.png");
    request_frame_capture();
    // A capture at the end of a zoomed frame: it draws at scale 1 from the origin, then puts
    // back the frame's scale, origin and viewport.
    draw_scale = 2;
    draw_origin_x = 5;
    draw_origin_y = 7;
    set_viewport(0, 0, 427, 240);
    capture_to_png();
    EXPECT_EQ(draw_scale, 2.0f);
    EXPECT_EQ(draw_origin_x, 5.0f);
    EXPECT_EQ(draw_origin_y, 7.0f);
    Viewport viewport{};
    device->get_viewport(viewport);
    EXPECT_EQ(viewport.width, 427u);
    EXPECT_EQ(viewport.height, 240u);
    draw_scale = 1;
    draw_origin_x = draw_origin_y = 0;
    EXPECT_FALSE(file_exists(folder.path() + "/temp.png"));
    int32_t w = 0, h = 0;
    // No file is written for the temp path, so the thumbnail is checked straight from the capture
    // target's texture.
    std::unique_ptr<uint32_t[]> pixels = read_texture_pixels(capture_target().texture_slot, w, h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, capture_width);
    EXPECT_EQ(h, capture_height);
    expect_thumbnail(pixels.get());
}

TEST_F(FrameCaptureTest, UnwritablePathIsLoggedInOrder) {
    start();
    draw_picture();
    set_capture_path(folder.path() + "/no/such/folder/thumb.png");
    std::string log;
    {
        LogEnabledScope logging;
        StdoutCapture out;
        request_frame_capture();
        capture_to_png();
        log_flush();
        log = out.text();
    }
    const size_t on = log.find("On capture: "), fail = log.find("Could not open file for PNG write: "),
                 time = log.find("Capture time: ");
    ASSERT_NE(fail, std::string::npos) << log;
    // The open failure must be logged after "On capture:" and before "Capture time:". The timing
    // line is therefore written even when the write fails.
    EXPECT_LT(on, fail);
    EXPECT_LT(fail, time);
    EXPECT_NE(time, std::string::npos);
}

TEST_F(FrameCaptureTest, AWriterTakesTheNextCaptureOnly) {
    start();
    draw_picture();
    const std::string path = folder.path() + "/thumb.png";
    set_capture_path(path);
    // The writer lambda captures nothing, so it reaches this list through a static. The list is
    // cleared so that a repeated run starts empty.
    static std::vector<std::string> handed;
    handed.clear();
    write_next_capture_with([](std::string_view to, std::string_view png) {
        handed.emplace_back(to);
        // Returning true for a non-empty PNG means the writer handled it, so the capture code
        // writes no file itself.
        return !png.empty();
    });
    request_frame_capture();
    capture_to_png();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], get_capture_path().view());
    EXPECT_FALSE(file_exists(path)) << "the writer writes it";
    request_frame_capture();
    capture_to_png();
    // The writer is used only once: the second capture leaves the list at one entry and writes the
    // file itself.
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_TRUE(file_exists(path));
}
