// A control rebound in the prompts: the key or controller control pressed lands in the settings
// file and in the action's cell of the controls table, a stick or the d-pad only for the move
// actions, which also give the movement input its axis; Escape means no key.
#include "game/events/screens/screen_fixture.h"

#include "objects/data_objects.h"
#include "objects/ini.h"
#include "platform/log.h"
#include "script/script_collection.h"
#include "support/stdout_capture.h"

namespace {

class Rebound : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 14, 0);
    }
    // The prompt waiting for the action, with the action's button on screen.
    void prompt(const RuntimeString& menu, const char* action) {
        destroy_all(f.instances_Editor_editorbutton);
        set_str(make(f.instances_Editor_editorbutton), 0, RuntimeString(action));
        set_str(f.instances_Data_vars, 0, RuntimeString(action));
        set_str(f.instances_Data_editor, 2, menu);
        set_num(f.instances_Data_general, 14, 0);
        h.clear_records();
    }
    std::string setting(const RuntimeString& group, const char* action) {
        return newest_ini(f.instances_Ini_settings)->get_string(group, RuntimeString(action)).str();
    }
    std::string cell(int column, int row) {
        return static_cast<ArrayObject*>(f.instances_Array.newest)->get(column, row, -1).str();
    }
};

TEST_F(Rebound, AKeyOrEscapeIsStoredForTheWaitingAction) {
    h.answer("getcontrolid", {"0", "12"});
    for (auto [key, text] : {std::pair{int('z'), "122"}, {27, "-1"}}) {
        prompt(str_change_keyboard, "undo");
        h.press_key(key);
        h.tick();
        EXPECT_EQ(setting(str_keyboard, "undo"), text) << key;
        EXPECT_EQ(cell(0, 12), text) << key;
        EXPECT_EQ(call_texts(), (std::vector<std::string>{"getcontrolid(string keyboard, string undo)",
                                                          "updatecontrolicons(boolean false)", "closemenu()"}))
            << key;
        EXPECT_GT(num(f.instances_Data_general, 14), 0) << "the input cooldown";
        h.release_key(key);
        h.tick();
    }
    // While the screen transition runs, the prompt takes no key.
    f.last_key = 'x';
    for (double transition : {1.0, 0.0}) {
        prompt(str_change_keyboard, "undo");
        set_num(f.instances_Data_general, 18, transition);
        f.run_loop<Loop::setkey>(1);
        EXPECT_EQ(setting(str_keyboard, "undo"), transition ? "-1" : "120") << transition;
    }
}

// The cell's row comes from the scripts: one so far that the grown table would pass what the scripts'
// memory limit leaves is refused with a log line, the table kept as it was; a row that fits grows it.
TEST_F(Rebound, ARowPastTheScriptsMemoryLimitIsNotWritten) {
    h.run_script("collectgarbage()");
    const size_t previous = set_script_memory_limit(size_t(lua_gc(script_state, LUA_GCCOUNT, 0) + 16 * 1024) * 1024);
    auto* table = static_cast<ArrayObject*>(f.instances_Array.newest);
    const int32_t rows = table->y_size;
    h.answer("getcontrolid", {"0", "1000000"});  // 4 x 1000001 cells: 256 MB
    prompt(str_change_keyboard, "undo");
    StdoutCapture out;
    {
        LogEnabledScope on;
        h.press_key('z');
        h.tick();
        log_flush();
    }
    EXPECT_NE(out.text().find("ArrayObject::set: no room for 4 x 1000001 x 1 cells; the cell is not written"),
              std::string::npos);
    EXPECT_EQ(table->y_size, rows);
    EXPECT_EQ(setting(str_keyboard, "undo"), "122");
    h.release_key('z');
    h.tick();

    h.answer("getcontrolid", {"0", "10000"});  // 2.5 MB
    prompt(str_change_keyboard, "undo");
    h.press_key('x');
    h.tick();
    EXPECT_EQ(table->y_size, 10001);
    EXPECT_EQ(cell(0, 10000), "120");
    h.release_key('x');
    h.tick();
    set_script_memory_limit(previous);
}

TEST_F(Rebound, AControllerControlIsStoredAsItsKindAllows) {
    h.move_pad_axis(0, 0);  // the controller connected, its axes at rest
    h.tick(2);
    struct Case {
        const char* action;
        int button;  // a pad button, or 0 for the axis
        int axis, position;
        const char* setting;
        const char* cell;
        int row;
        double axis_variable;  // number 16 + row of Data_controls afterwards
    };
    // In this order: the axis direction bound to "undo" leaves in the table the button pressed
    // before it.
    const Case cases[] = {
        {"move", 0, 0, 32767, "a0", "a0", 0, 0},
        {"move", 0, 3, -32768, "a2", "a2", 0, 2},
        {"move2", 12, 0, 0, "dpad", "dpad", 1, -1},
        {"undo", 3, 0, 0, "2", "2", 5, 0},
        {"undo", 0, 1, 32767, "130", "2", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action + std::string(" ") + c.setting);
        prompt(str_change_gamepad, c.action);
        set_num(f.instances_Data_controls, 16 + c.row, 7);
        newest_set_visible(f.instances_Intro_selector, false);
        h.answer("getcontrolid", {"1", std::to_string(c.row)});
        if (c.button) h.press_pad_button(c.button);
        else h.move_pad_axis(c.axis, c.position);
        h.tick();
        EXPECT_EQ(setting(str_gamepad, c.action), c.setting);
        EXPECT_EQ(cell(1, c.row), c.cell);
        EXPECT_EQ(num(f.instances_Data_controls, 16 + c.row), c.row < 2 ? c.axis_variable : 7);
        EXPECT_EQ(h.call_names(), (std::vector<std::string>{"getcontrolid", "updatecontrolicons", "closemenu"}));
        EXPECT_EQ(h.calls[1].text(), "updatecontrolicons(boolean true)");
        ASSERT_TRUE(exists(f.instances_Intro_selector));
        EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible) << "the menu cursor is back";
        if (c.button) h.release_pad_button(c.button);
        else h.move_pad_axis(c.axis, 0);
        h.tick();
    }
}

TEST_F(Rebound, AButtonForAMoveActionLeavesThePromptOpen) {
    prompt(str_change_gamepad, "move");
    newest_ini(f.instances_Ini_settings)->set_string(str_gamepad, str_move, str_a2);
    h.press_pad_button(1);
    h.tick();
    EXPECT_EQ(setting(str_gamepad, "move"), "a2");
    EXPECT_EQ(times_named("closemenu"), 0);
    EXPECT_EQ(times_named("getcontrolid"), 0);
}

}  // namespace
