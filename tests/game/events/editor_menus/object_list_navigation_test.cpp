// The current-object list: opened and closed from the map view with Tab, Escape, its buttons and
// the controller; the controller's stick steps the grid cursor (wrapping), its buttons step the
// menu-button cursor, press the button there and open the palette; the button under the grid
// cursor or the mouse is recorded for the list's actions.
#include <SDL.h>

#include <string>

#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface/binding_fixture.h"

namespace {

class ObjectListNavigation : public EditorToolTest {
protected:
    FrameObject* preview = nullptr;
    FrameObject* dpad = nullptr;

    void SetUp() override {
        EditorToolTest::SetUp();
        preview = make("Editor_preview_icon", 300, 300);
        dpad = make("Editor_buttons_dpad", 10, 10);
    }
    // What the scripts' "submenu" does, and the menu lock run out.
    void now_in_list() {
        menu(str_currobjlist);
        set_num(f.instances_Data_editor, 7, 0);
    }
    void tap_key(int key) {
        h.press_key(key);
        h.tick();
        h.release_key(key);
    }
    FrameObject* selector() { return f.instances_Editor_currobjlist_selector.newest; }
    FrameObject* backdrop() { return f.instances_Pausemenu_background.newest; }
    bool locked() { return num(f.instances_Data_editor, 7) > 0; }
    FrameObject* editor_button(const char* name) {
        FrameObject* o = make("Editor_editorbutton", 700, 20);
        set_str(o, 0, RuntimeString(name));
        return o;
    }
    FrameObject* list_button(double column, double row, int32_t x = 0, int32_t y = 0) {
        FrameObject* o = button("Editor_objlistbutton", x, y);
        set_num(o, 6, column);
        set_num(o, 7, row);
        set_str(o, 0, RuntimeString("object" + std::to_string(int(column)) + "," + std::to_string(int(row))));
        return o;
    }
    const RuntimeString& hovered_name() { return str(f.instances_Data_editor_3, 6); }
};

TEST_F(ObjectListNavigation, TabOpensTheListFromTheMapAndClosesItAgain) {
    RowProbe slide{"editor_currobjlist_open_pad", f.instances_Data_editor_2};  // before other events ease it
    f.loop(Loop::currobjlist_oldtile) = {0, 0};
    {
        // The scripts' "submenu" switches the menu at once: the map view's events later in the
        // tick no longer act.
        RowHook submenu{"editor_currobjlist_open_pad", [this] { menu(str_currobjlist); }};
        set_menu_cursor(2, 3);
        tap_key(SDLK_TAB);
    }
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0) << "the menu cursor on the first button";
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    EXPECT_EQ(args_of("submenu"), (Strings{"string currobjlist"}));
    EXPECT_TRUE(locked());
    EXPECT_EQ(slide[24], -854) << "slides in from the left";
    EXPECT_FALSE(is_shown(preview));
    EXPECT_EQ(position_x(preview), -9);
    EXPECT_EQ(position_y(preview), -137);
    EXPECT_FALSE(f.instances_Editor_tileplacer.newest->flags & object_visible);
    EXPECT_TRUE(backdrop()->flags & object_visible);
    EXPECT_EQ(position_x(backdrop()), 0);
    EXPECT_EQ(position_y(backdrop()), 0);
    EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible);
    EXPECT_EQ(f.loop(Loop::currobjlist_oldtile).index, 1) << "the cursor starts on the held object";

    // The scripts switch to the list; a Tab right after does nothing while the lock runs.
    menu(str_currobjlist);
    h.clear_records();
    tap_key(SDLK_TAB);
    EXPECT_TRUE(calls_of({"closemenu", "submenu"}).empty());
    EXPECT_TRUE(selector()->flags & object_visible) << "the grid cursor shows while the list is open";

    set_num(f.instances_Data_editor, 7, 0);
    bool preview_back = false;
    {
        // Seen as the close leaves it: the map view hides the preview again while its cursor is
        // hidden, and the map cursor's own events are not part of this frame.
        RowHook after_close{"editor_currobjlist_selector_show",
                            [&] { preview_back = preview->flags & object_visible; }};
        tap_key(SDLK_TAB);
    }
    EXPECT_EQ(calls_of({"closemenu", "submenu"}), (Strings{"closemenu"}));
    EXPECT_TRUE(preview_back) << "the preview comes back";
    EXPECT_FALSE(backdrop()->flags & object_visible);
    EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
    EXPECT_EQ(position_x(dpad), -160);
    EXPECT_EQ(position_y(dpad), 452);
}

