// Script functions of input and text entry, called from scripts: keys and mouse buttons held,
// the mouse position, the binding table, controller control texts, the menu cursor, the editor
// group, the name box and text widths.
#include "game/events/script_function_test.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/text_fixture.h"
#include "platform/key_names.h"

namespace {

class InputFunctions : public ScriptFunctionTest {};

// The harness presses A and the right button and moves the mouse to (100, 50), and one tick passes
// before any query runs.
TEST_F(InputFunctions, HeldKeysAndMouseButtons) {
    h.press_key(key_code_from_name(RuntimeString("A")));
    h.press_mouse(3);  // the right button, as the runtime numbers it
    h.move_mouse(100, 50);
    h.tick();
    // The camera's x is added to the mouse x, so 100 reads back as 110 while y stays 50.
    f.camera_x = 10;
    // A held key or button gives two results, true then false, and anything else gives a single
    // false. Key names match case, and a button number must be whole, so 2.5 fails.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_keydown('A')", {"boolean true", "boolean false"}},
        {"MF_keydown('B')", {"boolean false"}},
        {"MF_keydown('a')", {"boolean false"}},  // no key's name
        {"MF_keydown('')", {"boolean false"}},
        {"MF_mousedown(2)", {"boolean true", "boolean false"}},  // scripts number the right button 2
        {"MF_mousedown(3)", {"boolean false"}},
        {"MF_mousedown(1)", {"boolean false"}},
        {"MF_mousedown(2.5)", {"boolean false"}},
        {"MF_mousedown()", {"boolean false"}},
        {"MF_mouse()", {"integer 110", "integer 50"}},
    };
    for (const auto& [call, results] : cases) EXPECT_EQ(h.results(call), results) << call;
    // A table where a key name belongs raises an error rather than returning false.
    EXPECT_NE(h.results("MF_keydown({})")[0].find("string expected"), std::string::npos);
    h.press_mouse(2);  // and the middle button, which scripts number 3
    h.tick();
    EXPECT_EQ(h.results("MF_mousedown(3)"), (Strings{"boolean true", "boolean false"}));
    EXPECT_EQ(h.results("MF_mousedown(1)"), Strings{"boolean false"});
}

TEST_F(InputFunctions, BindingCellsAreClampedIntoTheTable) {
    auto* table = static_cast<ArrayObject*>(f.instances_Array.newest);
    ASSERT_NE(table, nullptr);
    // setkey(name, x, y) clamps into the 4 by 26 table. Traced here, x 7 becomes 3, y -2 becomes
    // 0, 1.9 becomes 1 and a NaN x becomes 0. The number 12 is stored as the text "12".
    h.run_script("MF_setkey('Space', 0, 4) MF_setkey('b2', 7, -2) MF_setkey('Return', 1.9, 2) MF_setkey(12, 0/0, 25)");
    EXPECT_EQ(table->get(0, 4, -1), "Space");
    EXPECT_EQ(table->get(3, 0, -1), "b2");
    EXPECT_EQ(table->get(1, 2, -1), "Return");
    EXPECT_EQ(table->get(0, 25, -1), "12");
    // getkey clamps the same way, so (-1, 40) reads cell (0, 25). The string 'x' with 1e300 lands
    // on that same cell, and an unwritten cell gives an empty string.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_getkey(0, 4)", {"string Space"}},   {"MF_getkey(7, -2)", {"string b2"}},
        {"MF_getkey(1.9, 2.5)", {"string Return"}}, {"MF_getkey(-1, 40)", {"string 12"}},
        {"MF_getkey(2, 2)", {"string "}},        {"MF_getkey('x', 1e300)", {"string 12"}},
    };
    for (const auto& [call, results] : cases) EXPECT_EQ(h.results(call), results) << call;
    EXPECT_EQ(table->x_size, 4);
    EXPECT_EQ(table->y_size, 26);
}

