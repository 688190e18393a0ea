#pragma once
// The direction script to game: the calling frame of the MF_ functions, script proxies of
// native things, and the script libraries (platformtime, fixed_to_str, mmf, TileMap).
#include <cstdint>

#include <lua.hpp>

#include "script/lua_host.h"
#include "script/script_refs.h"

// The record an MF_ wrapper keeps on its own stack between begin_lua_callback and
// end_lua_callback. When a script error unwinds the wrapper before its end, the destructor
// puts the result count back and drops the results and arguments this callback queued, so they
// cannot leak into the next callback's results or the next call's arguments.
struct LuaCallbackFrame {
    int32_t saved_result_count = 0;
    uint32_t results_mark = 0;
    uint32_t args_mark = 0;
    bool open = false;
    ~LuaCallbackFrame();
};

void begin_lua_callback(LuaCallbackFrame& frame);
// Returns the number of results pushed onto the stack, which the wrapper returns to Lua.
int end_lua_callback(LuaCallbackFrame& frame);

// The Lua C function of an MF_ script function: its body reads the arguments with the argument
// readers and queues its results with the result pushers; the frame hands them back to Lua.
template <void (*Body)()>
int script_function_wrapper(lua_State* L) {
    script_state = L;
    LuaCallbackFrame frame;
    begin_lua_callback(frame);
    Body();
    return end_lua_callback(frame);
}

// Registers a library table as a global and as package.loaded[name], and sets its functions
// (the module-compatibility registration of older Lua versions).
void open_script_library(lua_State* L, const char* name, const luaL_Reg* functions);

// Sets the globals platformtime and fixed_to_str and the libraries TileMap and mmf.
void open_script_libraries(lua_State* L);

// Pushes the proxy of a native thing: a table whose metatable's __index and __newindex are
// the two functions closed over the address (upvalue 1), the owner (upvalue 2: the instance
// whose life bounds the native thing, or null) and the proxy itself (script_proxy_upvalue).
// Scripts are not handed the metatable. With a reference slot the proxy is made once and kept
// in the registry (-2 = none yet). Returns 1.
int push_script_proxy(lua_CFunction index, lua_CFunction newindex, void* address, int32_t* ref_slot,
                      void* owner = nullptr);
constexpr int script_proxy_upvalue = 3;
// Raises the argument error unless argument 1 is the proxy that the running function belongs to
// (its script_proxy_upvalue). A script that reaches a proxy's function (a message handler can,
// through debug.getinfo) may call it with anything.
void check_script_proxy(lua_State* L);

// The library functions that live with their proxies.
int script_new_object(lua_State* L);     // mmf.newObject
int script_new_tile_map(lua_State* L);   // TileMap.new
