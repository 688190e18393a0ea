// The play bindings: a key or gamepad control bound in the controls array gives its action value
// in Data_controls, under the focus and gamepad guards, at its place in the tick.
#include <SDL.h>

#include "game/events/interface/binding_fixture.h"

namespace {

using Values = std::set<std::string>;

// Action values: 3 restart, 4 idle, 5 pause, 6 undo, 7 undo held, 8 confirm, 9 idle held, 20 pause
// held.
#define ACTIONS {3, 4, 5, 6, 7, 8, 9, 20}

class ControlBindings : public BindingTest {
protected:
    // Every keyboard row 8-16 bound to its own key, every gamepad row 2-10 to its own control.
    void bind_all() {
        // Column 0 holds keyboard bindings as the decimal text of an SDL key code. Each of rows 8
        // to 16 gets its own key, so row 8 holds SDLK_a + 8, the code of 'i'.
        for (int row = 8; row <= 16; ++row) cell(0, row, std::to_string(key_of(row)).c_str());
        // Column 1 holds gamepad control ids as text. Rows 2 to 10 get ids 1 to 9, which
        // pad_button_of turns into the harness's buttons: row 5 holds id 4, which the harness
        // presses as button 8.
        for (int row = 2; row <= 10; ++row) cell(1, row, std::to_string(pad_of(row)).c_str());
    }
    static int key_of(int row) { return SDLK_a + row; }
    static int pad_of(int row) { return row - 1; }  // controls 1-9
};

TEST_F(ControlBindings, EachBoundControlGivesItsActionsInThePressTickAndWhileHeld) {
    bind_all();
    // Each tick, the probe records the Data_controls numbers as they stood just before the
    // dispatcher reached row control_flags_reset.
    RowProbe before_clear("control_flags_reset", f.instances_Data_controls);
    struct Case {
        int column, row;
        // Keyboard rows show their pressed value on the press tick itself. Gamepad rows show it
        // only to the probe, before the clear, and show their held value after it.
        Values gamepad_step, pressed, held;  // before the clear in the press tick; after the bindings
    };
    // Row 8 and row 2 are both idle bindings. Row 8 gives 4 and 9 on the press tick and only 9
    // while held. Row 2 gives 4 before the clear and 9 after it on both ticks.
    const Case cases[] = {
        {0, 8, {}, {"4", "9"}, {"9"}},   {0, 13, {}, {"4", "9"}, {"9"}},  {0, 9, {}, {"6", "7"}, {"7"}},
        {0, 14, {}, {"6", "7"}, {"7"}},  {0, 10, {}, {"3"}, {}},          {0, 15, {}, {"3"}, {}},
        {0, 11, {}, {"8"}, {}},          {0, 16, {}, {"8"}, {}},          {0, 12, {}, {"5", "20"}, {"20"}},
        {1, 2, {"4"}, {"9"}, {"9"}},     {1, 7, {"4"}, {"9"}, {"9"}},     {1, 3, {"6"}, {"7"}, {"7"}},
        {1, 8, {"6"}, {"7"}, {"7"}},     {1, 4, {"3"}, {}, {}},           {1, 9, {"3"}, {}, {}},
        {1, 5, {"8"}, {}, {}},           {1, 10, {"8"}, {}, {}},          {1, 6, {"5"}, {"20"}, {"20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " row " + std::to_string(c.row));
        // Each case resets the input mode to 7. The later check can then tell a key, which writes
        // 0, from a gamepad control, which leaves the 7.
        set_num(f.instances_Data_controls_editor, 2, 7);
        if (c.column == 0) h.press_key(key_of(c.row));
        else h.press_pad_button(pad_button_of(pad_of(c.row)));
        // The press tick.
        tick();
        EXPECT_EQ(set_values(before_clear.values, ACTIONS), c.gamepad_step);
        EXPECT_EQ(set_values(values_of(f.instances_Data_controls), ACTIONS), c.pressed);
        // A bound key selects the keyboard input mode; a gamepad control leaves it alone.
        EXPECT_EQ(num(f.instances_Data_controls_editor, 2), c.column == 0 ? 0 : 7);
        // The second tick, with the control still held.
        tick();
        // Events before the clear see the last tick's values after the bindings one tick late.
        EXPECT_EQ(set_values(before_clear.values, ACTIONS), c.pressed);
        EXPECT_EQ(set_values(values_of(f.instances_Data_controls), ACTIONS), c.held);
        if (c.column == 0) h.release_key(key_of(c.row));
        else h.release_pad_button(pad_button_of(pad_of(c.row)));
        // The tick after the release must leave every action at 0. This also lets the next case
        // start with nothing held.
        tick();
        EXPECT_EQ(set_values(values_of(f.instances_Data_controls), ACTIONS), Values{});
    }
}

// Escape is not in the controls array. It still gives the same pause values as row 12, but unlike
// a bound key it leaves the input mode at 7.
TEST_F(ControlBindings, EscapeIsAFixedPauseKeyThatLeavesTheInputModeAlone) {
    set_num(f.instances_Data_controls_editor, 2, 7);
    h.press_key(SDLK_ESCAPE);
    tick();
    EXPECT_EQ(set_values(values_of(f.instances_Data_controls), ACTIONS), (Values{"5", "20"}));
    tick();
    EXPECT_EQ(set_values(values_of(f.instances_Data_controls), ACTIONS), Values{"20"});
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 7);
}

TEST_F(ControlBindings, ARebindingAppliesFromTheNextTick) {
    bind_all();
    cell(0, 11, std::to_string(SDLK_RETURN).c_str());
    h.press_key(SDLK_RETURN);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls, 8), 1);
    h.release_key(SDLK_RETURN);
    // The cell changes before Return is pressed again. The next tick must read the new binding, so
    // Return no longer gives 8 but Space does.
    cell(0, 11, std::to_string(SDLK_SPACE).c_str());
    h.press_key(SDLK_RETURN);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls, 8), 0) << "the old key no longer confirms";
    h.press_key(SDLK_SPACE);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls, 8), 1);
    h.release_key(SDLK_SPACE);
    tick();

    // The probe is made only here, so it records nothing from the keyboard half of this test.
    RowProbe before_clear("control_flags_reset", f.instances_Data_controls);
    cell(1, 5, "3");  // confirm on Y instead of X
    h.press_pad_button(pad_button_of(2));
    tick();
    // A gamepad confirm shows only before the clear, so these checks read the probe. Control 2 is
    // still bound to row 3, undo, so it gives no 8.
    EXPECT_EQ(before_clear[8], 0);
    h.press_pad_button(pad_button_of(3));
    tick();
    EXPECT_EQ(before_clear[8], 1);
}

