#pragma once
// Shared set-up of the window, input and controller tests: the real platform start-up on SDL's
// offscreen driver, with the program log captured so tests can check the lines it writes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"
#include "app/main_loop.h"
#include "support/stdout_capture.h"

class PlatformTest : public testing::Test {
protected:
    void SetUp() override {
        // The input state lives for the process; each test starts from an empty one.
        key_table.count = mouse_table.count = 0;
        pending_window_scale = -1;
        pad_buttons = pad_pressed = 0;
        JoyToKey::reset();
        init_platform();
    }

    void TearDown() override {
        shutdown_platform();
        take_log();
        capture.reset();
    }

    // The log written since the last call. Test failures are printed to standard output too,
    // so once a test has failed the captured text is passed on to standard error.
    std::string take_log() {
        log_flush();
        std::string all = capture->text();
        std::string text = all.substr(taken);
        taken = all.size();
        if (HasFailure()) std::fputs(text.c_str(), stderr);
        return text;
    }

    static int count(const std::string& text, const std::string& piece) {
        int n = 0;
        for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
        return n;
    }

    static void push(const SDL_Event& event) {
        SDL_Event copy = event;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }

    static void push_key(SDL_Keycode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = code;
        push(e);
    }

    // The input steps of one tick, in the main loop's order.
    static void tick() { run_input_steps(); }

private:
    LogEnabledScope log_on;
    std::unique_ptr<StdoutCapture> capture = std::make_unique<StdoutCapture>();
    size_t taken = 0;
};
