// The set-up menus of map level icons and paths: the level choice, the marker style and colours,
// the number field, the icon's removal and the path's requirement.
#include "button_fixture.h"
#include "platform/paths.h"

namespace {

// Every test starts with a number field and a level icon whose values 3 and 4 are 4 and 2, which
// removetile later receives. The icon's fixed value is stored in Data_editor value 12 as the icon
// being set up, and clearing it to 0 ends the set-up.
class MapSetupMenus : public EditorButtonTest {
protected:
    FrameObject* field = nullptr;
    FrameObject* level = nullptr;

    void SetUp() override {
        EditorButtonTest::SetUp();
        field = make(f.instances_Editor_levelnum);
        level = make(f.instances_level);
        set_num(level, 3, 4);
        set_num(level, 4, 2);
        set_num(f.instances_Data_editor, 12, fixed_value(level));
    }
};

TEST_F(MapSetupMenus, StepsHoldWithinTheirBounds) {
    struct Case {
        const char* menu;
        const char* button;
        InstanceList* object;
        int k;
        double before, after;
    };
    // The addlevel menu steps the field's value 1 between 0 and 99: y++ from 95 stops at 99, y- at
    // 0 stays 0 and y-- from 7 stops at 0. The path menu steps Data_editor value 23 instead, where
    // y-- from 3 stops at 0 and y++ from 200 reaches 205, past the field's 99.
    for (const Case& c : {Case{"addlevel", "y++", nullptr, 1, 95, 99}, Case{"addlevel", "y-", nullptr, 1, 0, 0},
                          Case{"addlevel", "y--", nullptr, 1, 7, 0},
                          Case{"setpath", "y--", &f.instances_Data_editor, 23, 3, 0},
                          Case{"setpath", "y++", &f.instances_Data_editor, 23, 200, 205}}) {
        // A null object in a case stands for the number field.
        FrameObject* o = c.object ? newest(*c.object) : field;
        set_num(o, c.k, c.before);
        press_fresh(c.menu, c.button);
        EXPECT_EQ(num(o, c.k), c.after) << c.menu << " " << c.button;
    }
    // "y-" of the path menu leaves the number field alone.
    set_num(field, 1, 5);
    press_fresh("setpath", "y-");
    EXPECT_EQ(num(field, 1), 5);
}

TEST_F(MapSetupMenus, MarkerStylesHideOrShowThePreviewAndRestartItsNumber) {
    struct Case {
        const char* button;
        double style;
        bool shown;
        int position;
    };
    // l1 sets the field's style value 2 to -2 and hides the field; l2 to l4 set 0 to 2 and show
    // it. Each button resets the number value 1 from 12 to 0 and marks its own place among the
    // five choices.
    for (const Case& c : {Case{"l1", -2, false, 1}, Case{"l2", 0, true, 2}, Case{"l3", 1, true, 3}, Case{"l4", 2, true, 4}}) {
        set_num(field, 1, 12);
        press_fresh("addlevel", c.button);
        EXPECT_EQ(num(field, 2), c.style) << c.button;
        EXPECT_EQ(is_shown(field), c.shown) << c.button;
        EXPECT_EQ(num(field, 1), 0) << c.button;
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"makeselection(table {string l1, string l2, string l3, string l4, "
                                                          "string l5}, integer " +
                                                          std::to_string(c.position) + ")"}));
    }
    // l5 hides both the field and the colour chooser, marks choice 5, and opens the icons submenu.
    FrameObject* chooser = make(f.instances_Editor_colourselector);
    press_fresh("addlevel", "l5");
    EXPECT_FALSE(is_shown(field));
    EXPECT_FALSE(is_shown(chooser));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{
                                "makeselection(table {string l1, string l2, string l3, string l4, string l5}, integer 5)",
                                "submenu(string icons)"}));
}

TEST_F(MapSetupMenus, WithoutAPreviewTheMarkerButtonsLeaveThePressOpen) {
    // With the field's value 0 at 1, each listed addlevel button, including return and y--, leaves
    // the press unhandled.
    set_num(field, 0, 1);
    for (const char* button : {"l1", "l3", "l5", "return", "y--"}) {
        press_fresh("addlevel", button);
        EXPECT_FALSE(handled()) << button;
    }
}

