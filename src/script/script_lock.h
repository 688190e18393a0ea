#pragma once
// The script lock: a plain, non-recursive mutex over the Lua state. The game thread holds it
// for each frame update; the collector thread takes it for each collection step.
void lock_lua();
void unlock_lua();

// The at-exit handler: releases the lock when the game thread holds it, stops the collector
// thread and waits for it. The thread is never started again.
void stop_lua_gc_thread();
