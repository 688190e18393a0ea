// The editor's bindings: gamepad controls named in the editor column (2) and the object-list
// column (3) of the controls array, the mouse buttons and the wheel, turned into per-tick action
// values of Data_controls_editor (E1), Data_controls_editor_2 (E2), Data_controls_editor_3 (E3)
// and a direction in number 21 of Data_general_5 (G5). The editor's own events read the values.
// A held modifier control gives many editor controls a second meaning.
#include <SDL.h>

#include "game/events/interface/bindings.h"
#include "platform/input.h"

namespace {

// triggered() tests each kind differently: pad_pressed asks whether the named control went down
// this tick, while pad_held and stick ask whether it is down now. The mouse kinds take the button
// number from the row's `row` field. The two wheel kinds test the sign of the same wheel reading,
// so they cannot both fire for one reading.
enum class BindingTrigger : uint8_t {
    pad_pressed,    // the control named in the cell went down this tick
    pad_held,
    stick,          // a direction of the axis named in the cell (or the axis after it), held
    mouse_pressed,  // the mouse button in `row`
    mouse_held,
    wheel_up,
    wheel_down,
};

// Guard bits combine with |, and guards_hold requires every set bit's condition; a clear bit
// imposes nothing. A row with neither M0 nor M1 acts whether or not the modifier is held, and a
// row without T also acts during a transition. Both M bits read number 23 of E2. The ctrl bits
// test the left Control key only.
enum Guard : uint16_t {
    T = 1,               // no screen transition
    P = 2,               // the gamepad is not switched off
    M0 = 4,              // the modifier is not held
    M1 = 8,              // the modifier is held
    ctrl = 16,           // Control held
    no_ctrl = 32,
    in_editor = 64,      // the menu in front is the editor's main view
    in_currobjlist = 128,
    in_objlist = 256,
    not_currobjlist = 512,
};

// The objects written, by type id.
enum : int16_t { E1 = 335, E2 = 336, E3 = 355, G5 = 340 };
// `object` indexes frames.instance_lists by type id. editor_binding skips a Write whose object is
// 0, so the zero-initialised `{}` defaults in the builders write nothing. `value` is stored with
// set_num, not added, so a later write to the same variable in the same tick replaces an earlier
// one.
struct Write {
    int16_t object;  // 0: none
    int8_t variable;
    int8_t value;
};

// The enumerators must stay in the same order as the table entries, because editor_binding indexes
// editor_bindings by the label. The static_assert on rows_in_label_order enforces this, and
// ROW_COUNT checks the table length.
enum EditorRow : uint8_t {
    MODIFIER,
    A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, A17, A18, A19, A20, A21, A22, A23,
    A24, A25, A26, A27, A28, A29, A30, A31, A32, A33, A34, A35, A36, A37, A38, A39, A40, A41, A42, A43, A44,
    A45,
    ST1, ST2, ST3, ST4, ST5, ST6, ST7, ST8, ST9, ST10, ST11, ST12,
    L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14, L15, L16, L17, L18, L19, L20,
    ROW_COUNT
};

// For pad and stick rows, `column` and `row` locate the control cell that names the gamepad
// control. Mouse rows keep `column` at 0 and use `row` as the mouse button. A row holds up to
// three writes, applied in order.
struct EditorBinding {
    EditorRow label;
    BindingTrigger trigger;
    uint8_t column, row;
    uint8_t next_axis;  // sticks: 1 for the axis after the named one
    int8_t side;        // sticks: +1 or -1
    uint16_t guards;
    Write writes[3];
};

// These are shorthands for the two pad trigger kinds used throughout the table.
constexpr BindingTrigger pressed = BindingTrigger::pad_pressed, held = BindingTrigger::pad_held;
// A stick row has exactly one write. next_axis and side select one of four directions from the
// single axis named in the cell.
constexpr EditorBinding stick(EditorRow label, uint8_t column, uint8_t row, uint8_t next_axis, int8_t side,
                              uint16_t guards, Write write) {
    return {label, BindingTrigger::stick, column, row, next_axis, side, guards, {write}};
}
// Pad rows leave next_axis and side at 0, since only stick_control reads them.
constexpr EditorBinding pad(EditorRow label, BindingTrigger trigger, uint8_t column, uint8_t row, uint16_t guards,
                            Write a, Write b = {}, Write c = {}) {
    return {label, trigger, column, row, 0, 0, guards, {a, b, c}};
}
// Mouse rows allow at most two writes; the third write stays empty.
constexpr EditorBinding mouse(EditorRow label, BindingTrigger trigger, uint8_t button, uint16_t guards, Write a,
                              Write b = {}) {
    return {label, trigger, 0, button, 0, 0, guards, {a, b}};
}

// Every row acts only while the window has focus, tested last.
constexpr EditorBinding editor_bindings[] = {
    pad(MODIFIER, held, 2, 16, T | P, {E2, 23, 1}),
    // The input dispatcher's.
    mouse(A1, BindingTrigger::mouse_pressed, 1, T, {E2, 0, 1}),
    mouse(A2, BindingTrigger::mouse_pressed, 3, T, {E2, 2, 1}),
    mouse(A3, BindingTrigger::wheel_up, 0, T | no_ctrl, {E1, 22, 1}),
    mouse(A4, BindingTrigger::wheel_down, 0, T | no_ctrl, {E1, 23, 1}),
    mouse(A5, BindingTrigger::wheel_up, 0, T | in_editor | ctrl, {E2, 6, 1}, {G5, 21, 1}),
    mouse(A6, BindingTrigger::wheel_down, 0, T | in_editor | ctrl, {E2, 6, 1}, {G5, 21, -1}),
    // The gamepad-pressed step's.
    pad(A7, pressed, 2, 2, T | in_editor | P | M0, {E1, 16, 1}, {E2, 0, 1}),
    pad(A8, pressed, 2, 4, T | M0 | P, {E1, 17, 1}),
    pad(A9, pressed, 2, 5, T | M0 | P, {E1, 18, 1}),
    pad(A10, pressed, 2, 3, in_editor | T | M0 | P, {E1, 13, 1}, {E2, 2, 1}),
    pad(A11, pressed, 2, 10, M0 | T | P, {E1, 20, 1}, {E3, 18, 1}),
    pad(A12, pressed, 2, 11, M0 | T | P, {E1, 21, 1}),
    pad(A13, pressed, 2, 6, M0 | T | P, {E1, 22, 1}),
    pad(A14, pressed, 2, 6, M1 | T | P, {E3, 1, 1}),
    pad(A15, pressed, 2, 7, M0 | T | P, {E1, 23, 1}),
    pad(A16, pressed, 2, 7, M1 | T | in_editor | P, {E3, 0, 1}),
    pad(A17, pressed, 2, 13, T | P, {E1, 24, 1}),
    pad(A18, pressed, 2, 14, T | P, {E1, 25, 1}),
    pad(A19, pressed, 2, 8, T | M0 | P, {E2, 12, 1}),
    pad(A20, pressed, 2, 8, T | M1 | P, {E3, 2, 1}),
    pad(A21, pressed, 2, 9, T | M0 | P, {E2, 13, 1}),
    pad(A22, pressed, 2, 9, T | M1 | P, {E3, 3, 1}),
    pad(A23, pressed, 2, 22, T | M1 | P, {E3, 5, 1}),
    pad(A24, pressed, 2, 23, T | M1 | P, {E3, 6, 1}),
    pad(A25, pressed, 2, 24, T | M1 | P, {E3, 7, 1}),
    pad(A26, pressed, 2, 25, T | M1 | P, {E3, 8, 1}),
    pad(A27, pressed, 2, 12, T | M1 | in_editor | P, {E2, 6, 1}, {E1, 15, 1}, {G5, 21, 1}),
    pad(A28, pressed, 2, 17, T | M1 | in_editor | P, {E2, 25, 1}),
    pad(A29, pressed, 2, 19, T | M1 | in_editor | P, {E1, 13, -1}, {E2, 2, -1}),
    pad(A30, pressed, 2, 10, P, {E3, 11, 1}),
    pad(A31, pressed, 2, 4, P, {E3, 10, 1}),
    pad(A32, pressed, 2, 5, P, {E3, 9, 1}),
    pad(A33, pressed, 2, 5, T | P, {E3, 12, 1}),
    pad(A34, pressed, 2, 3, T | not_currobjlist | P, {E3, 13, 1}),
    pad(A35, pressed, 2, 8, T | in_currobjlist | P, {E3, 13, 1}),
    // The sheet order's.
    pad(A36, held, 2, 2, in_editor | T | M0 | P, {E1, 12, 1}, {E2, 1, 1}),
    mouse(A37, BindingTrigger::mouse_held, 1, T | no_ctrl, {E2, 1, 1}),
    pad(A38, held, 2, 4, in_editor | T | M0 | P, {E1, 14, 1}, {E2, 3, 1}),
    mouse(A39, BindingTrigger::mouse_held, 1, T | ctrl, {E2, 3, 1}),
    pad(A40, held, 2, 5, T | M0 | P, {E1, 19, 1}),
    pad(A41, held, 2, 13, T | P, {E2, 5, 1}),
    pad(A42, held, 2, 14, T | P, {E2, 5, -1}),
    pad(A43, held, 2, 12, T | M1 | in_editor | P, {G5, 21, 1}, {E3, 19, 1}),
    pad(A44, held, 2, 18, T | M1 | in_editor | P, {E2, 24, 1}),
    pad(A45, held, 2, 15, T | in_editor | P, {E2, 22, 1}),
    // The sticks: the editor cursor, the turning and shifting stick, the object-list cursor.
    stick(ST1, 2, 0, 0, 1, P, {E1, 6, 1}),
    stick(ST2, 2, 0, 0, -1, P, {E1, 6, -1}),
    stick(ST3, 2, 0, 1, 1, P, {E1, 7, 1}),
    stick(ST4, 2, 0, 1, -1, P, {E1, 7, -1}),
    stick(ST5, 2, 1, 0, 1, P, {E1, 8, 1}),
    stick(ST6, 2, 1, 0, -1, P, {E1, 8, -1}),
    stick(ST7, 2, 1, 1, 1, P, {E1, 9, 1}),
    stick(ST8, 2, 1, 1, -1, P, {E1, 9, -1}),
    stick(ST9, 3, 0, 0, 1, in_currobjlist | P, {E2, 14, 1}),
    stick(ST10, 3, 0, 0, -1, in_currobjlist | P, {E2, 14, -1}),
    stick(ST11, 3, 0, 1, 1, in_currobjlist | P, {E2, 15, 1}),
    stick(ST12, 3, 0, 1, -1, in_currobjlist | P, {E2, 15, -1}),
    // The object lists': the wheel in the input dispatcher, then the gamepad-pressed step, then
    // the sheet order.
    mouse(L1, BindingTrigger::wheel_up, 0, T | in_currobjlist, {E2, 6, 1}, {G5, 21, 1}),
    mouse(L2, BindingTrigger::wheel_down, 0, T | in_currobjlist, {E2, 6, 1}, {G5, 21, -1}),
    pad(L3, pressed, 3, 14, T | M1 | P, {E3, 7, 1}, {E3, 15, 1}),
    pad(L4, pressed, 3, 15, T | M0 | P, {E3, 16, 1}),
    pad(L5, pressed, 3, 16, T | M0 | P, {E3, 17, 1}),
    pad(L6, pressed, 3, 4, P, {E2, 11, 1}),
    pad(L7, pressed, 3, 7, in_currobjlist | P, {E2, 16, 1}),
    pad(L8, pressed, 3, 1, in_currobjlist | P, {E2, 17, 1}),
    pad(L9, pressed, 3, 2, in_currobjlist | P, {E2, 6, 1}, {G5, 21, 1}, {E1, 15, 1}),
    pad(L10, pressed, 3, 3, in_currobjlist | P, {E2, 8, 1}),
    pad(L11, pressed, 3, 12, in_currobjlist | P, {E2, 7, 1}),
    pad(L12, pressed, 3, 11, in_currobjlist | P, {E2, 9, 1}),
    pad(L13, pressed, 3, 10, in_currobjlist | P, {E2, 10, 1}),
    pad(L14, pressed, 3, 9, in_currobjlist | P, {E2, 21, 1}),
    pad(L15, pressed, 3, 8, in_currobjlist | P, {E2, 19, 1}),
    pad(L16, pressed, 3, 8, in_objlist | P, {E2, 19, 1}),
    pad(L17, pressed, 3, 13, in_currobjlist | P, {E3, 4, 1}),
    pad(L18, held, 3, 3, in_currobjlist | P, {E2, 20, 1}, {E2, 3, 1}),
    pad(L19, held, 3, 5, in_currobjlist | P, {E2, 4, 1}),
    pad(L20, held, 3, 6, in_currobjlist | P, {E2, 4, -1}),
};
static_assert(std::size(editor_bindings) == ROW_COUNT);
// This runs at compile time and checks that every entry's label equals its index. Adding a row in
// the table without adding its enumerator at the same position stops the build.
constexpr bool rows_in_label_order() {
    for (size_t i = 0; i < std::size(editor_bindings); ++i)
        if (editor_bindings[i].label != i) return false;
    return true;
}
static_assert(rows_in_label_order());

// The pad control of a stick row: the cell names an axis by its first character and the digit
// at its end ("a0" stands for a0+, a0-, a1+ and a1-); nothing else of the cell counts.
int32_t stick_control(const EditorBinding& b) {
    // The cell text is read on every call, so a change made in the controls set-up takes effect on
    // the next tick.
    const RuntimeString& text = control_cell(b.column, b.row);
    std::string_view t = text.view();
    // An empty cell counts as axis 0. For example, a cell "a2" gives n = 2; ST3 adds next_axis 1
    // and asks for the positive direction of axis 3.
    double n = t.empty() ? 0 : parse_number(t.data() + t.size() - 1, t.data() + t.size());
    // The first character, or an empty view for an empty cell, is passed on as the axis prefix. A
    // negative side selects the minus direction.
    return axis_direction_control(t.substr(0, 1), n + b.next_axis, b.side < 0);
}

bool triggered(const EditorBinding& b) {
    switch (b.trigger) {
        case BindingTrigger::pad_pressed:
            return is_pad_button_pressed(JoyToKey::name_to_id(control_cell(b.column, b.row)));
        case BindingTrigger::pad_held:
            return is_pad_button_down(JoyToKey::name_to_id(control_cell(b.column, b.row)));
        case BindingTrigger::stick:
            return is_pad_button_down(stick_control(b));
        case BindingTrigger::mouse_pressed:
            return is_mouse_pressed(b.row);
        case BindingTrigger::mouse_held:
            return is_mouse_down(b.row);
        case BindingTrigger::wheel_up:
            return get_mouse_wheel() > 0;
        case BindingTrigger::wheel_down:
            return get_mouse_wheel() < 0;
    }
    // This is reached only for a trigger value outside the enum, and it reports no trigger.
    return false;
}

// The modifier is read once, at call time. editor_input_reset clears number 23 of E2 and the
// MODIFIER row sets it to 1, so an M0 or M1 row sees whatever those two calls have left by then.
// For example, A14 (M1|T|P) acts only with modifier 1, no transition and the gamepad on.
bool guards_hold(uint16_t g) {
    double modifier = num(frames.instances_Data_controls_editor_2, 23);
    return (!(g & T) || no_transition()) && (!(g & P) || pad_enabled()) && (!(g & M0) || modifier == 0) &&
           (!(g & M1) || modifier == 1) && (!(g & in_editor) || menu_is(str_editor)) &&
           (!(g & in_currobjlist) || menu_is(str_currobjlist)) && (!(g & in_objlist) || menu_is(str_objlist)) &&
           (!(g & not_currobjlist) || !menu_is(str_currobjlist)) && (!(g & ctrl) || is_key_down(SDLK_LCTRL)) &&
           (!(g & no_ctrl) || !is_key_down(SDLK_LCTRL));
}

// The checks run in order: trigger, then guards, then focus. Each check short-circuits the rest,
// so a row that is not triggered never reads the modifier or the menu.
void editor_binding(EditorRow r) {
    const EditorBinding& b = editor_bindings[r];
    if (!triggered(b) || !guards_hold(b.guards) || !has_input_focus()) return;
    // Writes are plain sets. When two rows write the same variable in one tick, the one called
    // later wins. For example, with both layer controls held, A41 writes E2 5 = 1 and then A42
    // overwrites it with -1.
    for (const Write& w : b.writes)
        if (w.object) set_num(frames.instance_lists[w.object], w.variable, w.value);
}

}  // namespace

