#pragma once
// Tests of script functions and passes that reach files, pictures and the log: an in-game
// harness inside a fresh game folder, with pictures written below it and the log captured.
#include <stb/stb_image_write.h>

#include <filesystem>
#include <string>

#include "game/events/in_game_test.h"
#include "objects/active.h"
#include "render/image.h"
#include "platform/log.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

class ScriptFunctionTest : public InGameTest<InTempFolder> {
protected:
    // A w x h picture of one colour (RGBA, red in the low byte) at a path below the game folder
    // ("Data/Sprites/a.png"), its folders made as needed.
    static void write_picture(const std::string& path, int w, int h, uint32_t rgba) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), rgba);
        EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4), 0) << path;
    }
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
