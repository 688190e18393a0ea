// The map events of the touch-style edition: translucent and opaque counters, the map tutorial on
// the overview map, and the tutorial panels' menu lock. Other editions never meet them.
#include "game/events/ingame/map_test.h"

namespace {

class MobileMap : public MapTest {
protected:
    // SetUp makes the counter and reuses or makes one of each icon. It also sets slot 17 of
    // Data_editor to 1.
    FrameObject *counter, *prize_icon, *slash, *clear_icon, *bonus_icon;

    void SetUp() override {
        MapTest::SetUp();
        counter = make("Hud_counter");
        prize_icon = single(f.instances_Hud_prize, "Hud_prize");
        slash = single(f.instances_Hud_prizecount_slash, "Hud_prizecount_slash");
        clear_icon = single(f.instances_Hud_clear, "Hud_clear");
        bonus_icon = single(f.instances_Hud_bonus, "Hud_bonus");
        set_num(f.instances_Data_editor, 17, 1);
    }
    void edition(const char* word, const char* world, const char* map) {
        // Slot 5 of Data_general holds the edition word. "m" is the edition these map events apply
        // to.
        set_str(f.instances_Data_general, 5, RuntimeString(word));
        set_world(world, map);
    }
    // The alpha is the top byte of the colour.
    static uint32_t alpha(FrameObject* o) { return o->colour >> 24; }
};

TEST_F(MobileMap, CountersAreTranslucentOnlyOn283AndOpaqueAgainInATransitionElsewhere) {
    // In edition m on 283level the counter gets alpha 135 and the icons 175. Moving to 106level
    // keeps these until general_3 slot 18 becomes 2.
    edition("release", "keki_m", "283level");
    h.tick();
    EXPECT_EQ(alpha(counter), 255u) << "not in the ordinary editions";
    edition("m", "keki_m", "283level");
    h.tick();
    EXPECT_EQ(alpha(counter), 135u);
    for (FrameObject* o : {prize_icon, slash, clear_icon, bonus_icon}) EXPECT_EQ(alpha(o), 175u);
    edition("m", "keki_m", "106level");
    h.tick();
    EXPECT_EQ(alpha(counter), 135u) << "kept until a transition";
    set_num(f.instances_Data_general_3, 18, 2);
    h.tick();
    EXPECT_EQ(alpha(counter), 255u);
    for (FrameObject* o : {prize_icon, slash, clear_icon, bonus_icon}) EXPECT_EQ(alpha(o), 255u);
}

TEST_F(MobileMap, TheMapTutorialOpensOnTheIdleOverviewMapUntilDismissed) {
    // The tutorial stays shut in the release edition, while an unlock runs, and once general_5
    // slot 18 marks it dismissed. Slot 1 of Data_editor_2 at 3 then opens it.
    edition("release", "keki_m", "106level");
    EXPECT_TRUE(tick_calls_to("submenu").empty());
    edition("m", "keki_m", "106level");
    set_num(f.instances_Data_general_2, 17, 2);
    EXPECT_TRUE(tick_calls_to("submenu").empty()) << "an unlock runs";
    set_num(f.instances_Data_general_2, 17, 0);
    set_num(f.instances_Data_general_5, 18, 1);
    EXPECT_TRUE(tick_calls_to("submenu").empty()) << "dismissed before";
    set_num(f.instances_Data_general_5, 18, 0);
    set_num(f.instances_Data_editor_2, 1, 3);
    EXPECT_EQ(tick_calls_to("submenu"), Strings{"submenu(string mobile_tuto2)"});
    // The slide start is 854 * 0.65 = 555.1. The trigger slot is cleared to 0, so the tutorial
    // opens once.
    EXPECT_DOUBLE_EQ(num(f.instances_Data_editor_2, 24), 854 * 0.65) << "the frame width, eased once by the menu slide";
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);
    EXPECT_TRUE(f.instances_Pausemenu_background.newest->flags & object_visible);

    // The scripts open the panel; its menu lock counts down to 0 (other screens' countdowns may
    // take it down too).
    set_str(f.instances_Data_editor, 2, str_mobile_tuto2);
    // A menu lock of 3 is at most 2 after one tick and 0 after three more. The slack allows for
    // other countdowns taking it down faster.
    set_num(f.instances_Data_editor, 7, 3);
    h.tick();
    EXPECT_LE(num(f.instances_Data_editor, 7), 2);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);
}

}  // namespace
