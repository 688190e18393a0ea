// The cache of image files: shared records, remembered failures, unload and colour keys.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/image_files.h"
#include "render/renderer.h"
#include "support/render_fixture.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

// Tests write files by bare name through write_png but load them through path, which joins the
// name onto dir; each test expects both to reach the same file. Each pixel takes 4 bytes, so a row
// is w * 4 bytes long.
class ImageFilesTest : public InTempFolder {
protected:
    // A PNG of w x h pixels, each given as R, G, B, A.
    static void write_png(const std::string& name, int w, int h, const std::vector<uint8_t>& pixels) {
        ASSERT_NE(stbi_write_png(name.c_str(), w, h, 4, pixels.data(), w * 4), 0);
    }
    RuntimeString path(const std::string& name) const { return RuntimeString(dir.path() + "/" + name); }
};

TEST_F(ImageFilesTest, OnePathSharesOneRecordAndAnUnloadReadsTheFileAgain) {
    write_png("a.png", 2, 1, {10, 20, 30, 255, 40, 50, 60, 128});
    Image* image = load_image_file(path("a.png"), 0);
    ASSERT_NE(image, nullptr);
    // A file image carries the file, used and bank flags together.
    EXPECT_EQ(image->flags & (image_file | image_used | image_bank), image_file | image_used | image_bank);
    EXPECT_EQ(image->width, 2);
    ASSERT_NE(image->pixels, nullptr);
    // Byte 4 is the red of the second pixel: 4 bytes per pixel, R first.
    EXPECT_EQ(image->pixels[4], 40);
    EXPECT_TRUE(is_image_file_cached(path("a.png")));

    // The file now holds a single pixel, but a cache hit returns the record as first read, still 2
    // wide.
    write_png("a.png", 1, 1, {99, 98, 97, 255});
    EXPECT_EQ(load_image_file(path("a.png"), 0), image);
    EXPECT_EQ(image->width, 2) << "a hit does not read the file";

    // Logging is on only inside the block, and log_flush sends buffered lines out before the
    // capture is read; both lines are expected from the unload inside it.
    StdoutCapture capture;
    {
        LogEnabledScope log;
        unload_image_file(path("a.png"));
        log_flush();
    }
    const std::string text = capture.text();
    EXPECT_NE(text.find("Found image in cache: " + dir.path() + "/a.png\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Unloaded image: " + dir.path() + "/a.png\n"), std::string::npos) << text;
    // Unloading frees the pixels but keeps the record, so the next load returns the same pointer
    // and reads the rewritten 1 x 1 file: red 99.
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(load_image_file(path("a.png"), 0), image);
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->pixels[0], 99);
    unload_image_file(path("not cached.png"));  // ignored

    // Unloaded while its file is gone: nothing to show.
    ASSERT_EQ(std::remove((dir.path() + "/a.png").c_str()), 0);
    unload_image_file(path("a.png"));
    EXPECT_EQ(load_image_file(path("a.png"), 0), nullptr);
}

TEST_F(ImageFilesTest, AFileWrittenOverIsReadAgainAndADeletedOneStaysAsLoaded) {
    write_png("a.png", 1, 1, {10, 20, 30, 255});
    write_png("b.png", 2, 1, {40, 50, 60, 255, 70, 80, 90, 255});
    // The cache holds paths in the runtime's form, as the game asks for them.
    const RuntimeString a = normalize_path(path("a.png").view());
    Image* image = load_image_file(a, 0);
    ASSERT_NE(image, nullptr);
    // Copying b.png over a.png makes the next load of the same path read it again: width 2 and
    // second-pixel red 70. A later delete instead leaves the record with what it last read.
    ASSERT_TRUE(copy_file(path("b.png").view(), path("a.png").view()));
    EXPECT_EQ(load_image_file(a, 0), image);
    EXPECT_EQ(image->width, 2);
    ASSERT_TRUE(delete_file(path("a.png").view()));
    EXPECT_EQ(load_image_file(a, 0), image);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->pixels[4], 70);
}

TEST_F(ImageFilesTest, AFailedLoadIsRememberedUntilThePathIsUnloaded) {
    StdoutCapture capture;
    {
        LogEnabledScope log;
        // One failed load logs two lines: the open error with the path in quotes, then the load
        // error without quotes.
        EXPECT_EQ(load_image_file(path("later.png"), 0), nullptr);
        log_flush();
    }
    std::string text = capture.text();
    EXPECT_NE(text.find("Could not open image \"" + dir.path() + "/later.png\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Could not load image " + dir.path() + "/later.png\n"), std::string::npos) << text;

    // The file now exists, yet the remembered failure still gives nullptr and stays cached until
    // unload_image_file clears it; only then does a load read the file.
    write_png("later.png", 1, 1, {1, 2, 3, 255});
    EXPECT_EQ(load_image_file(path("later.png"), 0), nullptr);
    EXPECT_TRUE(is_image_file_cached(path("later.png")));
    unload_image_file(path("later.png"));
    EXPECT_FALSE(is_image_file_cached(path("later.png")));
    EXPECT_NE(load_image_file(path("later.png"), 0), nullptr);
}

