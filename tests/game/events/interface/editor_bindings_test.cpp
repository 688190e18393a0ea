// The editor's bindings: a control named in the editor or object-list column, a mouse button or
// the wheel gives action values in Data_controls_editor (E1), _2 (E2), _3 (E3) and a direction in
// number 21 of Data_general_5 (G5), by menu, modifier, transition and gamepad guards; the input
// dispatcher's and the gamepad-pressed step's values last until the editor input reset.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/interface/binding_fixture.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

using Values = std::set<std::string>;

// Fixture for the editor bindings. Its four probes record the action values as they stood at the
// "editor_input_reset" step, and outputs(true) reads those. SetUp empties columns 2 and 3, so the
// only bound cells in them are the ones a test sets.
class EditorBindings : public BindingTest {
protected:
    RowProbe e1{"editor_input_reset", f.instances_Data_controls_editor};
    RowProbe e2{"editor_input_reset", f.instances_Data_controls_editor_2};
    RowProbe e3{"editor_input_reset", f.instances_Data_controls_editor_3};
    RowProbe g5{"editor_input_reset", f.instances_Data_general_5};

    void SetUp() override {
        BindingTest::SetUp();
        clear_column(2);
        clear_column(3);
    }
    // Writes the menu name as string 2 of Data_editor. The guards compare it with str_editor,
    // str_currobjlist and str_objlist, and the tests use "levels" as a name that is none of these.
    void menu(const RuntimeString& name) { set_str(f.instances_Data_editor, 2, name); }

