// The level number displays: the add-level menu's display loaded from the edited level once and
// written back every tick, the icons menu's two ways out, and the frame, direction and dimming of
// every display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"

namespace {

// Each test has a level with number 12 at 7 and number 13 at 1, linked through number 12 of
// Data_editor, and a hidden, undimmed Editor_levelnum display; open chooses the menu later.
class LevelNumbers : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_num(f.instances_Data_general, 2, 5);  // the editor's game state
        level = make("level");
        set_num(level, 12, 7);
        set_num(level, 13, 1);
        set_num(f.instances_Data_editor, 12, fixed_value(level));
        display = make("Editor_levelnum");
        set_num(display, 4, 2);  // not dimmed
        display->set_visible(false);
    }
    void open(const RuntimeString& menu) {
        set_str(f.instances_Data_editor, 2, menu);
        h.tick();
    }
    // Returns the arguments of the first recorded call with that name, or an empty list if it was
    // not called.
    std::vector<std::string> args_of(const std::string& name) const {
        for (const RecordedCall& c : h.calls)
            if (c.name == name) return c.args;
        return {};
    }
    FrameObject* level = nullptr;
    FrameObject* display = nullptr;
};

TEST_F(LevelNumbers, TheDisplayIsTheLevelsWorkingCopyAndAChosenIconBecomesItsNumber) {
    // Opening the add-level menu copies the level's number 12 into the display's number 1 and its
    // number 13 into number 2, and shows the display.
    open(str_addlevel);
    EXPECT_EQ(num(display, 1), 7);
    EXPECT_EQ(num(display, 2), 1);
    EXPECT_TRUE(is_shown(display));
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);
    EXPECT_FALSE(is_shown(f.instances_Editor_tileplacer.newest));
    FrameObject* background = f.instances_Pausemenu_background.newest;
    EXPECT_TRUE(is_shown(background));
    EXPECT_EQ(position_x(background), 0);
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));
    h.tick();
    EXPECT_EQ(display->get_direction(), 1) << "the style";

    // From then on the copy runs the other way: the display's edit reaches the level's number 12
    // on the next tick and is not overwritten.
    set_num(display, 1, 9);  // an edit of the display is not undone by the level
    h.tick();
    EXPECT_EQ(num(level, 12), 9);
    EXPECT_EQ(num(display, 1), 9);

    // In the icons menu, the sprite button with number 14 at 1 is the chosen one: its number 1,
    // here 3, becomes the display's number and the style becomes -1, while the other button's 5 is
    // ignored.
    FrameObject* icon = make("Editor_levelnum");
    set_flag(icon, 1, true);  // a display of the icons menu
    set_num(icon, 0, 1);
    FrameObject* other = make("Editor_spritebutton");
    FrameObject* chosen = make("Editor_spritebutton");
    set_num(other, 1, 5);
    set_num(chosen, 1, 3);
    set_num(chosen, 14, 1);
    display->set_visible(false);
    FrameObject* chooser = make("Editor_colourselector");
    chooser->set_visible(false);
    h.clear_records();
    open(str_icons);
    EXPECT_TRUE(is_shown(chooser)) << "the add-level menu's colour chooser is back";
    EXPECT_EQ(num(display, 1), 3);
    EXPECT_EQ(num(display, 2), -1);
    EXPECT_TRUE(is_shown(display));
    EXPECT_EQ(num(level, 12), 3) << "written back in the same tick";
    EXPECT_EQ(num(level, 13), -1);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
    EXPECT_TRUE(destroyed(icon)) << "the icons menu's displays go";
    h.tick();
    EXPECT_EQ(display->get_direction(), 31) << "the icon style";
}

// The return button, with number 14 at 1, leaves the icons menu without a chosen icon: style 2
// selects item 4, -2 selects item 0 and -1 selects item 1, and the style is kept on the level and
// in number 10 of Data_vars.
TEST_F(LevelNumbers, ReturningFromTheIconsMenuSelectsTheStylesButton) {
    struct Case {
        double style;
        const char* selection;
    } cases[] = {{2, "integer 4"}, {-2, "integer 0"}, {-1, "integer 1"}};
    FrameObject* back = make("Editor_editorbutton");
    set_str(back, 0, str_return);
    for (const Case& c : cases) {
        set_num(display, 2, c.style);
        set_num(back, 14, 1);
        display->set_visible(false);
        h.clear_records();
        open(str_icons);
        set_num(back, 14, 0);
        EXPECT_EQ(args_of("makeselection"),
                  (std::vector<std::string>{"table {string l1, string l2, string l3, string l4, string l5}", c.selection}));
        EXPECT_EQ(num(f.instances_Data_vars, 10), c.style);
        EXPECT_TRUE(is_shown(display));
        EXPECT_EQ(num(level, 13), c.style) << "the style stays";
    }
}

// Style -2 shows the display on the opening tick only; the following tick hides it.
TEST_F(LevelNumbers, AHiddenStyleShowsOnlyInTheMenusFirstTick) {
    set_num(level, 13, -2);
    open(str_addlevel);
    EXPECT_TRUE(is_shown(display));
    h.tick();
    EXPECT_FALSE(is_shown(display));
}

// Ordinary displays take alpha 55 for kind 0 and 155 for kind 1 when number 0 is 5, but 255 when
// number 0 is 0 or -1 or the kind is 2; icon displays stay at 255 in each case.
TEST_F(LevelNumbers, DisplaysAreDimmedByTheirKind) {
    struct Case {
        bool icon;
        double kind, owner;
        uint32_t alpha;
    } cases[] = {
        {false, 0, 5, 55}, {false, 1, 5, 155}, {false, 1, 0, 255}, {false, 1, -1, 255},
        {false, 2, 5, 255}, {true, 0, 5, 255},  {true, 1, 5, 255},
    };
    // The level's top byte starts at 0x10, so the final check shows the tick sets the level's own
    // alpha to 255 as well.
    level->colour = 0x10FFFFFFu;
    std::vector<FrameObject*> made;
    for (const Case& c : cases) {
        FrameObject* o = make("Editor_levelnum");
        set_flag(o, 1, c.icon);
        set_num(o, 4, c.kind);
        set_num(o, 0, c.owner);
        set_alpha(o, 7);
        made.push_back(o);
    }
    h.tick();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->colour >> 24, cases[i].alpha) << "case " << i;
    EXPECT_EQ(level->colour >> 24, 255u);
}

}  // namespace
