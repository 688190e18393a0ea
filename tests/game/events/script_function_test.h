#pragma once
// Tests of script functions and passes that reach files, pictures and the log: an in-game
// harness inside a fresh game folder (pictures written below it with write_png), the parsers
// set up, and the log captured.
#include <optional>
#include <string>

#include "app/main_loop.h"
#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"
#include "platform/log.h"
#include "render/image.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

// An in-game harness with the parsers set up and a palette of known colours shown.
class PaletteTest : public InGameTest<> {
protected:
    std::optional<TestPalette> palette;
    void SetUp() override {
        InGameTest<>::SetUp();
        give_parser_delimiters(f);
        palette.emplace(f);
    }
    static uint32_t tint(const FrameObject* o) { return o->colour & 0xFFFFFF; }
};

class ScriptFunctionTest : public InGameTest<InTempFolder> {
protected:
    void SetUp() override {
        InGameTest<InTempFolder>::SetUp();
        give_parser_delimiters(f);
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
