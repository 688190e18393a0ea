// The script state's allocator, and the collection it paces (see script_collection.h).
#include "script/script_collection.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "objects/data_objects.h"
#include "platform/log.h"
#include "script/lua_host.h"
#include "script/script_lock.h"

namespace {

constexpr size_t step_bytes = 64 * 1024;  // allocated while scripts run, brings a step on
// After a cycle, the next begins only once this much more is allocated: a state that keeps little
// would otherwise begin a cycle, and pay its fixed costs, every few kilobytes.
// The tick's steps count towards it as their least work does, so that a cycle still begins, and
// garbage already thrown away is still finalised, when the scripts allocate nothing.
constexpr size_t rest_bytes = 256 * 1024;
// Collection work per kilobyte allocated: the collector's own pace when it runs by itself.
constexpr size_t work_per_kb = 2;
constexpr int least_tick_step_kb = 10;  // a cycle moves on when the scripts allocate nothing

// The allocator's and the steps' bookkeeping; game thread only, as is every use of the state.
size_t memory_limit = size_t(1) << 30;
size_t in_use;                // bytes the state holds
size_t allocated;             // bytes of new blocks and growth since the last step
lua_State* collected_state;   // once made
bool step_due;                // the count hook is set
bool resting;                 // a cycle has ended, the next waits for rest_bytes of allocation
size_t rested;                // the least work of the steps skipped while resting, in bytes

void step_hook(lua_State* L, lua_Debug*);

void* allocate(void*, void* block, size_t old_size, size_t size) {
    const size_t old = block ? old_size : 0;  // without a block, old_size tells the kind of object
    if (size == 0) {
        std::free(block);
        in_use -= old;
        return nullptr;
    }
    const bool grows = size > old;
    if (grows && (in_use >= memory_limit || size - old > memory_limit - in_use)) return nullptr;
    void* moved = block ? std::realloc(block, size) : std::malloc(size);
    if (!moved) return nullptr;
    in_use = in_use - old + size;
    if (grows) {
        allocated += size - old;
        // The hook runs before the running script's next instruction. Setting it is what the
        // interpreter allows from anywhere, a signal handler included: it only stores fields.
        if (allocated >= (resting ? rest_bytes : step_bytes) && !step_due && collected_state) {
            step_due = true;
            lua_sethook(collected_state, step_hook, LUA_MASKCOUNT, 1);
        }
    }
    return moved;
}

int panic(lua_State* L) {
    const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object is not a string";
    log_line("PANIC: unprotected error in call to Lua API (", text, ")");
    log_flush();
    return 0;  // the interpreter aborts
}

struct Step {
    int kilobytes;
    bool cycle_ended = false;
};

int step_collector(lua_State* L, void* context) {
    auto& step = *static_cast<Step*>(context);
    step.cycle_ended = lua_gc(L, LUA_GCSTEP, step.kilobytes) == 1;
    return 0;
}

// One incremental step worth what the scripts allocated since the last, and at least least_kb;
// none while the collector rests between two cycles.
void step(int least_kb) {
    lua_State* L = collected_state;
    if (step_due) {
        lua_sethook(L, nullptr, 0, 0);
        step_due = false;
    }
    if (resting) {
        rested += size_t(least_kb) * 1024;
        if (allocated + rested < rest_bytes) return;
    }
    resting = false;
    rested = 0;
    Step step{int(std::clamp<size_t>(allocated / 1024 * work_per_kb, size_t(least_kb), INT_MAX / 1024))};
    allocated = 0;
    run_protected(step_collector, &step);
    // An error out of a finaliser skips the step's own putting back of the stopped collector.
    lua_gc(L, LUA_GCSTOP, 0);
    resting = step.cycle_ended;
}

void step_hook(lua_State*, lua_Debug*) { step(1); }

[[maybe_unused]] const bool objects_made_within_limit = (set_script_memory_check(script_memory_fits), true);

// collectgarbage's work under a protected call of its own, so that the stopped collector is put
// back whatever a finaliser does; then its error, if any, goes on to the script as it would. The
// finalisers find the function below them that runs the work (debug.getinfo): it is the guarded
// entry of call_protected, which refuses scripts, so they cannot restart the collector through it.
int run_gc(lua_State* L, int what, int data) {
    struct Request {
        int what, data, result;
    } request{what, data, 0};
    luaL_checkstack(L, 2, nullptr);
    const int status = call_protected(
        [](lua_State* L, void* context) {
            auto& request = *static_cast<Request*>(context);
            request.result = lua_gc(L, request.what, request.data);
            return 0;
        },
        &request);
    lua_gc(L, LUA_GCSTOP, 0);
    if (status != LUA_OK) lua_error(L);
    return request.result;
}

int script_collectgarbage(lua_State* L) {
    static const char* const options[] = {"stop", "restart", "collect", "count", "step", "setpause", "setstepmul",
                                          "isrunning", nullptr};
    enum { stop, restart, collect, count, step, setpause, setstepmul, isrunning };
    const int option = luaL_checkoption(L, 1, "collect", options);
    switch (option) {
    case collect:
        run_gc(L, LUA_GCCOLLECT, 0);
        lua_pushinteger(L, 0);
        return 1;
    case count:
        lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    case step:
        lua_pushboolean(L, run_gc(L, LUA_GCSTEP, int(luaL_optinteger(L, 2, 0))));
        return 1;
    case isrunning:
        lua_pushboolean(L, lua_gc(L, LUA_GCISRUNNING, 0));
        return 1;
    default:
        log_line("collectgarbage(\"", options[option], "\") ignored: the game paces the collection");
        lua_pushinteger(L, 0);
        return 1;
    }
}

}  // namespace

lua_State* new_script_state() {
    lua_State* L = lua_newstate(allocate, nullptr);
    if (L) lua_atpanic(L, panic);
    collected_state = L;
    return L;
}

size_t set_script_memory_limit(size_t bytes) { return std::exchange(memory_limit, bytes); }

bool script_memory_fits(size_t bytes) { return in_use <= memory_limit && bytes <= memory_limit - in_use; }

void open_collection_control(lua_State* L) { lua_register(L, "collectgarbage", script_collectgarbage); }

void collect_script_garbage() {
    lock_lua();
    step(least_tick_step_kb);
    unlock_lua();
}
