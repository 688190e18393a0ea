// The colour passes, run as their starting events run them: a title object by its interface
// colour's name, and buttons by the palette cell in their string variable 3. (The pass by
// colour text runs in the background functions' tests, through MF_setbackcolour.)
#include <optional>

#include "game/events/script_function_test.h"

namespace {

// PaletteTest supplies the palette whose cells TestPalette::colour reads.
class ColourPasses : public PaletteTest {};

// The pass asks "getuicolour" with the title's strings 0 and 1, tints the title with the answered
// palette cell and sets its flag 1.
TEST_F(ColourPasses, ATitleObjectIsColouredOnceByItsNamedColour) {
    FrameObject* title = make("Title_l");
    set_str(title, 0, RuntimeString("menu")), set_str(title, 1, RuntimeString("dark"));
    h.answer("getuicolour", {"2", "3"});
    h.clear_records();
    select_only(f.instances_Title_l, title);
    run_pass(f.instances_Title_l, f.ui_colour_by_name_slot, &Frames::ui_colour_by_name);
    EXPECT_EQ(tint(title), TestPalette::colour(2, 3));
    EXPECT_TRUE(flag(title, 1));
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].text(), "getuicolour(string menu, string dark)");

    // Answers that are not numbers fall back to cell (0, 0), and the pass runs again for an
    // instance already coloured.
    h.answer("getuicolour", {"'x'", "true"});  // not numbers: the cell (0, 0)
    run_pass(f.instances_Title_l, f.ui_colour_by_name_slot, &Frames::ui_colour_by_name);
    EXPECT_EQ(tint(title), TestPalette::colour(0, 0));
}

TEST_F(ColourPasses, ButtonsTakeTheCellOfTheirColourText) {
    struct Case {
        const char* spec;
        uint32_t colour;
    };
    // The colour text is "x,y": a missing y is 0 and an empty text is (0, 0). Fractions truncate,
    // so "1.9,2.9" gives (1, 2), and a third field is ignored. A cell off the palette, such as 50
    // or -1, gives tint 0.
    const Case cases[] = {{"2,3", TestPalette::colour(2, 3)},
                          {"4", TestPalette::colour(4, 0)},
                          {"", TestPalette::colour(0, 0)},
                          {"1.9,2.9,7", TestPalette::colour(1, 2)},
                          {"50,1", 0},
                          {"-1,-1", 0}};
    for (const Case& c : cases) {
        FrameObject* button = make("Editor_levelbutton");
        set_str(button, 3, RuntimeString(c.spec));
        select_only(f.instances_Editor_levelbutton, button);
        run_pass(f.instances_Editor_levelbutton, f.button_colour_restore_slot, &Frames::button_colour_restore);
        EXPECT_EQ(tint(button), c.colour) << c.spec;

        FrameObject* item = make("Editor_objlistbutton");
        set_str(item, 3, RuntimeString(c.spec));
        set_num(item, 12, 1);
        select_only(f.instances_Editor_objlistbutton, item);
        // Outside the editor group the list button's pass does nothing, so number 12 stays 1.
        // Inside it, the pass clears number 12 to 0 and tints the button.
        f.group_editor = 0;
        run_pass(f.instances_Editor_objlistbutton, f.objlist_button_colours_slot, &Frames::objlist_button_colours);
        EXPECT_EQ(num(item, 12), 1) << "editor group only";
        f.group_editor = 1;
        run_pass(f.instances_Editor_objlistbutton, f.objlist_button_colours_slot, &Frames::objlist_button_colours);
        EXPECT_EQ(num(item, 12), 0);
        EXPECT_EQ(tint(item), c.colour) << c.spec;
    }
}

}  // namespace