TEST_F(ObjectListNavigation, EscapeAndTheReturnButtonCloseTheListButTheTutorialOnlyLetsTheButton) {
    now_in_list();
    tap_key(SDLK_ESCAPE);
    EXPECT_TRUE(calls_of({"closemenu"}).empty()) << "no return button: Escape does nothing";

    FrameObject* back = editor_button("editor_return");
    preview->set_visible(false);
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
    EXPECT_FALSE(selector()->flags & object_visible);
    EXPECT_FALSE(preview->flags & object_visible) << "the preview and the pad are left alone";
    EXPECT_EQ(position_x(dpad), 10);

    // During the tutorial neither Tab nor Escape acts; the button still does, and Tab opens nothing.
    set_num(f.instances_Data_editor_4, 22, 1);
    for (int key : {SDLK_TAB, SDLK_ESCAPE}) {
        now_in_list();
        h.clear_records();
        tap_key(key);
        EXPECT_TRUE(calls_of({"closemenu"}).empty()) << SDL_GetKeyName(key);
    }
    now_in_list();
    set_num(back, 14, 1);
    h.tick();
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
    menu(str_editor);
    set_num(f.instances_Data_editor, 7, 0);
    h.clear_records();
    tap_key(SDLK_TAB);
    EXPECT_TRUE(calls_of({"submenu"}).empty());
}

// The controller, through its bindings: the editor column's open control, the object-list column's
// stick, menu-button steps, palette and close controls, and the confirm control.
class ObjectListController : public ObjectListNavigation {
protected:
    void SetUp() override {
        ObjectListNavigation::SetUp();
        auto* array = static_cast<ArrayObject*>(f.instances_Array.newest);
        // Column 1 holds control ids, where an empty cell would read as the first button.
        for (int row = 0; row < 26; ++row) array->set(RuntimeString("99"), 1, row, 0);
        for (int column = 2; column <= 3; ++column)
            for (int row = 0; row < 26; ++row) array->set(RuntimeString(""), column, row, 0);
        array->set(RuntimeString("b3"), 2, 10, 0);  // open the list: y
        array->set(RuntimeString("a0"), 3, 0, 0);   // the grid cursor: the left stick
        array->set(RuntimeString("b6"), 3, 5, 0);   // previous menu button: left shoulder
        array->set(RuntimeString("b7"), 3, 6, 0);   // next menu button: right shoulder
        array->set(RuntimeString("b9"), 3, 7, 0);   // close: back
        array->set(RuntimeString("b2"), 3, 11, 0);  // the palette: x
        array->set(RuntimeString("0"), 1, 5, 0);    // confirm: a
        set_num(f.instances_Data_general_2, 5, 1);  // menu navigation on
        // The menu row around the grid has three buttons; the cursor's is "pairs".
        h.answer("menu_position", {"'pairs'", "3", "1", "0", "0", "''"});
    }
    void tap_pad(int id) {
        h.press_pad_button(pad_button_of(id));
        h.tick();
        h.release_pad_button(pad_button_of(id));
    }
    // A held control is seen by the list in the tick after the one its binding ran in.
    void hold_pad(int id) {
        h.press_pad_button(pad_button_of(id));
        h.tick();
        h.release_pad_button(pad_button_of(id));
        h.tick();
    }
    double grid(int k) { return num(f.instances_Data_editor_3, k); }
};

