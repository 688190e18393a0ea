// The editor's sprite picker: its bounded pages, choosing a sprite only through a sprite button,
// and the search; and the question whether a new level gets a theme.
#include "button_fixture.h"

namespace {

class SpritePicker : public EditorButtonTest {};

// Number 17 of Data_editor_3 is 10 and number 16 is 7. The left buttons stop at 0, as scroll_left2
// jumps from 3 to 0; scroll_right goes from 12 on to 13, past the limit, while scroll_right2 stops
// at 10 from 8 or 9. Each press slides 854 its own way and shows the page with the 7 again.
TEST_F(SpritePicker, PagesStopAtZeroAndTheLimitOnlyOnTheirSide) {
    struct Case {
        const char* button;
        double from, to, slide;
    };
    set_num(f.instances_Data_editor_3, 17, 10);
    set_num(f.instances_Data_editor_3, 16, 7);
    for (const Case& c : {Case{"scroll_left", 0, 0, -854}, Case{"scroll_left2", 3, 0, -854},
                          Case{"scroll_right", 12, 13, 854}, Case{"scroll_right2", 8, 10, 854},
                          Case{"scroll_right2", 9, 10, 854}}) {
        set_num(f.instances_Data_editor_3, 3, c.from);
        press_fresh("spriteselect", c.button);
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.to) << c.button << " from " << c.from;
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string spriteselect, table {integer " +
                                                         std::to_string(int(c.to)) + ", integer 7})"});
        EXPECT_EQ(num(f.instances_Data_editor_2, 24), c.slide);
        EXPECT_EQ(str(f.instances_Data_editor_4, 8), RuntimeString(c.button));
        EXPECT_TRUE(handled());
    }
}

// An editor button named "rock" is not taken. A sprite button passes its string 2 and number 2,
// here "rock_2" and 4, to Data_vars and closes the picker.
TEST_F(SpritePicker, OnlyASpriteButtonHandsItsSpriteOn) {
    press_fresh("spriteselect", "rock");  // an Editor_editorbutton of that name
    EXPECT_FALSE(handled());
    EXPECT_EQ(times_called("closemenu()"), 0);

    FrameObject* sprite = make(f.instances_Editor_spritebutton);
    set_str(sprite, 0, RuntimeString("rock"));
    set_str(sprite, 2, RuntimeString("rock_2"));
    set_num(sprite, 2, 4);
    press_fresh("spriteselect", sprite);
    EXPECT_TRUE(handled());
    EXPECT_EQ(str(f.instances_Data_vars, 0), RuntimeString("rock_2"));
    EXPECT_EQ(num(f.instances_Data_vars, 10), 4);
    EXPECT_EQ(times_called("closemenu()"), 1);
}

// With "ro" typed, search sets number 3 of Data_editor to 14 and opens the name entry.
// removesearch clears the text and shows page 2 again with the 1 from number 16.
TEST_F(SpritePicker, SearchAsksWithItsKindAndRemovingItShowsThePageAgain) {
    set_str(f.instances_Data_editor_2, 3, RuntimeString("ro"));
    press_fresh("spriteselect", "search");
    EXPECT_EQ(num(f.instances_Data_editor, 3), 14);
    EXPECT_EQ(h.call_count("getnamegivingtitle"), 1);  // the name entry opened
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(f.instances_Data_editor_3, 16, 1);
    press_fresh("spriteselect", "removesearch");
    EXPECT_EQ(str(f.instances_Data_editor_2, 3), RuntimeString());
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string spriteselect, table {integer 2, integer 1})"});
}

TEST_F(SpritePicker, ReturnClosesThePicker) {
    press_fresh("spriteselect", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_TRUE(handled());
}

// "yes" sets number 11 of Data_editor_4 and number 12 of Data_editor_3 to 1 and opens themeload
// with true. "no" sets both to 0, clears the theme file name and opens no submenu.
TEST_F(SpritePicker, ANewLevelsThemeQuestion) {
    press_fresh("themeload_confirm_newlevel", "yes");
    EXPECT_EQ(num(f.instances_Data_editor_4, 11), 1);
    EXPECT_EQ(num(f.instances_Data_editor_3, 12), 1);
    // The theme list opens over the level that the set-up made, in its new-level form.
    ASSERT_FALSE(menu_calls().empty());
    EXPECT_EQ(menu_calls().back().rfind("submenu(string themeload, table {boolean true, integer ", 0), 0u);
    // Preset so that "no" can be seen clearing it.
    set_str(f.instances_Data_editor_3, 0, RuntimeString("3theme.txt"));
    press_fresh("themeload_confirm_newlevel", "no");
    EXPECT_EQ(num(f.instances_Data_editor_4, 11), 0);
    EXPECT_EQ(num(f.instances_Data_editor_3, 12), 0);
    EXPECT_EQ(str(f.instances_Data_editor_3, 0), RuntimeString());
    EXPECT_EQ(times_named("submenu"), 0);
}

}  // namespace