    // The action values as "E1.16" (1) or "E1.13=-1": those the tick left, or those before the reset.
    Values outputs(bool before_reset) {
        Values out;
        // Prefixes the label to each entry that set_values gives for the listed numbers. For
        // example, a value 1 at number 16 of E1 becomes "E1.16", and -1 at number 13 becomes
        // "E1.13=-1".
        auto add = [&](const char* label, const std::array<double, 26>& v, std::initializer_list<int> ks) {
            for (const std::string& s : set_values(v, ks)) out.insert(std::string(label) + "." + s);
        };
        // Numbers 0 to 5, 10 and 11 of E1 are left out because the reset keeps them, as
        // TheResetClearsTheActionValuesAndKeepsTheRest checks.
        add("E1", before_reset ? e1.values : values_of(f.instances_Data_controls_editor),
            {6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
        // Before the reset, E2.23 is still the modifier of the previous tick.
        if (before_reset)
            add("E2", e2.values, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25});
        else
            add("E2", values_of(f.instances_Data_controls_editor_2),
                {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
        // E3 leaves out 14, which the clear of the play values owns, and 20 to 25, which the reset
        // keeps.
        add("E3", before_reset ? e3.values : values_of(f.instances_Data_controls_editor_3),
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19});
        // Only number 21 of G5, the direction, is compared.
        add("G5", before_reset ? g5.values : values_of(f.instances_Data_general_5), {21});
        return out;
    }
    // Holds the modifier (bound to "b9") for a tick, so that the next tick's early events see it.
    void hold_modifier() {
        // Binds the modifier in editor row 16 and holds button 9 for a whole tick. The reset sets
        // E2.23 in that tick, so the early events see it only in the following tick.
        cell(2, 16, "b9");
        h.press_pad_button(pad_button_of(9));
        tick();
    }
};

// One control bound to one cell, pressed in a menu with or without the modifier: what the events
// before the reset saw, and what the tick left.
TEST_F(EditorBindings, EachCellGivesItsActionsByMenuAndModifier) {
    // early holds what the probes saw at the reset; late holds what remained after the tick. In a
    // case with the modifier, late also holds E2.23, because button 9 is still down.
    struct Case {
        int column, row;
        const RuntimeString* menu;
        bool modifier;
        Values early, late;
    };
    const RuntimeString& editor = str_editor;
    const RuntimeString& list = str_currobjlist;
    const RuntimeString& objlist = str_objlist;
    const RuntimeString other("levels");
    // For example, {2, 2, editor, no modifier} gives E1.16 and E2.0 at the reset and E1.12 and
    // E2.1 after it, while the same cell in "levels" gives nothing.
    const Case cases[] = {
        {2, 2, &editor, false, {"E1.16", "E2.0"}, {"E1.12", "E2.1"}},
        {2, 2, &other, false, {}, {}},
        {2, 3, &editor, false, {"E1.13", "E2.2", "E3.13"}, {}},
        {2, 3, &list, false, {}, {}},
        {2, 4, &editor, false, {"E1.17", "E3.10"}, {"E1.14", "E2.3"}},
        {2, 4, &other, true, {"E3.10"}, {"E2.23"}},
        {2, 5, &other, false, {"E1.18", "E3.9", "E3.12"}, {"E1.19"}},
        {2, 6, &other, false, {"E1.22"}, {}},
        {2, 6, &other, true, {"E3.1"}, {"E2.23"}},
        {2, 7, &other, false, {"E1.23"}, {}},
        {2, 7, &other, true, {}, {"E2.23"}},
        {2, 7, &editor, true, {"E3.0"}, {"E2.23"}},
        {2, 8, &other, false, {"E2.12"}, {}},
        {2, 8, &list, true, {"E3.2", "E3.13"}, {"E2.23"}},
        {2, 9, &other, false, {"E2.13"}, {}},
        {2, 9, &other, true, {"E3.3"}, {"E2.23"}},
        {2, 10, &other, false, {"E1.20", "E3.18", "E3.11"}, {}},
        {2, 10, &other, true, {"E3.11"}, {"E2.23"}},
        {2, 11, &other, false, {"E1.21"}, {}},
        {2, 12, &editor, false, {}, {}},
        {2, 12, &editor, true, {"E2.6", "E1.15", "G5.21"}, {"E2.23", "E3.19", "G5.21"}},
        {2, 13, &other, true, {"E1.24"}, {"E2.5", "E2.23"}},
        {2, 14, &other, false, {"E1.25"}, {"E2.5=-1"}},
        {2, 15, &editor, false, {}, {"E2.22"}},
        {2, 15, &other, false, {}, {}},
        {2, 17, &editor, true, {"E2.25"}, {"E2.23"}},
        {2, 18, &editor, true, {}, {"E2.23", "E2.24"}},
        {2, 19, &editor, true, {"E1.13=-1", "E2.2=-1"}, {"E2.23"}},
        {2, 22, &other, true, {"E3.5"}, {"E2.23"}},
        {2, 23, &other, true, {"E3.6"}, {"E2.23"}},
        {2, 24, &other, true, {"E3.7"}, {"E2.23"}},
        {2, 25, &other, true, {"E3.8"}, {"E2.23"}},
        {2, 25, &other, false, {}, {}},
        {2, 20, &editor, false, {}, {}},  // read by no event
        {3, 1, &list, false, {"E2.17"}, {}},
        {3, 1, &objlist, false, {}, {}},
        {3, 2, &list, false, {"E2.6", "G5.21", "E1.15"}, {"G5.21"}},
        {3, 3, &list, false, {"E2.8"}, {"E2.20", "E2.3"}},
        {3, 4, &other, false, {"E2.11"}, {}},
        {3, 5, &list, false, {}, {"E2.4"}},
        {3, 6, &list, false, {}, {"E2.4=-1"}},
        {3, 7, &list, false, {"E2.16"}, {}},
        {3, 8, &list, false, {"E2.19"}, {}},
        {3, 8, &objlist, false, {"E2.19"}, {}},
        {3, 8, &editor, false, {}, {}},
        {3, 9, &list, false, {"E2.21"}, {}},
        {3, 10, &list, false, {"E2.10"}, {}},
        {3, 11, &list, false, {"E2.9"}, {}},
        {3, 12, &list, false, {"E2.7"}, {}},
        {3, 13, &list, false, {"E3.4"}, {}},
        {3, 14, &other, true, {"E3.7", "E3.15"}, {"E2.23"}},
        {3, 14, &other, false, {}, {}},
        {3, 15, &other, false, {"E3.16"}, {}},
        {3, 15, &other, true, {}, {"E2.23"}},
        {3, 16, &list, false, {"E3.17"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.column) + ", " + std::to_string(c.row) + " in " +
                     c.menu->str() + (c.modifier ? " with the modifier" : ""));
        menu(*c.menu);
        // The reset keeps G5.21, so it is zeroed for each case. Otherwise a direction left by an
        // earlier case would appear in both sets.
        set_num(f.instances_Data_general_5, 21, 0);
        // The modifier is held one tick before button 0 is pressed, so the press tick's early
        // events already see E2.23.
        if (c.modifier) hold_modifier();
        cell(c.column, c.row, "b0");
        h.press_pad_button(pad_button_of(0));
        tick();
        EXPECT_EQ(outputs(true), c.early);
        EXPECT_EQ(outputs(false), c.late);
        // Both buttons are released, both cells are emptied and one more tick is run, so the next
        // case starts with nothing held or bound. Releasing button 9 when it was never pressed is
        // part of the same routine.
        h.release_pad_button(pad_button_of(0));
        h.release_pad_button(pad_button_of(9));
        cell(c.column, c.row, "");
        cell(2, 16, "");
        tick();
    }
}

// The mouse and the wheel need no bound cell. Button 1 gives E2.0 and then E2.1, or E2.3 instead
// with Control; button 3 gives E2.2; button 2 gives nothing.
TEST_F(EditorBindings, TheMouseAndTheWheel) {
    struct Case {
        int button, wheel;
        bool ctrl;
        const RuntimeString* menu;
        Values early, late;
    };
    const RuntimeString other("levels");
    // The wheel gives E1.22 or E1.23 by its sign. It gives the direction in G5.21 only in the
    // editor with Control, or in the current object list without it. In "levels" with Control it
    // gives nothing.
    const Case cases[] = {
        {1, 0, false, &other, {"E2.0"}, {"E2.1"}},
        {1, 0, true, &other, {"E2.0"}, {"E2.3"}},
        {3, 0, false, &other, {"E2.2"}, {}},
        {2, 0, false, &other, {}, {}},
        {0, 1, false, &other, {"E1.22"}, {}},
        {0, -1, false, &other, {"E1.23"}, {}},
        {0, 1, true, &str_editor, {"E2.6", "G5.21"}, {"G5.21"}},
        {0, -1, true, &str_editor, {"E2.6", "G5.21=-1"}, {"G5.21=-1"}},
        {0, 1, true, &other, {}, {}},
        {0, 1, false, &str_currobjlist, {"E1.22", "E2.6", "G5.21"}, {"G5.21"}},
        {0, -1, false, &str_currobjlist, {"E1.23", "E2.6", "G5.21=-1"}, {"G5.21=-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " wheel " + std::to_string(c.wheel) +
                     (c.ctrl ? " with Control in " : " in ") + c.menu->str());
        menu(*c.menu);
        set_num(f.instances_Data_general_5, 21, 0);
        // Control is pressed before the button or the wheel, so it is already down when their
        // events are handled in the same tick.
        if (c.ctrl) h.press_key(SDLK_LCTRL);
        if (c.button) h.press_mouse(c.button);
        if (c.wheel) h.wheel(c.wheel);
        tick();
        EXPECT_EQ(outputs(true), c.early);
        EXPECT_EQ(outputs(false), c.late);
        if (c.ctrl) h.release_key(SDLK_LCTRL);
        if (c.button) h.release_mouse(c.button);
        tick();
    }
}

// One set of bindings, run four times: normally, during a screen transition, with the gamepad
// disabled, and without window focus.
TEST_F(EditorBindings, TransitionsDisabledGamepadAndFocus) {
    menu(str_currobjlist);
    cell(2, 10, "b0");  // A11, A30
    cell(2, 5, "b0");   // A9, A32, A33, A40
    cell(3, 4, "b0");   // L6
    cell(3, 5, "b0");   // L19
    cell(2, 0, "a0");   // the editor stick
    // Each run zeroes the direction, presses pad button 0, pushes the left stick fully right,
    // clicks mouse button 1 and can turn the wheel. It merges the early and late values into one
    // set, then releases everything and ticks, so the next run starts clean.
    auto run = [&](bool wheel) {
        set_num(f.instances_Data_general_5, 21, 0);
        h.press_pad_button(pad_button_of(0));
        h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        h.press_mouse(1);
        if (wheel) h.wheel(1);
        tick();
        Values seen = outputs(true);
        seen.merge(outputs(false));
        h.release_pad_button(pad_button_of(0));
        h.move_pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        h.release_mouse(1);
        tick();
        return seen;
    };
    // The first run shows every source: the four bound cells, the stick (E1.6), the mouse (E2.0,
    // E2.1) and the wheel (E1.22, E2.6, G5.21).
    EXPECT_EQ(run(true), (Values{"E1.20", "E3.18", "E3.11", "E1.18", "E3.9", "E3.12", "E1.19", "E2.11", "E2.4",
                                 "E1.6", "E2.0", "E2.1", "E1.22", "E2.6", "G5.21"}));
    set_num(f.instances_Data_general_3, 18, 1);  // a screen transition
    // During a transition, only E3.11, E3.9, E2.11, E2.4 and the stick remain; the mouse and the
    // wheel give nothing.
    EXPECT_EQ(run(true), (Values{"E3.11", "E3.9", "E2.11", "E2.4", "E1.6"}));
    set_num(f.instances_Data_general_3, 18, 0);
    set_num(f.instances_Data_general_4, 23, 1);  // "disablegamepad"
    // With "disablegamepad" set, only the mouse and wheel values remain.
    EXPECT_EQ(run(true), (Values{"E2.0", "E2.1", "E1.22", "E2.6", "G5.21"}));
    set_num(f.instances_Data_general_4, 23, 0);
    h.set_focus(false);
    // Without focus, no source gives anything.
    EXPECT_EQ(run(true), Values{});
}

// The modifier E2.23 is written by the reset step and read by the gamepad-pressed step one tick
// later. A transition value of 2 keeps it at 0 even while its button is held, and releasing the
// button keeps it at 0.
TEST_F(EditorBindings, TheModifierActsFromTheResetOnAndOnlyWithoutATransition) {
    RowProbe early{"editor_pad_select", f.instances_Data_controls_editor_2};  // the gamepad-pressed step
    cell(2, 16, "b9");
    h.press_pad_button(pad_button_of(9));
    tick();
    EXPECT_EQ(early[23], 0) << "the early events see it from the next tick";
    EXPECT_EQ(num(f.instances_Data_controls_editor_2, 23), 1);
    tick();
    EXPECT_EQ(early[23], 1);
    set_num(f.instances_Data_general_3, 18, 2);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor_2, 23), 0);
    set_num(f.instances_Data_general_3, 18, 0);
    h.release_pad_button(pad_button_of(9));
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor_2, 23), 0);
}

