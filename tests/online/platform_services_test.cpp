/*
 * Checks how platform services are chosen and how the default backend answers. An unknown backend
 * name is logged and the default is kept; an empty name or "Steam" finds no store library here and
 * also keeps the default. The default backend takes its language from the locale environment and
 * otherwise reports no user, no achievements and no overlay.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "online/backend_picker.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

TEST(PlatformServices, DefaultBackendAnswersAsIfNoPlatformWerePresent) {
    // Clearing the locale variables that take precedence leaves LANG alone to decide, so zh_CN
    // becomes the platform language Chinese and the key schinese.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "zh_CN.UTF-8", 1);

    // No backend name in this build, and no store platform here: the default backend stays.
    EXPECT_EQ(init_platform_services(0, nullptr), 1);
    PlatformServices& services = get_platform_services();
    EXPECT_NE(dynamic_cast<DefaultPlatformServices*>(&services), nullptr);

    EXPECT_EQ(services.get_platform_language().view(), "Chinese");
    EXPECT_EQ(services.get_language().view(), "schinese");
    EXPECT_EQ(services.get_user_id(), 0u);
    EXPECT_TRUE(services.get_user_name().empty());
    EXPECT_TRUE(services.stats_ready());
    EXPECT_TRUE(services.is_initialised());
    EXPECT_FALSE(services.has_achievements());
    EXPECT_FALSE(services.get_achievement(RuntimeString("KEKI_ISLE")));
    EXPECT_FALSE(services.open_url_in_overlay("https://example.org"));
    EXPECT_TRUE(services.get_backend_name().empty());
}

TEST(PlatformServices, LanguageKeysAreLowerCaseWithChineseAsSimplified) {
    struct Case {
        const char* platform_language;
        const char* key;
    } cases[] = {{"German", "german"}, {"Chinese", "schinese"}, {"TChinese", "tchinese"},
                 {"English", "english"}, {"Korean", "korean"},   {"Zulu", "zulu"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(language_key_of(RuntimeString(c.platform_language)).view(), c.key) << c.platform_language;
}

TEST(PlatformServices, OnlyAnEmptyOrSteamBackendNameTriesTheStore) {
    LogEnabledScope log_on;
    StdoutCapture out;
    // Names are compared exactly: "steam" is another backend's name, and the store is not tried.
    EXPECT_EQ(choose_platform_services(RuntimeString("Other")), 1);
    EXPECT_EQ(choose_platform_services(RuntimeString("steam")), 1);
    log_flush();
    // Each name that is not tried against the store is logged once, in call order.
    EXPECT_EQ(out.text(), "Backend name: Other\nBackend name: steam\n");
    // No store library here: the default backend stays.
    for (const char* name : {"", "Steam"}) {
        EXPECT_EQ(choose_platform_services(RuntimeString(name)), 1);
        EXPECT_NE(dynamic_cast<DefaultPlatformServices*>(&get_platform_services()), nullptr);
    }
    log_flush();
}
