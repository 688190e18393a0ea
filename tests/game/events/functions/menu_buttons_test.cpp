// Script functions of menu buttons, called from scripts: the buttons they find, the icons they
// attach, what they remove with a button, the states and grid data they set, and the menu's page.
#include <algorithm>

#include "game/events/script_function_test.h"

namespace {

// Fixture for button calls. Its helpers make named buttons at 40,30, read a table result into
// sorted instances, and make parts owned by a button.
class MenuButtonFunctions : public ScriptFunctionTest {
protected:
    // String 0 holds the name the calls search for, and string 1 holds the group.
    FrameObject* named(const char* type, const char* name, const char* group = "") {
        FrameObject* o = make(type, 40, 30);
        set_str(o, 0, RuntimeString(name));
        set_str(o, 1, RuntimeString(group));
        return o;
    }
    // The instances a table result names, sorted.
    std::vector<FrameObject*> table_of(const Strings& results) {
        // A result that is not a single table yields an empty list; the expectation has already
        // failed by then.
        EXPECT_EQ(results.size(), 1u);
        std::vector<FrameObject*> found;
        if (results.size() != 1 || results[0].rfind("table {", 0) != 0) return found;
        // substr(7, size - 8) strips "table {" in front and "}" behind. Each "number " is followed
        // by a fixed value, which stod reads up to the next separator.
        std::string items = results[0].substr(7, results[0].size() - 8);
        for (size_t at = 0; (at = items.find("number ", at)) != std::string::npos; at += 7)
            found.push_back(object_from_fixed(std::stod(items.substr(at + 7))));
        // Sorting lets the comparison ignore the order in which the call lists the instances.
        std::sort(found.begin(), found.end());
        return found;
    }
    static std::vector<FrameObject*> sorted(std::vector<FrameObject*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // A part that belongs to the button.
    FrameObject* part_of(FrameObject* button, const char* type) {
        FrameObject* part = make(type);
        // Number 0 holds the owner's fixed value, which is how removal and clearing find a
        // button's parts.
        set_num(part, 0, fixed_value(button));
        return part;
    }
};

TEST_F(MenuButtonFunctions, ButtonsAreFoundByNameWithoutFramePiecesAndByGroupWithThem) {
    FrameObject* play = named("Editor_editorbutton", "play", "main");
    FrameObject* letters = named("Editor_letterbutton", "play", "main");
    FrameObject* piece = named("Editor_button_ul_edge", "play", "main");
    FrameObject* side = named("Editor_button_s_edge", "play", "main");
    FrameObject* icon = named("ControlIcon", "quit", "main");
    named("Editor_levelbutton", "play", "other");
    FrameObject* level = f.instances_Editor_levelbutton.newest;
    // Searching by name returns the editor, letter and level buttons named play, but not the edge
    // pieces with the same name. Searching by group also returns the pieces and the control icon,
    // but not the level button in group 'other'.
    EXPECT_EQ(table_of(h.results("MF_getbutton('play')")), sorted({play, letters, level}));
    EXPECT_EQ(table_of(h.results("MF_getbuttongroup('main')")), sorted({play, letters, piece, side, icon}));
    // An empty or unknown name gives an empty table, not an error.
    EXPECT_EQ(h.results("MF_getbutton('')"), Strings{"table {}"});
    EXPECT_EQ(h.results("MF_getbutton('none')"), Strings{"table {}"});
    EXPECT_EQ(h.results("MF_getbuttongroup('none')"), Strings{"table {}"});
    EXPECT_NE(h.results("MF_getbutton()")[0].find("string expected"), std::string::npos);

    // Number 13 marks a button as clicked.
    set_num(play, 13, 1);
    set_num(level, 13, 1);  // only editor buttons are clicked
    // For 'play' the call returns two results, the first true from the clicked editor button. For
    // 'quit', which only the control icon carries, it returns a single false.
    const std::pair<const char*, Strings> clicks[] = {
        {"MF_buttonclicked('play')", {"boolean true", "boolean false"}},
        {"MF_buttonclicked('quit')", {"boolean false"}},
    };
    for (const auto& [call, results] : clicks) EXPECT_EQ(h.results(call), results) << call;
    set_num(play, 13, 0);
    EXPECT_EQ(h.results("MF_buttonclicked('play')"), Strings{"boolean false"});
}

TEST_F(MenuButtonFunctions, IconsSitInFrontOnTheirButtons) {
    FrameObject* button = named("Editor_editorbutton", "b");
    // The arguments are the button, the frame (kept in number 3) and the tag (kept in string 0).
    // The result is the new icon as a number.
    Strings r = h.results("MF_buttonicon(" + arg(button) + ", 1, 'tag')");
    ASSERT_EQ(r.size(), 1u);
    auto* icon = static_cast<Active*>(object_from_fixed(std::stod(r[0].substr(7))));
    ASSERT_EQ(icon, f.instances_Editor_ebutton_icon.newest);
    EXPECT_EQ(object_from_fixed(num(icon, 0)), button);
    EXPECT_EQ(num(icon, 3), 1);
    EXPECT_EQ(str(icon, 0), "tag");
    // The icon takes the button's place 40,30, keeps it in numbers 4 and 5, and is the last
    // instance of layers[1], so it is drawn in front.
    EXPECT_EQ(position_x(icon), 40);
    EXPECT_EQ(position_y(icon), 30);
    EXPECT_EQ(num(icon, 4), 40);
    EXPECT_EQ(num(icon, 5), 30);
    EXPECT_EQ(icon->layer, &f.layers[1]);
    EXPECT_EQ(icon->layer->last(), icon);
    // A stale value, 0 and nil name no button: there is no result and no icon, and the count stays
    // at 1.
    for (const std::string& value : {lua_number(stale_value()), std::string("0"), std::string("nil")})
        EXPECT_EQ(h.results("MF_buttonicon(" + value + ", 1, 'tag')"), Strings{}) << value;
    EXPECT_EQ(f.instances_Editor_ebutton_icon.instance_count(), 1);

    FrameObject* other = part_of(named("Editor_editorbutton", "c"), "Editor_ebutton_icon");
    h.run_script("MF_updatebuttonicon(" + arg(button) + ", 0)");
    EXPECT_EQ(num(icon, 3), 0);
    EXPECT_EQ(icon->get_frame(), 0);
    EXPECT_EQ(num(other, 3), 0);
    h.run_script("MF_updatebuttonicon(" + arg(button) + ", 500)");  // frames clamp to the icon's own
    EXPECT_EQ(num(icon, 3), 500);
    // The requested 500 is kept in number 3, while the shown frame stays below it.
    EXPECT_LT(icon->get_frame(), 500);
}

TEST_F(MenuButtonFunctions, RemovingAButtonTakesItsPartsWithIt) {
    // Only the shown button named x is removed, together with every part whose number 0 names it.
    // The hidden x and the button named y keep themselves and their parts.
    FrameObject* shown = named("Editor_editorbutton", "x");
    FrameObject* hidden = named("Editor_levelbutton", "x");
    hidden->set_visible(false);
    FrameObject* kept = named("Continue_box", "y");
    std::vector<FrameObject*> parts, others;
    for (const char* type : {"Letter", "Hud_customtext", "Editor_ebutton_icon", "Editor_button_ul_edge", "Editor_button_s_edge"}) {
        parts.push_back(part_of(shown, type));
        others.push_back(part_of(hidden, type));
        others.push_back(part_of(kept, type));
    }
    h.run_script("MF_removebutton('x')");
    EXPECT_TRUE(destroyed(shown));
    for (FrameObject* p : parts) EXPECT_TRUE(destroyed(p)) << p->get_name()->view();
    EXPECT_FALSE(destroyed(hidden));
    EXPECT_FALSE(destroyed(kept));
    for (FrameObject* p : others) EXPECT_FALSE(destroyed(p)) << p->get_name()->view();
    // A name with no button does nothing, and a missing argument gives the script error.
    h.run_script("MF_removebutton('nothing')");
    EXPECT_NE(h.results("MF_removebutton()")[0].find("string expected"), std::string::npos);
}

TEST_F(MenuButtonFunctions, DisablingTouchesShownButtonsAndEnablingRestoresTheirColour) {
    // TestPalette supplies the colours that the "column,row" text in string 3 picks, checked
    // through TestPalette::colour(2, 3).
    TestPalette palette(f);
    FrameObject* a = named("Editor_editorbutton", "a");
    FrameObject* a2 = named("Editor_hotbarbutton", "a");
    FrameObject* hidden = named("Editor_spritebutton", "a");
    hidden->set_visible(false);
    FrameObject* b = named("Continue_box", "b");
    b->set_visible(true);  // made hidden
    for (FrameObject* o : {a, a2, hidden, b}) {
        // All four start with palette entry 2,3 in string 3 and a colour of 0x010101, which
        // enabling should replace.
        set_str(o, 3, RuntimeString("2,3"));
        o->set_colour(0x010101);
    }
    // Disabling by name sets number 12 on the shown buttons named a; the hidden one and b stay at
    // 0.
    h.run_script("MF_disablebutton('a', 1)");
    EXPECT_EQ(num(a, 12), 1);
    EXPECT_EQ(num(a2, 12), 1);
    EXPECT_EQ(num(hidden, 12), 0);
    EXPECT_EQ(num(b, 12), 0);
    h.clear_records();
    // Enabling clears number 12 and recolours a and a2 from their palette entry, leaving b's
    // colour unchanged.
    h.run_script("MF_disablebutton('a', 0)");
    EXPECT_EQ(num(a, 12), 0);
    for (FrameObject* o : {a, a2}) EXPECT_EQ(o->colour & 0xFFFFFF, TestPalette::colour(2, 3));
    EXPECT_EQ(b->colour & 0xFFFFFF, 0x010101u);
    // The form without a name sets number 12 on every shown button, b included. Enabling them all
    // recolours b, while the hidden button keeps its colour.
    h.run_script("MF_disablebuttons(2)");
    for (FrameObject* o : {a, a2, b}) EXPECT_EQ(num(o, 12), 2);
    EXPECT_EQ(num(hidden, 12), 0);
    h.clear_records();
    h.run_script("MF_disablebuttons(0)");
    EXPECT_EQ(b->colour & 0xFFFFFF, TestPalette::colour(2, 3));
    EXPECT_EQ(hidden->colour & 0xFFFFFF, 0x010101u);
}

TEST_F(MenuButtonFunctions, GridDataControlIconsPagesAndTheSelector) {
    FrameObject* button = named("Editor_editorbutton", "g");
    // Column 3: the in-game stretch events, which also walk the buttons, take 1 and 2 in number 6
    // as a unit's grow or shrink request.
    h.run_script("MF_setbuttongrid(" + arg(button) + ", 3, 3.5, 'cell')");
    // Number 6 takes the column, number 7 the second value, and string 4 the text.
    EXPECT_EQ(num(button, 6), 3);
    EXPECT_EQ(num(button, 7), 3.5);
    EXPECT_EQ(str(button, 4), "cell");
    // A stale value or 0 names no button, so number 6 keeps 3.
    for (const std::string& value : {lua_number(stale_value()), std::string("0")})
        h.run_script("MF_setbuttongrid(" + value + ", 9, 9, 'x')");
    EXPECT_EQ(num(button, 6), 3);

    FrameObject* icons[] = {make("ControlIcon"), make("ControlIcon"), make("ControlIcon")};
    // Control icons are cleared by number 6: the two holding 1 go, and the one holding 2 stays.
    set_num(icons[0], 6, 1);
    set_num(icons[1], 6, 1);
    set_num(icons[2], 6, 2);
    h.run_script("MF_clearcontrolicons(1)");
    EXPECT_TRUE(destroyed(icons[0]));
    EXPECT_TRUE(destroyed(icons[1]));
    EXPECT_FALSE(destroyed(icons[2]));

    // String 3 holds the current page menu and number 3 its page. Asking for the same menu returns
    // the page, 4; asking for another returns 0 and makes it the current name.
    set_str(f.instances_Data_editor_3, 3, RuntimeString("levels"));
    set_num(f.instances_Data_editor_3, 3, 4);
    EXPECT_EQ(h.results("MF_setpagemenu('levels')"), Strings{"integer 4"});
    EXPECT_EQ(h.results("MF_setpagemenu('worlds')"), Strings{"integer 0"});
    EXPECT_EQ(str(f.instances_Data_editor_3, 3), "worlds");
    set_num(f.instances_Data_editor_3, 3, 2.5);
    // A page that is not whole comes back as a number rather than an integer.
    EXPECT_EQ(h.results("MF_setpagemenu('worlds')"), Strings{"number 2.5"});

    set_num(f.instances_Intro_selector, 0, 0);
    f.group_ingame = 0;
    // The selector's number 0 is set only in game: with group_ingame at 0 it stays 0, and with 1
    // it becomes 3.
    h.run_script("MF_menuselector_hack(3)");
    EXPECT_EQ(num(f.instances_Intro_selector, 0), 0);
    f.group_ingame = 1;
    h.run_script("MF_menuselector_hack(3)");
    EXPECT_EQ(num(f.instances_Intro_selector, 0), 3);
}

}  // namespace