// Every number is preset to 5, flag 3 to true and G5.21 to -1, and then one tick runs. The reset
// clears all of E2, E1 except 0 to 5, 10 and 11, and E3 except 20 to 25. It keeps the flags and
// G5.21.
TEST_F(EditorBindings, TheResetClearsTheActionValuesAndKeepsTheRest) {
    // (Number 14 of Data_controls_editor_3 belongs to the clear of the play values.)
    for (InstanceList* l : {&f.instances_Data_controls_editor, &f.instances_Data_controls_editor_2,
                            &f.instances_Data_controls_editor_3})
        for (int k = 0; k < 26; ++k)
            if (l != &f.instances_Data_controls_editor_3 || k != 14) set_num(*l, k, 5);
    // A nonzero direction shows that G5.21 survives the reset.
    set_num(f.instances_Data_general_5, 21, -1);
    for (InstanceList* l : {&f.instances_Data_controls_editor, &f.instances_Data_controls_editor_2,
                            &f.instances_Data_controls_editor_3})
        set_flag(*l, 3, true);
    h.tick();
    for (InstanceList* l : {&f.instances_Data_controls_editor, &f.instances_Data_controls_editor_2,
                            &f.instances_Data_controls_editor_3})
        EXPECT_TRUE(flag(*l, 3)) << "flags are no action values";
    auto kept = [](InstanceList& l) {
        std::vector<int> out;
        for (int k = 0; k < 26; ++k)
            if (num(l, k) == 5) out.push_back(k);
        return out;
    };
    EXPECT_EQ(kept(f.instances_Data_controls_editor), (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 11}));
    EXPECT_EQ(kept(f.instances_Data_controls_editor_2), std::vector<int>{});
    EXPECT_EQ(kept(f.instances_Data_controls_editor_3), (std::vector<int>{20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(num(f.instances_Data_general_5, 21), -1);
}

// A cell holding "a" and a digit binds an axis pair. In column 2 this works in any menu; in column
// 3 it works only in the current object list. A cell holding "b0", or an empty cell, gives no
// stick value.
TEST_F(EditorBindings, SticksFromTheAxisNamedInTheCell) {
    struct Case {
        int column, row;
        const char* text;
        int axis, position;
        const RuntimeString* menu;
        Values late;
    };
    const RuntimeString other("levels");
    const Case cases[] = {
        {2, 0, "a0", SDL_CONTROLLER_AXIS_LEFTX, 32767, &other, {"E1.6"}},
        {2, 0, "a0", SDL_CONTROLLER_AXIS_LEFTY, 32767, &other, {"E1.7"}},
        {2, 0, "a0", SDL_CONTROLLER_AXIS_LEFTX, -32768, &other, {"E1.6=-1"}},
        {2, 1, "a2", SDL_CONTROLLER_AXIS_RIGHTY, -32768, &other, {"E1.9=-1"}},
        {2, 1, "a2", SDL_CONTROLLER_AXIS_RIGHTX, 32767, &other, {"E1.8"}},
        {2, 1, "a12", SDL_CONTROLLER_AXIS_RIGHTX, 32767, &other, {"E1.8"}},  // only the last digit counts
        {2, 0, "a0", SDL_CONTROLLER_AXIS_LEFTY, -32768, &other, {"E1.7=-1"}},
        {2, 1, "a2", SDL_CONTROLLER_AXIS_RIGHTX, -32768, &other, {"E1.8=-1"}},
        {2, 1, "a2", SDL_CONTROLLER_AXIS_RIGHTY, 32767, &other, {"E1.9"}},
        {3, 0, "a0", SDL_CONTROLLER_AXIS_LEFTX, 32767, &str_currobjlist, {"E2.14"}},
        {3, 0, "a0", SDL_CONTROLLER_AXIS_LEFTX, -32768, &str_currobjlist, {"E2.14=-1"}},
        {3, 0, "a0", SDL_CONTROLLER_AXIS_LEFTY, 32767, &str_currobjlist, {"E2.15"}},
        {2, 0, "a4", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, &other, {"E1.7"}},
        {3, 0, "a0", SDL_CONTROLLER_AXIS_LEFTY, -32768, &str_currobjlist, {"E2.15=-1"}},
        {3, 0, "a0", SDL_CONTROLLER_AXIS_LEFTX, 32767, &other, {}},
        {2, 0, "b0", SDL_CONTROLLER_AXIS_LEFTX, 32767, &other, {}},
        {2, 0, "", SDL_CONTROLLER_AXIS_LEFTX, 32767, &other, {}},
    };
    set_num(f.instances_Data_general_3, 18, 1);  // the sticks do not wait for a transition
    // G5.21 is zeroed once, since no stick case writes a direction.
    set_num(f.instances_Data_general_5, 21, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in cell " + std::to_string(c.column) + ", " +
                     std::to_string(c.row) + ", axis " + std::to_string(c.axis));
        menu(*c.menu);
        cell(c.column, c.row, c.text);
        h.move_pad_axis(c.axis, c.position);
        tick();
        EXPECT_EQ(outputs(false), c.late);
        // The harness puts the triggers back at -32768 and the sticks at 0, so each axis ends at
        // its rest before the next case.
        h.move_pad_axis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
        cell(c.column, c.row, "");
        tick();
    }
}

// The name is looked up before any guard, so an unknown one is reported every tick by each event
// that reads its cell; an empty cell is no control and says nothing.
TEST_F(EditorBindings, AnUnknownControlNameIsReportedEveryTickByEachReader) {
    // Binds cell 2, 5 to the text and runs two ticks with logging captured. It counts the full
    // lines reporting that name as not found; searching from at + 1 counts each line once.
    auto reports = [&](const char* text) {
        cell(2, 5, text);  // read by A9, A32, A33 and A40
        LogEnabledScope logging;
        StdoutCapture capture;
        tick(2);
        log_flush();
        std::string log = capture.text(), line = std::string("JoyToKey::name_to_id not found: ") + text + "\n";
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
        return n;
    };
    // A transition and "disablegamepad" are both set, to show that the lookup still reports. With
    // four readers and two ticks, "button5" gives 8 lines, while "b5" is known and the empty cell
    // is never looked up.
    set_num(f.instances_Data_general_3, 18, 1);
    set_num(f.instances_Data_general_4, 23, 1);
    EXPECT_EQ(reports("button5"), 8);
    EXPECT_EQ(reports(""), 0);
    EXPECT_EQ(reports("b5"), 0);
}

// E1.2 is recomputed every tick from string 5 of Data_general. A 0 written to it stays 0 while
// that string is not str_n, and becomes 1 once it is.
TEST_F(EditorBindings, TheEditionNAlwaysFollowsTheCursor) {
    set_num(f.instances_Data_controls_editor, 2, 0);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 0);
    set_str(f.instances_Data_general, 5, str_n);
    tick();
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 1);
}

}  // namespace