TEST_F(ControlBindings, TheFocusAndGamepadGuards) {
    bind_all();
    RowProbe before_clear("control_flags_reset", f.instances_Data_controls);
    // Presses an idle key, Escape and the gamepad confirm together, then ticks once. Values the
    // probe saw are tagged "pad ". The closing release and tick let each call start with nothing
    // held.
    auto press_all = [&] {
        h.press_key(key_of(8));
        h.press_key(SDLK_ESCAPE);
        h.press_pad_button(pad_button_of(pad_of(5)));
        tick();
        Values seen = set_values(values_of(f.instances_Data_controls), ACTIONS);
        for (const std::string& v : set_values(before_clear.values, ACTIONS)) seen.insert("pad " + v);
        h.release_key(key_of(8));
        h.release_key(SDLK_ESCAPE);
        h.release_pad_button(pad_button_of(pad_of(5)));
        tick();
        return seen;
    };
    h.set_focus(false);
    EXPECT_EQ(press_all(), Values{}) << "not even Escape without focus";
    h.set_focus(true);
    // With number 23 of Data_general_4 at 1, the gamepad confirm is gone, but the keys and Escape
    // still act.
    set_num(f.instances_Data_general_4, 23, 1);  // "disablegamepad"
    EXPECT_EQ(press_all(), (Values{"4", "9", "5", "20"}));
    set_num(f.instances_Data_general_4, 23, 0);
    EXPECT_EQ(press_all(), (Values{"4", "9", "5", "20", "pad 8"}));
}

TEST_F(ControlBindings, GamepadCellsReadAsNumbers) {
    RowProbe before_clear("control_flags_reset", f.instances_Data_controls);
    struct Case {
        const char* text;
        int id_pressed;
        bool confirms;
    };
    // Row 5's text is read as a number: "2.7" truncates to 2, "  +1" reads as 1, and text that is
    // not a number, or an empty cell, reads as control 0. "-1" matches no pressed control.
    const Case cases[] = {
        {"2.7", 2, true},  // truncated
        {"3", 2, false},
        {"-1", 0, false},  // never fires
        {"x5", 0, true},   // not a number: control 0
        {"", 0, true},     // empty: control 0, a real button
        {"  +1", 1, true},
    };
    for (const Case& c : cases) {
        clear_column(1);
        // Every other gamepad row is bound to control 9, which no case presses, so only row 5 can
        // give a confirm.
        for (int row = 2; row <= 10; ++row)
            if (row != 5) cell(1, row, "9");
        cell(1, 5, c.text);
        h.press_pad_button(pad_button_of(c.id_pressed));
        tick();
        EXPECT_EQ(before_clear[8], c.confirms ? 1 : 0) << '"' << c.text << '"';
        h.release_pad_button(pad_button_of(c.id_pressed));
        tick();
    }
}

TEST_F(ControlBindings, TheInputModeFollowsTheCursorSettingOfThe3dData) {
    bind_all();
    for (double setting : {0.0, 1.0, 3.0}) {
        // Number 9 of Data_3d chooses the mode a key sets: 0 gives input mode 0, and both 1 and 3
        // give 1.
        set_num(f.instances_Data_3d, 9, setting);
        set_num(f.instances_Data_controls_editor, 2, 7);
        h.press_key(key_of(10));
        tick();
        h.release_key(key_of(10));
        EXPECT_EQ(num(f.instances_Data_controls_editor, 2), setting == 0 ? 0 : 1) << setting;
    }
}

}  // namespace