TEST_F(MapSetupMenus, ColourPickingIsRefusedWhileAColourIsPicked) {
    // setclearcolour sets Data_editor_2 value 22 to 1 and marks the second of the two colour
    // choices. While that value is 1, setcolour is refused.
    press_fresh("addlevel", "setclearcolour");
    EXPECT_EQ(num(f.instances_Data_editor_2, 22), 1);
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"makeselection(table {string setcolour, string setclearcolour}, integer 2)"}));
    press_fresh("addlevel", "setcolour");
    EXPECT_FALSE(handled());
    // Leaving the menu ends the picking and parks the pickers.
    FrameObject* picker = make(f.instances_Editor_palettepicker);
    FrameObject* chooser = make(f.instances_Editor_colourselector);
    make(f.instances_Editor_tileplacer);
    press_fresh("addlevel", "return");
    EXPECT_EQ(num(f.instances_Data_editor_2, 22), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 12), 0);
    EXPECT_TRUE(field->flags & object_destroyed);
    EXPECT_TRUE(chooser->flags & object_destroyed);
    EXPECT_FALSE(is_shown(picker));
    EXPECT_EQ(position_x(picker), 98);
    EXPECT_EQ(position_y(picker), -57);
    EXPECT_TRUE(is_shown(f.instances_Editor_tileplacer.newest));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"closemenu()"}));
    press_fresh("addlevel", "setcolour");
    EXPECT_TRUE(handled());
}

TEST_F(MapSetupMenus, RemovingTheIconNeedsItAndForgetsIt) {
    set_num(f.instances_Data_general, 9, 0);
    make(f.instances_Editor_tileplacer);
    show_selector(true);
    // removetile gets the icon's fixed value and its values 4 and 2, and the undo is recorded
    // after the menu closes. The tile placer's value 1 and Data_editor value 12 both drop to 0.
    // With no icon left in set-up, a second removal and the unknown button s2 are left unhandled.
    press_fresh("addlevel", "removelevel");
    EXPECT_FALSE(is_shown(f.instances_Intro_selector.newest));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"removetile(" + fixed_arg(level) + ", integer 4, integer 2, boolean true)",
                                                      "closemenu()", "setundo_editor()"}));
    EXPECT_EQ(num(f.instances_Data_editor, 12), 0);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 1), 0);
    press_fresh("addlevel", "removelevel");
    EXPECT_FALSE(handled());
    press_fresh("addlevel", "s2");
    EXPECT_FALSE(handled());
}

TEST_F(MapSetupMenus, APickedLevelGoesToTheIconOnlyFromTheHighlightedButton) {
    set_str(f.instances_Data_general, 1, RuntimeString("myworld"));
    set_str(f.instances_Data_editor, 3, RuntimeString("5level"));
    FrameObject* chosen = make(f.instances_Editor_levelbutton);
    set_str(chosen, 0, RuntimeString("7level"));
    set_str(chosen, 2, RuntimeString("Seven"));
    FrameObject* other = make(f.instances_Editor_levelbutton);
    make(f.instances_Editor_tileplacer);
    FrameObject* chooser = make(f.instances_Editor_colourselector);
    FrameObject* picker = make(f.instances_Editor_palettepicker);
    for (FrameObject* o : {chooser, picker}) o->set_visible(false);
    // The same press runs twice; only the pass where the tile placer's value 5 names the chosen
    // button copies its level to the icon. Records are cleared each pass, so the menu calls
    // checked below come from the chosen button alone.
    for (FrameObject* highlighted : {other, chosen}) {
        set_num(f.instances_Editor_tileplacer, 5, fixed_value(highlighted));
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        set_str(f.instances_Data_editor, 2, str_levelselect);
        set_str(f.instances_Data_editor_2, 2, RuntimeString("7level"));
        set_num(f.instances_Data_editor_2, 7, 0);
        set_num(f.instances_Data_general_4, 11, fixed_value(chosen));
        // Runs the button-press loop once with the levelselect menu name, the 7level button name
        // and the pressed object set by hand above.
        f.run_loop<Loop::buttonpress>(1);
    }
    // The icon takes the button's string 0 as its level and string 2 as its title. The levels ini
    // is opened at the world folder from general string 1, under the Data_editor string 3 stem
    // with .ld.
    EXPECT_EQ(str(level, 3), RuntimeString("7level"));
    EXPECT_EQ(str(level, 4), RuntimeString("Seven"));
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"updatebuttontext(string changelevel, string Seven, string addlevel)",
                                                      "closemenu()"}));
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path("./Data\\Worlds\\myworld\\5level.ld"));
    EXPECT_TRUE(is_shown(chooser)) << "the icon's set-up is shown again";
    EXPECT_TRUE(is_shown(picker));
}

