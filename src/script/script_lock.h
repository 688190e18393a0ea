#pragma once
// The script lock: a plain, non-recursive mutex over the Lua state. The game thread holds it
// for each frame update; the collector thread takes it for each collection step.
void lock_lua();
void unlock_lua();
// For a thread other than the game thread (a test's player looking at the game): runs `look`
// under the lock, so between two frame updates, as the collector steps do.
void with_script_lock(void (*look)(void* context), void* context);

// The at-exit handler: releases the lock when the game thread holds it, stops the collector
// thread and waits for it. The thread is never started again.
void stop_lua_gc_thread();
