// The pad control named by an axis letter, an axis number and a side.
#include "game/events/interface/bindings.h"

int32_t axis_direction_control(std::string_view letter, double k, bool negative) {
    if (letter == "a" && k >= 0 && k <= 5 && k == std::floor(k) && !std::signbit(k))
        return 128 + 2 * int32_t(k) + (negative ? 1 : 0);
    // A digit and a sign alone read as a keyboard binding, which the name table passes over.
    if (letter.empty() && k >= 0 && k <= 9 && k == std::floor(k) && !std::signbit(k)) return -1;
    RuntimeString name(letter);
    string_append(name, string_from_number(k).view());
    string_append(name, negative ? "-" : "+");
    return JoyToKey::name_to_id(name);
}
