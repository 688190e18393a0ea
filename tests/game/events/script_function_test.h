#pragma once
// Tests of script functions and passes that reach files, pictures and the log: an in-game
// harness inside a fresh game folder, with pictures written below it and the log captured.
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>

#include "game/events/in_game_test.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "platform/paths.h"
#include "render/image.h"
#include "render/image_files.h"
#include "platform/log.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

class ScriptFunctionTest : public InGameTest<InTempFolder> {
protected:
    void SetUp() override {
        InGameTest<InTempFolder>::SetUp();
        // The delimiters that the start of the frame gives the two parsers.
        for (auto [list, delimiter] : {std::pair{&f.instances_String_Parser_comma, ","}, {&f.instances_String_Parser_equals, "="}}) {
            auto* parser = static_cast<StringParser*>(list->newest);
            ASSERT_NE(parser, nullptr);
            if (parser->delimiters.empty()) parser->add_delimiter(RuntimeString(delimiter));
        }
    }
    // A w x h picture of one colour (RGBA, red in the low byte) at a path below the game folder
    // ("Data/Sprites/a.png"), its folders made as needed.
    static void write_picture(const std::string& path, int w, int h, uint32_t rgba) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), rgba);
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0) << path;
    }
    // A palette picture (its name unique in the test program: pictures are cached by path) of 8 x 8
    // cells whose colour tells the cell: palette_cell(x, y).
    void load_palette(const std::string& name) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pixels.push_back(0xFF000000u | palette_cell(x, y));
        ASSERT_NE(stbi_write_png(name.c_str(), 8, 8, 4, pixels.data(), 32), 0);
        RuntimeString path(("./" + name).c_str());
        Image* image = load_image_file(normalize_path(path.view()), 0);
        ASSERT_NE(image, nullptr);
        image->flags |= image_keep_pixels;  // as the palette's bank picture has it
        auto* palette = static_cast<Active*>(f.instances_Data_colours.newest);
        ASSERT_NE(palette, nullptr);
        palette->replace_frame(path, 0, 0, 0, 0, 0, 0, 0, 0);
        ASSERT_EQ(palette_colour(3, 5), palette_cell(3, 5));
    }
    static uint32_t palette_cell(int x, int y) { return uint32_t(10 * x + 1) | uint32_t(10 * y + 1) << 8 | 77u << 16; }
    // The picture in a frame of the instance's type.
    static Image* frame_image(FrameObject* o, int animation, int direction, int frame) {
        auto* sprite = static_cast<Active*>(o);
        return sprite->animations->animations[animation]->directions[direction]->frames[frame];
    }
    // The width of that picture (0 without one): the pictures the tests write differ in size.
    static int frame_width(FrameObject* o, int animation, int direction, int frame) {
        Image* image = frame_image(o, animation, direction, frame);
        return image ? image->width : 0;
    }
    // The log lines that run() writes. (The capture holds standard output, where the test's
    // own failures go, so it lives only while run() runs.)
    template <class Run>
    static std::string logged(Run run) {
        StdoutCapture out;
        {
            LogEnabledScope on;
            run();
            log_flush();
        }
        return out.text();
    }
    static bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }
    void TearDown() override {
        // Pictures the tests put into a type's frames go back to the type's own at its next
        // creation.
        reset_globals();
        InGameTest<InTempFolder>::TearDown();
    }
};
