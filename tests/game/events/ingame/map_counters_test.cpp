// The counters of a map: what the prize counter shows and which counters are shown in each
// situation, and the layout of "count / needed" left of the prize icon.
#include "game/events/ingame/map_test.h"

namespace {

class MapCounters : public MapTest {
protected:
    FrameObject *prize_icon, *bonus_icon, *count, *needed, *slash, *bonus_count, *clear_icon, *clear_count;

    void SetUp() override {
        MapTest::SetUp();
        prize_icon = single(f.instances_Hud_prize, "Hud_prize");
        bonus_icon = single(f.instances_Hud_bonus, "Hud_bonus");
        count = single(f.instances_Hud_prizecount, "Hud_prizecount");
        needed = single(f.instances_Hud_prizecount_needed, "Hud_prizecount_needed");
        slash = single(f.instances_Hud_prizecount_slash, "Hud_prizecount_slash");
        bonus_count = single(f.instances_Hud_bonuscount, "Hud_bonuscount");
        clear_icon = single(f.instances_Hud_clear, "Hud_clear");
        clear_count = single(f.instances_Hud_clearcount, "Hud_clearcount");
        set_num(count, 1, 40);  // the world's prizes
        set_num(count, 2, 3);   // the level's
        set_num(bonus_count, 0, 1);
        set_num(f.instances_Data_general, 9, 24);
    }
    static bool shown(FrameObject* o) { return o->flags & object_visible; }
};

TEST_F(MapCounters, ThePrizeCounterShowsTheLevelsPrizesOnlyOnAMapThatNeedsSome) {
    struct Case {
        const char* what;
        double level_type, show_hud, need, restart_open, context;
        bool multi_menu;
        bool icons;       // the icons shown
        double shows;     // the prize counter's number, -1 with the counter switched off
        bool with_need;   // the slash and the needed number shown
    };
    const Case cases[] = {
        {"map with a need", 1, 0, 12, 0, 0, false, true, 3, true},
        {"map without a need", 1, 0, 0, 0, 0, false, true, 40, false},
        {"level asking for the counters", 0, 1, 0, 0, 0, false, true, 40, false},
        {"plain level", 0, 0, 0, 0, 0, false, false, -1, false},
        {"restart confirmation on a map", 1, 0, 12, 1, 0, false, true, 40, false},
        {"multiple-level menu on a map", 1, 0, 12, 0, 0, true, true, 40, false},
        {"restart confirmation outside the worlds", 1, 0, 12, 1, 1, false, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_num(f.instances_Data_editor, 17, c.level_type);
        set_num(f.instances_Data_general_4, 15, c.show_hud);
        set_num(f.instances_Data_editor, 18, c.need);
        set_num(f.instances_Data_general_2, 6, c.restart_open);
        set_num(f.instances_Data_editor, 14, c.context);
        set_str(f.instances_Data_editor, 2, c.multi_menu ? str_enterlevel_multiple : str_ingame);
        h.tick();
        EXPECT_EQ(shown(prize_icon), c.icons);
        EXPECT_EQ(shown(bonus_icon), c.icons);
        EXPECT_EQ(shown(clear_icon), c.icons);
        EXPECT_EQ(num(clear_count, 4), c.icons ? 1 : 0);
        EXPECT_EQ(num(bonus_count, 4), c.icons ? 1 : 0);
        EXPECT_EQ(num(count, 4), c.shows >= 0 ? 1 : 0);
        if (c.shows >= 0) {
            EXPECT_EQ(num(count, 0), c.shows);
        }
        EXPECT_EQ(num(needed, 4), c.with_need ? 1 : 0);
        EXPECT_EQ(shown(slash), c.with_need);
        if (c.with_need) {
            EXPECT_EQ(num(needed, 0), c.need);
        }
    }
}

TEST_F(MapCounters, ABonusCounterAtZeroHidesItsIcon) {
    set_num(f.instances_Data_editor, 17, 1);
    h.tick();
    EXPECT_TRUE(shown(bonus_icon));
    set_num(bonus_count, 0, 0);
    h.tick();
    EXPECT_FALSE(shown(bonus_icon));
    EXPECT_EQ(num(bonus_count, 4), 0);
}

// Tile 24, layout scale 1, the slash's shift factor 1 and offset 3, the prize icon at x = 800: the
// needed number at 770, the slash 5 left of it (plus its offset), shifted further for two and three
// digits, the count 9 left of the slash.
TEST_F(MapCounters, TheSlashMakesRoomForTheDigitsOfTheNeed) {
    set_num(f.instances_Data_editor, 17, 1);
    set_num(slash, 0, 1), set_num(slash, 1, 1), set_num(slash, 2, 3);
    for (auto [need, slash_x] : {std::pair{9.0, 768}, {10.0, 764}, {99.0, 764}, {100.0, 756}, {1000.0, 768}}) {
        SCOPED_TRACE(need);
        prize_icon->set_x(800);  // the HUD puts the icon back in its column later in each tick
        set_num(f.instances_Data_editor, 18, need);
        h.tick();
        EXPECT_EQ(position_x(needed), 770);
        EXPECT_EQ(position_x(slash), slash_x);
        EXPECT_EQ(position_x(count), slash_x - 9);
    }
    EXPECT_EQ(num(prize_icon, 3), 854 - 24) << "the icon column";
    set_num(f.instances_Data_editor, 18, 0);
    prize_icon->set_x(800);
    h.tick();
    EXPECT_EQ(position_x(count), int(800 - 24 * 1.2)) << "without a need, beside the icon";
}

}  // namespace
