// The object-properties menu of a unit: its value buttons hand the changed property to the
// scripts, the submenus open over it, the colour submenu returns with the picked cell, and the
// reset rebuilds the menu from the scripts' answer.
#include "button_fixture.h"
#include "objects/display_objects.h"
#include "objects/text_input.h"

namespace {

// Each test presses an objectedit or object_colour button on the unit that SetUp makes and points
// number 12 of Data_editor at. It then checks the unit's numbers, two Editor_number displays, the
// ordered script calls and the saves. The text-type display carries the objectedit and TextType
// strings and the other display the ZLevel string; the buttons keep each display's number 1 equal
// to the unit's value. SetUp's Lua savechange appends one text per save to a changes table, and
// saved_changes returns and empties it, so each check sees only the saves since the previous one.
class ObjectPropertiesMenu : public EditorButtonTest {
protected:
    // String 1 (rock) and string 2 (stone) are the texts the type and name entries start from;
    // stone is also passed to editor_updateanimtype.
    FrameObject* unit = nullptr;
    FrameObject* display = nullptr;  // the menu's display of the text type
    // The display with the ZLevel string, kept equal to number 14 of the unit.
    FrameObject* z_display = nullptr;

    void SetUp() override {
        EditorButtonTest::SetUp();
        unit = make(f.instances_object003);
        set_str(unit, 1, RuntimeString("rock"));
        set_str(unit, 2, RuntimeString("stone"));
        set_num(f.instances_Data_editor, 12, fixed_value(unit));
        display = make(f.instances_Editor_number);
        set_str(display, 0, str_objectedit);
        set_str(display, 1, str_TextType);
        z_display = make(f.instances_Editor_number);
        set_str(z_display, 1, str_ZLevel);
        // The property table has nils before its one element: the scripts' savechange keeps
        // "<object name> <element>=<value>" of each change.
        h.run_script("changes = {}");
        // next(t) yields the table's one set element and its value. A third argument other than
        // the unit's fixed value adds a mark to the text. The tests expect texts such as string
        // object003 5=10.
        h.define("savechange", "function(name, t, o) local k, v = next(t); changes[#changes + 1] = name .. ' ' .. k .. "
                               "'=' .. tostring(v) .. (o == " +
                                   lua_number(fixed_value(unit)) + " and '' or ' (another unit)') end");
    }
    std::string unit_arg() const { return fixed_arg(unit); }
    // The changes saved since the last look.
    std::string saved_changes() {
        // If the concat returns no result, the function returns the empty text.
        std::vector<std::string> text = h.results("table.concat(changes, '; ')");
        h.run_script("changes = {}");
        return text.empty() ? "" : text[0];
    }
};

// Each button sets number 1 of the unit and the display, saves it as element 5, passes the type to
// editor_objectselectionhack with w, and sets number 7 of Data_editor to 5. Traced from the cases:
// - at 0 stays 0, + takes 9 to 10, w1 takes 4 to 0, w2 to w4 give 1 to 3, w5 gives 7 and w6 gives
// 5.
TEST_F(ObjectPropertiesMenu, TextTypeButtonsSaveTheNewType) {
    struct Case {
        const char* button;
        double before, after;
    };
    for (const Case& c : {Case{"-", 0, 0}, Case{"+", 9, 10}, Case{"w1", 4, 0}, Case{"w2", 0, 1}, Case{"w3", 0, 2}, Case{"w4", 0, 3}, Case{"w5", 0, 7},
                          Case{"w6", 0, 5}}) {
        set_num(unit, 1, c.before);
        press_fresh("objectedit", c.button);
        std::string t = std::to_string(int(c.after));
        EXPECT_EQ(num(unit, 1), c.after) << c.button;
        EXPECT_EQ(num(display, 1), c.after) << c.button;
        EXPECT_EQ(saved_changes(), "string object003 5=" + t) << c.button;
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"editor_objectselectionhack(integer " + t + ", string w)"}))
            << c.button;
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    }
}

