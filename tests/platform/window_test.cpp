// The game window and its device: start-up, mode switches, resizes and device sources.
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/device/opengl/gl_device.h"
#include "platform/display_rect.h"
#include "platform/window_state.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "platform_fixture.h"
#include "support/scoped_env.h"

namespace {

// Fixture for window tests; TearDown clears the device module loader so a test that swaps the
// device source does not leave it for the next test.
class WindowTest : public PlatformTest {
protected:
    void TearDown() override {
        set_device_module_loader(nullptr);
        PlatformTest::TearDown();
    }

    // One begin/present pair; tests that expect a device reset "at the next frame" run this to let
    // it happen.
    static void frame() {
        begin_frame();
        present_frame();
    }

    // Holds the given Alt key while Return goes down and up, ticks so the events are handled, then
    // clears the modifier so later keys are not seen with Alt held.
    static void alt_enter(SDL_Keymod alt = KMOD_LALT) {
        SDL_SetModState(alt);
        push_key(SDLK_RETURN, true);
        push_key(SDLK_RETURN, false);
        tick();
        SDL_SetModState(KMOD_NONE);
    }

    // Checks the window sits in the middle of its display, with integer division: a 1920-wide
    // display and an 854-wide window give x = bounds.x + 533.
    static void expect_centred(int width, int height) {
        SDL_Rect bounds;
        ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_state.window), &bounds), 0);
        int x, y;
        SDL_GetWindowPosition(window_state.window, &x, &y);
        EXPECT_EQ(x, bounds.x + (bounds.w - width) / 2);
        EXPECT_EQ(y, bounds.y + (bounds.h - height) / 2);
    }
};

TEST_F(WindowTest, OpensTheGameWindowWithADeviceBehindIt) {
    // Before any window exists quit_requested reports true; set_fullscreen(false) is what creates
    // the 854 x 480 window and its device.
    EXPECT_TRUE(quit_requested()) << "no window yet";
    set_fullscreen(false);
    std::string log = take_log();
    EXPECT_NE(log.find("Create window: 854 480 8226\n"), std::string::npos) << log;
    EXPECT_NE(log.find("D3D create device: 0\n"), std::string::npos) << log;
    EXPECT_FALSE(quit_requested());
    EXPECT_TRUE(window_visible());
    int width, height;
    get_backbuffer_size(width, height);
    EXPECT_EQ(width, 854);
    EXPECT_EQ(height, 480);
    ASSERT_NE(device, nullptr);
    // The default device source gives an extended device, so both pointers name the same object.
    EXPECT_EQ(device_ex, device);
    EXPECT_EQ(window_state.vsync, 1);

    begin_frame();
    clear_render_target(0xFF336699);  // the frame is drawn into the game picture's target
    // Row pitch is 854 * 4 bytes; checking the first and last pixel shows the whole target took
    // the clear colour.
    std::vector<uint32_t> pixels(854 * 480);
    ASSERT_NE(game_target.surface, nullptr);
    ASSERT_EQ(device->read_render_target(game_target.surface, pixels.data(), 854 * 4), DEVICE_OK);
    EXPECT_EQ(pixels[0], 0xFF336699u);
    EXPECT_EQ(pixels.back(), 0xFF336699u);
    present_frame();

    EXPECT_FALSE(SDL_IsTextInputActive()) << "text input runs only when the game asks for it";
    // Hiding the window makes it count as not visible, and from then on frames are paced by
    // sleeping instead of by presentation.
    SDL_HideWindow(window_state.window);
    EXPECT_FALSE(window_visible());
    EXPECT_TRUE(needs_frame_limiter()) << "a hidden window is paced by sleeping";
}

