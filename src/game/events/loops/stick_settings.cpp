// The stick settings reloaded with the controls table: a gamepad move action bound to a stick
// ("a" and its first axis) gives that axis to the movement input; the d-pad keeps the -1 the
// loop set.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "runtime/numbers.h"

namespace {

void take_stick_axis(int32_t row) {
    auto* table = static_cast<ArrayObject*>(frames.instances_Array.newest);
    if (!table) return;
    const RuntimeString& binding = table->get(1, row, -1);
    if (string_equals(&binding, &str_dpad)) return;
    const char* rest = binding.empty() ? binding.data() : binding.data() + 1;
    set_num(frames.instances_Data_controls, 16 + row, parse_number(rest, binding.data() + binding.size()));
}

}  // namespace

void Frames::controlsetup_stick_move() { take_stick_axis(0); }
void Frames::controlsetup_stick_move2() { take_stick_axis(1); }