// l+ at 30 and l++ from 27 stop at 30, l-- from 3 stops at 0, and l- takes 5 to 4. The value is
// saved as element 9, and no menu script is called.
TEST_F(ObjectPropertiesMenu, ZLevelStaysWithinZeroToThirty) {
    struct Case {
        const char* button;
        double before, after;
    };
    for (const Case& c : {Case{"l+", 30, 30}, Case{"l++", 27, 30}, Case{"l--", 3, 0}, Case{"l-", 5, 4}}) {
        set_num(unit, 14, c.before);
        press_fresh("objectedit", c.button);
        EXPECT_EQ(num(unit, 14), c.after) << c.button;
        EXPECT_EQ(num(z_display, 1), c.after) << c.button;
        EXPECT_EQ(saved_changes(), "string object003 9=" + std::to_string(int(c.after))) << c.button;
        EXPECT_TRUE(menu_calls().empty()) << c.button;
    }
}

// a1 to a6 give -1, 0, 4, 3, 2 and 1 in number 2 of the unit; the value is saved as element 4 and
// passed to both scripts.
TEST_F(ObjectPropertiesMenu, AnimationTypesFallFromA3ToA6) {
    const std::pair<const char*, int> cases[] = {{"a1", -1}, {"a2", 0}, {"a3", 4}, {"a4", 3}, {"a5", 2}, {"a6", 1}};
    for (const auto& [button, type] : cases) {
        press_fresh("objectedit", button);
        std::string t = std::to_string(type);
        EXPECT_EQ(num(unit, 2), type) << button;
        EXPECT_EQ(saved_changes(), "string object003 4=" + t) << button;
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"editor_objectselectionhack(integer " + t + ", string a)",
                                                          "editor_updateanimtype(integer " + t + ", string stone)"}))
            << button;
    }
}

// The checks run in order. w2 needs the display's TextType string, and colour needs its objectedit
// string. Number 7 of Data_editor at 3 refuses a3. Once the unit is destroyed and the destroy
// queue is run, all six buttons are refused. With number 12 of Data_editor cleared, a3 is refused
// as well.
TEST_F(ObjectPropertiesMenu, NothingActsWithoutTheUnitTheDisplayOrWhileLocked) {
    set_str(display, 1, empty_string);
    press_fresh("objectedit", "w2");
    EXPECT_FALSE(handled());
    press_fresh("objectedit", "a2");  // needs no display
    EXPECT_TRUE(handled());
    set_str(display, 0, empty_string);
    press_fresh("objectedit", "colour");
    EXPECT_FALSE(handled()) << "the colour menu needs the menu's display";
    set_str(display, 0, str_objectedit);

    set_num(f.instances_Data_editor, 7, 3);
    h.clear_records();
    press("objectedit", "a3");
    EXPECT_FALSE(handled());

    const char* buttons[] = {"a3", "l+", "reset", "return", "sprite", "colour"};
    for (const char* name : buttons) button(name);  // made first, so none takes the unit's place
    unit->destroy();
    f.process_destroy_queue();
    for (const char* button : buttons) {
        press_fresh("objectedit", button);
        EXPECT_FALSE(handled()) << button;
    }
    set_num(f.instances_Data_editor, 12, 0);
    press_fresh("objectedit", "a3");
    EXPECT_FALSE(handled());
}

// Besides the calls, return sets number 1 of Data_editor_2 to 12, number 24 to -854, and string 8
// of Data_editor_4 to editobject.
TEST_F(ObjectPropertiesMenu, ReturnHandsTheChangesOverAndClosesTheSettings) {
    f.loop(Loop::closeobjectsettings) = {0, 0};
    press_fresh("objectedit", "return");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"dochanges(" + unit_arg() + ")", "closemenu()",
                                                      "dochanges_full(string object003)",
                                                      "makeselection(table {string remove, string editobject}, integer 0)"}));
    EXPECT_EQ(f.loop(Loop::closeobjectsettings).index, 1);  // the settings closed once
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 12);
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), str_editobject);
}

// Each kind is saved as element 6 and opens and then closes the temp submenu.
TEST_F(ObjectPropertiesMenu, KindButtonsSaveObjectOrText) {
    for (const auto& [button, kind] : {std::pair{"type_obj", "object"}, std::pair{"type_txt", "text"}}) {
        press_fresh("objectedit", button);
        EXPECT_EQ(saved_changes(), "string object003 6=" + std::string(kind));
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string temp)", "closemenu()"}));
    }
}

