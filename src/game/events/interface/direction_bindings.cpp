// The direction bindings: held direction keys, a gamepad stick or the d-pad give two direction
// sets, each an x and a y of -1, 0 or +1 in Data_controls (numbers 1 and 2, 10 and 11; 18 and 19
// whichever set wrote last). An axis is taken only while the other axis of its set was 0 at the
// end of the previous tick (the latches 12 to 15), so a set never goes diagonal while held.
#include "game/events/interface/bindings.h"
#include "platform/input.h"

namespace {

enum class Source : uint8_t { key, axis, dpad };

struct DirectionBinding {
    Source source;
    uint8_t set;         // 0 the first set, 1 the second
    bool vertical;
    int8_t direction;    // +1 right or down, -1 left or up
    uint8_t key_or_pad;  // the keyboard row, or the d-pad control
};

// The gamepad row of a set holds "dpad", or an axis text whose axis number the controls set-up
// stored in number 16 or 17: that axis is the set's x, the one after it its y.
constexpr uint8_t dpad_up = 144, dpad_right = 145, dpad_down = 146, dpad_left = 147;

// In call order; a later event overwrites an earlier one of the same tick, so left beats right,
// down beats up and the gamepad beats the keyboard.
enum DirectionRow : uint8_t { D1, D2, D3, D4, D5, D6, D7, D8, D9, D10, D11, D12, D13, D14, D15, D16, D17, D18,
                              D19, D20, D21, D22, D23, D24 };
constexpr DirectionBinding direction_bindings[] = {
    {Source::key, 0, false, 1, 0},            // D1 right
    {Source::key, 1, false, 1, 4},            // D2 right2
    {Source::key, 0, false, -1, 2},           // D3 left
    {Source::key, 1, false, -1, 6},           // D4 left2
    {Source::key, 0, true, -1, 1},            // D5 up
    {Source::key, 1, true, -1, 5},            // D6 up2
    {Source::key, 0, true, 1, 3},             // D7 down
    {Source::key, 1, true, 1, 7},             // D8 down2
    {Source::axis, 0, false, 1, 0},           // D9
    {Source::axis, 0, false, -1, 0},          // D10
    {Source::axis, 0, true, -1, 0},           // D11
    {Source::axis, 0, true, 1, 0},            // D12
    {Source::axis, 1, false, 1, 0},           // D13
    {Source::axis, 1, false, -1, 0},          // D14
    {Source::axis, 1, true, -1, 0},           // D15
    {Source::axis, 1, true, 1, 0},            // D16
    {Source::dpad, 0, false, 1, dpad_right},  // D17
    {Source::dpad, 0, false, -1, dpad_left},  // D18
    {Source::dpad, 0, true, -1, dpad_up},     // D19
    {Source::dpad, 0, true, 1, dpad_down},    // D20
    {Source::dpad, 1, false, 1, dpad_right},  // D21
    {Source::dpad, 1, false, -1, dpad_left},  // D22
    {Source::dpad, 1, true, -1, dpad_up},     // D23
    {Source::dpad, 1, true, 1, dpad_down},    // D24
};
static_assert(std::size(direction_bindings) == D24 + 1);

bool uses_dpad(uint8_t set) { return string_equals(&control_cell(1, set), &str_dpad); }

void direction_binding(DirectionRow r) {
    const DirectionBinding& d = direction_bindings[r];
    InstanceList& controls = frames.instances_Data_controls;
    switch (d.source) {
        case Source::key:
            if (!is_key_down(binding_code(0, d.key_or_pad))) return;
            break;
        case Source::axis: {
            if (uses_dpad(d.set)) return;
            double k = num(controls, 16 + d.set) + (d.vertical ? 1 : 0);
            if (!is_pad_button_down(axis_direction_control("a", k, d.direction < 0))) return;
            break;
        }
        case Source::dpad:
            if (!uses_dpad(d.set) || !is_pad_button_down(d.key_or_pad)) return;
            break;
    }
    // Latches 12 and 13 hold the first set's x and y, 14 and 15 the second's.
    int other_latch = 12 + 2 * d.set + (d.vertical ? 0 : 1);
    if (num(controls, other_latch) != 0) return;
    if (d.source != Source::key && !pad_enabled()) return;
    if (!has_input_focus()) return;
    set_num(controls, (d.set == 0 ? 1 : 10) + (d.vertical ? 1 : 0), d.direction);
    set_num(controls, d.vertical ? 19 : 18, d.direction);
    if (d.source == Source::key) keyboard_input_mode();
}

// The latch of each direction value after the binding pass: its sign, three events per value.
struct DirectionLatch {
    uint8_t value, latch;
    int8_t sign;  // the event acts when the value is above 0 (+1), below 0 (-1) or 0 (0)
};
enum LatchRow : uint8_t { X1_POS, X1_NEG, X1_ZERO, Y1_POS, Y1_NEG, Y1_ZERO, X2_POS, X2_NEG, X2_ZERO, Y2_POS, Y2_NEG,
                          Y2_ZERO };
constexpr DirectionLatch direction_latches[] = {
    {1, 12, 1},  {1, 12, -1},  {1, 12, 0},  {2, 13, 1},  {2, 13, -1},  {2, 13, 0},
    {10, 14, 1}, {10, 14, -1}, {10, 14, 0}, {11, 15, 1}, {11, 15, -1}, {11, 15, 0},
};
static_assert(std::size(direction_latches) == Y2_ZERO + 1);

void direction_latch(LatchRow r) {
    const DirectionLatch& l = direction_latches[r];
    InstanceList& controls = frames.instances_Data_controls;
    double value = num(controls, l.value);
    if (!(l.sign > 0 ? value > 0 : l.sign < 0 ? value < 0 : value == 0)) return;
    set_num(controls, l.latch, l.sign);
    // The first set held down: the editor's menus read it in number 14 of Data_controls_editor_3.
    if (l.value == 2 && l.sign > 0) set_num(frames.instances_Data_controls_editor_3, 14, 1);
}

}  // namespace

