// The credits roll: a line every 38 ticks until an empty line, the end when the last text has
// left the screen, the skip, and the ending's credit sprites.
#include "screen_fixture.h"

#include <cmath>

#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

class Credits : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 2, 2);
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Data_general, 9, 24);
        h.tick();  // entering the credits loads the world's credits file (none here) into the list
        h.clear_records();
    }
    std::vector<int> line_ticks(int ticks) {
        std::vector<int> seen;
        for (int tick = 1; tick <= ticks; ++tick) {
            size_t before = h.calls.size();
            h.tick();
            for (size_t i = before; i < h.calls.size(); ++i)
                if (h.calls[i].name == "creditstext") seen.push_back(tick);
        }
        return seen;
    }
};

TEST_F(Credits, LinesComeEvery38TicksUntilAnEmptyLine) {
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    for (const char* line : {"Made by", "Ann", "", "never shown"}) list->add_line(RuntimeString(line));
    set_num(f.instances_Data_general_3, 14, 1);
    set_num(f.instances_Data_general_4, 17, 0);
    EXPECT_EQ(line_ticks(120), (std::vector<int>{1, 39}));
    EXPECT_EQ(h.calls[0].text(), "creditstext(string Made by, integer 0)");
    EXPECT_EQ(num(f.instances_Data_general_3, 14), 3) << "stopped at the empty line";
}

TEST_F(Credits, TheCreditsEndWhenNoTextIsLeftOnScreen) {
    FrameObject* gone = make(f.instances_Level_introtext);
    FrameObject* at_line = make(f.instances_Level_introtext);
    set_num(gone, 4, -61);
    set_num(at_line, 4, -60);  // exactly at -2.5 cells: still on screen
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 0);
    EXPECT_TRUE(gone->flags & object_destroyed);
    EXPECT_FALSE(at_line->flags & object_destroyed);
    set_num(at_line, 4, -61);
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    EXPECT_EQ(num(f.instances_Data_general, 19), 16);
}

TEST_F(Credits, ASkipIsRefusedDuringATransitionWithinTheDelayOrWithoutFocus) {
    struct Case {
        double transition, delay;
        bool focus, skips;
    };
    for (const Case& c : {Case{1, 0, true, false}, Case{0, 3, true, false}, Case{0, 0, false, false},
                          Case{0, 0, true, true}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 18, c.transition);
        set_num(f.instances_Data_general, 14, c.delay);
        h.set_focus(c.focus);
        h.press_mouse(1);
        h.tick();
        h.release_mouse(1);
        EXPECT_EQ(times_called("dotransition()"), c.skips ? 1 : 0) << c.transition << c.delay << c.focus;
    }
}

TEST_F(Credits, TheEndReturnsToTheTitleOnceCovered) {
    set_num(f.instances_Data_general, 19, 16);
    set_num(f.instances_Data_general, 17, 1);
    set_num(f.instances_Data_general_3, 14, 9);
    set_num(f.instances_Data_general_2, 5, 1);  // the menu cursor finds the credits button again
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);
    EXPECT_EQ(f.group_title, 1);
    EXPECT_EQ(num(f.instances_Data_general_3, 14), 0);
    EXPECT_EQ(times_called("findmenupos(string credits)"), 1);
    EXPECT_EQ(times_called("closemenu()"), 1);
}

TEST_F(Credits, AnEndingSpriteShrinksByAFifthPerTickAndGoesAtFifteen) {
    auto* sprite = static_cast<Active*>(make(f.instances_Ending_credits));
    set_num(sprite, 0, 1);
    h.tick(3);
    EXPECT_EQ(num(sprite, 0), 3) << "new, starting, growing in consecutive ticks";
    sprite->set_y_scale(1.0f, false);
    set_num(sprite, 0, 4);
    h.tick(14);
    EXPECT_NEAR(sprite->y_scale, std::pow(0.8, 14), 1e-4);
    EXPECT_FALSE(sprite->flags & object_destroyed);
    h.tick();
    EXPECT_TRUE(sprite->flags & object_destroyed);
}

}  // namespace
