#pragma once
// The program log: plain lines on standard output, only when BRINDLE_SHOW_DEBUGGER is set.
// Each print appends one piece to the calling thread's line; a line is handed to the
// writer thread when it holds a line break. The channel argument is ignored (callers pass 0).
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

extern bool log_enabled;

void log_cstr(int channel, const char* text);
void log_string(int channel, const RuntimeString& text);
void log_char(int channel, char c);
void log_int(int channel, int32_t value);
void log_uint(int channel, uint32_t value);
void log_long(int channel, int32_t value);
void log_int64(int channel, int64_t value);
void log_ushort(int channel, uint16_t value);
void log_double(int channel, double value);
void log_bool(int channel, bool value);
void log_write(std::string_view text);

// Writes out every completed line now (used at exit, so nothing completed is lost).
void log_flush();

// Convenience for C++ callers: log_line("Setting frame: ", n) prints the pieces and a line break.
inline void log_piece(const char* v) { log_cstr(0, v); }
inline void log_piece(std::string_view v) { if (log_enabled) log_write(v); }
inline void log_piece(const RuntimeString& v) { log_string(0, v); }
inline void log_piece(char v) { log_char(0, v); }
inline void log_piece(bool v) { log_bool(0, v); }
inline void log_piece(int32_t v) { log_int(0, v); }
inline void log_piece(uint32_t v) { log_uint(0, v); }
inline void log_piece(int64_t v) { log_int64(0, v); }
inline void log_piece(uint64_t v) { log_int64(0, int64_t(v)); }
inline void log_piece(double v) { log_double(0, v); }
template <typename... Pieces>
void log_line(const Pieces&... pieces) {
    if (!log_enabled) return;
    (log_piece(pieces), ...);
    log_char(0, '\n');
}