TEST_F(ImageFilesTest, UndecodableAndAbsurdlyLargeFilesAreRefused) {
    dir.write("text.png", "not an image at all");
    // A PNG header announcing 100000 x 1 pixels: refused before anything is decoded.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 1, 0x86, 0xA0, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    dir.write("huge.png", std::string(reinterpret_cast<const char*>(header), sizeof header));
    StdoutCapture capture;
    EXPECT_EQ(load_image_file(path("text.png"), 0), nullptr);
    EXPECT_EQ(load_image_file(path("huge.png"), 0), nullptr);
    // Flushing stdout makes everything printed so far reach the capture before its text is taken.
    std::fflush(stdout);
    const std::string text = capture.text();
    EXPECT_NE(text.find("Could not load image \"" + dir.path() + "/text.png\": "), std::string::npos) << text;
    EXPECT_NE(text.find("Could not load image \"" + dir.path() + "/huge.png\": image too large\n"), std::string::npos)
        << text;
}

TEST_F(ImageFilesTest, ColourKeysMakeTheirColourTransparent) {
    const std::vector<uint8_t> pixels = {255, 0, 255, 255, 10, 20, 30, 255, 255, 0, 254, 255,
                                         10,  20, 30, 255, 255, 0, 255, 255, 0, 0, 0, 255};
    write_png("magenta.png", 3, 2, pixels);
    write_png("corner.png", 3, 2, pixels);
    write_png("plain.png", 3, 2, pixels);
    struct Case {
        const char* name;
        int32_t key;  // R, G, B, mode from the low byte
        std::vector<uint8_t> alphas;
    };
    // Of the six pixels, numbers 0 and 4 are exactly 255, 0, 255 and lose their alpha. Pixel 2 is
    // 255, 0, 254, one off in blue, and stays opaque, so only an exact match is keyed.
    const Case cases[] = {
        {"magenta.png", int32_t(0xFFFF00FFu), {0, 255, 255, 255, 0, 255}},
        {"corner.png", int32_t(0xFE000000u), {0, 255, 255, 255, 0, 255}},  // keyed on the top-left pixel
        {"plain.png", 0x00FF00FF, {255, 255, 255, 255, 255, 255}},          // mode 0: no key
    };
    for (const Case& c : cases) {
        Image* image = load_image_file(path(c.name), c.key);
        ASSERT_NE(image, nullptr) << c.name;
        std::vector<uint8_t> alphas;
        for (int i = 0; i < 6; ++i) alphas.push_back(image->pixels[i * 4 + 3]);
        EXPECT_EQ(alphas, c.alphas) << c.name;
        // Keying changes only alpha: pixel 1 keeps its red of 10.
        EXPECT_EQ(image->pixels[1 * 4 + 0], 10) << "colours stay";
    }
    // Loading corner.png again with key 0 is a cache hit on the record keyed above, and its stored
    // key has 255 in element 3.
    EXPECT_EQ(static_cast<ExternalImage*>(load_image_file(path("corner.png"), 0))->colour_key[3], 255);
}

// With the renderer running: its shutdown takes back every file image's texture, so that a
// new device does not draw them from slots given to others.
class ImageFileTexturesTest : public RenderTest {
protected:
    // A separate temporary folder gives this fixture a place for its file on top of the renderer
    // setup.
    TempFolder folder;
};

TEST_F(ImageFileTexturesTest, TheRendererShutdownTakesBackFileImageTextures) {
    const uint8_t pixel[4] = {1, 2, 3, 255};
    const std::string file = folder.path() + "/t.png";
    ASSERT_NE(stbi_write_png(file.c_str(), 1, 1, 4, pixel, 4), 0);
    Image* image = load_image_file(RuntimeString(file), 0);
    ASSERT_NE(image, nullptr);
    // Uploading makes a texture from the pixels, so the shutdown below has one to take back.
    image->upload();
    ASSERT_NE(image->texture, 0);
    shutdown_renderer();
    EXPECT_EQ(image->texture, 0);
    EXPECT_EQ(image->pixels, nullptr);
}

}  // namespace