TEST_F(WindowTest, AltEnterSwitchesModeAndTheNextFrameResetsOnce) {
    set_fullscreen(false);
    SDL_SetWindowPosition(window_state.window, 10, 10);
    take_log();
    // Alt+Return is taken as the mode shortcut: Return is not held and the key table stays empty.
    alt_enter();
    EXPECT_FALSE(is_key_down(SDLK_RETURN)) << "the shortcut is not seen as Return";
    EXPECT_EQ(key_table.count, 0);
    EXPECT_TRUE(window_state.fullscreen);
    frame();
    frame();
    std::string log = take_log();
    EXPECT_NE(log.find("set fullscreen: true\n"), std::string::npos) << log;
    // Two frames after the switch log exactly one reset, so the reset is done once and not on
    // every frame.
    EXPECT_EQ(count(log, "Reset D3D device: "), 1) << log;
    EXPECT_TRUE(SDL_GetWindowFlags(window_state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_DisplayMode mode;
    SDL_GetCurrentDisplayMode(0, &mode);
    int width, height;
    get_backbuffer_size(width, height);
    EXPECT_EQ(width, mode.w) << "fullscreen is the desktop's size";
    EXPECT_EQ(height, mode.h);

    alt_enter(KMOD_RALT);
    EXPECT_FALSE(window_state.fullscreen);
    frame();
    frame();
    log = take_log();
    EXPECT_EQ(count(log, "Reset D3D device: "), 1) << log;
    EXPECT_FALSE(SDL_GetWindowFlags(window_state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back in windowed mode the window returns to 854 x 480 and is centred again.
    expect_centred(854, 480);
}

// The first check after creation always resets; later, fullscreen and back before a frame
// finds nothing changed.
TEST_F(WindowTest, FullscreenAndBackBeforeAFrameResetsOnlyTheFirstTime) {
    set_fullscreen(false);
    // The first pass expects one reset and the second none, as the comment above explains.
    for (int expected_resets : {1, 0}) {
        take_log();
        set_fullscreen(true);
        set_fullscreen(false);
        frame();
        std::string log = take_log();
        // The toggle ends windowed before the frame, so the frame sees an unchanged 854 x 480
        // windowed back buffer.
        EXPECT_EQ(count(log, "Backbuffer size: false 854 480\n"), 1) << log;
        EXPECT_EQ(count(log, "Reset D3D device: "), expected_resets) << log;
    }
}

TEST_F(WindowTest, AResizedWindowIsMatchedByTheBackBufferAndTheGameTarget) {
    set_fullscreen(false);
    SDL_SetWindowSize(window_state.window, 1000, 600);
    // The tick handles the size event; the following begin_frame resets the device to the new
    // size.
    tick();
    begin_frame();
    int width, height;
    get_backbuffer_size(width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(backbuffer_surface->width(), 1000u);
    EXPECT_EQ(game_target.width, 1000);
    // The game target keeps the game's shape: 1000 x 480 / 854 is about 562.06, and 562 is
    // expected.
    EXPECT_EQ(game_target.height, 562);
    present_frame();
    std::string log = take_log();
    EXPECT_NE(log.find("Size changed: 1000 600\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Reset D3D device: 1000 600 false true\n"), std::string::npos) << log;
    EXPECT_NE(log.find("FBO resized: 1000 562\n"), std::string::npos) << log;

    // A change of the width or the height alone is matched too.
    for (auto [window_width, window_height] : {std::pair{1100, 600}, std::pair{1100, 700}}) {
        // No tick runs between these resizes, so begin_frame itself notices the new window size.
        SDL_SetWindowSize(window_state.window, window_width, window_height);
        begin_frame();
        get_backbuffer_size(width, height);
        EXPECT_EQ(width, window_width);
        EXPECT_EQ(height, window_height);
        present_frame();
    }
}

TEST_F(WindowTest, DisplayScaleSetsAWholeMultipleOfHalfTheGameSize) {
    set_fullscreen(false);
    take_log();
    // 854 x 480 is already scale 2, so nothing is logged; the second call to scale 3 and the call
    // with 0 log nothing either, leaving one scale line and one scale type line.
    set_display_scale(2);  // already 854 x 480
    set_display_scale(3);
    set_display_scale(3);
    set_display_scale(0);
    set_scale_type(1);
    int width, height;
    SDL_GetWindowSize(window_state.window, &width, &height);
    // Scale 3 of half the game size, 427 x 240, gives 1281 x 720.
    EXPECT_EQ(width, 1281);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(take_log(), "Set display scale: 3 854,480 -> 1281,720\nSet scale type: 1\n");
    expect_centred(1281, 720);
    // Only the height differs from scale 2 here, and set_display_scale still corrects it to 480.
    SDL_SetWindowSize(window_state.window, 854, 600);
    set_display_scale(2);  // the width is right already, the height is not
    SDL_GetWindowSize(window_state.window, &width, &height);
    EXPECT_EQ(height, 480);

    // In fullscreen the scale type places the picture: 2 stretches it over the whole screen.
    set_scale_type(2);
    // Switching to fullscreen with scale type 2 makes the display rectangle cover the whole
    // display mode.
    set_fullscreen(true);
    frame();
    SDL_DisplayMode mode;
    SDL_GetCurrentDisplayMode(0, &mode);
    const DisplayRect& r = get_display_rect();
    EXPECT_EQ(r.x1, 0);
    EXPECT_EQ(r.y1, 0);
    EXPECT_EQ(r.x2, mode.w);
    EXPECT_EQ(r.y2, mode.h);
}

TEST_F(WindowTest, QuitEventAndSigtermRequestQuit) {
    set_fullscreen(false);
    tick();
    EXPECT_FALSE(quit_requested());
    // The signal alone changes nothing until the next tick turns it into a quit request, which
    // also logs "SDL quit called".
    std::raise(SIGTERM);
    tick();
    EXPECT_TRUE(quit_requested());
    EXPECT_NE(take_log().find("SDL quit called\n"), std::string::npos);
}

// Presentation paces a 60 Hz game on a 60 Hz display (where the driver honours the interval)
// until ticks run slow for 2 s; then vertical sync goes off with a device reset at the next frame.
TEST_F(WindowTest, SlowVsyncIsTurnedOffAndTheNextFrameResets) {
    set_fullscreen(false);
    // The first device check always resets, so doing it here leaves the vsync change as the only
    // cause of a reset later.
    reset_device(false);  // the first check always resets; from here on only a change does
    FramePacer::set_rate(60);
    frame();
    // At a tick rate of 60 the frame limiter is needed only when the device does not wait for
    // vertical sync.
    EXPECT_EQ(needs_frame_limiter(), !device->waits_for_vertical_sync()) << "the display's rate is the tick rate";
    take_log();
    // Each tick now takes 1.2 / 60 s, 20% slow; 125 ticks add up to 2.5 s, past the 2 s the
    // comment above names.
    FramePacer::delta = 1.2 / 60;
    for (int i = 0; i < 125; ++i) tick();  // every event pump checks the tick lengths
    frame();
    // Vsync is off, pacing falls back to the limiter, and the reset logged has false as its last
    // value.
    EXPECT_EQ(window_state.vsync, 0);
    EXPECT_TRUE(needs_frame_limiter());
    const std::string log = take_log();
    EXPECT_EQ(count(log, "Swap interval causing slowdown, turning off vsync\n"), 1) << log;
    EXPECT_NE(log.find("Reset D3D device: 854 480 false false\n"), std::string::npos) << log;
    // Restores the shared pacing state so later tests are not paced at 60 Hz or judged slow.
    swap_interval_check = SwapIntervalCheck();
    FramePacer::target_rate = -1;
    FramePacer::delta = 0;
}

TEST_F(WindowTest, SdlLogReachesTheProgramLogOnlyWhenAsked) {
    // SDL's own output function is saved so it can be put back after each case, before the next
    // init replaces it.
    SDL_LogOutputFunction sdl_default;
    void* sdl_default_data;
    SDL_LogGetOutputFunction(&sdl_default, &sdl_default_data);
    struct Case {
        const char* variable;
        const char* logged;
    } cases[] = {
        {"BRINDLE_SDL_LOG", "SDL log (7, 4): warned\n"},
        {"BRINDLE_SDL_DEBUG", "SDL log (7, 4): warned\nSDL log (7, 3): only with BRINDLE_SDL_DEBUG\n"},
    };
    for (const Case& c : cases) {
        shutdown_platform();
        {
            // The variable is set only while init_platform runs, so it is read at start-up and not
            // later.
            ScopedEnv asked(c.variable, "1");
            init_platform();
        }
        SDL_LogWarn(SDL_LOG_CATEGORY_INPUT, "warned");
        SDL_LogInfo(SDL_LOG_CATEGORY_INPUT, "only with BRINDLE_SDL_DEBUG");
        SDL_LogSetOutputFunction(sdl_default, sdl_default_data);
        SDL_LogResetPriorities();
        // BRINDLE_SDL_LOG passes the warning alone; BRINDLE_SDL_DEBUG also passes the info
        // message, seen as priority 3 beside the warning's 4.
        EXPECT_EQ(take_log(), c.logged) << c.variable;
    }
}

// A library that reports the software rasteriser as its driver and otherwise is the OpenGL one.
class WarpLibrary final : public DeviceLibraryEx {
public:
    // Wraps a library made by the OpenGL module's extended factory and forwards every call to it.
    WarpLibrary() {
        DeviceResult r;
        inner = opengl_device_module().create_library_ex(DEVICE_SDK_VERSION, r);
    }
    ~WarpLibrary() override { inner->release(); }
    uint32_t get_adapter_count() override { return inner->get_adapter_count(); }
    DeviceResult get_adapter_identifier(uint32_t adapter, uint32_t flags, AdapterIdentifier& id) override {
        DeviceResult r = inner->get_adapter_identifier(adapter, flags, id);
        // The inner call fills the identifier, then its driver name is overwritten, so every
        // adapter reports the software rasteriser while keeping the inner result code.
        std::strcpy(id.driver, "d3d10warp.dll");
        return r;
    }
    DeviceResult get_adapter_display_mode(uint32_t adapter, DisplayMode& mode) override {
        return inner->get_adapter_display_mode(adapter, mode);
    }
    int adapter_for_display(int display) override { return inner->adapter_for_display(display); }
    DeviceResult create_device(uint32_t a, DeviceType t, SDL_Window* w, uint32_t f, PresentParameters& p,
                               Device** d) override {
        return inner->create_device(a, t, w, f, p, d);
    }
    DeviceResult query_library(DeviceLibrary** library) override {
        // Answers a query for the library with itself, taking one more reference for the caller.
        add_ref();
        *library = this;
        return DEVICE_OK;
    }
    DeviceResult create_device_ex(uint32_t a, DeviceType t, SDL_Window* w, uint32_t f, PresentParameters& p,
                                  const DisplayMode* m, Device** d) override {
        return inner->create_device_ex(a, t, w, f, p, m, d);
    }

private:
    DeviceLibraryEx* inner;
};

// Device module whose extended factory always succeeds with a new WarpLibrary and whose plain
// factory is null.
const DeviceModule warp_module{
    [](uint32_t, DeviceResult& r) -> DeviceLibraryEx* {
        r = DEVICE_OK;
        return new WarpLibrary;
    },
    nullptr};

TEST_F(WindowTest, ASoftwareOnlyDeviceIsAcceptedOnlyByTheLastSource) {
    // Only the "d3d9.dll" source exists and it gives the software-only library; every other name
    // finds nothing.
    set_device_module_loader([](const char* name) -> const DeviceModule* {
        return std::strcmp(name, "d3d9.dll") == 0 ? &warp_module : nullptr;
    });
    set_fullscreen(false);
    ASSERT_NE(device, nullptr);
    std::string log = take_log();
    const size_t warp = log.find("Device creation: is WARP, failing\nCould not create D3D context\n");
    const size_t missing = log.find("Could not locate DLL\n");
    const size_t created = log.find("D3D create device: ");
    ASSERT_NE(warp, std::string::npos) << log;
    // The software device is rejected first, a missing source is reported next, and only then is a
    // device created, once.
    EXPECT_LT(warp, missing);
    EXPECT_LT(missing, created);
    EXPECT_EQ(count(log, "D3D create device: "), 1);
}

// Device module with only the plain factory of the OpenGL module and no extended one.
const DeviceModule plain_module{nullptr, opengl_device_module().create_library};

TEST_F(WindowTest, ALibraryWithoutTheExtendedInterfaceGivesAPlainDevice) {
    set_device_module_loader([](const char* name) -> const DeviceModule* {
        return std::strcmp(name, "d3d9.dll") == 0 ? &plain_module : nullptr;
    });
    set_fullscreen(false);
    ASSERT_NE(device, nullptr);
    // With no extended interface the device is plain and both extended pointers stay null.
    EXPECT_FALSE(device->is_extended());
    EXPECT_EQ(device_ex, nullptr);
    EXPECT_EQ(d3d_ex, nullptr);
}

TEST_F(WindowTest, NoDeviceSourceEndsTheProgramWithTheMessage) {
    // The threadsafe style runs the death test in a fresh run of the test program instead of a
    // bare fork, so the child starts with SDL in a known state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_device_module_loader([](const char*) -> const DeviceModule* { return nullptr; });
            set_fullscreen(false);
        },
        testing::ExitedWithCode(1), "D3D error: Could not create a Direct3D9 context.\nThis usually means");
}

}  // namespace
