#include <gtest/gtest.h>

#include <cstdlib>

#include "online/platform_services.h"

TEST(PlatformServices, DefaultBackendAnswersAsIfNoPlatformWerePresent) {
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
