#pragma once
// The script lock: a plain, non-recursive mutex over the Lua state. The game thread holds it
// for each frame update and each step of the tick's collection.
void lock_lua();
void unlock_lua();
// For a thread other than the game thread (a test's player looking at the game): runs `look`
// under the lock, so between two frame updates.
void with_script_lock(void (*look)(void* context), void* context);

