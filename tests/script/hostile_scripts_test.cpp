// Scripts are outside input. Each hostile script here must end in a reported script error (the
// "Lua error" box and log line) and leave the game able to go on: never a crash or an abort.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "objects/tile_map.h"
#include "platform/log.h"
#include "runtime/fixed_value.h"
#include "script/lua_host.h"
#include "script_fixture.h"
#include "support/runtime_fixture.h"
#include "support/stdout_capture.h"

namespace {

class HostileScriptTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        frame_.with_layers(1);
        unit_ = frame_.add(10, 20, 5, 0);
        unit_->create_variables();
        map_.emplace(0, 0, 2);
        map_->add_layer(4, 3);
        map_->add_layer(2, 2);
        set_number("unit_handle", object_to_fixed(unit_));
        set_number("other_handle", object_to_fixed(frame_.add(30, 40, 6, 0)));
        set_number("map_handle", object_to_fixed(&*map_));
        run(R"(
            p = mmf.newObject(unit_handle)
            q = mmf.newObject(other_handle)
            tm = TileMap.new(map_handle)
            layer, other_layer, missing = tm[0], tm[1], tm[9]
            function still_here() return 'here' end
        )");
    }

    void TearDown() override {
        // The state outlives the test: put back what the scripts here replace.
        lua_State* L = script_state;
        lua_pushglobaltable(L);
        lua_pushnil(L);
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
        lua_pushliteral(L, "");
        lua_getmetatable(L, -1);
        lua_getglobal(L, "string");
        lua_setfield(L, -2, "__index");
        lua_pop(L, 2);
        ScriptTest::TearDown();
    }

    static void set_number(const char* name, double value) {
        lua_pushnumber(script_state, value);
        lua_setglobal(script_state, name);
    }

    // Runs the script as the body of a script function that the game calls, and expects one
    // reported error that holds `error`; then a call of another function still works.
    static void expect_reported(const std::string& script, const std::string& error) {
        shown_boxes().clear();
        run(("function hostile() " + script + "\nend").c_str());
        call_lua_function("hostile");
        ASSERT_EQ(shown_boxes().size(), 1u) << script;
        EXPECT_THAT(shown_boxes()[0], testing::StartsWith("Lua error|Lua error: ")) << script;
        EXPECT_THAT(shown_boxes()[0], testing::HasSubstr(error)) << script;
        call_lua_function("still_here");
        EXPECT_EQ(get_lua_result_string(1), "here") << script;
        EXPECT_EQ(shown_boxes().size(), 1u) << script;
    }

    TestFrame frame_;
    TestObject* unit_ = nullptr;
    std::optional<TileMap> map_;
};

TEST_F(HostileScriptTest, ProxyFunctionsTakeNothingButTheirOwnProxy) {
    // A script cannot take a metamethod from a proxy's metatable, but a message handler can still
    // reach a running one (debug.getinfo of the level that raised): each checks what it is given.
    struct Proxy {
        const char* proxy;  // an expression giving the proxy
        const char* other;  // another proxy of the same kind
        const char* key;
    } proxies[] = {
        {"p", "q", "'mine'"},  // a key that an object proxy stores in its own table
        {"p", "q", "'x'"},
        {"p.values", "q.values", "1"},
        {"p.strings", "q.strings", "1"},
        {"p.flags", "q.flags", "1"},
        {"tm", "TileMap.new(map_handle)", "0"},
        {"layer", "other_layer", "'get_x'"},
        {"missing", "tm[8]", "'get_x'"},
    };
    lua_State* L = script_state;
    for (const Proxy& proxy : proxies) {
        ASSERT_EQ(luaL_dostring(L, (std::string("return ") + proxy.proxy).c_str()), LUA_OK);
        ASSERT_TRUE(lua_getmetatable(L, -1));
        lua_getfield(L, -1, "__index");
        lua_setglobal(L, "index");
        lua_getfield(L, -1, "__newindex");
        lua_setglobal(L, "newindex");
        lua_pop(L, 2);
        const std::string other = proxy.other;
        for (const std::string& self : {std::string("5"), std::string("'text'"), std::string("nil"), other,
                                        std::string("{}")}) {
            expect_reported("return index(" + self + ", " + proxy.key + ")", "own proxy expected");
            expect_reported("newindex(" + self + ", " + proxy.key + ", 1)", "own proxy expected");
        }
    }
    // The layer's methods are called on their layer proxy.
    for (const char* method : {"get_x", "get_y", "set", "unset"})
        for (const char* self : {"5", "nil", "other_layer", "{}"})
            expect_reported(std::string("layer.") + method + "(" + self + ", 0, 0, 1, 1)", "own proxy expected");

    EXPECT_EQ(eval("rawget(q, 'mine')"), "nil");
    EXPECT_EQ(unit_->get_x(), 10);
    EXPECT_EQ(unit_->variables->values[0], 0.0);
    EXPECT_EQ(map_->get_tile(0, 0, 0), -1);
    EXPECT_EQ(map_->get_tile(1, 0, 0), -1);
}

