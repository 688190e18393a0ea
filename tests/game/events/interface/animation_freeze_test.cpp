// The animation freeze of the wobble setting: marked sprites hold their first frame, released
// ones run on from it; units also freeze on their own switch; the title waits for Title_tovk.
#include "game/events/interface_test.h"

namespace {

using AnimationFreeze = InterfaceTest;

TEST_F(AnimationFreeze, FrozenSpritesHoldTheirFirstFrameUntilReleased) {
    Active* unit = static_cast<Active*>(make("object002"));
    Active* marker = static_cast<Active*>(make("Prize"));
    Active* title = static_cast<Active*>(make("Title_arrows"));
    set_num(f.instances_Data_general_2, 7, 1);  // units only
    h.tick();
    EXPECT_TRUE(flag(unit, 12));
    EXPECT_EQ(unit->forced_frame, 0);
    EXPECT_FALSE(flag(marker, 12));

    set_num(f.instances_Data_general_4, 1, 1);  // the wobble setting off: everything
    h.tick();
    EXPECT_TRUE(flag(marker, 12));
    EXPECT_EQ(marker->forced_frame, 0);
    ASSERT_TRUE(exists(f.instances_Title_tovk)) << "the frame makes one";
    EXPECT_FALSE(flag(title, 12)) << "the title is left alone while Title_tovk exists";
    select_all(&f.instances_Title_tovk);
    for_selected(f.instances_Title_tovk, [](FrameObject* o, int32_t) { o->destroy(); });
    for (int i = 0; i < 100 && exists(f.instances_Title_tovk); ++i) h.tick();  // it may play out first
    h.tick();
    EXPECT_TRUE(flag(title, 12));
    EXPECT_EQ(title->forced_frame, 0);

    set_num(f.instances_Data_general_4, 1, 2);  // neither on nor off: marks stay
    h.tick();
    EXPECT_TRUE(flag(marker, 12));
    // A new Title_tovk holds the title frozen past the release.
    FrameObject* tovk = make("Title_tovk");
    set_num(f.instances_Data_general_4, 1, 0);
    h.tick();
    EXPECT_FALSE(flag(marker, 12));
    EXPECT_EQ(marker->forced_frame, -1);
    EXPECT_TRUE(flag(title, 12));
    tovk->destroy();
    for (int i = 0; i < 100 && exists(f.instances_Title_tovk); ++i) h.tick();
    h.tick();
    EXPECT_FALSE(flag(title, 12));
    EXPECT_TRUE(flag(unit, 12)) << "units stay frozen while number 7 holds them";
    set_num(f.instances_Data_general_2, 7, 0);
    h.tick();
    EXPECT_FALSE(flag(unit, 12));
    EXPECT_EQ(unit->forced_frame, -1);
}

}  // namespace
