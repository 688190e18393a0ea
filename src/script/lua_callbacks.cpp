/*
 * Brackets each MF_ callback, registers the program's script globals and libraries, and builds
 * script proxies of native things. begin_lua_callback records the result count and both queue
 * heights, then zeroes the count. end_lua_callback restores the count and flushes the queued
 * results onto the stack. When an error skips end_lua_callback, the frame's destructor undoes the
 * same state. A reference slot caches a proxy in the registry, and release_script_ref, hooked in
 * during static initialisation, frees that cached proxy.
 */
#include "script/lua_callbacks.h"

#include <cstdio>
#include <utility>

#include "frame/frame_object.h"
#include "platform/clock.h"
#include "runtime/numbers.h"
#include "script/lua_host.h"

LuaCallbackFrame::~LuaCallbackFrame() {
    // open is cleared only by end_lua_callback, so a callback that finished normally has nothing
    // left to undo.
    if (!open) return;
    lua_result_count = saved_result_count;
    truncate_lua_queue(lua_results, results_mark);
    truncate_lua_queue(lua_args, args_mark);
}

void begin_lua_callback(LuaCallbackFrame& frame) {
    frame.saved_result_count = lua_result_count;
    frame.results_mark = lua_results.count;
    frame.args_mark = lua_args.count;
    frame.open = true;
    // Zeroed so that a call_lua_function made inside this callback, which first pops
    // lua_result_count values, cannot pop values that belong to this callback's stack frame.
    lua_result_count = 0;
}

int end_lua_callback(LuaCallbackFrame& frame) {
    frame.open = false;
    lua_result_count = frame.saved_result_count;
    // The results are pushed onto the callback's own stack, and their top-level count becomes the
    // C function's return value.
    return flush_lua_args(lua_results);
}

void open_script_library(lua_State* L, const char* name, const luaL_Reg* functions) {
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    // A table already present in package.loaded is reused as it is.
    if (lua_getfield(L, -1, name) != LUA_TTABLE) {
        lua_pop(L, 1);
        if (lua_getglobal(L, name) != LUA_TTABLE) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setglobal(L, name);
        }
        // The stack holds loaded, library, copy, so index -3 is the loaded table.
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, name);
    }
    lua_remove(L, -2);
    // The library table stays on top; the callers pop it.
    luaL_setfuncs(L, functions, 0);
}

namespace {

int script_platformtime(lua_State* L) {
    lua_pushnumber(L, platform_time());
    return 1;
}

// The base library's print, but the line goes out in one piece: the program log's writer, a
// thread of its own writing to the same output, would otherwise fall between its parts.
int script_print(lua_State* L) {
    const int count = lua_gettop(L);
    // Room for tostring, count strings, count-1 tabs and the newline, plus two slots for the call
    // in progress: 2*count+3.
    luaL_checkstack(L, 2 * count + 3, "too many values to print");
    lua_getglobal(L, "tostring");
    // tostring sits right above the arguments. With two arguments, tostring is at 3 and the stack
    // grows to s1, tab, s2, newline at 7, so the concat joins 7-3 = 4 values.
    const int tostring = count + 1;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
    }
    lua_pushliteral(L, "\n");
    lua_concat(L, lua_gettop(L) - tostring);
    size_t length = 0;
    const char* line = lua_tolstring(L, -1, &length);
    // One write with an explicit length, so the line goes out whole and embedded zero bytes are
    // kept.
    std::fwrite(line, 1, length, stdout);
    std::fflush(stdout);
    return 0;
}

// Ten bytes that tell fixed values apart exactly, fit for table keys.
int script_fixed_to_str(lua_State* L) {
    // A non-number argument reads as 0 through lua_tonumberx.
    RuntimeString carrier = number_to_carrier(lua_tonumberx(L, 1, nullptr));
    lua_pushlstring(L, carrier.data(), carrier.size());
    return 1;
}

int script_reset_object_cache(lua_State*) { return 0; }

}  // namespace

void open_script_libraries(lua_State* L) {
    static const luaL_Reg globals[] = {
        {"platformtime", script_platformtime}, {"print", script_print}, {nullptr, nullptr}};
    // luaL_setfuncs writes into the table on top, so the global table is pushed for it and popped
    // afterwards.
    lua_pushglobaltable(L);
    luaL_setfuncs(L, globals, 0);
    lua_pop(L, 1);

    static const luaL_Reg tile_map[] = {{"new", script_new_tile_map}, {nullptr, nullptr}};
    open_script_library(L, "TileMap", tile_map);
    lua_pop(L, 1);
    static const luaL_Reg mmf[] = {
        {"newObject", script_new_object}, {"resetObjectCache", script_reset_object_cache}, {nullptr, nullptr}};
    open_script_library(L, "mmf", mmf);
    lua_pop(L, 1);

    lua_register(L, "fixed_to_str", script_fixed_to_str);
}

int push_script_proxy(lua_CFunction index, lua_CFunction newindex, void* address, int32_t* ref_slot,
                      void* owner) {
    // A cached proxy is returned as it is, so repeated pushes give scripts one table identity. In
    // that case address and owner are not looked at.
    if (ref_slot && *ref_slot != LUA_NOREF) {
        lua_rawgeti(script_state, LUA_REGISTRYINDEX, *ref_slot);
        return 1;
    }
    lua_State* L = script_state;
    lua_newtable(L);
    lua_createtable(L, 0, 3);
    for (auto [name, function] : {std::pair{"__index", index}, std::pair{"__newindex", newindex}}) {
        lua_pushlightuserdata(L, address);
        lua_pushlightuserdata(L, owner);
        // The stack holds proxy, metatable, address, owner, so -4 is the proxy. Closing over
        // address, owner and proxy in that order puts the proxy at upvalue 3.
        lua_pushvalue(L, -4);  // the proxy
        lua_pushcclosure(L, function, script_proxy_upvalue);
        lua_setfield(L, -2, name);
    }
    lua_pushliteral(L, "locked");  // what getmetatable gives; setmetatable refuses
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    if (ref_slot) {
        // luaL_ref pops what it stores, so it gets a copy and the proxy stays on the stack as the
        // result.
        lua_pushvalue(L, -1);
        *ref_slot = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    return 1;
}

void check_script_proxy(lua_State* L) {
    // lua_rawequal compares identity without running any __eq metamethod.
    if (!lua_rawequal(L, 1, lua_upvalueindex(script_proxy_upvalue))) luaL_argerror(L, 1, "own proxy expected");
}

// Instances end outside any script call (and in destructors, which no error may leave).
void release_script_ref(int32_t& ref_slot) {
    // LUA_NOREF and LUA_REFNIL are negative, so only real references are unreferenced. The unref
    // runs under run_protected, so an error is reported instead of thrown.
    if (ref_slot >= 0)
        run_protected(
            [](lua_State* L, void* ref) {
                luaL_unref(L, LUA_REGISTRYINDEX, *static_cast<int32_t*>(ref));
                return 0;
            },
            &ref_slot);
    // After this, a second release does nothing, and the next push_script_proxy builds a fresh
    // proxy.
    ref_slot = LUA_NOREF;
}

// Instances and tile maps free the references of their proxies as they go.
[[maybe_unused]] static const bool frame_objects_release_refs = (set_script_ref_release(release_script_ref), true);