// The per-tick clear of the editor's action values, before the sheet order's editor bindings.
// Not cleared: E1 0 to 5, 10 and 11 (2 is the input mode), E3 14 (cleared with the play values)
// and 20 to 25.
void Frames::editor_input_reset() {
    // Numbers 6 to 9 of E1 hold the stick rows' values. They return to 0 each tick, so a released
    // stick leaves no direction behind.
    for (int k : {6, 7, 8, 9}) set_num(instances_Data_controls_editor, k, 0);
    for (int k = 12; k <= 25; ++k) set_num(instances_Data_controls_editor, k, 0);
    // This clears number 23 of E2, the modifier, as well. It stays 0 unless editor_modifier_held
    // runs later in the same tick and finds the control held.
    for (int k = 0; k <= 25; ++k) set_num(instances_Data_controls_editor_2, k, 0);
    // Number 14 of E3 is skipped because the first direction set's down latch writes it. Clearing
    // it here would drop that value before the editor's menus read it.
    for (int k = 0; k <= 19; ++k)
        if (k != 14) set_num(instances_Data_controls_editor_3, k, 0);
}
// This writes number 23 of E2 when the control in cell (2, 16) is held. Every M0 and M1 row reads
// that value.
void Frames::editor_modifier_held() { editor_binding(MODIFIER); }

