#pragma once
// The script lock: a plain, non-recursive mutex over the Lua state. The game thread holds it
// for each frame update and each collection step.
void lock_lua();
void unlock_lua();
// For a thread other than the game thread (a test's player looking at the game): runs `look`
// under the lock, so between two frame updates.
void with_script_lock(void (*look)(void* context), void* context);

// The state's garbage collection, run by the game thread once per tick between two updates, when
// no frame is being drawn (the automatic collector is stopped, so nothing else collects but the
// scripts' own collectgarbage). It takes the lock and does an incremental step worth twice what
// the scripts allocated since the last one, at least 10 and at most 256 kilobytes; at 80 MiB in
// use, a full cycle. Finalisers run inside it; an error one raises is reported as script errors
// are, and the game goes on.
void collect_script_garbage();
