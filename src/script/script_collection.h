#pragma once
// The garbage collection of the script state. The state's own collector stays stopped, so that no
// allocation collects: nothing of the scripts (finalisers included) runs inside a C++ function of
// ours unless that function calls a script. The scripts' allocator counts what they allocate, and
// the collection goes at that pace, in incremental steps:
// - while scripts run: once they have allocated a step's worth, a count hook steps the collector
//   between two instructions of the running script, where the script could itself call anything;
// - once per tick, after the frame is presented and before the pacer's wait, for what is left
//   (and a little more, so that a cycle moves on when the scripts allocate nothing).
// No tick runs a whole cycle. Finalisers run inside those steps, on the game thread; an error one
// raises is reported as script errors are, and the game goes on.
#include <cstddef>

#include <lua.hpp>

// Makes the script state with the counting allocator. Its allocations fail beyond the memory
// limit: the script that asked gets Lua's "not enough memory" error.
lua_State* new_script_state();

// Bytes the state may hold (1 GiB); tests lower it. Returns the limit it replaces.
size_t set_script_memory_limit(size_t bytes);

// Whether `bytes` more, made outside the state for the scripts, fit what the limit leaves: they
// count as the state's own would.
bool script_memory_fits(size_t bytes);

// Replaces the base library's collectgarbage: scripts keep "count", "isrunning", and "collect" and
// "step", which run in the script's own call; "stop", "restart", "setpause" and "setstepmul" do
// nothing (the collection's pace is the game's).
void open_collection_control(lua_State* L);

// The tick's collection step. Takes the script lock.
void collect_script_garbage();