TEST_F(HostileScriptTest, HostileScriptsEndInAReportedError) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        // The proxies' metatables are not handed out, nor can they be replaced.
        {"getmetatable(p).__newindex(5, 'mine', 1)", "attempt to call a nil value (field '__newindex')"},
        {"getmetatable(layer).__index('text', 'get_x')", "attempt to call a nil value (field '__index')"},
        {"setmetatable(tm, {})", "cannot change a protected metatable"},
        // The debug library keeps only what reads; the rest is not there by any name.
        {"debug.setlocal(1, 1, nil)", "attempt to call a nil value (field 'setlocal')"},
        {"debug.getlocal(1, 1)", "attempt to call a nil value (field 'getlocal')"},
        {"debug.setupvalue(still_here, 1, nil)", "attempt to call a nil value (field 'setupvalue')"},
        {"debug.upvaluejoin(still_here, 1, hostile, 1)", "attempt to call a nil value (field 'upvaluejoin')"},
        {"debug.setuservalue(nil, nil)", "attempt to call a nil value (field 'setuservalue')"},
        {"debug.getregistry()", "attempt to call a nil value (field 'getregistry')"},
        {"debug.getmetatable(p)", "attempt to call a nil value (field 'getmetatable')"},
        {"debug.setmetatable(p, nil)", "attempt to call a nil value (field 'setmetatable')"},
        {"debug.sethook(print, 'l')", "attempt to call a nil value (field 'sethook')"},
        {"debug.debug()", "attempt to call a nil value (field 'debug')"},
        {"package.loaded.debug.setlocal(1, 1, nil)", "attempt to call a nil value (field 'setlocal')"},
        {"require('debug').getregistry()", "attempt to call a nil value (field 'getregistry')"},
        // A C function's slot cleared below a script's function, then collected.
        {"string.gsub(string.rep('a', 100), 'a', function() debug.setlocal(2, 1, nil) collectgarbage() end)",
         "attempt to call a nil value (field 'setlocal')"},
        // Errors raised where scripts hook into the interpreter.
        {"setmetatable({}, {__gc = function() error('from a finaliser') end}) collectgarbage()",
         "error in __gc metamethod"},
        {"getmetatable('').__index = function() error('no string methods') end return ('x'):upper()",
         "no string methods"},
        // Error values that are not strings: a number's text, a stand-in for the others (no
        // script code runs while the error is reported).
        {"error(42)", "Lua error: 42\n"},
        {"error(setmetatable({}, {__tostring = function() error('reported twice') end}))",
         "Lua error: (error object is a table value)\n"},
    };
    for (const Case& c : cases) expect_reported(c.script, c.error);
}

TEST_F(HostileScriptTest, TheGamesProtectedEntryRefusesCallsFromScripts) {
    // While the game fetches a function by name, the globals' metamethods run above the function
    // through which it enters Lua, where debug.getinfo finds it.
    run(R"(setmetatable(_G, {__index = function()
        setmetatable(_G, nil)
        entry = debug.getinfo(2, 'f').func
        return function() end
    end}))");
    call_lua_function("fetched_through_index");
    ASSERT_EQ(eval("type(entry)"), "function");
    EXPECT_TRUE(shown_boxes().empty());
    expect_reported("entry(5)", "not callable from scripts");
    expect_reported("entry(select(2, debug.getupvalue(p.moveToFront, 1)))", "not callable from scripts");

    // A finaliser that collectgarbage runs finds below it the function that runs the collection.
    // Called by a script with option 1 it would restart the state's own collector.
    run("setmetatable({}, {__gc = function() below = debug.getinfo(2, 'f').func end}) collectgarbage()");
    ASSERT_EQ(eval("type(below)"), "function");
    EXPECT_EQ(eval("below ~= collectgarbage"), "true");
    expect_reported("below(1, 0)", "not callable from scripts");
    EXPECT_EQ(eval("collectgarbage('isrunning')"), "false");
}

