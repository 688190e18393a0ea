// The script lock and the collector thread. The state's automatic collector is stopped at
// set-up; all collection happens here, in 10-kilobyte steps between frame updates, so the
// game thread's script calls never pay for it.
#include "script/script_lock.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/at_exit.h"
#include "script/lua_host.h"

namespace {

constexpr int memory_limit_kb = 81920;  // above it each pass is a full cycle
constexpr int step_kb = 10;

std::mutex script_mutex;  // trivially destroyed: still usable while the process exits
bool held;                // game thread only
bool started;             // game thread only; never cleared
std::atomic<bool> stop_requested;
std::thread* collector;   // kept for the join at exit

int lua_gc_thread() {
    while (!stop_requested.load()) {
        {
            std::lock_guard lock(script_mutex);
            if (lua_gc(script_state, LUA_GCCOUNT, 0) < memory_limit_kb)
                lua_gc(script_state, LUA_GCSTEP, step_kb);
            else
                lua_gc(script_state, LUA_GCCOLLECT, 0);
        }
        sleep_seconds(0.001);
    }
    return 0;
}

}  // namespace

void lock_lua() {
    if (held) {
        log_line("lock_lua: the script lock is already held");
        log_flush();
        std::abort();
    }
    if (!started) {
        collector = new std::thread(lua_gc_thread);
        started = true;
        register_at_exit(stop_lua_gc_thread);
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

void stop_lua_gc_thread() {
    if (held) unlock_lua();
    stop_requested = true;
    if (collector && collector->joinable()) collector->join();
}
