// The steps the tick dispatcher makes itself, where no event test reaches them.
#include <gtest/gtest.h>

#include "game/constants/string_constants.h"
#include "objects/ini.h"
#include "platform/input.h"
#include "support/frame_harness.h"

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

}  // namespace