// name starts entry kind 4 on stone and type starts kind 5 on rock, with the kind held in number 3
// of Data_editor. Both hide the unit and the display.
TEST_F(ObjectPropertiesMenu, NameAndTypeStartTheEntryWithTheUnitsText) {
    make(f.instances_Editor_naming);
    for (const auto& [button, kind, text] : {std::tuple{"name", 4, "stone"}, std::tuple{"type", 5, "rock"}}) {
        unit->set_visible(true);
        text_input.active = false;  // an entry that an earlier press left open
        press_fresh("objectedit", button);
        EXPECT_EQ(num(f.instances_Data_editor, 3), kind);
        EXPECT_EQ(text_input.entered, RuntimeString(text)) << "the entry starts on the unit's text";
        EXPECT_FALSE(is_shown(unit));
        EXPECT_FALSE(is_shown(display));
        EXPECT_EQ(h.call_count("getnamegivingtitle"), 1) << button;  // the name entry opened
    }
}

// The sprite list opens with page 2 from number 3 of Data_editor_3 and 0 as its second entry,
// although number 16 holds 1. The unit is hidden.
TEST_F(ObjectPropertiesMenu, SpriteChoiceOpensForAUnitWhateverWasHeld) {
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(f.instances_Data_editor_3, 16, 1);
    press_fresh("objectedit", "sprite");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string spriteselect, table {integer 2, integer 0})"}));
    EXPECT_FALSE(is_shown(unit));
}

// Each round opens object_colour, and its return saves the picker's numbers 3 and 4 (0 and 12) as
// 0,12, under element 3 for colour or element 7 for acolour. The return also clears the choice in
// number 20 of Data_editor, shows the display again, destroys the colour selector and hides both
// pickers at 170, -62.
TEST_F(ObjectPropertiesMenu, ColourSubmenuReturnsThePickedCellAsColourOrActiveColour) {
    FrameObject* picker = make(f.instances_Editor_palettepicker);
    FrameObject* second = make(f.instances_Editor_palettepicker_2);
    set_num(picker, 3, 0);
    set_num(picker, 4, 12);
    for (const auto& [button, change] : {std::pair{"colour", "string object003 3=0,12"},
                                         std::pair{"acolour", "string object003 7=0,12"}}) {
        // A new selector is made each round, since the return destroys it.
        FrameObject* chooser = make(f.instances_Editor_colourselector);
        set_menu_cursor(1, 4);
        press_fresh("objectedit", button);
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"submenu(string object_colour)"}));
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0) << "the cursor on the submenu's first row";
        EXPECT_FALSE(is_shown(display));
        EXPECT_TRUE(is_shown(unit));

        press_fresh("object_colour", "return");
        EXPECT_EQ(saved_changes(), change) << button;
        EXPECT_EQ(menu_calls(), (std::vector<std::string>{"updatecolours(boolean true)", "closemenu()",
                                                          "HACK_updatethumbnailcolour(string object003, integer 0, integer 12)"}))
            << button;
        EXPECT_EQ(num(f.instances_Data_editor, 20), 0);
        EXPECT_TRUE(is_shown(display));
        EXPECT_TRUE(chooser->flags & object_destroyed);
        for (FrameObject* p : {picker, second}) {
            EXPECT_FALSE(is_shown(p));
            EXPECT_EQ(position_x(p), 170);
            EXPECT_EQ(position_y(p), -62);
        }
    }
    // A choice other than 0 or 1 leaves the return without effect.
    set_num(f.instances_Data_editor, 20, 2);
    press_fresh("object_colour", "return");
    EXPECT_FALSE(handled());
}

// Number 25 of Data_editor_4 (77) goes to editor_resetobject together with the unit. Its answers
// give the thumbnail colour 3, 7, the thumbnail sprite 42 with the true answer passed as 1, and
// the objectedit change to menu2. Number 10 of Data_vars ends at 1.
TEST_F(ObjectPropertiesMenu, ResetRebuildsTheMenuFromTheScriptsAnswer) {
    set_num(f.instances_Data_editor_4, 25, 77);
    h.answer("editor_resetobject", {"3", "7", "42", "true", "'menu2'"});
    f.loop(Loop::closeobjectsettings) = {0, 0};
    press_fresh("objectedit", "reset");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{"editor_resetobject(" + unit_arg() + ", string object003, integer 77)",
                                                      "HACK_updatethumbnailcolour(string object003, integer 3, integer 7)",
                                                      "HACK_updatethumbnailsprite(string object003, string 42, integer 1)",
                                                      "changemenu(string objectedit, string menu2)"}));
    EXPECT_EQ(f.loop(Loop::closeobjectsettings).index, 1);  // the settings closed once
    EXPECT_EQ(num(f.instances_Data_vars, 10), 1);
    EXPECT_TRUE(handled());
}

}  // namespace