void Frames::editor_mouse_left_press() { editor_binding(A1); }
void Frames::editor_mouse_right_press() { editor_binding(A2); }
// A3 and A5 both fire on wheel-up, but no_ctrl and ctrl split them, so only one of them writes in
// a tick.
void Frames::editor_wheel_up() { editor_binding(A3); }
void Frames::editor_wheel_down() { editor_binding(A4); }
void Frames::editor_ctrl_wheel_up_swap() { editor_binding(A5); }
void Frames::editor_ctrl_wheel_down_swap() { editor_binding(A6); }
// A7 writes number 0 of E2, the same value A1 writes for a mouse press, so the pad and the mouse
// reach the same editor action.
void Frames::editor_pad_select() { editor_binding(A7); }
void Frames::editor_pad_cancel_select() { editor_binding(A8); }
void Frames::editor_pad_place_select() { editor_binding(A9); }
void Frames::editor_pad_pick_tile() { editor_binding(A10); }
void Frames::editor_pad_open_currobjlist() { editor_binding(A11); }
void Frames::editor_pad_quick_menu() { editor_binding(A12); }
void Frames::editor_pad_step_next() { editor_binding(A13); }
void Frames::editor_pad_mod_level_placer() { editor_binding(A14); }
void Frames::editor_pad_step_prev() { editor_binding(A15); }
void Frames::editor_pad_mod_name_entry() { editor_binding(A16); }
void Frames::editor_pad_layer_next() { editor_binding(A17); }
void Frames::editor_pad_layer_prev() { editor_binding(A18); }
void Frames::editor_pad_rotate_a() { editor_binding(A19); }
void Frames::editor_pad_mod_row8() { editor_binding(A20); }
void Frames::editor_pad_rotate_b() { editor_binding(A21); }
void Frames::editor_pad_mod_row9() { editor_binding(A22); }
void Frames::editor_pad_mod_lock() { editor_binding(A23); }
void Frames::editor_pad_mod_hotbar_thumbs() { editor_binding(A24); }
void Frames::editor_pad_mod_save() { editor_binding(A25); }
void Frames::editor_pad_mod_playtest() { editor_binding(A26); }
void Frames::editor_pad_mod_swap() { editor_binding(A27); }
void Frames::editor_pad_mod_empty_tile() { editor_binding(A28); }
// A29 writes -1 to the two values that A10 sets to +1, using a different control and only while
// the modifier is held.
void Frames::editor_pad_mod_pick_back() { editor_binding(A29); }
// A30 to A32 carry only P, so they act during a transition and whether or not the modifier is
// held.
void Frames::editor_pad_list_close() { editor_binding(A30); }
void Frames::editor_pad_list_back() { editor_binding(A31); }
void Frames::editor_pad_confirm_delete() { editor_binding(A32); }
// A33 shares cell (2, 5) with A9 and A32. A9 needs the modifier released, while A33 and A32 act
// either way, so one press can set several values.
void Frames::editor_pad_list_add() { editor_binding(A33); }
// A34 and A35 both set number 13 of E3 from different controls. The currobjlist menu test picks
// which one can act.
void Frames::editor_pad_clear_search() { editor_binding(A34); }
void Frames::editor_pad_list_clear_search() { editor_binding(A35); }
void Frames::editor_pad_place_held() { editor_binding(A36); }
// A37 and A39 read the same held button. Left Control decides whether it writes number 1 or number
// 3 of E2.
void Frames::editor_mouse_left_held() { editor_binding(A37); }
void Frames::editor_pad_drag_held() { editor_binding(A38); }
void Frames::editor_mouse_ctrl_left_held() { editor_binding(A39); }
void Frames::editor_pad_undo_held() { editor_binding(A40); }
void Frames::editor_pad_layer_up_held() { editor_binding(A41); }
void Frames::editor_pad_layer_down_held() { editor_binding(A42); }
void Frames::editor_pad_mod_swap_held() { editor_binding(A43); }
void Frames::editor_pad_mod_move_all_held() { editor_binding(A44); }
void Frames::editor_pad_unit_dir_held() { editor_binding(A45); }

