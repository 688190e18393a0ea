// The Lua state, its set-up, calls into script functions by name, result and argument
// readers, and the reporting of script errors.
#include "script/lua_host.h"

#include <iterator>
#include <utility>

#include "platform/log.h"
#include "platform/message_box.h"
#include "script/lua_callbacks.h"
#include "script/script_collection.h"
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

void report_error_text(const char* text) {
    show_error("Lua error: ", text);
    log_line("Lua error: ", text);
}

// The text of the error value (argument 1): a number's text and the stand-in for other values are
// new strings, so this runs under a protected call of its own.
int error_text(lua_State* L) {
    if (!lua_tostring(L, 1)) lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    return 1;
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

// The body and context of the protected call that run_protected is starting, from lua_pcall until
// start_protected_run takes them.
struct ProtectedRun {
    ProtectedBody body;
    void* context;
};
const ProtectedRun* starting_run;

// The function under every protected run. Its last argument is the run's own address, which no
// script can make or see. Scripts can reach the function (debug.getinfo of a level below them) and
// call it; it refuses them, so a body and its context never come from a Lua value.
int start_protected_run(lua_State* L) {
    const ProtectedRun* run = starting_run;
    if (!run || lua_gettop(L) < 1 || lua_touserdata(L, -1) != run) return luaL_error(L, "not callable from scripts");
    starting_run = nullptr;
    lua_pop(L, 1);
    return run->body(L, run->context);
}

// Scripts keep the debug functions that only read. The others write a stack slot, an upvalue, a
// metatable, a hook or a user value, or hand out a stack slot, the registry or a metatable (a
// proxy's among them): each lets a script break the interpreter's memory or the host's.
// debug.debug reads standard input and blocks.
void keep_reading_debug_functions(lua_State* L) {
    static const char* const kept[] = {"traceback", "getinfo", "getupvalue", "upvalueid", "getuservalue", "gethook"};
    lua_getglobal(L, LUA_DBLIBNAME);
    lua_createtable(L, 0, int(std::size(kept)));
    for (const char* name : kept) {
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, LUA_DBLIBNAME);
    lua_pop(L, 1);
    lua_setglobal(L, LUA_DBLIBNAME);
    lua_pop(L, 1);
}

int open_libraries(lua_State* L, void*) {
    static const luaL_Reg libraries[] = {
        {"_G", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug},
    };
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    open_collection_control(L);
    keep_reading_debug_functions(L);
    remove_native_loading(L);
    route_script_file_loading(L);
    open_script_libraries(L);
    return 0;
}

// The converters of the readers. Index 0 stands for a value that is not there: it reads as nil.

// The value as a RuntimeString when it is a string or a number. A number's text is a new string
// (and the slot becomes it): only under a protected call.
RuntimeString to_runtime_string(lua_State* L, int idx) {
    size_t length = 0;
    const char* text = idx ? lua_tolstring(L, idx, &length) : nullptr;
    return text ? RuntimeString(std::string_view(text, length)) : RuntimeString();
}

// As to_runtime_string, outside any protected call: a number's text is made under one, from the
// number (the slot stays as it is).
RuntimeString read_string(lua_State* L, int idx) {
    if (!idx || lua_type(L, idx) != LUA_TNUMBER) return to_runtime_string(L, idx);
    struct Number {
        bool is_integer;
        lua_Integer integer;
        lua_Number number;
        RuntimeString text;
    } number{lua_isinteger(L, idx) != 0, lua_tointeger(L, idx), lua_tonumber(L, idx), {}};
    run_protected(
        [](lua_State* L, void* context) {
            auto& number = *static_cast<Number*>(context);
            if (number.is_integer)
                lua_pushinteger(L, number.integer);
            else
                lua_pushnumber(L, number.number);
            number.text = to_runtime_string(L, -1);
            return 0;
        },
        &number);
    return number.text;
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

// Pushes the global of that name, then (through push) its arguments. Fetching it runs the
// globals' metamethods and the arguments are new values: this runs under a protected call, and
// is false (reported) when it failed. The call itself is the caller's lua_pcall.
template <typename Push>
bool push_function_and_arguments(const RuntimeString& name, Push push) {
    struct Call {
        const RuntimeString& name;
        Push& push;
    } call{name, push};
    return run_protected(
        [](lua_State* L, void* context) {
            auto& call = *static_cast<Call*>(context);
            lua_getglobal(L, call.name.c_str());
            check_lua_callable("invalid function");
            call.push(L);
            return lua_gettop(L);
        },
        &call, 0, LUA_MULTRET);
}

template <typename Push>
RuntimeString call_for_string(const RuntimeString& name, Push push) {
    lua_State* L = script_state;
    int height = lua_gettop(L);
    RuntimeString result;
    if (push_function_and_arguments(name, push)) {
        int status = lua_pcall(L, lua_gettop(L) - height - 1, 1, 0);
        if (status != LUA_OK)
            report_lua_error(status);
        else
            result = read_string(L, -1);
    }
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
    lua_State* L = new_script_state();
    if (!L) return;  // out of memory before main: nothing to run scripts in
    lua_gc(L, LUA_GCSTOP, 0);  // the collection goes at the scripts' pace (script_collection.h)
    script_state = L;
    run_protected(open_libraries, nullptr);
}

void register_lua_function(const RuntimeString& name, lua_CFunction function) {
    struct Registration {
        const RuntimeString& name;
        lua_CFunction function;
    } registration{name, function};
    run_protected(
        [](lua_State* L, void* context) {
            auto& registration = *static_cast<Registration*>(context);
            lua_pushcfunction(L, registration.function);
            lua_setglobal(L, registration.name.c_str());  // the globals' __newindex may run
            return 0;
        },
        &registration);
}

bool run_protected(ProtectedBody body, void* context, int nargs, int nresults) {
    lua_State* L = script_state;
    if (!lua_checkstack(L, 2)) {
        lua_pop(L, nargs);
        report_error_text("not enough memory");
        return false;
    }
    ProtectedRun run{body, context};
    lua_pushcfunction(L, start_protected_run);
    if (nargs > 0) lua_insert(L, -nargs - 1);
    lua_pushlightuserdata(L, &run);
    // A run that starts while another is starting gives that one back.
    const ProtectedRun* outer = std::exchange(starting_run, &run);
    int status = lua_pcall(L, nargs + 1, nresults, 0);
    starting_run = outer;  // also when the call failed before it began
    if (status == LUA_OK) return true;
    report_lua_error(status);
    return false;
}

void report_lua_error(int status) {
    if (status == LUA_OK) return;
    lua_State* L = script_state;
    int top = lua_gettop(L);
    // A string error (memory errors among them) is shown as it is, without making anything new.
    const char* text = lua_type(L, top) == LUA_TSTRING ? lua_tostring(L, top) : nullptr;
    if (!text && lua_checkstack(L, 2)) {
        lua_pushcfunction(L, error_text);
        lua_pushvalue(L, top);
        lua_pcall(L, 1, 1, 0);  // when this fails too, its own error (a string) is shown
        text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    }
    report_error_text(text ? text : "not enough memory");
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
    // Taken out first: fetching the function may run script code (the globals' metamethods).
    TakenLuaItems arguments(lua_args);
    if (!push_function_and_arguments(name, [&arguments](lua_State*) { arguments.push(); })) return;
    report_lua_error(lua_pcall(L, lua_gettop(L) - height - 1, LUA_MULTRET, 0));
    lua_result_count = lua_gettop(L) - height;
}

RuntimeString call_lua_function_get_string(const RuntimeString& name) {
    return call_for_string(name, [](lua_State*) {});
}

RuntimeString call_lua_function_int_get_string(const RuntimeString& name, int32_t value) {
    return call_for_string(name, [value](lua_State* L) { lua_pushinteger(L, value); });
}

RuntimeString call_lua_function_number_get_string(const RuntimeString& name, double value) {
    return call_for_string(name, [value](lua_State* L) { lua_pushnumber(L, value); });
}

int32_t get_lua_result_int(int i) { return to_int(script_state, result_index(i)); }
int32_t get_lua_result_bool(int i) { return to_bool_or_int(script_state, result_index(i)); }
double get_lua_result_number(int i) { return to_number(script_state, result_index(i)); }
RuntimeString get_lua_result_string(int i) { return read_string(script_state, result_index(i)); }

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
