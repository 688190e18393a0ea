#pragma once
// Pictures for the tests of colours and sprite frames: a palette of known colours shown by the
// newest Data_colours instance, and PNG files written where the game looks for them.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/frame/frames.h"
#include "objects/active.h"
#include "render/image.h"

// While it lives, the newest Data_colours shows a size x size image whose pixel (x, y) is
// colour(x, y) (R | G << 8 | B << 16). Make it after the harness's first update, and let it go
// before the harness.
class TestPalette {
public:
    static constexpr int size = 8;
    static uint32_t colour(int x, int y) { return uint32_t(16 * x + 1) | uint32_t(16 * y + 2) << 8 | 0x80u << 16; }

    explicit TestPalette(Frames& f) : palette_(static_cast<Active*>(f.instances_Data_colours.newest)) {
        pixels_.resize(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint32_t c = colour(x, y);
                unsigned char* p = &pixels_[size_t((y * size + x) * 4)];
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = 255;
            }
        image_.width = image_.height = size;
        image_.pixels = pixels_.data();
        image_.flags = image_keep_pixels;
        saved_ = palette_->frame_image;
        palette_->frame_image = &image_;
    }
    ~TestPalette() {
        if (palette_->frame_image == &image_) palette_->frame_image = saved_;
    }
    TestPalette(const TestPalette&) = delete;
    TestPalette& operator=(const TestPalette&) = delete;

private:
    Active* palette_;
    Image* saved_ = nullptr;
    Image image_{};
    std::vector<unsigned char> pixels_;
};

// A w x h PNG of one colour (RGBA, red in the low byte) at the path, its folders made.
inline void write_png(const std::string& path, int w, int h, uint32_t rgba) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint32_t> words(size_t(w) * size_t(h), rgba);
    ASSERT_NE(stbi_write_png(path.c_str(), w, h, 4, words.data(), w * 4), 0) << path;
}