// In the edition "n" the editor and the menus always follow the gamepad cursor.
void Frames::editor_input_mode_edition_n() {
    // Number 2 of E1 is never cleared by editor_input_reset, so in this edition it stays 1 once
    // set.
    if (edition_is(str_n)) set_num(instances_Data_controls_editor, 2, 1);
}

// Stick rows set numbers 6 to 9 of E1 to +1 or -1. If both directions of one axis were down, the
// row called later would decide the value.
void Frames::editor_stick1_x_pos() { editor_binding(ST1); }
void Frames::editor_stick1_x_neg() { editor_binding(ST2); }
void Frames::editor_stick1_y_pos() { editor_binding(ST3); }
void Frames::editor_stick1_y_neg() { editor_binding(ST4); }
void Frames::editor_stick2_x_pos() { editor_binding(ST5); }
void Frames::editor_stick2_x_neg() { editor_binding(ST6); }
void Frames::editor_stick2_y_pos() { editor_binding(ST7); }
void Frames::editor_stick2_y_neg() { editor_binding(ST8); }
// The object-list stick rows act only while the currobjlist menu is in front. They write numbers
// 14 and 15 of E2 instead of the editor cursor's E1 values.
void Frames::objlist_stick_x_pos() { editor_binding(ST9); }
void Frames::objlist_stick_x_neg() { editor_binding(ST10); }
void Frames::objlist_stick_y_pos() { editor_binding(ST11); }
void Frames::objlist_stick_y_neg() { editor_binding(ST12); }

