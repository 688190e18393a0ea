/*
 * Writes bytes into a RuntimeString at a moving position, growing the string whenever a write
 * reaches past its current end.
 */
#include "online/string_sink.h"

#include <cstring>

#include "platform/log.h"

void string_sink_write(StringSink* sink, const void* bytes, uint64_t n) {
    if (n == 0) return;
    RuntimeString& target = *sink->target;
    uint64_t end = sink->position + n;
    // A write ending at or past UINT32_MAX, or wrapping around, is dropped whole.
    if (end >= UINT32_MAX || end < n) {
        log_line("String sink full, dropped bytes: ", n);
        return;
    }
    if (end > target.size()) string_resize(&target, uint32_t(end));
    std::memcpy(target.data() + sink->position, bytes, size_t(n));
    sink->position = end;
}