TEST_F(ObjectListController, TheControllerOpensTheListStepsItsCursorsPressesAndLeaves) {
    tap_pad(3);
    EXPECT_EQ(args_of("submenu"), (Strings{"string currobjlist"}));
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 1) << "the controller drives the cursors";

    // Grid steps wrap at the edges of the 15 x 10 grid and put the focus on the grid. A step waits
    // while its repeat delay runs (stage above 0) and arms the repeat again: stage 1 after a first
    // step, the stage it reached (its absolute value) while the control stays held.
    struct Step {
        int axis, position;
        double column, row, stage;  // before
        double to_column, to_row, to_stage;
    };
    const Step steps[] = {
        {0, 32767, 3, 4, 0, 4, 4, 1},  {0, 32767, 14, 4, 0, 0, 4, 1}, {0, -32768, 0, 4, -3, 14, 4, 3},
        {0, 32767, 3, 4, 2, 3, 4, 2},  {1, 32767, 3, 4, 0, 3, 5, 1},  {1, 32767, 3, 9, -1, 3, 0, 1},
        {1, -32768, 3, 0, 0, 3, 9, 1},
    };
    RowProbe repeat{"editor_currobjlist_hover_clear", f.instances_Data_editor_4};  // right after the steps
    for (const Step& s : steps) {
        now_in_list();
        set_num(f.instances_Data_editor_3, 20, s.column);
        set_num(f.instances_Data_editor_3, 21, s.row);
        set_num(f.instances_Data_editor_3, 23, 1);
        const int stage = s.axis == 0 ? 13 : 15;
        set_num(f.instances_Data_editor_4, 13, 0);
        set_num(f.instances_Data_editor_4, 15, 0);
        h.move_pad_axis(s.axis, s.position);
        h.tick();
        h.move_pad_axis(s.axis, 0);
        set_num(f.instances_Data_editor_4, stage, s.stage);
        h.tick();
        const std::string at = std::to_string(s.axis) + " " + std::to_string(s.position) + " from " +
                               std::to_string(int(s.column)) + "," + std::to_string(int(s.row));
        EXPECT_EQ(grid(20), s.to_column) << at;
        EXPECT_EQ(grid(21), s.to_row) << at;
        EXPECT_EQ(grid(23), s.stage > 0 ? 1 : 0) << at << ": a step puts the focus on the grid";
        EXPECT_EQ(repeat[stage], s.to_stage) << at;
    }

    // The shoulders step along the menu buttons (wrapping among three) and put the focus on them;
    // the next step waits for the cursor delay.
    set_num(f.instances_Data_editor_2, 1, 0);
    hold_pad(6);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 2);
    EXPECT_EQ(grid(23), 1) << "focus on the buttons";
    EXPECT_GT(num(f.instances_Data_general_2, 21), 0);
    hold_pad(7);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 2) << "still waiting";
    set_num(f.instances_Data_general_2, 21, 0);
    hold_pad(7);
    EXPECT_EQ(num(f.instances_Data_editor_2, 1), 0);

    // Confirm presses the menu button at the cursor while the focus is on the buttons.
    FrameObject* pairs = editor_button("pairs");
    set_num(f.instances_Data_general, 14, 0);
    set_num(f.instances_Data_controls_editor, 2, 0);
    tap_pad(0);
    EXPECT_EQ(num(f.instances_Data_general_4, 11), fixed_value(pairs));
    EXPECT_GT(num(f.instances_Data_general, 14), 0) << "the press cooldown";
    EXPECT_EQ(num(f.instances_Data_controls_editor, 2), 1);

    set_num(f.instances_Data_general_4, 11, 0);
    set_num(f.instances_Data_general, 14, 0);
    set_num(f.instances_Data_editor_3, 23, 0);
    tap_pad(0);
    EXPECT_EQ(num(f.instances_Data_general_4, 11), 0) << "on the grid, confirm is the grid's";

    // The palette opens from the list on its page and with the chosen layer.
    now_in_list();
    set_num(f.instances_Data_editor_3, 3, 2);
    set_num(f.instances_Data_editor_3, 9, 1);
    h.clear_records();
    RowProbe slide{"editor_currobjlist_grid_right", f.instances_Data_editor_2};  // before other events ease it
    tap_pad(2);
    EXPECT_EQ(args_of("submenu"), (Strings{"string objlist", "integer 2"}));
    EXPECT_EQ(slide[24], 854) << "slides in from the right";
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 2);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    EXPECT_TRUE(locked());

    now_in_list();
    h.clear_records();
    tap_pad(9);
    EXPECT_EQ(calls_of({"closemenu"}).size(), 1u);
}

TEST_F(ObjectListNavigation, TheButtonUnderTheCursorComesFromTheGridOrTheMouse) {
    now_in_list();
    set_num(f.instances_Data_sprite, 8, 24);
    set_num(f.instances_Data_editor_2, 24, 0);
    set_num(f.instances_Data_editor_2, 25, 0);
    FrameObject* at_cursor = list_button(3, 2, 600, 400);
    FrameObject* under_mouse = list_button(7, 7, 100, 100);
    set_num(f.instances_Data_editor_3, 20, 3);
    set_num(f.instances_Data_editor_3, 21, 2);
    h.move_mouse(500, 20);

    h.tick();
    EXPECT_TRUE(hovered_name().empty()) << "the mouse drives: the grid cursor names nothing";
    EXPECT_EQ(position_x(selector()), 54 + 36 * 3);
    EXPECT_EQ(position_y(selector()), 120 + 36 * 2);

    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(hovered_name(), str(at_cursor, 0));
    EXPECT_EQ(num(f.instances_Data_editor_3, 22), fixed_value(at_cursor));

    h.move_mouse(105, 105);
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 22), fixed_value(under_mouse)) << "the mouse wins";

    set_num(under_mouse, 12, 1);
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 22), fixed_value(at_cursor)) << "a disabled button is passed over";
}

}  // namespace
