#pragma once
// The script lock: a plain, non-recursive mutex over the Lua state.
void lock_lua();
void unlock_lua();