TEST_F(MapSetupMenus, ChangeLevelOpensTheListAndItsReturnShowsTheColourChoosersOnly) {
    FrameObject* chooser = make(f.instances_Editor_colourselector);
    FrameObject* picker = make(f.instances_Editor_palettepicker);
    // changelevel passes Data_editor_3 value 3 as the submenu's integer and copies general string
    // 2 into Data_editor_3 string 8. It also hides the chooser, the picker and the field.
    set_str(f.instances_Data_general, 2, RuntimeString("5level"));
    set_num(f.instances_Data_editor_3, 3, 2);
    press_fresh("addlevel", "changelevel");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string levelselect, integer 2)"});
    EXPECT_EQ(str(f.instances_Data_editor_3, 8), RuntimeString("5level")) << "the level shown as current";
    EXPECT_FALSE(is_shown(chooser));
    EXPECT_FALSE(is_shown(picker));
    EXPECT_FALSE(is_shown(field));

    // Returning from the level list shows the colour chooser again but leaves the picker and the
    // field hidden.
    press_fresh("levelselect", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_TRUE(is_shown(chooser));
    EXPECT_FALSE(is_shown(picker));
    EXPECT_TRUE(handled());
}

TEST_F(MapSetupMenus, ThePathsStyleAndGateAreChosenAndItsReturnEndsTheSetUp) {
    struct Case {
        const char* button;
        int k;  // of Data_editor
        double value;
        const char* shown;
    };
    // hidden and visible set Data_editor value 16 to 0 and 1, and s1 to s5 set value 22 to their
    // number less one, so s4 gives 3. Each case starts from 9, so the change shows, and the
    // pressed button is marked within its group.
    for (const Case& c : {Case{"hidden", 16, 0, "table {string hidden, string visible}, integer 1"},
                          Case{"visible", 16, 1, "table {string hidden, string visible}, integer 2"},
                          Case{"s1", 22, 0, "table {string s1, string s2, string s3, string s4, string s5}, integer 1"},
                          Case{"s4", 22, 3, "table {string s1, string s2, string s3, string s4, string s5}, integer 4"}}) {
        set_num(f.instances_Data_editor, c.k, 9);
        press_fresh("setpath", c.button);
        EXPECT_EQ(num(f.instances_Data_editor, c.k), c.value) << c.button;
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"makeselection(" + std::string(c.shown) + ")"});
    }

    FrameObject* setup = make(f.instances_Editor_number);
    set_str(setup, 1, RuntimeString("PathSetup"));
    FrameObject* cell_selector = make(f.instances_Editor_selector);
    cell_selector->set_visible(false);
    make(f.instances_Editor_tileplacer)->set_visible(false);
    // Return from setpath destroys the number object labelled PathSetup and shows the hidden cell
    // selector and tile placer again.
    press_fresh("setpath", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"closemenu()"});
    EXPECT_TRUE(setup->flags & object_destroyed);
    EXPECT_TRUE(is_shown(cell_selector));
    EXPECT_TRUE(is_shown(f.instances_Editor_tileplacer.newest));
}

TEST_F(MapSetupMenus, APickedLevelWhoseNameLeavesTheWorldFolderIsNotRead) {
    set_str(f.instances_Data_general, 1, RuntimeString("myworld"));
    // The stem climbs four folders above myworld. The chosen level still reaches the icon, but the
    // ini path that is opened must never contain the outside name.
    set_str(f.instances_Data_editor, 3, RuntimeString("..\\..\\..\\..\\outside"));
    FrameObject* chosen = make(f.instances_Editor_levelbutton);
    set_str(chosen, 0, RuntimeString("7level"));
    make(f.instances_Editor_tileplacer);
    set_num(f.instances_Editor_tileplacer, 5, fixed_value(chosen));
    press_fresh("levelselect", chosen);
    EXPECT_EQ(str(level, 3), RuntimeString("7level"));  // the choice itself is kept
    EXPECT_EQ(std::string(newest_ini(f.instances_Ini_levels)->path.view()).find("outside"), std::string::npos);
}

}  // namespace
