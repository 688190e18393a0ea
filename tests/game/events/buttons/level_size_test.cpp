// The level-size menu: the counters stepped within their limits, the presets, and "apply"
// refusing a size without inner cells.
#include "button_fixture.h"

namespace {

// Each test has one counter labelled str_levelw and one labelled str_levelh. The size buttons find
// the counter they change by this label, as the relabelled-counter test shows.
class LevelSizeMenu : public EditorButtonTest {
protected:
    FrameObject* width = nullptr;
    FrameObject* height = nullptr;

    void SetUp() override {
        EditorButtonTest::SetUp();
        width = make(f.instances_Editor_counter);
        set_str(width, 0, str_levelw);
        height = make(f.instances_Editor_counter);
        set_str(height, 0, str_levelh);
    }
    // Tests read handled() afterwards to tell whether a button acted.
    void press_size(const char* button) { press_fresh("levelsize", button); }
};

TEST_F(LevelSizeMenu, StepsHoldAtTheLimitsOfTheDebugFlag) {
    struct Case {
        const char* button;
        double debug, before, after;
        bool width;
    };
    // With debug 0, width holds at 3 at the low end: w-- from 6 ends at 3, not 1. Width holds at
    // 33 at the top: w++ from 31 ends at 33, while w++ from 20 reaches 25. Height h-- from 4 ends
    // at 1 and h+ at 18 stays. Debug 1 raises the tops, so w++ from 66 stops at 68 and h++ from 36
    // stops at 38.
    for (const Case& c : {Case{"w-", 0, 3, 3, true}, Case{"w--", 0, 6, 3, true}, Case{"h--", 0, 4, 1, false},
                          Case{"w++", 0, 31, 33, true}, Case{"w++", 0, 20, 25, true}, Case{"h+", 0, 18, 18, false}, Case{"w++", 1, 66, 68, true},
                          Case{"h++", 1, 36, 38, false}, Case{"w+", 2, 10, 10, true}, Case{"h++", 2, 10, 10, false}}) {
        set_num(f.instances_Data_general_2, 10, c.debug);
        FrameObject* counter = c.width ? width : height;
        set_num(counter, 0, c.before);
        press_size(c.button);
        EXPECT_EQ(num(counter, 0), c.after) << c.button << " debug " << c.debug;
        // A debug flag other than 0 or 1 lets no increase act: the press stays open.
        EXPECT_EQ(handled(), c.debug != 2) << c.button;
    }
}

// Relabelling the width counter leaves w- with no counter to step, so it does not handle the
// press.
TEST_F(LevelSizeMenu, WithoutItsCounterAStepLeavesThePressOpen) {
    set_str(width, 0, RuntimeString("other"));
    press_size("w-");
    EXPECT_FALSE(handled());
}

TEST_F(LevelSizeMenu, APresetIgnoresTheLimitsAndDoesNotLock) {
    // Debug 2 blocks steps but not presets. Data_editor value 7 stays 0 after a preset.
    set_num(f.instances_Data_general_2, 10, 2);
    press_size("s3520");
    EXPECT_EQ(num(width, 0), 33);
    EXPECT_EQ(num(height, 0), 18);
    EXPECT_TRUE(handled());
    EXPECT_EQ(num(f.instances_Data_editor, 7), 0);

    // Each preset's button gives its own size, the border taken off.
    struct Case {
        const char* button;
        double w, h;
    };
    // Each name is the outer size with 2 taken off each axis. For example, s148 is 14 by 8, which
    // becomes 12 by 6, and s3520 becomes 33 by 18.
    for (const Case& c : {Case{"s148", 12, 6}, Case{"s1710", 15, 8}, Case{"s1616", 14, 14}, Case{"s2616", 24, 14},
                          Case{"s3018", 28, 16}, Case{"s2020", 18, 18}, Case{"s2620", 24, 18}}) {
        press_size(c.button);
        EXPECT_EQ(num(width, 0), c.w) << c.button;
        EXPECT_EQ(num(height, 0), c.h) << c.button;
    }
}

TEST_F(LevelSizeMenu, ApplyResizesOnlyToAtLeastOneInnerCell) {
    struct Case {
        double w, h;
        bool resized;
    };
    // Only 12 by 6 is applied; a zero width or a negative height is refused, yet the press still
    // counts as handled. A resize shows as one setundo_editor call and Data_editor_3 value 15
    // becoming 1, which is reset to 0 before each case.
    for (const Case& c : {Case{12, 6, true}, Case{0, 6, false}, Case{12, -3, false}}) {
        set_num(f.instances_Data_editor_3, 15, 0);
        set_num(width, 0, c.w);
        set_num(height, 0, c.h);
        press_size("apply");
        EXPECT_EQ(times_named("setundo_editor"), c.resized ? 1 : 0) << c.w << "x" << c.h;
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), c.resized ? 1 : 0);
        EXPECT_TRUE(handled());
    }
}

TEST_F(LevelSizeMenu, ReturnGoesBackToTheSettingsMenu) {
    make(f.instances_Editor_levelsizeframe);
    press_size("return");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()", "changemenu(string editorsettingsmenu)"}));
    // Passes if the frame is either gone or flagged destroyed. After return, Data_editor_2 value 2
    // is 7.
    EXPECT_FALSE(exists(f.instances_Editor_levelsizeframe) && !(f.instances_Editor_levelsizeframe.newest->flags & object_destroyed));
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 7);
    EXPECT_TRUE(handled());
}

}  // namespace