// L1 and L2 make the same writes as A5 and A6, but they are gated by the currobjlist menu instead
// of Control and the editor view.
void Frames::objlist_wheel_up_swap() { editor_binding(L1); }
void Frames::objlist_wheel_down_swap() { editor_binding(L2); }
void Frames::objlist_pad_mod_save() { editor_binding(L3); }
void Frames::objlist_pad_settings_menu() { editor_binding(L4); }
void Frames::objlist_pad_editor_menu() { editor_binding(L5); }
void Frames::objlist_pad_tooltip() { editor_binding(L6); }
void Frames::objlist_pad_close() { editor_binding(L7); }
void Frames::objlist_pad_choose() { editor_binding(L8); }
void Frames::objlist_pad_swap() { editor_binding(L9); }
void Frames::objlist_pad_row3_press() { editor_binding(L10); }
void Frames::objlist_pad_search() { editor_binding(L11); }
void Frames::objlist_pad_open_objlist() { editor_binding(L12); }
void Frames::objlist_pad_edit_object() { editor_binding(L13); }
void Frames::objlist_pad_remove() { editor_binding(L14); }
// L15 and L16 share a cell and a write and differ only in which list menu must be in front.
void Frames::objlist_pad_tags() { editor_binding(L15); }
void Frames::objlist_pad_tags_objlist() { editor_binding(L16); }
void Frames::objlist_pad_text_entry2() { editor_binding(L17); }
// L18 sets number 20 and number 3 of E2 together. Number 3 is the same value that A38 and A39 set
// in the editor view.
void Frames::objlist_pad_drag_held() { editor_binding(L18); }
void Frames::objlist_pad_page_next_held() { editor_binding(L19); }
void Frames::objlist_pad_page_prev_held() { editor_binding(L20); }
