#pragma once
// The script host: the one Lua state of the process, the embedded boot script, calls from the
// game into script functions by name, and the typed queues through which arguments and results
// travel. The direction script to game (callback frames, proxies, libraries) is lua_callbacks.h.
#include <cstdint>
#include <cstdio>

#include <lua.hpp>

#include "runtime/numbers.h"
#include "runtime/runtime_string.h"

// The process-wide state: made before main by open_lua_state and never closed.
extern lua_State* script_state;

// One pending value of a queue. 24 bytes: type, 8-byte value, string length.
struct LuaQueueItem {
    enum Type : int32_t { string = 0, integer = 1, number = 2, boolean = 3, nil = 4, open_table = 5, close_table = 6 };
    int32_t type;
    union {
        char* bytes;    // string: heap copy, not terminated, owned by the queue until flushed
        int32_t int_value;
        double number_value;
        uint8_t bool_value;
    };
    uint32_t length;  // string bytes
};
static_assert(sizeof(LuaQueueItem) == 24);

constexpr uint32_t lua_queue_capacity = 2048;

struct lua_arg_queue {
    LuaQueueItem items[lua_queue_capacity];
    uint32_t count;
};

// Arguments of the next call_lua_function, and results of the MF_ callback that is running.
extern lua_arg_queue lua_args;
extern lua_arg_queue lua_results;

// Values the last call_lua_function left on the stack (0 after a failed call).
extern int32_t lua_result_count;

// --- Set-up and boot
void open_lua_state();
void run_boot_script();
void register_lua_function(const RuntimeString& name, lua_CFunction function);
// Opens a script file that the Lua library asks for by name ("./" + path, runtime path form).
// A name that resolves to a place above the game folder is refused (logged, null, errno EACCES).
FILE* lua_file_open(const char* path, const char* mode);

// --- Queues
void push_lua_arg_string(const RuntimeString& value);
void push_lua_arg_int(int32_t value);
void push_lua_arg_number(double value);  // integral values in i32 range go as integers
void push_lua_arg_double(double value);
void push_lua_arg_bool(int value);
void push_lua_arg_nil();
void begin_lua_arg_table();
void end_lua_arg_table();

void push_lua_result_string(const RuntimeString& value);
void push_lua_result_int(int32_t value);
void push_lua_result_number(double value);
int push_lua_result_bool(int value);
void push_lua_result_nil();
void begin_lua_result_table();
void end_lua_result_table();

// A queue's items taken out of it for one push onto the stack: the queue is empty from then on, so
// whatever runs during the push (a finaliser whose MF_ calls queue and push values of their own)
// starts from an empty queue and cannot reach these. The string copies not pushed are freed at
// the end, however the push ends.
class TakenLuaItems {
public:
    explicit TakenLuaItems(lua_arg_queue& queue);
    ~TakenLuaItems();
    TakenLuaItems(const TakenLuaItems&) = delete;
    TakenLuaItems& operator=(const TakenLuaItems&) = delete;
    // Pushes the items onto the stack, tables built; returns the number of top-level values.
    int push();

private:
    LuaQueueItem inline_items_[32];
    LuaQueueItem* items_;
    uint32_t count_;
    uint32_t next_ = 0;
};

// Pushes every queued item onto the stack, empties the queue; returns the top-level count.
int flush_lua_args(lua_arg_queue& queue);
// Drops the items queued after the first `keep` (their string copies freed).
void truncate_lua_queue(lua_arg_queue& queue, uint32_t keep);

// --- Calls
void call_lua_function(const RuntimeString& name);
RuntimeString call_lua_function_get_string(const RuntimeString& name);
RuntimeString call_lua_function_int_get_string(const RuntimeString& name, int32_t value);
RuntimeString call_lua_function_number_get_string(const RuntimeString& name, double value);

// Results of the last call, counted from 1; beyond the result count a result reads as nil.
int32_t get_lua_result_int(int i);
int32_t get_lua_result_bool(int i);
double get_lua_result_number(int i);
RuntimeString get_lua_result_string(int i);

// Arguments of the running MF_ callback, counted from 1.
int32_t get_lua_arg_int(int n);
double get_lua_arg_number(int n);
int32_t get_lua_arg_number_as_int(int n);
RuntimeString get_lua_arg_string(int n);
RuntimeString get_print_str();

// Whether a number is a whole number in the 32-bit range, which scripts receive as an integer.
inline bool is_int32_value(double value) {
    // A NaN fails both comparisons.
    return value >= -2147483648.0 && value <= 2147483647.0 && value == double(int32_t(value));
}


// --- Errors
// Runs body(L, context) under a protected call, as lua_pcall runs a function of the nargs values
// on top of the stack: body returns its number of results, nresults as for lua_pcall. Every error
// on the way (a script's, a metamethod's, a finaliser's, memory) is reported as script errors are
// and the stack is left without the arguments: returns false. Outside a script call, the game
// enters Lua only through this, lua_pcall and report_lua_error.
using ProtectedBody = int (*)(lua_State* L, void* context);
bool run_protected(ProtectedBody body, void* context, int nargs = 0, int nresults = 0);
// Reports the error value a failed load or protected call left on top of the stack, and pops it.
// Raises nothing itself: what it has to make, it makes under a protected call.
void report_lua_error(int status);
// Reports when the value just fetched onto the stack is nil (it stays on the stack).
void check_lua_callable(const char* text);

// The modal box that script errors show. Tests replace it to watch what the player would see.
extern void (*lua_error_box)(const char* title, const char* text);