// A handle is any number: what names no instance (of the kind asked for) gives nil.
TEST_F(HostileScriptTest, LibraryFunctionsTakeAnyValueAsAHandle) {
    for (const char* value : {"", "nil", "{}", "true", "print", "p", "'1e300'", "2^600", "-unit_handle"}) {
        EXPECT_EQ(eval(std::string("mmf.newObject(") + value + ")"), "nil") << value;
        EXPECT_EQ(eval(std::string("TileMap.new(") + value + ")"), "nil") << value;
    }
    EXPECT_EQ(eval("TileMap.new(unit_handle)"), "nil");
    EXPECT_EQ(eval("mmf.newObject(map_handle) ~= nil and TileMap.new(string.format('%.17g', map_handle)) ~= nil"), "true");
    EXPECT_TRUE(shown_boxes().empty());
}

TEST_F(HostileScriptTest, AnErrorOfTheGlobalsTableIsReportedAtEachEntry) {
    // Fetching a function by name runs the globals' metamethods before the script's protected call.
    run(R"(setmetatable(_G, {
        __index = function(_, name) error('no global ' .. name) end,
        __newindex = function(_, name) error('no new global ' .. name) end,
    }))");
    struct Entry {
        const char* what;
        void (*enter)();
        const char* error;
    } entries[] = {
        {"call", [] { call_lua_function("absent"); }, "no global absent"},
        {"call with arguments",
         [] {
             push_lua_arg_string("queued");
             call_lua_function("absent");
         },
         "no global absent"},
        {"string call", [] { EXPECT_EQ(call_lua_function_get_string("absent"), ""); }, "no global absent"},
        {"int string call", [] { EXPECT_EQ(call_lua_function_int_get_string("absent", 1), ""); }, "no global absent"},
        {"number string call", [] { EXPECT_EQ(call_lua_function_number_get_string("absent", 1.5), ""); },
         "no global absent"},
        {"registration", [] { register_lua_function("MF_absent", [](lua_State*) { return 0; }); },
         "no new global MF_absent"},
    };
    StdoutCapture capture;
    LogEnabledScope log_on;
    for (const Entry& entry : entries) {
        shown_boxes().clear();
        int height = lua_gettop(script_state);
        entry.enter();
        ASSERT_EQ(shown_boxes().size(), 1u) << entry.what;
        EXPECT_THAT(shown_boxes()[0], testing::HasSubstr(entry.error)) << entry.what;
        EXPECT_EQ(lua_gettop(script_state), height) << entry.what;
        EXPECT_EQ(lua_result_count, 0) << entry.what;
        EXPECT_EQ(lua_args.count, 0u) << entry.what;
    }
    log_flush();
    EXPECT_THAT(capture.text(), testing::HasSubstr("Lua error: [string \"setmetatable(_G, {...\"]:2: no global absent\n"));
    call_lua_function("still_here");
    EXPECT_EQ(get_lua_result_string(1), "here");
}

// Lets the state's allocator refuse every block above a size, as an exhausted heap would.
class AllocationLimit {
public:
    explicit AllocationLimit(size_t limit) : limit_(limit) {
        real_ = lua_getallocf(script_state, &real_data_);
        lua_setallocf(script_state, refuse_large, this);
    }
    ~AllocationLimit() { lua_setallocf(script_state, real_, real_data_); }

private:
    static void* refuse_large(void* data, void* block, size_t old_size, size_t new_size) {
        auto* self = static_cast<AllocationLimit*>(data);
        if (new_size > self->limit_) return nullptr;
        return self->real_(self->real_data_, block, old_size, new_size);
    }
    size_t limit_;
    lua_Alloc real_;
    void* real_data_ = nullptr;
};

TEST_F(HostileScriptTest, MemoryErrorsOutsideScriptsAreReported) {
    run("function echo(...) return ... end");
    const RuntimeString large(std::string(1 << 20, 'x'));
    {
        AllocationLimit limit(1 << 19);
        push_lua_arg_int(1);
        push_lua_arg_string(large);
        push_lua_arg_string("after");
        call_lua_function("echo");
    }
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0], "Lua error|Lua error: not enough memory\nPlease report this to the developers.");
    EXPECT_EQ(lua_result_count, 0);
    EXPECT_EQ(lua_args.count, 0u);

    // A number result read as text is made into a string.
    run("function float() return 2.5 end");
    call_lua_function("float");
    {
        AllocationLimit limit(0);
        EXPECT_EQ(get_lua_result_string(1), "");
    }
    EXPECT_EQ(shown_boxes().size(), 2u);
    EXPECT_EQ(get_lua_result_string(1), "2.5");

    push_lua_arg_string(large);
    call_lua_function("echo");
    EXPECT_EQ(get_lua_result_string(1).size(), large.size());
    EXPECT_EQ(shown_boxes().size(), 2u);
}

}  // namespace
