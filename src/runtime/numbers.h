#pragma once
// How text becomes a number and a number becomes text, the same everywhere in the program.
#include <cstdint>

#include "runtime/runtime_string.h"

// A number truncated toward zero; out of range (and NaN) gives INT32_MIN, as the processor's
// truncating conversion does.
int32_t truncate_to_int32(double value);

double parse_number(const char* begin, const char* end);
double string_to_number(const RuntimeString& s);
int32_t string_to_int(const RuntimeString& s);
RuntimeString string_from_number(double x);
RuntimeString string_from_int(int32_t value);
RuntimeString string_from_int64(int64_t value);
RuntimeString double_to_shortest(double x);
// The 10-byte exact carrier form that parse_number reads back bit for bit.
RuntimeString number_to_carrier(double x);
