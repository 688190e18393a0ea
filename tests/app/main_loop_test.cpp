/*
 * Drives the main loop (update_frame, game_tick, set_frame and run_game_with) through a frame
 * whose entry points append their names to a shared log, and compares that log with the order each
 * kind of update must follow. Hooks on the input and tick entry points let a test change
 * pending_frame, quit or the window in the middle of an update. The window fixture adds one
 * instance that counts its draws and records render quads, so a test can count draws and presents.
 * Further tests check when script finalisers run and the order of shutdown.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/main_loop.h"
#include "platform/at_exit.h"
#include "platform/log.h"
#include "platform/window_state.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "script/lua_host.h"
#include "support/render_fixture.h"
#include "support/runtime_fixture.h"
#include "support/stdout_capture.h"

namespace {
using Log = std::vector<std::string>;

// Records every entry point; hooks let a test act from inside one.
struct RecordingFrameData final : FrameData {
    // The log belongs to the RecordingFrame; it is held here by reference so that frame and data
    // calls go into one sequence.
    Log& log;
    std::function<void()> on_input, on_tick;
    explicit RecordingFrameData(Log& log) : log(log) {}
    void setup() override { log.push_back("setup"); }
    void start() override { log.push_back("start"); }
    void leave() override { log.push_back("leave"); }
    void end() override { log.push_back("end"); }
    void tick_events() override {
        log.push_back("tick");
        if (on_tick) on_tick();
    }
    void pre_update() override { log.push_back("pre_update"); }
    void input_events() override {
        log.push_back("input");
        if (on_input) on_input();
    }
    void pre_events() override { log.push_back("pre_events"); }
};

// The constructor installs the recorder as the frame's data and makes the frame current, so the
// loop's calls reach this object.
struct RecordingFrame final : TestFrame {
    Log log;
    RecordingFrameData recorder{log};
    RecordingFrame() {
        data = &recorder;
        current_frame = this;
    }
    void update_objects() override { log.push_back("objects"); }
    void load_frame(int32_t n) override {
        log.push_back("load " + std::to_string(n));
        TestFrame::load_frame(n);
        // A loaded frame that brought no layers gets one.
        if (layers.empty()) with_layers(1);
    }
};

struct MainLoop : ::testing::Test {
    RecordingFrame frame;
    void SetUp() override {
        // set_frame(0) itself calls entry points, so the log is cleared afterwards and each test
        // sees only its own calls.
        reset_globals();
        set_frame(0);
        frame.log.clear();
    }
    // Runs the first update and starts the record afresh.
    void first_update() {
        ASSERT_TRUE(update_frame(&frame));
        frame.log.clear();
    }
};

// The first update runs setup and start instead of input, scrolls only after the tick events,
// leaves the destroy queue alone and counts itself in loop_count.
TEST_F(MainLoop, FirstUpdateSetsUpStartsAndScrollsWithoutDestroyQueueOrInput) {
    TestObject* doomed = frame.add(0, 0);
    doomed->destroy();
    frame.wanted_camera_x = 40;
    int camera_during_tick = -1;
    frame.recorder.on_tick = [&] { camera_during_tick = frame.camera_x; };

    ASSERT_TRUE(update_frame(&frame));
    EXPECT_EQ(frame.log, (Log{"setup", "pre_update", "objects", "start", "pre_events", "tick"}));
    EXPECT_EQ(camera_during_tick, 0) << "scrolling comes after the tick events";
    EXPECT_EQ(frame.camera_x, 40);
    EXPECT_EQ(frame.destroy_queue.size(), 1u) << "the destroy queue first runs at the second update";
    EXPECT_EQ(frame.loop_count, 1);
}

// From the second update on, input events come first, and the destroy queue is emptied before the
// tick events, so the object destroyed here is already gone when the tick runs.
TEST_F(MainLoop, LaterUpdateRunsInputFirstAndDestroyQueueBeforeTickEvents) {
    first_update();
    frame.add(0, 0)->destroy();
    size_t queued_during_tick = 99;
    frame.recorder.on_tick = [&] { queued_during_tick = frame.destroy_queue.size(); };

    ASSERT_TRUE(update_frame(&frame));
    EXPECT_EQ(frame.log, (Log{"input", "pre_update", "objects", "pre_events", "tick"}));
    EXPECT_EQ(queued_during_tick, 0u);
    EXPECT_EQ(frame.instance_lists[2].instance_count(), 0);
}

// A frame change requested from the input events ends the update right after them.
TEST_F(MainLoop, FrameChangeFromInputEventsStopsTheUpdateAtOnce) {
    first_update();
    frame.recorder.on_input = [&] { frame.pending_frame = 0; };
    ASSERT_TRUE(update_frame(&frame));
    EXPECT_EQ(frame.log, (Log{"input"}));
    EXPECT_EQ(frame.loop_count, 1) << "the interrupted update is not counted";
}

// A frame change requested from the tick events lets the update finish and count itself, then runs
// the input events once more.
TEST_F(MainLoop, FrameChangeFromTickEventsRunsInputEventsAgainAtTheEnd) {
    first_update();
    frame.recorder.on_tick = [&] { frame.pending_frame = 0; };
    ASSERT_TRUE(update_frame(&frame));
    EXPECT_EQ(frame.log, (Log{"input", "pre_update", "objects", "pre_events", "tick", "input"}));
    EXPECT_EQ(frame.loop_count, 2);
}

// update_frame and game_tick both return false once quit is set, after running only the input
// events.
TEST_F(MainLoop, QuitFromInputEventsEndsTheUpdateAndTheTick) {
    first_update();
    frame.recorder.on_input = [&] { frame.quit = 1; };
    EXPECT_FALSE(update_frame(&frame));
    EXPECT_EQ(frame.log, (Log{"input"}));
    frame.log.clear();
    EXPECT_FALSE(game_tick());
    EXPECT_EQ(frame.log, (Log{"input"}));
}

// The pending frame is loaded at the start of the tick: the old frame is left, frame 0 is loaded,
// and a full first update follows. pending_frame returns to -1.
TEST_F(MainLoop, PendingChangeHappensAtTheStartOfTheNextTick) {
    first_update();
    frame.add(0, 0);
    frame.pending_frame = 0;
    game_tick();
    EXPECT_EQ(frame.log, (Log{"leave", "load 0", "setup", "pre_update", "objects", "start", "pre_events", "tick"}));
    EXPECT_EQ(frame.pending_frame, -1);
    EXPECT_EQ(frame.instance_lists[2].instance_count(), 0) << "leaving the frame disposed its instances";
}

// A pending frame of -2 restarts the game: global values, global strings and image-loaded flags
// are cleared, the frame's copies match the globals, and frame 0 is loaded right after the leave.
TEST_F(MainLoop, RestartResetsGlobalsAndImageFlagsThenLoadsFrameZero) {
    first_update();
    global_values[7] = 3.5;
    global_strings[4] = std::string_view("kept?");
    images_loaded[12] = true;
    frame.pending_frame = -2;
    StdoutCapture capture;
    {
        LogEnabledScope on;
        game_tick();
        log_flush();
    }
    EXPECT_EQ(capture.text(), "Setting frame: 0\nFrame set\n");
    EXPECT_EQ(global_values[7], 0.0);
    EXPECT_TRUE(global_strings[4].empty());
    EXPECT_FALSE(images_loaded[12]);
    EXPECT_EQ(frame.global_values, global_values);
    EXPECT_EQ(frame.global_strings, global_strings);
    ASSERT_GE(frame.log.size(), 2u);
    EXPECT_EQ(frame.log[1], "load 0");
}

// The factor is the custom rate times 0.016666668, so 50 gives about 0.8333. A rate of 0 gives 1.
TEST_F(MainLoop, FrameRateFactorFollowsTheCustomRate) {
    frame.custom_frame_rate = 50;
    update_frame(&frame);
    EXPECT_FLOAT_EQ(frame.frame_rate_factor, 50 * 0.016666668f);
    frame.custom_frame_rate = 0;
    update_frame(&frame);
    EXPECT_EQ(frame.frame_rate_factor, 1.0f);
}

// An instance that counts its draws.
struct DrawnObject final : TestObject {
    int& draws;
    explicit DrawnObject(int& draws) : TestObject(10, 10, 2), draws(draws) {}
    void draw() override { ++draws; }
    void dispose() override;
};
ObjectPool drawn_pool{sizeof(DrawnObject)};
// The object is made by pool_new from drawn_pool, so dispose destroys it in place and hands its
// memory back to that pool.
void DrawnObject::dispose() {
    this->~DrawnObject();
    drawn_pool.give(this);
}

// The loop with the game window open, one counting instance in the frame.
class MainLoopWindow : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        reset_globals();
        set_frame(0);
        frame.add_instance(pool_new<DrawnObject>(drawn_pool, draws), 0);
        // Pointing render_notes at `notes` makes every quad drawn be recorded there. TearDown
        // clears it before the frame is cleared.
        render_notes = &notes;
    }
    void TearDown() override {
        render_notes = nullptr;
        frame.clear();
        RenderTest::TearDown();
    }
    // Each present draws the game picture into the window once.
    int presents() const {
        return int(std::count_if(notes.quads.begin(), notes.quads.end(),
                                 [](const RenderNotes::Quad& q) { return q.slot == game_target.texture_slot; }));
    }
    // Each update calls update_objects once, so the "objects" entries count updates.
    int updates() const { return int(std::count(frame.log.begin(), frame.log.end(), "objects")); }

    RecordingFrame frame;
    int draws = 0;
    RenderNotes notes;
};

// The offscreen video driver cannot minimise a window; a hidden one takes the same path (the
// window is not shown), and so does a minimised one.
TEST_F(MainLoopWindow, AWindowNotShownKeepsUpdatingButNothingIsDrawnOrPresented) {
    // While the window is hidden, the two ticks still update the frame (three updates in all), but
    // neither draws nor presents; once the window is shown again, both resume.
    ASSERT_TRUE(game_tick());
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(presents(), 1);

    SDL_HideWindow(window_state.window);
    ASSERT_TRUE(game_tick());
    ASSERT_TRUE(game_tick());
    EXPECT_EQ(updates(), 3);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(presents(), 1);

    SDL_ShowWindow(window_state.window);
    ASSERT_TRUE(game_tick());
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(presents(), 2);
}

TEST_F(MainLoopWindow, ARestartClearsThePictureToBlackAndPresentsItOnce) {
    ASSERT_TRUE(game_tick());
    begin_frame();  // a picture that is not black
    clear_render_target(0xFF336699);
    present_frame();
    notes.quads.clear();

    // Restarting presents one black picture without drawing the frame. The pixels checked are two
    // corners and the centre of the game picture.
    set_frame(-2);
    EXPECT_EQ(presents(), 1);
    EXPECT_EQ(draws, 1) << "the frame itself is not drawn";
    Pixels p = read(game_target.surface);
    for (auto [x, y] : {std::pair{0, 0}, {853, 479}, {427, 240}}) EXPECT_EQ(p.at(x, y), opaque_black) << x << "," << y;
    EXPECT_EQ(frame.loaded.back(), 0);
}

// What the main loop had done when a script finaliser ran.
struct FinaliserRun {
    std::thread::id thread;
    int draws = -1, presents = -1;
};
std::vector<FinaliserRun> finaliser_runs;
std::function<FinaliserRun()> finaliser_sees;

// Garbage whose finaliser the scripts make during an update is finalised on the game thread, never
// while a frame is drawn: after the tick's picture is presented when the scripts allocate little,
// inside the script that allocates when it allocates enough for a step.
TEST_F(MainLoopWindow, ScriptFinalisersRunOnTheGameThreadNeverWhileAFrameIsDrawn) {
    // The first script leaves one small piece of garbage, which is finalised in the tick's
    // collection step after the present. The second keeps allocating until its own finaliser runs,
    // so that finaliser runs inside the update, before the tick draws.
    struct Case {
        const char* where;
        const char* update;  // the script of the first update
        bool after_present;
    } cases[] = {
        {"the tick's step", "setmetatable({}, {__gc = function() note_finaliser() end})", true},
        {"a step in a script",
         "local finalised = false "
         "setmetatable({}, {__gc = function() finalised = true note_finaliser() end}) "
         "for i = 1, 10000000 do local t = {i} if finalised then break end end",
         false},
    };
    // lua_register needs a plain function, so the lambda captures nothing and reaches the fixture
    // through the global std::function.
    lua_register(script_state, "note_finaliser", [](lua_State*) {
        finaliser_runs.push_back(finaliser_sees());
        return 0;
    });
    finaliser_sees = [&] { return FinaliserRun{std::this_thread::get_id(), draws, presents()}; };
    static const char* update_script;
    for (const Case& c : cases) {
        finaliser_runs.clear();
        update_script = c.update;
        frame.recorder.on_tick = [] {
            if (luaL_dostring(script_state, update_script) != LUA_OK) ADD_FAILURE() << lua_tostring(script_state, -1);
        };
        const int draws_before = draws;
        ASSERT_TRUE(game_tick());
        frame.recorder.on_tick = nullptr;
        // The loop runs up to 600 more ticks for the collector to reach the object.
        for (int tick = 0; tick < 600 && finaliser_runs.empty(); ++tick) ASSERT_TRUE(game_tick());

        ASSERT_EQ(finaliser_runs.size(), 1u) << c.where;
        EXPECT_EQ(finaliser_runs[0].thread, std::this_thread::get_id()) << c.where;
        // Each draw is followed by one present, so draws and presents match whenever no frame is
        // being drawn.
        EXPECT_EQ(finaliser_runs[0].presents, finaliser_runs[0].draws) << c.where << ": ran while a frame was drawn";
        if (c.after_present)
            EXPECT_EQ(finaliser_runs[0].draws, draws) << c.where << ": ran before the tick's drawing";
        else
            EXPECT_EQ(finaliser_runs[0].draws, draws_before) << c.where << ": ran after the update";
    }
    // The global is removed because finaliser_sees captures this fixture by reference, and the
    // fixture does not outlive the test.
    lua_pushnil(script_state);
    lua_setglobal(script_state, "note_finaliser");
}

int late_calls = 0;
void late_exit_function() { ++late_calls; }
// Registers late_exit_function while the at-exit list is running, and only the first time it is
// called.
void registering_exit_function() {
    static bool registered = false;
    if (!registered) register_at_exit(late_exit_function);
    registered = true;
}

// Closing the window during the first tick ends the run with status 0; end and leave each run
// once, and the at-exit list also runs functions added while it runs.
TEST(RunGame, EndsWithTheEndHandlerOnceThenTheAtExitList) {
    RecordingFrame frame;
    register_at_exit(registering_exit_function);
    int before = late_calls;
    // The window is closed during the first tick: the loop ends after that tick's update.
    frame.recorder.on_tick = [] { window_state.quit_requested = true; };
    EXPECT_EQ(run_game_with(&frame), 0);
    EXPECT_EQ(frame.log,
              (Log{"load 0", "setup", "pre_update", "objects", "start", "pre_events", "tick", "end", "leave"}));
    EXPECT_EQ(late_calls, before + 1) << "a function registered while the list runs runs too";
}
}  // namespace
