#pragma once
// A writer that builds a byte image (an upload body, a map file) in a RuntimeString.
#include <cstdint>

#include "runtime/runtime_string.h"

struct StringSink {
    RuntimeString* target;
    uint64_t position = 0;  // where the next write goes
};

// Writes n bytes at the sink's position, growing the target when they reach past its end,
// and moves the position past them.
void string_sink_write(StringSink* sink, const void* bytes, uint64_t n);
