// The mod hooks: "do_mod_hook" hears every tick with the frame's age, and clicks and keys while
// numbers 14 and 11 of Data_general are both 0.
#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "support/frame_harness.h"

namespace {

class ModHooks : public ::testing::Test {
protected:
    FrameHarness h;
    Frames& f = h.frame();
    void SetUp() override {
        h.unrecorded.clear();
        h.tick();
        // No screen: the title's and the game's events would act on the keys and clicks.
        f.group_title = f.group_ingame = f.group_editor = 0;
        set_num(f.instances_Data_general, 14, 0);  // no prompt or menu holds the game
        h.clear_records();
    }
    // The hook calls of the last tick, but "always".
    std::vector<std::string> input_hooks() {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            if (c.name == "do_mod_hook" && c.args[0] != "string always") out.push_back(c.text());
        return out;
    }
    void tick() {
        h.clear_records();
        h.tick();
    }
};

TEST_F(ModHooks, AlwaysSendsTheFramesAgeInMillisecondsEveryTick) {
    // The input hooks are quiet, this one is not (number 14 is a lock that counts down a tick).
    set_num(f.instances_Data_general, 14, 30);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        h.press_key(SDLK_a);
        h.press_mouse(1);
        tick();
        for (const RecordedCall& c : h.calls)
            if (c.name == "do_mod_hook") seen.push_back(c.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"do_mod_hook(string always, table {integer 33})",
                                              "do_mod_hook(string always, table {integer 50})",
                                              "do_mod_hook(string always, table {integer 66})"}));
    h.tick(55);
    tick();
    auto hook = std::find_if(h.calls.begin(), h.calls.end(), [](const RecordedCall& c) { return c.name == "do_mod_hook"; });
    ASSERT_NE(hook, h.calls.end());
    EXPECT_EQ(hook->text(), "do_mod_hook(string always, table {integer 1000})") << "a second in";
}

TEST_F(ModHooks, ClicksSendTheHooksOwnNumbersLeftFirst) {
    h.press_mouse(3);
    tick();
    EXPECT_EQ(input_hooks(), std::vector<std::string>{"do_mod_hook(string mouse_click, table {integer 2})"});
    h.release_mouse(3);
    h.press_mouse(2);
    tick();
    EXPECT_EQ(input_hooks(), std::vector<std::string>{"do_mod_hook(string mouse_click, table {integer 3})"});
    h.release_mouse(2);
    tick();
    h.press_mouse(2);
    h.press_mouse(3);
    h.press_mouse(1);
    tick();
    EXPECT_EQ(input_hooks(), (std::vector<std::string>{"do_mod_hook(string mouse_click, table {integer 1})",
                                                       "do_mod_hook(string mouse_click, table {integer 2})",
                                                       "do_mod_hook(string mouse_click, table {integer 3})"}));
    tick();
    EXPECT_EQ(input_hooks(), std::vector<std::string>{}) << "held buttons click once";
}

TEST_F(ModHooks, AKeySendsInputOnceAndHoldEveryTickWithTheLastKeyPressed) {
    h.press_key(SDLK_a);
    tick();
    EXPECT_EQ(input_hooks(), (std::vector<std::string>{"do_mod_hook(string keyboard_input, table {string A})",
                                                       "do_mod_hook(string keyboard_hold, table {string A})"}));
    int inputs = 0, holds = 0;
    for (int i = 0; i < 9; ++i) {
        tick();
        for (const std::string& c : input_hooks()) (c.find("keyboard_input") != std::string::npos ? inputs : holds)++;
    }
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(holds, 9);
    // B pressed and released while A stays down: the hold names B, the last key that went down.
    h.press_key(SDLK_b);
    tick();
    h.release_key(SDLK_b);
    tick();
    EXPECT_EQ(input_hooks(), std::vector<std::string>{"do_mod_hook(string keyboard_hold, table {string B})"});
    h.release_key(SDLK_a);
    tick();
    EXPECT_EQ(input_hooks(), std::vector<std::string>{});
}

TEST_F(ModHooks, APromptOrMenuQuietensTheInputHooks) {
    for (int quiet : {14, 11}) {
        set_num(f.instances_Data_general, quiet, 30);
        h.press_key(SDLK_a);
        h.press_mouse(1);
        tick();
        EXPECT_EQ(input_hooks(), std::vector<std::string>{}) << quiet;
        EXPECT_EQ(h.call_count("do_mod_hook"), 1) << "\"always\" still";
        h.release_key(SDLK_a);
        h.release_mouse(1);
        set_num(f.instances_Data_general, quiet, 0);
        tick();
    }
}

TEST_F(ModHooks, AScriptHookReceivesTheNameAndTheTable) {
    h.define("do_mod_hook", "function(name, data) if name == 'keyboard_input' then heard = data[1] end end");
    h.press_key(SDLK_SPACE);
    tick();
    h.run_script("assert(heard == 'Space', tostring(heard))");
    EXPECT_EQ(h.errors, std::vector<std::string>{});
}

}  // namespace