TEST_F(InputFunctions, ControllerControlsAndTheirTexts) {
    // An unknown key number gives "K" and the number. A text that names no control gives -1 and is
    // logged.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_keyid(97)", {"string A"}},
        {"MF_keyid(-5)", {"string K -5"}},
        {"MF_gpad_string_to_raw('b3')", {"integer 3"}},
        {"MF_gamepadbuttonid('a1-')", {"integer 131"}},
        {"MF_gpad_string_to_raw('h0.4')", {"integer 146"}},
        {"MF_gpad_string_to_raw('nothing')", {"integer -1"}},
        {"MF_gpad_string_to_raw('')", {"integer -1"}},
        {"MF_gpad_raw_to_string(5)", {"string b5"}},
        {"MF_gpad_raw_to_string(131.7)", {"string a1-"}},
        {"MF_gpad_raw_to_string(146)", {"string h0.4"}},
        {"MF_gpad_raw_to_string(0/0)", {"string b-2147483648"}},
        {"MF_gamepadprofilename(10)", {"string guide"}},
        {"MF_gpad_profile_raw_to_string(130)", {"string lefty"}},
        {"MF_gpad_profile_raw_to_string(131)", {"string "}},
        {"MF_gamepadprofilename_string('a1+')", {"string lefty"}},
        {"MF_gamepadprofilename_string('a1-')", {"string "}},
        {"MF_gpad_profile_string_to_raw('dpdown')", {"integer 146"}},
        {"MF_gpad_profile_string_to_raw('guide')", {"integer -1"}},
    };
    std::vector<Strings> got;
    // The results are gathered inside logged() so the lookup messages land in the log. They are
    // compared afterwards.
    std::string log = logged([&] {
        for (const auto& c : cases) got.push_back(h.results(c.first));
    });
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], cases[i].second) << cases[i].first;
    EXPECT_TRUE(has(log, "JoyToKey::name_to_id not found: nothing")) << log;
    EXPECT_TRUE(has(log, "JoyToKey::get_mapping not found: 131")) << log;
    EXPECT_TRUE(has(log, "JoyToKey::name2_to_id not found: guide")) << log;
}

TEST_F(InputFunctions, CursorEditorGroupAndNameBox) {
    FrameObject* cursor = f.instances_Intro_selector.newest;
    ASSERT_NE(cursor, nullptr);
    // Only exactly 1 shows the cursor. A missing value, 0.5 and 2 all hide it.
    const std::pair<const char*, bool> cursor_cases[] = {
        {"MF_cursorvisible(0)", false}, {"MF_cursorvisible(0.5)", false}, {"MF_cursorvisible(1)", true},
        {"MF_cursorvisible()", false},  {"MF_cursorvisible(2)", false},
    };
    for (const auto& [call, visible] : cursor_cases) {
        h.run_script(call);
        EXPECT_EQ((cursor->flags & object_visible) != 0, visible) << call;
    }
    // Each case sets the editor group, makes one call and reads the group back.
    // MF_editor_enable(1) and true turn it on, false turns it off, and MF_enabletextinput(0) also
    // clears it.
    const std::tuple<uint8_t, const char*, uint8_t> group_cases[] = {
        {0, "MF_editor_enable(1)", 1}, {1, "MF_editor_enable(1)", 1}, {1, "MF_enabletextinput(2)", 1},
        {1, "MF_enabletextinput(0)", 0}, {0, "MF_enabletextinput(1.5)", 0}, {1, "MF_editor_enable(true)", 1},
        {1, "MF_editor_enable(false)", 0},
    };
    for (const auto& [before, call, after] : group_cases) {
        f.group_editor = before;
        h.run_script(call);
        EXPECT_EQ(f.group_editor, after) << call;
    }
    auto* box = static_cast<EditObject*>(f.instances_Editor_naming.newest);
    ASSERT_NE(box, nullptr);
    h.run_script("MF_setnamegiving('My level')");
    EXPECT_EQ(box->get_text(), "My level");
    // A number is taken as its text, while a missing argument raises an error and leaves the box's
    // text as it was.
    h.run_script("MF_setnamegiving(42)");
    EXPECT_EQ(box->get_text(), "42");
    EXPECT_NE(h.results("MF_setnamegiving()")[0].find("string expected"), std::string::npos);
    EXPECT_EQ(box->get_text(), "42");
}

TEST_F(InputFunctions, TextWidthsAreMeasuredOnlyAtSizesATextCanHave) {
    RenderNotes notes;
    reset_text_state();
    render_notes = &notes;
    set_font(dejavu_sans);
    ASSERT_TRUE(text_service.font_ready);
    int32_t width = measure_text_width(RuntimeString("Wide"), 16);
    ASSERT_GT(width, 0);
    // Size 16.8 is measured at 16, so the width must equal the one measured directly at 16.
    EXPECT_EQ(h.results("MF_gettextwidth('Wide', 16.8)"), Strings{"integer " + std::to_string(width)});
    std::vector<Strings> got;
    const char* refused[] = {"MF_gettextwidth('Wide', 1e7)", "MF_gettextwidth('Wide', -16)",
                             "MF_gettextwidth('Wide', 0/0)", "MF_gettextwidth('Wide')"};
    std::string log = logged([&] {
        for (const char* call : refused) got.push_back(h.results(call));
    });
    // Each refused size, whether too large, negative, NaN or missing, gives width 0.
    for (const Strings& results : got) EXPECT_EQ(results, Strings{"integer 0"});
    EXPECT_TRUE(has(log, "MF_gettextwidth: no text size 10000000")) << log;
    // The refused size must not add an entry to the size table, which here is keyed by twice the
    // size.
    EXPECT_TRUE(text_service.sizes.find(2 * 10000000) == text_service.sizes.end());
    // The text state is reset and the notes detached, so later tests start without this font or
    // these notes.
    render_notes = nullptr;
    reset_text_state();
}

}  // namespace
