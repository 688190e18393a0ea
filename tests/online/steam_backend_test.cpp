/*
 * Drives the Steam backend against a fake shared library, opened through SDL at the path the build
 * supplies, and against a library that lacks the API. Tests steer the fake through its exported
 * fake_ functions and read back the calls it recorded as text lines, so each expectation is an
 * exact transcript. SetUp resets the fake, and start clears the record left by start-up. The
 * backend's log is captured from standard output, checked by the tests and printed to standard
 * error when a test fails.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <iostream>
#include <string>

#include "online/steam_backend.h"
#include "platform/log.h"
#include "platform/program_folder.h"
#include "support/scoped_env.h"
#include "support/stdout_capture.h"

namespace {

// The fake library's own functions, for steering it and reading what it recorded.
template <typename Signature>
Signature* steam_fake(const char* name) {
    // The library is opened once per process and never closed. The tests rely on the backend,
    // which loads the same path, sharing this library's recorded state.
    static void* library = SDL_LoadObject(FAKE_STEAM_LIBRARY);
    return reinterpret_cast<Signature*>(SDL_LoadFunction(library, name));
}
std::string steam_calls() { return steam_fake<const char*()>("fake_calls")(); }
int steam_run_callbacks_count() { return steam_fake<int()>("fake_run_callbacks_count")(); }

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Searching again from one past each hit also counts overlapping matches.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

class SteamBackend : public ::testing::Test {
protected:
    void SetUp() override { steam_fake<void()>("fake_reset")(); }
    std::string log() {
        log_flush();
        return out.text();
    }
    // Started on the fake library; the fake's record is cleared after the start-up.
    void start(SteamPlatformServices& steam) {
        ASSERT_TRUE(steam.startup()) << log();
        clear_calls();
    }
    void clear_calls() { steam_fake<void()>("fake_clear_calls")(); }
    void TearDown() override {
        std::string text = log();  // also drains the log before the capture ends
        if (HasFailure()) std::cerr << "log:\n" << text;
    }

    // Logging is on for every test and standard output is captured, so log() reads exactly what
    // the backend logged.
    LogEnabledScope log_on;
    StdoutCapture out;
};

TEST_F(SteamBackend, WithoutTheLibraryTheStartUpFailsWithThreeLogLines) {
    // Nothing named libsteam_api.so lies beside the test program.
    SteamPlatformServices steam;
    EXPECT_FALSE(steam.startup());
    EXPECT_EQ(steam.load_steam_function("SteamAPI_RunCallbacks"), nullptr);  // loading is not tried again
    std::string text = log();
    // The second log line is SDL's own error text, which varies by system, so it is cut out and
    // put back into the expected log.
    std::string sdl_error = text.substr(text.find('\n') + 1);
    sdl_error = sdl_error.substr(0, sdl_error.find('\n'));
    EXPECT_EQ(text, "Could not find DLL: libsteam_api.so\n" + sdl_error + "\nCould not load Steam DLL\n");
    // It was looked for by absolute path in the program's folder.
    EXPECT_NE(sdl_error.find(program_folder() + "libsteam_api.so"), std::string::npos) << sdl_error;
    EXPECT_EQ(program_folder().front(), '/');

    // The free start-up function finds no library either and returns no backend.
    EXPECT_EQ(steam_startup(), nullptr);
}

TEST_F(SteamBackend, AMissingFunctionOrARefusedInitialisationFailsTheStartUp) {
    // This library loads but lacks the first function looked up, so start-up stops there and logs
    // only that name.
    SteamPlatformServices not_the_library(FAKE_CRASH_LIBRARY);
    EXPECT_FALSE(not_the_library.startup());
    EXPECT_EQ(log(), "Could not load Steam func: SteamInternal_SteamAPI_Init\n");

    // An init result of 1 from the fake makes start-up fail after the library and its functions
    // have loaded.
    steam_fake<void(int)>("fake_set_init_result")(1);
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    EXPECT_FALSE(steam.startup());
    EXPECT_NE(log().find("Could not initialize Steam API\n"), std::string::npos);
    EXPECT_FALSE(steam.is_initialised());

    // Nothing reaches a library that did not start.
    steam.set_achievement(RuntimeString("ACH_WIN"));
    steam.run_callbacks();
    EXPECT_EQ(steam.get_user_id(), 0u);
    EXPECT_FALSE(steam.open_url_in_overlay("https://example.org/"));
    // Only the refused Init call was recorded: an uninitialised backend sends nothing further to
    // the library and pumps no callbacks.
    EXPECT_EQ(steam_calls(), "Init(27 versions)\n");
    EXPECT_EQ(steam_run_callbacks_count(), 0);
}

TEST_F(SteamBackend, StartUpRegistersTheCallbackAndCapturesLanguageAndUser) {
    steam_fake<void(const char*)>("fake_set_language")("german");
    {
        SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
        ASSERT_TRUE(steam.startup());
        std::string calls = steam_calls();
        EXPECT_EQ(calls.find("WRONG"), std::string::npos) << calls;
        // Start-up registers a callback with id 1101 and size 24 right after Init, and no recorded
        // line may contain WRONG.
        EXPECT_NE(calls.find("Init(27 versions)\nRegisterCallback(1101, size 24)\n"), std::string::npos) << calls;
        EXPECT_NE(calls.find("RequestCurrentStats"), std::string::npos);
        EXPECT_EQ(calls.find("ResetAllStats"), std::string::npos);

        std::string text = log();
        // A failed stats request is only logged. Start-up still succeeds, and stats stay not ready
        // until the callback arrives.
        EXPECT_NE(text.find("Initialized Steam API\nCould not request Steam stats\nDetected Steam language: German\n"),
                  std::string::npos) << text;
        EXPECT_EQ(steam.get_platform_language().view(), "German");
        EXPECT_EQ(language_key_of(steam.get_platform_language()).view(), "german");
        EXPECT_EQ(steam.get_user_name().view(), "Pat");
        EXPECT_EQ(steam.get_user_id(), 0x00ABCDEFu);
        EXPECT_EQ(steam.get_backend_name().view(), "Steam");
        EXPECT_TRUE(steam.has_achievements());
        EXPECT_TRUE(steam.is_initialised());
        EXPECT_FALSE(steam.stats_ready());
        // Each interface is asked for once, the utilities with user handle 0.
        steam.get_user_id();
        steam.get_user_id();
        // Queuing stats for this game and then pumping runs the backend's callback, so the
        // interface record below covers a full round of use.
        steam_fake<void(uint64_t)>("fake_queue_stats_received")(steam_fake<uint32_t()>("fake_app_id")());
        steam.run_callbacks();
        steam.open_url_in_overlay("https://example.org/");
        EXPECT_EQ(std::string(steam_fake<const char*()>("fake_interfaces")()),
                  "7 STEAMUSERSTATS_INTERFACE_VERSION012\n7 STEAMAPPS_INTERFACE_VERSION008\n7 SteamFriends017\n"
                  "7 SteamUser023\n0 SteamUtils010\n");
    }
    // A backend that goes away takes its callback out of the library.
    EXPECT_NE(steam_calls().find("UnregisterCallback(1101)"), std::string::npos);
}

TEST_F(SteamBackend, DebugAchievementsResetsTheStatisticsAtStartUp) {
    // With this variable set, start-up resets all statistics before requesting them.
    ScopedEnv debug("BRINDLE_DEBUG_ACHIEVEMENTS", "");
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    ASSERT_TRUE(steam.startup());
    std::string calls = steam_calls();
    EXPECT_NE(calls.find("ResetAllStats(1)\nRequestCurrentStats\n"), std::string::npos) << calls;
}

TEST(SteamLanguage, StoreLanguageNamesBecomeTheGamesNames) {
    struct Case {
        const char* store;
        const char* game;
    } cases[] = {{"german", "German"},   {"koreana", "Korean"}, {"schinese", "Chinese"}, {"tchinese", "TChinese"},
                 {"", "English"},        {nullptr, "English"},  {"english", "English"},  {"brazilian", "Brazilian"}};
    // Store names become the game's names: koreana becomes Korean, schinese becomes Chinese, and a
    // missing or empty name becomes English. Other names, such as brazilian, get a capital first
    // letter.
    for (const Case& c : cases)
        EXPECT_EQ(steam_platform_language(c.store).view(), c.game) << (c.store ? c.store : "null");
}

TEST_F(SteamBackend, AnAchievementIsHandedToTheLibraryOncePerRun) {
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    start(steam);
    RuntimeString win("ACH_WIN");
    steam.set_achievement(win);
    steam.set_achievement(win);
    steam.clear_achievement(win);
    steam.set_achievement(win);  // already handed over in this run
    steam.set_achievement(RuntimeString("ACH_MAP"));
    steam.set_stat(RuntimeString("moves"), 2.5f);
    // Each set or clear that reaches the library is followed by StoreStats. A clear does not
    // reopen the once-per-run gate, and set_stat stores nothing by itself.
    EXPECT_EQ(steam_calls(),
              "SetAchievement(ACH_WIN)\nStoreStats\n"
              "ClearAchievement(ACH_WIN)\nStoreStats\n"
              "SetAchievement(ACH_MAP)\nStoreStats\n"
              "SetStat(moves, 2.5)\n");

    clear_calls();
    RuntimeString reset("reset_all_achievements");
    // This name is not an achievement: setting or clearing it resets all statistics, each time.
    steam.set_achievement(reset);
    steam.clear_achievement(reset);
    EXPECT_EQ(steam_calls(), "ResetAllStats(1)\nStoreStats\nResetAllStats(1)\nStoreStats\n");

    // The answers come from the fake, which has one name unlocked, one locked and one whose lookup
    // fails; a failed lookup reads as not achieved.
    EXPECT_TRUE(steam.get_achievement(RuntimeString("UNLOCKED")));
    EXPECT_FALSE(steam.get_achievement(RuntimeString("LOCKED")));
    EXPECT_FALSE(steam.get_achievement(RuntimeString("UNKNOWN")));  // the call failed
}

TEST_F(SteamBackend, CallbacksRunOnEveryPumpAndStatisticsOfThisGameMakeStatsReady) {
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    start(steam);
    auto queue = steam_fake<void(uint64_t)>("fake_queue_stats_received");
    uint32_t app_id = steam_fake<uint32_t()>("fake_app_id")();

    steam.run_callbacks();
    steam.run_callbacks();
    EXPECT_EQ(steam_run_callbacks_count(), 2);
    // This id differs from this game's only in its upper 32 bits, so stats stay not ready only if
    // the whole 64-bit value is compared.
    queue(uint64_t(app_id) + (uint64_t(1) << 32));  // another game's statistics
    steam.run_callbacks();
    EXPECT_FALSE(steam.stats_ready());
    queue(app_id);
    steam.run_callbacks();
    EXPECT_TRUE(steam.stats_ready());
    // Four pumps mean four library calls, whether or not a callback arrived.
    EXPECT_EQ(steam_run_callbacks_count(), 4);
}

TEST_F(SteamBackend, TheBranchNameIsAskedForOnce) {
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    start(steam);
    EXPECT_TRUE(steam.get_branch_name().empty());
    EXPECT_TRUE(steam.get_branch_name().empty());
    // The result is cached even when empty, so the library is asked only once. A backend started
    // after the fake has been given a beta name reports that name.
    EXPECT_EQ(count(steam_calls(), "GetCurrentBetaName(256)"), 1u);

    steam_fake<void(const char*)>("fake_set_beta_name")("beta-2");
    SteamPlatformServices on_beta(FAKE_STEAM_LIBRARY);
    start(on_beta);
    EXPECT_EQ(on_beta.get_branch_name().view(), "beta-2");
}

TEST_F(SteamBackend, OverlayDialogsStorePageAndWebPages) {
    SteamPlatformServices steam(FAKE_STEAM_LIBRARY);
    start(steam);
    auto set_overlay = steam_fake<void(bool, bool)>("fake_set_overlay");

    // Dialog indices pick from a fixed table, where 0 is Friends and 6 is Achievements.
    steam.open_overlay_dialog(0);
    steam.open_overlay_dialog(6);
    steam.open_overlay_dialog(7);  // outside the table: nothing
    EXPECT_EQ(steam_calls(), "ActivateGameOverlay(Friends)\nActivateGameOverlay(Achievements)\n");

    // Only an enabled overlay in big-picture mode takes a web page.
    struct Case {
        bool enabled, big_picture, taken;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        clear_calls();
        set_overlay(c.enabled, c.big_picture);
        EXPECT_EQ(steam.open_url_in_overlay("https://example.org/levels"), c.taken);
        // When the page is taken, it is handed over with 0 as the second argument.
        EXPECT_EQ(steam_calls().find("ActivateGameOverlayToWebPage(https://example.org/levels, 0)") != std::string::npos,
                  c.taken);
    }

    clear_calls();
    set_overlay(true, false);
    // The store page opens even with the overlay outside big-picture mode, so the web page rule
    // does not apply to it; it is logged and passed with 2 as the second argument.
    steam.show_store_page(1234);
    EXPECT_EQ(steam_calls(), "ActivateGameOverlayToStore(1234, 2)\n");
    EXPECT_NE(log().find("Show store for 1234\n"), std::string::npos);
}

}  // namespace
