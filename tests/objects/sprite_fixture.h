#pragma once
// Hand-made sprite classes for the Active tests: frame images with pixels, Direction records,
// Animations and the AnimationTable, laid out as the generated classes lay them out; and PNG
// files for frame replacement.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "objects/active.h"
#include "render/image.h"
#include "runtime/runtime_string.h"
#include "support/temp_folder.h"

// An Active made in a test, given back to its pool when the test ends.
struct DisposeActive {
    void operator()(Active* a) const { a->dispose(); }
};
using ActivePtr = std::unique_ptr<Active, DisposeActive>;

// A w x h image of one colour (RGBA bytes), fully opaque unless alpha says otherwise.
struct TestImage {
    std::vector<unsigned char> pixels;
    Image image{};
    TestImage(int16_t w, int16_t h, uint32_t rgba, int16_t hot_x = 0, int16_t hot_y = 0, int16_t action_x = 0,
              int16_t action_y = 0)
        : pixels(size_t(w) * size_t(h) * 4) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(rgba >> (8 * (i % 4)));
        image.width = w;
        image.height = h;
        image.hot_spot_x = hot_x;
        image.hot_spot_y = hot_y;
        image.action_x = action_x;
        image.action_y = action_y;
        image.pixels = pixels.data();
        image.flags = image_keep_pixels;  // the pixels are the vector's: an upload must not free them
    }
    TestImage(const TestImage&) = delete;
    TestImage& operator=(const TestImage&) = delete;
    // What a draw made of the image: its collision mask and texture slot.
    ~TestImage() {
        image.pixels = nullptr;
        image.unload();
    }
    void set_alpha(int x, int y, uint8_t alpha) { pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] = alpha; }
};

struct RecordSpec {
    int frames = 3;
    int16_t speed = 100;  // min and max
    int16_t repeat = -1;
    int16_t back_to = 0;
    int16_t min_speed = -1;  // -1 = the same as speed
};

class SpriteClass {
public:
    explicit SpriteClass(int slot_count) : slots_(size_t(slot_count), nullptr) { table = {slot_count, slots_.data()}; }

    // Adds animation n whose directions all share one record, made for direction 0. Each frame
    // gets its own 8 x 6 image, coloured by animation and frame.
    Direction* add(int n, const RecordSpec& wanted = {}) {
        Animation& animation = animation_for(n);
        Direction* record = add_record(0, wanted, n);
        for (auto& d : animation.directions) d = record;
        return record;
    }
    // Gives animation n a record of its own for each listed direction; the others stay empty.
    void add_directions(int n, const std::vector<int>& directions, const RecordSpec& wanted = {}) {
        Animation& animation = animation_for(n);
        for (int d : directions) animation.directions[d] = add_record(uint16_t(d), wanted, n);
    }

    // As a generated constructor builds an instance: table, transparency, animation, set-up.
    Active* create(int32_t x, int32_t y, int32_t type_id = 2, int initial = 0, bool box_only = false) {
        Active* a = pool_new<Active>(active_pool, x, y, type_id);
        a->animations = &table;
        a->active_flags |= active_transparent;
        a->chosen_animation = a->current_animation = int8_t(initial);
        a->init_animation(box_only);
        return a;
    }

    Image* frame_image(int n, int d, int frame) { return table.animations[n]->directions[d]->frames[frame]; }

    AnimationTable table;

private:
    Animation& animation_for(int n) {
        if (!slots_[size_t(n)]) slots_[size_t(n)] = &animations_.emplace_back(Animation{});
        return *slots_[size_t(n)];
    }
    Direction* add_record(uint16_t index, const RecordSpec& wanted, int n) {
        auto& frames = frame_arrays_.emplace_back();
        for (int f = 0; f < wanted.frames; ++f)
            frames.push_back(&images_.emplace_back(8, 6, 0xFF000000u | uint32_t(n) << 8 | uint32_t(f)).image);
        int16_t low = wanted.min_speed == -1 ? wanted.speed : wanted.min_speed;
        return &records_.emplace_back(
            Direction{index, low, wanted.speed, wanted.back_to, wanted.repeat, uint16_t(wanted.frames), frames.data()});
    }

    std::vector<Animation*> slots_;
    std::deque<Animation> animations_;
    std::deque<Direction> records_;
    std::deque<std::vector<Image*>> frame_arrays_;
    std::deque<TestImage> images_;
};

// PNG files in a temporary folder that goes at the end of the scope.
class PngFolder {
public:
    // A w x h PNG of RGBA words (red in the low byte), rows top first.
    RuntimeString write(const std::string& name, int w, int h, const std::vector<uint32_t>& words) {
        std::string file = folder_.path() + "/" + name;
        EXPECT_NE(stbi_write_png(file.c_str(), w, h, 4, words.data(), w * 4), 0);
        return RuntimeString(file);
    }
    // A w x h PNG of one colour.
    RuntimeString write(const std::string& name, int w, int h, uint32_t rgba) {
        return write(name, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), rgba));
    }

private:
    TempFolder folder_;
};
