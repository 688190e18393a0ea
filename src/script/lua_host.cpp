// The Lua state, its set-up, calls into script functions by name, result and argument
// readers, and the reporting of script errors.
#include "script/lua_host.h"

#include "platform/log.h"
#include "platform/message_box.h"
#include "script/lua_callbacks.h"
#include "script/script_files.h"

lua_State* script_state;
int32_t lua_result_count;

namespace {

const char* const error_suffix = "\nPlease report this to the developers.";

void show_error(const char* prefix, const char* text) {
    RuntimeString message(prefix);
    string_append(message, text);
    string_append(message, error_suffix);
    lua_error_box("Lua error", message.c_str());
}

// Scripts may not load native code: no package.loadlib, and of the module searchers only the
// preload table and the Lua-file searcher stay.
void remove_native_loading(lua_State* L) {
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_createtable(L, 2, 0);
    lua_getfield(L, -2, "searchers");
    lua_rawgeti(L, -1, 1);  // the preload searcher
    lua_rawseti(L, -3, 1);
    lua_pop(L, 1);
    lua_pushvalue(L, -2);  // the package table, which the Lua searcher reads its path from
    lua_pushcclosure(L, lua_file_searcher, 1);
    lua_rawseti(L, -2, 2);
    lua_setfield(L, -2, "searchers");
    lua_pop(L, 1);
}

// The converters of the readers. Index 0 stands for a value that is not there: it reads as nil.

// The value as a RuntimeString when it is a string or a number (a number slot becomes a string).
RuntimeString to_runtime_string(lua_State* L, int idx) {
    size_t length = 0;
    const char* text = idx ? lua_tolstring(L, idx, &length) : nullptr;
    return text ? RuntimeString(std::string_view(text, length)) : RuntimeString();
}

// Stack index of result i of the last call (relative to the top), or 0 when there is none.
int result_index(int i) { return i >= 1 && i <= lua_result_count ? i - lua_result_count - 1 : 0; }

int32_t to_int(lua_State* L, int idx) {
    int isnum = 0;
    lua_Integer value = idx ? lua_tointegerx(L, idx, &isnum) : 0;
    return isnum ? int32_t(uint32_t(uint64_t(value))) : 0;  // the low 32 bits
}

int32_t to_bool_or_int(lua_State* L, int idx) {
    if (idx && lua_type(L, idx) == LUA_TBOOLEAN) return lua_toboolean(L, idx);
    return to_int(L, idx);
}

double to_number(lua_State* L, int idx) { return idx ? lua_tonumberx(L, idx, nullptr) : 0; }

// Argument n of the running callback, or 0 when the callback was given fewer.
int arg_index(int n) { return n >= 1 && n <= lua_gettop(script_state) ? n : 0; }

template <typename Push>
RuntimeString call_for_string(const RuntimeString& name, int nargs, Push push) {
    lua_State* L = script_state;
    int height = lua_gettop(L);
    lua_getglobal(L, name.c_str());
    check_lua_callable("invalid function");
    push(L);
    int status = lua_pcall(L, nargs, 1, 0);
    RuntimeString result;
    if (status != LUA_OK)
        report_lua_error(status);
    else
        result = to_runtime_string(L, -1);
    lua_settop(L, height);
    return result;
}

void show_script_message_box(const char* title, const char* text) {
    show_message_box(title, text, nullptr, "error", 1);
}

// Made before main, so that the scripts' libraries exist before anything can call them.
struct StateOpener {
    StateOpener() { open_lua_state(); }
} state_opener;

}  // namespace

void (*lua_error_box)(const char* title, const char* text) = show_script_message_box;

void open_lua_state() {
    if (script_state) return;
    lua_State* L = luaL_newstate();
    script_state = L;
    static const luaL_Reg libraries[] = {
        {"_G", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    remove_native_loading(L);
    route_script_file_loading(L);
    open_script_libraries(L);
    lua_gc(L, LUA_GCSTOP, 0);  // the game thread collects between updates (collect_script_garbage)
}

void register_lua_function(const RuntimeString& name, lua_CFunction function) {
    lua_pushcfunction(script_state, function);
    lua_setglobal(script_state, name.c_str());
}

void report_lua_error(int status) {
    if (status == LUA_OK) return;
    lua_State* L = script_state;
    int top = lua_gettop(L);
    const char* text = lua_tostring(L, -1);
    if (!text) text = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, -1));
    show_error("Lua error: ", text);
    log_line("Lua error: ", text);
    lua_settop(L, top - 1);
}

void check_lua_callable(const char* text) {
    lua_State* L = script_state;
    if (lua_gettop(L) > 0 && !lua_isnil(L, -1)) return;
    show_error("Lua error (notnil): ", text);
    log_line("Lua error: ", text);
}

void call_lua_function(const RuntimeString& name) {
    lua_State* L = script_state;
    lua_pop(L, lua_result_count);
    lua_result_count = 0;
    int height = lua_gettop(L);
    lua_getglobal(L, name.c_str());
    check_lua_callable("invalid function");
    int nargs = flush_lua_args(lua_args);
    report_lua_error(lua_pcall(L, nargs, LUA_MULTRET, 0));
    lua_result_count = lua_gettop(L) - height;
}

RuntimeString call_lua_function_get_string(const RuntimeString& name) {
    return call_for_string(name, 0, [](lua_State*) {});
}

RuntimeString call_lua_function_int_get_string(const RuntimeString& name, int32_t value) {
    return call_for_string(name, 1, [value](lua_State* L) { lua_pushinteger(L, value); });
}

RuntimeString call_lua_function_number_get_string(const RuntimeString& name, double value) {
    return call_for_string(name, 1, [value](lua_State* L) { lua_pushnumber(L, value); });
}

int32_t get_lua_result_int(int i) { return to_int(script_state, result_index(i)); }
int32_t get_lua_result_bool(int i) { return to_bool_or_int(script_state, result_index(i)); }
double get_lua_result_number(int i) { return to_number(script_state, result_index(i)); }
RuntimeString get_lua_result_string(int i) { return to_runtime_string(script_state, result_index(i)); }

int32_t get_lua_arg_int(int n) { return to_bool_or_int(script_state, arg_index(n)); }
double get_lua_arg_number(int n) { return to_number(script_state, arg_index(n)); }

int32_t get_lua_arg_number_as_int(int n) { return truncate_to_int32(get_lua_arg_number(n)); }

RuntimeString get_lua_arg_string(int n) {
    lua_State* L = script_state;
    if (arg_index(n) && lua_type(L, n) == LUA_TBOOLEAN) return RuntimeString(lua_toboolean(L, n) ? "1" : "0");
    size_t length = 0;
    const char* text = luaL_checklstring(L, n, &length);  // raises the argument error for others
    return RuntimeString(std::string_view(text, length));
}

RuntimeString get_print_str() {
    log_line("Lua get_print_str: ");
    return RuntimeString();
}
