// The control bindings: the default tables of the four input kinds as the settings receive them
// (with and without a controller), the controls table filled from the settings (a rebound key or
// button lands in its action's cell), the editor's pad columns refreshed, and the hint font.
#include <gtest/gtest.h>

#include <sstream>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "objects/data_objects.h"
#include "objects/keki_text.h"

namespace {

// Fixture for the control bindings. It uses start() instead of the base setup, so the settings
// hold what a first start writes.
class BindingTest : public EventTest {
protected:
    void SetUp() override { start(); }
    // A settings group as "key=value" words in the order the items were first written.
    std::string group(const char* name) {
        // find gives null for a group that does not exist, which leaves the text empty.
        const IniGroup* items = newest_ini(h.frame().instances_Ini_settings)->contents->find(name);
        std::ostringstream text;
        if (items)
            for (const auto& [key, value] : *items) text << (text.tellp() ? " " : "") << key.view() << "=" << value.view();
        return text.str();
    }
    ArrayObject* controls() { return static_cast<ArrayObject*>(h.frame().instances_Array.newest); }
    // Reads column and row of the controls table as text; the tests expect an empty string for a
    // cell nothing filled.
    std::string cell(int column, int row) { return controls()->get(column, row, -1).str(); }
};

// group() prints items in the order they were written, so each default table string also fixes the
// order in which the loop writes its items.
const char* const keyboard_defaults =
    "right=1073741903 up=1073741906 left=1073741904 down=1073741905 right2=100 up2=119 left2=97 down2=115 idle=32 "
    "idle2=13 confirm=32 confirm2=13 undo=122 undo2=8 restart=114 restart2=114 pause=112";
const char* const gamepad_defaults =
    "move=a0 move2=dpad confirm=0 confirm2=2 idle=0 idle2=2 undo=1 undo2=3 restart=5 restart2=4 pause=9";
// Against gamepad_defaults, the controller's confirm2, idle2, undo, restart, restart2 and pause
// ids differ, while move, move2, confirm and idle keep theirs.
const char* const gamepad_controller_defaults =
    "move=a0 move2=dpad confirm=0 confirm2=1 idle=0 idle2=1 undo=2 undo2=3 restart=136 restart2=6 pause=8";
const char* const editor_defaults =
    "move=a0 rotate=a2 place=b0 copy=b1 drag=b2 undo=b3 scrollleft_hotbar=a4+ scrollright_hotbar=a5+ scrollleft_tool=b6 "
    "scrollright_tool=b7 currobjlist=b8 quickmenu=b9 swap=b0 emptytile=b3 showdir=b2 cut=b1 autopick=a4+ pickempty=a5+ "
    "empty_hotbar=b7 lock=b6 save=b9 test=b8 scrollright_layer=h0.2 moveall=h0.4 scrollleft_layer=h0.8 altpress=h0.1";
// Against editor_defaults, copy and drag trade b1 and b2, as do showdir and cut. empty_hotbar and
// lock trade b7 and b6, and save and test trade b9 and b8.
const char* const editor_controller_defaults =
    "move=a0 rotate=a2 place=b0 copy=b2 drag=b1 undo=b3 scrollleft_hotbar=a4+ scrollright_hotbar=a5+ scrollleft_tool=b6 "
    "scrollright_tool=b7 currobjlist=b8 quickmenu=b9 swap=b0 emptytile=b3 showdir=b1 cut=b2 autopick=a4+ pickempty=a5+ "
    "empty_hotbar=b6 lock=b7 save=b8 test=b9 scrollright_layer=h0.2 moveall=h0.4 scrollleft_layer=h0.8 altpress=h0.1";
const char* const list_defaults =
    "move=a0 select=b0 swap=b1 drag=b2 tooltip=b3 scrollleft=a4+ scrollright=a5+ closemenu=b8 tags=b9 remove=h0.1 "
    "edit=h0.2 addnew=h0.4 search=h0.8 autoadd=b6 altsave=b5 settings=b4 menu=b5";
// Against list_defaults, only swap and drag trade b1 and b2.
const char* const list_controller_defaults =
    "move=a0 select=b0 swap=b2 drag=b1 tooltip=b3 scrollleft=a4+ scrollright=a5+ closemenu=b8 tags=b9 remove=h0.1 "
    "edit=h0.2 addnew=h0.4 search=h0.8 autoadd=b6 altsave=b5 settings=b4 menu=b5";

// Without a controller, a first start writes the plain tables of all four kinds.
TEST_F(BindingTest, AFirstStartWritesTheDefaultTableOfEveryInputKind) {
    EXPECT_EQ(group("keyboard"), keyboard_defaults);
    EXPECT_EQ(group("gamepad"), gamepad_defaults);
    EXPECT_EQ(group("gamepad_editor"), editor_defaults);
    EXPECT_EQ(group("gamepad_currobjlist"), list_defaults);
}

// With a controller, the editor table becomes the controller table, and the extra custom=b12 is
// kept at its end. The gamepad table is written whole, so confirm 7 goes back to 0 and move2 a2
// goes back to dpad.
TEST_F(BindingTest, AConnectedControllerGivesTheEditorItsOwnBindingsAndLeavesOtherKeys) {
    Frames& f = h.frame();
    ini_set_string(f.instances_Ini_settings, str_gamepad_editor, RuntimeString("custom"), RuntimeString("b12"));
    ini_set_string(f.instances_Ini_settings, str_gamepad, str_confirm, RuntimeString("7"));
    ini_set_string(f.instances_Ini_settings, str_gamepad, str_move2, RuntimeString("a2"));
    ConnectedPad pad;
    f.run_loop<Loop::default_gamepad>(1);
    f.run_loop<Loop::default_gamepad_editor>(1);
    EXPECT_EQ(group("gamepad_editor"), std::string(editor_controller_defaults) + " custom=b12");
    EXPECT_EQ(group("gamepad_currobjlist"), list_controller_defaults);
    EXPECT_EQ(group("gamepad"), gamepad_controller_defaults) << "the controller's ids replace the rebound confirm";
}

TEST_F(BindingTest, TheControlsTableTakesEachActionsBindingFromTheSettings) {
    Frames& f = h.frame();
    h.define("getinputcount", "function(kind) return ({2, 1, 0, 1})[kind] end");
    h.define("getcontrolname",
             "function(kind, k) return ({[0] = {'right', 'undo'}, [1] = {'move'}, [3] = {'unbound'}})[kind][k + 1] end");
    // Rebound: a key for "right", the second stick for "move".
    ini_set_string(f.instances_Ini_settings, str_keyboard, str_right, str_100);
    ini_set_string(f.instances_Ini_settings, str_gamepad, str_move, str_a2);
    // A value set before the loop in column 2; the expectations show the loop leaves it.
    controls()->set(RuntimeString("kept"), 2, 0, -1);
    controls()->set(str_dpad, 1, 1, -1);  // "move2" on the d-pad, not reloaded (one gamepad action)
    f.run_loop<Loop::controlsetup>(1);
    struct Case {
        int column, row;
        std::string binding;
    };
    // Column 0 takes the rebound key 100 for right and the default 122 for undo. Column 1 takes
    // the rebound a2 for move. Column 2 keeps "kept", and the unbound action in column 3 is left
    // empty.
    const Case cases[] = {{0, 0, "100"}, {0, 1, "122"}, {1, 0, "a2"}, {2, 0, "kept"}, {3, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(cell(c.column, c.row), c.binding) << c.column << "," << c.row;
    // From "a2", item 16 gets 2. Item 17 follows move2's cell: -1 while it holds dpad, and 4 once
    // it holds "a4".
    EXPECT_EQ(num(f.instances_Data_controls, 16), 2) << "the first axis of the second stick";
    EXPECT_EQ(num(f.instances_Data_controls, 17), -1) << "the d-pad keeps the loop's -1";
    EXPECT_EQ(str(f.instances_Data_vars, 0).str(), "gamepad_currobjlist");
    controls()->set(RuntimeString("a4"), 1, 1, -1);  // "move2" on a stick takes its own axis
    f.run_loop<Loop::controlsetup>(1);
    EXPECT_EQ(num(f.instances_Data_controls, 16), 2);
    EXPECT_EQ(num(f.instances_Data_controls, 17), 4);
}

// The column-2 refresh asks getcontrolname 26 times, once per editor binding in editor_defaults.
// The column-3 refresh asks 17 times, once per list binding, and only on a fourth pass. Each run
// writes the default b1 again over the rebound copy=b15.
TEST_F(BindingTest, TheEditorPadDefaultsAreWrittenOnceAndTheirColumnsRefreshed) {
    Frames& f = h.frame();
    h.define("getcontrolname",
             "function(kind, k) asked[kind] = (asked[kind] or 0) + 1 return ({'move', 'copy'})[k + 1] or 'none' end");
    ini_set_string(f.instances_Ini_settings, str_gamepad_editor, str_copy, RuntimeString("b15"));
    for (int passes : {3, 4}) {
        SCOPED_TRACE(passes);
        // The counts are reset before each run, so the three-pass and four-pass runs are counted
        // apart.
        h.run_script("asked = {}");
        f.run_loop<Loop::defaultpad_editor>(passes);
        // Cleared so the report call is the only record, which the size check relies on.
        h.clear_records();
        h.run_script("report(asked[2] or 0, asked[3] or 0)");
        ASSERT_EQ(h.calls.size(), 1u);
        EXPECT_EQ(h.calls[0].args[0], "integer 26") << "column 2 refreshed";
        EXPECT_EQ(h.calls[0].args[1], passes == 4 ? "integer 17" : "integer 0") << "column 3 only on a fourth pass";
        EXPECT_EQ(cell(2, 1), "b1") << "the default, written again";
        EXPECT_EQ(cell(2, 0), "a0");
    }
}

// geteditorkey_n(j, k) returns "j:k". Column 2 fills rows 0 to 25 from j=0 and column 3 fills rows
// 0 to 16 from j=1, so row 17 of column 3 stays empty.
TEST_F(BindingTest, TheNEditionTakesTheEditorColumnsFromItsScripts) {
    Frames& f = h.frame();
    h.define("geteditorkey_n", "function(j, k) return j .. ':' .. k end");
    f.run_loop<Loop::defaultpad_editor_n>(2);
    EXPECT_EQ(cell(2, 0), "0:0");
    EXPECT_EQ(cell(2, 25), "0:25");
    EXPECT_EQ(cell(3, 16), "1:16");
    EXPECT_EQ(cell(3, 17), "");
}

// zhcn gets mergedsc.ttf, while an empty code and de both get merged.ttf.
TEST_F(BindingTest, TheControlHintsTakeTheFontOfTheLanguage) {
    Frames& f = h.frame();
    for (auto [code, font] : {std::pair{"zhcn", "./Data/mergedsc.ttf"}, {"", "./Data/merged.ttf"}, {"de", "./Data/merged.ttf"}}) {
        set_str(f.instances_Data_general, 7, RuntimeString(code));
        h.clear_records();
        f.run_loop<Loop::resetcontrolindicators>(1);
        EXPECT_EQ(text_service.font_path.str(), font) << code;
    }
}

// The custom text "InGame" is destroyed and its item 2 set to 2, while "leveltext" stays at 0. Of
// the icons marked with item 6, rewritecontrolicontext is called for down and then undo only.
TEST_F(BindingTest, TheControlHintsDropTheOldTextsAndHaveTheIconTextsRewritten) {
    Frames& f = h.frame();
    auto make = [&](InstanceList& list, int k, const char* text) {
        FrameObject* o = create_instance(list, 0, 0, 1);
        set_str(o, k, RuntimeString(text));
        return o;
    };
    FrameObject* old_text = make(f.instances_Hud_customtext, 1, "InGame");
    FrameObject* other_text = make(f.instances_Hud_customtext, 1, "leveltext");
    FrameObject* undo_icon = make(f.instances_ControlIcon, 2, "undo");
    FrameObject* pause_icon = make(f.instances_ControlIcon, 2, "pause");
    FrameObject* down_icon = make(f.instances_ControlIcon, 2, "down");
    for (FrameObject* icon : {undo_icon, down_icon, make(f.instances_ControlIcon, 2, "left"),
                              make(f.instances_ControlIcon, 2, "up"), make(f.instances_ControlIcon, 2, "right")})
        set_num(icon, 6, 1);  // the pause icon is not the scripts' to rewrite
    h.clear_records();
    f.run_loop<Loop::resetcontrolindicators>(1);
    EXPECT_TRUE(old_text->flags & object_destroyed);
    EXPECT_FALSE(other_text->flags & object_destroyed);
    EXPECT_EQ(num(old_text, 2), 2) << "what is left of the old texts is marked";
    EXPECT_EQ(num(other_text, 2), 0);
    ASSERT_EQ(h.calls.size(), 2u) << "not the left, up and right icons";
    EXPECT_EQ(h.calls[0].name, "rewritecontrolicontext");
    // The argument text is cut at a fixed offset to drop its leading type word. The rest is turned
    // back into a fixed value and then into its object.
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[0].substr(7))), down_icon);
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[1].args[0].substr(7))), undo_icon);
    EXPECT_FALSE(pause_icon->flags & object_destroyed);
}

}  // namespace
