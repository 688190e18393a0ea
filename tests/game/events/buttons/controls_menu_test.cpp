// The controls menus' buttons: default bindings written to the settings and loaded into the
// controls table, the gamepad switch kept in the settings, an action's button opening its
// rebinding prompt, and each menu's way back.
#include "button_fixture.h"

#include "objects/data_objects.h"

namespace {

// Each test starts with the settings ini loaded from ./SettingsC.txt, so the bindings and the
// gamepad switch the buttons write can be read back from it through binding or ini_value.
class ControlsMenu : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    }
    // Converts the settings string under group and key to std::string, so the expectations can
    // compare it with plain literals.
    std::string binding(const char* group, const char* key) {
        return ini_string(f.instances_Ini_settings, RuntimeString(group), RuntimeString(key)).str();
    }
    // Reads the newest array instance at column and row, passing -1 as the last argument. That
    // array is the controls table the default buttons load again.
    std::string cell(int column, int row) {
        return static_cast<ArrayObject*>(f.instances_Array.newest)->get(column, row, -1).str();
    }
};

TEST_F(ControlsMenu, DefaultBindingsAreWrittenAndLoaded) {
    // The controls table's rows: "undo" for the keyboard (column 0) and for the gamepad (column 1).
    h.define("getinputcount", "function(kind) return kind <= 2 and 1 or 0 end");
    h.define("getcontrolname", "function(kind, k) return 'undo' end");
    struct Case {
        const char* button;
        const char* group;
        int column;
        const char* value;
    };
    // Each case pairs a default button with its ini group, the table column it fills and the value
    // it writes for undo.
    for (const Case& c : {Case{"default_keyboard", "keyboard", 0, "122"}, Case{"default_gamepad", "gamepad", 1, "1"}}) {
        SCOPED_TRACE(c.button);
        // Seeding "99" makes a write visible: the binding differs from 99 only if the press set
        // the default.
        ini_set_string(f.instances_Ini_settings, RuntimeString(c.group), str_undo, RuntimeString("99"));
        // The transition value goes to 1 first and then to 0. With number 18 of Data_general at 1,
        // the press must be left unhandled and the binding must stay 99. At 0 the press is handled
        // and writes the default. Doing the locked round first keeps its result from being hidden
        // by the real write.
        for (double transition : {1, 0}) {
            set_num(f.instances_Data_general, 18, transition);
            h.clear_records();
            press("controls", c.button);
            EXPECT_EQ(handled(), transition == 0);
            EXPECT_EQ(binding(c.group, "undo"), transition == 0 ? c.value : "99");
        }
        // Checked once, after both rounds: row 0 of the case's column must hold the default, so
        // the table was rebuilt after the write.
        EXPECT_EQ(cell(c.column, 0), c.value) << "the controls table is loaded again";
    }
}

TEST_F(ControlsMenu, TheGamepadSwitchFlipsAndIsKept) {
    // The expected colour call names the button object through fixed_arg. It is built once because
    // every round presses the same button.
    const std::string colour = "updatebuttoncolour(" + fixed_arg(button("disable_gamepad"));
    // The switch starts off, so the first press gives 1 and the second gives 0. Each state must
    // agree in number 23 of Data_general_4, in the disablegamepad entry of the settings, and in
    // the single colour update.
    for (int expected : {1, 0}) {
        h.clear_records();
        press("controls", "disable_gamepad");
        EXPECT_EQ(num(f.instances_Data_general_4, 23), expected);
        EXPECT_EQ(ini_value(f.instances_Ini_settings, str_settings, str_disablegamepad, -1), expected);
        EXPECT_EQ(menu_calls(), std::vector<std::string>{colour + ", integer " + std::to_string(expected) + ")"});
    }
}

TEST_F(ControlsMenu, AnActionsButtonOpensItsPrompt) {
    struct Case {
        const char* menu;
        const char* prompt;
    };
    for (const Case& c : {Case{"keyboard", "change_keyboard"}, Case{"gamepad", "change_gamepad"}}) {
        SCOPED_TRACE(c.menu);
        // Clearing string 0 of Data_vars shows that the handled press wrote the action's name
        // there, and that it is not left over from the previous case.
        set_str(f.instances_Data_vars, 0, empty_string);
        // The selector is shown first, so that the last check proves the press hid it.
        show_selector(true);
        set_num(f.instances_Data_general, 18, 1);
        h.clear_records();
        press(c.menu, "undo");
        EXPECT_FALSE(handled()) << "not during a transition";

        set_num(f.instances_Data_general, 18, 0);
        press(c.menu, "undo");
        EXPECT_EQ(str(f.instances_Data_vars, 0), "undo") << "the action the prompt rebinds";
        EXPECT_EQ(menu_calls(), std::vector<std::string>{"submenu(string " + std::string(c.prompt) + ")"});
        EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
    }
}

// The cursor row each menu's return sets differs per menu. Only the controls menu reads the
// controls table again.
TEST_F(ControlsMenu, EachMenuReturnsWithTheCursorOnItsOpener) {
    struct Case {
        const char* menu;
        double row;
        int setups;  // the controls table read again
    };
    for (const Case& c : {Case{"controls", 4, 1}, Case{"keyboard", 3, 0}, Case{"gamepad", 1, 0}, Case{"languages", 3, 0}}) {
        SCOPED_TRACE(c.menu);
        // Row 9 is none of the expected rows, so each case proves its own return wrote the row.
        set_num(f.instances_Data_editor_2, 2, 9);
        h.clear_records();
        press(c.menu, "return");
        EXPECT_TRUE(handled());
        EXPECT_EQ(times_called("closemenu()"), 1);
        EXPECT_EQ(h.pass_count("loop_controlsetup"), c.setups);
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row);
    }
}

}  // namespace
