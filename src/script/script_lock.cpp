// The script lock over the one script state.
#include "script/script_lock.h"

#include <cstdlib>
#include <mutex>

#include "platform/log.h"

namespace {

std::mutex script_mutex;  // trivially destroyed: still usable while the process exits
bool held;                // game thread only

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
