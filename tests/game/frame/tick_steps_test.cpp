// The steps the tick dispatcher makes itself, where no event test reaches them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <utility>

#include "game/constants/string_constants.h"
#include "objects/ini.h"
#include "platform/folders.h"
#include "platform/input.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "support/frame_harness.h"
#include "support/scoped_env.h"

namespace {

TEST(TickSteps, AWindowScaleAskedForIsAppliedOnceAndSavedInTheSettings) {
    FrameHarness h;
    h.tick();
    auto* settings = static_cast<INI*>(h.frame().instances_Ini_settings.newest);
    ASSERT_NE(settings, nullptr);
    pending_window_scale = 3;
    h.tick();
    EXPECT_EQ(pending_window_scale, -1);
    EXPECT_EQ(settings->get_number(str_settings, str_windowscale, -1), 3);
    settings->set_number(str_settings, str_windowscale, 2);
    h.tick();
    EXPECT_EQ(settings->get_number(str_settings, str_windowscale, -1), 2) << "nothing asked for, nothing written";
}

// A hidden window of the game's size standing in for the game window, so that a display scale
// applied shows in the window's size.
class ScaledWindow {
public:
    ScaledWindow() {
        // A window an earlier test's frame opened goes first, with its device, as at the program's end.
        if (window_state.window) shutdown_platform();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window_state.window = SDL_CreateWindow("scale", 0, 0, 854, 480, SDL_WINDOW_HIDDEN);
    }
    ~ScaledWindow() {
        if (window_state.window) SDL_DestroyWindow(window_state.window);
        window_state.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ScaledWindow(const ScaledWindow&) = delete;
    ScaledWindow& operator=(const ScaledWindow&) = delete;
    bool open() const { return window_state.window != nullptr; }
    std::pair<int, int> size() const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window_state.window, &width, &height);
        return {width, height};
    }
    void resize(int width, int height) { SDL_SetWindowSize(window_state.window, width, height); }

private:
    ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
};

TEST(TickSteps, TheSavedWindowScaleIsAppliedInTheFirstUpdateOnlyAndALaterRequestReplacesIt) {
    ScaledWindow window;
    ASSERT_TRUE(window.open()) << SDL_GetError();
    FrameHarness h;
    const std::string folder = os_path_as_written(get_save_folder().view());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/SettingsC.txt", std::ios::binary) << "[settings]\nwindowscale=3\n";

    h.tick();
    auto* settings = static_cast<INI*>(h.frame().instances_Ini_settings.newest);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(window.size(), std::pair(3 * 427, 3 * 240)) << "the saved scale, in the first update";

    // The player sizes the window by hand: the saved scale is not applied over it again.
    window.resize(854, 480);
    h.tick(2);
    EXPECT_EQ(window.size(), std::pair(854, 480));

    pending_window_scale = 4;  // Left Shift + 3
    h.tick();
    EXPECT_EQ(window.size(), std::pair(4 * 427, 4 * 240));
    EXPECT_EQ(settings->get_number(str_settings, str_windowscale, -1), 4);
    h.tick(2);
    EXPECT_EQ(window.size(), std::pair(4 * 427, 4 * 240)) << "the request stays applied";
    EXPECT_EQ(settings->get_number(str_settings, str_windowscale, -1), 4);
}

}  // namespace