void Frames::bind_dir_key_right() { direction_binding(D1); }
void Frames::bind_dir_key_right2() { direction_binding(D2); }
void Frames::bind_dir_key_left() { direction_binding(D3); }
void Frames::bind_dir_key_left2() { direction_binding(D4); }
void Frames::bind_dir_key_up() { direction_binding(D5); }
void Frames::bind_dir_key_up2() { direction_binding(D6); }
void Frames::bind_dir_key_down() { direction_binding(D7); }
void Frames::bind_dir_key_down2() { direction_binding(D8); }
void Frames::bind_dir_axis_right() { direction_binding(D9); }
void Frames::bind_dir_axis_left() { direction_binding(D10); }
void Frames::bind_dir_axis_up() { direction_binding(D11); }
void Frames::bind_dir_axis_down() { direction_binding(D12); }
void Frames::bind_dir_axis2_right() { direction_binding(D13); }
void Frames::bind_dir_axis2_left() { direction_binding(D14); }
void Frames::bind_dir_axis2_up() { direction_binding(D15); }
void Frames::bind_dir_axis2_down() { direction_binding(D16); }
void Frames::bind_dir_dpad_right() { direction_binding(D17); }
void Frames::bind_dir_dpad_left() { direction_binding(D18); }
void Frames::bind_dir_dpad_up() { direction_binding(D19); }
void Frames::bind_dir_dpad_down() { direction_binding(D20); }
void Frames::bind_dir_dpad2_right() { direction_binding(D21); }
void Frames::bind_dir_dpad2_left() { direction_binding(D22); }
void Frames::bind_dir_dpad2_up() { direction_binding(D23); }
void Frames::bind_dir_dpad2_down() { direction_binding(D24); }

void Frames::bind_dir_latch_x1_pos() { direction_latch(X1_POS); }
void Frames::bind_dir_latch_x1_neg() { direction_latch(X1_NEG); }
void Frames::bind_dir_latch_x1_zero() { direction_latch(X1_ZERO); }
void Frames::bind_dir_latch_y1_pos() { direction_latch(Y1_POS); }
void Frames::bind_dir_latch_y1_neg() { direction_latch(Y1_NEG); }
void Frames::bind_dir_latch_y1_zero() { direction_latch(Y1_ZERO); }
void Frames::bind_dir_latch_x2_pos() { direction_latch(X2_POS); }
void Frames::bind_dir_latch_x2_neg() { direction_latch(X2_NEG); }
void Frames::bind_dir_latch_x2_zero() { direction_latch(X2_ZERO); }
void Frames::bind_dir_latch_y2_pos() { direction_latch(Y2_POS); }
void Frames::bind_dir_latch_y2_neg() { direction_latch(Y2_NEG); }
void Frames::bind_dir_latch_y2_zero() { direction_latch(Y2_ZERO); }
