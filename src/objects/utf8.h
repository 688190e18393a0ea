#pragma once
// UTF-8 as the text drawing and the text input read and write it.
#include <cstdint>

#include "runtime/runtime_string.h"

// Decodes the code point at p (p < end) into cp and returns the position after it. A malformed
// sequence gives cp = -1: a bad lead byte consumes one byte, a bad continuation byte the whole
// sequence; surrogates and sequences cut off by the end are -1 too.
const char* utf8_decode(const char* p, const char* end, int32_t& cp);
// Appends cp in 1 to 4 bytes; values above U+10FFFF append nothing.
void utf8_append(int32_t cp, RuntimeString& out);
// Number of code points before the first malformed sequence.
uint32_t utf8_length(const char* p, const char* end);
