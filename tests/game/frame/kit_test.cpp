// The event kit's helpers for single objects and lists, on the frame "Everything".
#include <gtest/gtest.h>

#include "game/constants/string_constants.h"
#include "objects/active.h"
#include "support/frame_harness.h"

namespace {

class KitTest : public ::testing::Test {
protected:
    FrameHarness h;
    void SetUp() override { h.tick(); }
};

TEST_F(KitTest, AnIniTypeWithoutAnInstanceReadsAsMissingAndIgnoresWrites) {
    InstanceList none;
    ini_load(none, RuntimeString("./nowhere.txt"));
    ini_set_value(none, str_settings, str_music, 5);
    ini_set_string(none, str_settings, str_lang, str_en);
    EXPECT_EQ(ini_value(none, str_settings, str_music, -3), -3);
    EXPECT_TRUE(ini_string(none, str_settings, str_lang).empty());

    InstanceList& settings = h.frame().instances_Ini_settings;
    ini_set_value(settings, str_settings, str_music, 5);
    ini_set_string(settings, str_settings, str_lang, str_en);
    EXPECT_EQ(ini_value(settings, str_settings, str_music), 5);
    EXPECT_EQ(ini_string(settings, str_settings, str_lang).str(), "en");
}

TEST_F(KitTest, CreatingByListSelectsOnlyTheNewInstanceAndEveryInstanceCanBeHidden) {
    Frames& f = h.frame();
    FrameObject* first = create_instance(f.instances_level, 10, 20, 1);
    FrameObject* second = create_instance(f.instances_level, 30, 40, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type_id, int32_t(&f.instances_level - f.instance_lists));
    EXPECT_EQ(first_selected(f.instances_level), second);
    int selected = 0;
    for_selected(f.instances_level, [&](FrameObject*, int32_t) { ++selected; });
    EXPECT_EQ(selected, 1);
    // Its position is the layer's offset plus its own, not its action point.
    EXPECT_EQ(position_x(second), 30);
    EXPECT_EQ(position_y(second), 40);
    every_set_visible(f.instances_level, false);
    EXPECT_FALSE(first->flags & object_visible);
    EXPECT_FALSE(second->flags & object_visible);
}

TEST_F(KitTest, APaletteCellOutsideThePaletteIsBlack) {
    EXPECT_EQ(palette_colour(-1, 0), 0u);
    EXPECT_EQ(palette_colour(100000, 100000), 0u);
}

}  // namespace
