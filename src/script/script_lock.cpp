// The script lock and the collection of the script state. The state's automatic collector is
// stopped at set-up: the game thread collects once per tick, after presenting, so the scripts'
// finalisers run where every other script call runs and never while a frame is drawn.
#include "script/script_lock.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/log.h"
#include "script/lua_host.h"

namespace {

constexpr int memory_limit_kb = 81920;  // from it on each collection is a full cycle
constexpr int least_step_kb = 10;       // a cycle moves on when the scripts allocate nothing
constexpr int most_step_kb = 256;       // bounds a tick's share; the limit's full cycle catches up

std::mutex script_mutex;  // trivially destroyed: still usable while the process exits
bool held;                // game thread only
int kb_after_collection;  // in use when the last collection ended; game thread only

// Runs under a protected call: a finaliser's error unwinds to it. A step of 0 is a full cycle.
int collect(lua_State* L, void* context) {
    const int step_kb = *static_cast<const int*>(context);
    if (step_kb > 0)
        lua_gc(L, LUA_GCSTEP, step_kb);
    else
        lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

}  // namespace

void lock_lua() {
    if (held) {
        log_line("lock_lua: the script lock is already held");
        log_flush();
        std::abort();
    }
    script_mutex.lock();
    held = true;
}

void with_script_lock(void (*look)(void* context), void* context) {
    std::lock_guard lock(script_mutex);
    look(context);
}

void unlock_lua() {
    held = false;
    script_mutex.unlock();
}

void collect_script_garbage() {
    lock_lua();
    lua_State* L = script_state;
    const int in_use_kb = lua_gc(L, LUA_GCCOUNT, 0);
    int step_kb = in_use_kb >= memory_limit_kb
                      ? 0
                      : std::clamp(2 * (in_use_kb - kb_after_collection), least_step_kb, most_step_kb);
    run_protected(collect, &step_kb);
    // An error out of a step skips the step's own restoring of the stopped collector.
    lua_gc(L, LUA_GCSTOP, 0);
    kb_after_collection = lua_gc(L, LUA_GCCOUNT, 0);
    unlock_lua();
}
