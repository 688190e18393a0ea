#include <cmath>
#include <string>

#include <gmock/gmock.h>

#include "script/lua_host.h"
#include "script_fixture.h"

namespace {

// Describes every argument it receives as "type:value", nested tables in braces.
const char* describe_script = R"(
    local function describe(v)
        if type(v) == "table" then
            local parts = {}
            for i = 1, #v do parts[#parts + 1] = describe(v[i]) end
            return "{" .. table.concat(parts, ",") .. "}"
        elseif type(v) == "number" then
            if v ~= v then return "float:nan" end
            return math.type(v) .. ":" .. tostring(v)
        end
        return type(v) .. ":" .. tostring(v)
    end
    function describe_args(...)
        local n = select("#", ...)
        local out = {}
        for i = 1, n do out[i] = describe((select(i, ...))) end
        received = table.concat(out, " ")
        return n
    end
    function three_results() return 1, "x", nil end
    function mixed_results() return 2.5, "12", false, true, 3.0, "abc", 7 end
    function fails() error("boom") end
    function echo(v) return v end
)";

class LuaHostTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        run(describe_script);
    }
};

TEST_F(LuaHostTest, QueuedArgumentsArriveWithTheirLuaTypes) {
    begin_lua_arg_table();
    push_lua_arg_int(1);
    push_lua_arg_string("a");
    begin_lua_arg_table();
    push_lua_arg_bool(5);
    end_lua_arg_table();
    end_lua_arg_table();
    push_lua_arg_int(7);
    call_lua_function("describe_args");
    EXPECT_EQ(eval("received"), "{integer:1,string:a,{boolean:true}} integer:7");
    EXPECT_EQ(get_lua_result_int(1), 2);
    EXPECT_EQ(lua_args.count, 0u);

    // Whole numbers in the 32-bit range travel as integers; everything else as floats.
    push_lua_arg_number(3.0);
    push_lua_arg_number(-2147483648.0);
    push_lua_arg_number(2.5);
    push_lua_arg_number(4294967296.0);
    push_lua_arg_number(std::nan(""));
    push_lua_arg_double(3.0);
    push_lua_arg_bool(0);
    push_lua_arg_nil();
    push_lua_arg_string(RuntimeString());
    call_lua_function("describe_args");
    EXPECT_EQ(eval("received"),
              "integer:3 integer:-2147483648 float:2.5 float:4294967296.0 float:nan float:3.0 "
              "boolean:false nil:nil string:");
}

TEST_F(LuaHostTest, AnEmptyQueueCallsWithNoArguments) {
    EXPECT_EQ(flush_lua_args(lua_args), 0);
    call_lua_function("describe_args");
    EXPECT_EQ(get_lua_result_int(1), 0);
}

TEST_F(LuaHostTest, DeepAndUnbalancedTablesStayInsideTheQueue) {
    // Far deeper than the stack room a C function is promised; every level must arrive.
    for (int i = 0; i < 1000; ++i) begin_lua_arg_table();
    push_lua_arg_int(42);
    for (int i = 0; i < 1000; ++i) end_lua_arg_table();
    run("function depth(t) local d = 0 while type(t) == 'table' do d = d + 1 t = t[1] end return d, t end");
    call_lua_function("depth");
    EXPECT_EQ(get_lua_result_int(1), 1000);
    EXPECT_EQ(get_lua_result_int(2), 42);

    // A full queue drops what does not fit (here the table's close); the open table still ends.
    begin_lua_arg_table();
    for (uint32_t i = 1; i < lua_queue_capacity; ++i) push_lua_arg_string("s");
    push_lua_arg_string("dropped");
    end_lua_arg_table();
    EXPECT_EQ(lua_args.count, lua_queue_capacity);
    run("function count_args(...) local t = ... return select('#', ...), #t, t[#t] end");
    call_lua_function("count_args");
    EXPECT_EQ(get_lua_result_int(1), 1);
    EXPECT_EQ(get_lua_result_int(2), int(lua_queue_capacity) - 1);
    EXPECT_EQ(get_lua_result_string(3), "s");
}

TEST_F(LuaHostTest, ResultsAreReadByPositionUntilTheNextCall) {
    lua_State* L = script_state;
    int height = lua_gettop(L);
    call_lua_function("three_results");
    EXPECT_EQ(lua_result_count, 3);
    EXPECT_EQ(get_lua_result_int(1), 1);
    EXPECT_EQ(get_lua_result_string(2), "x");
    EXPECT_EQ(get_lua_result_string(3), "");
    // Past the results, or before the first, reads as nil.
    EXPECT_EQ(get_lua_result_int(4), 0);
    EXPECT_EQ(get_lua_result_string(0), "");
    EXPECT_EQ(get_lua_result_number(9), 0.0);

    call_lua_function("mixed_results");
    EXPECT_EQ(lua_gettop(L), height + 7);  // the previous three were popped first
    EXPECT_EQ(get_lua_result_int(1), 0);   // 2.5 is no integer
    EXPECT_EQ(get_lua_result_number(1), 2.5);
    EXPECT_EQ(get_lua_result_int(2), 12);
    EXPECT_EQ(get_lua_result_bool(3), 0);
    EXPECT_EQ(get_lua_result_bool(4), 1);
    EXPECT_EQ(get_lua_result_int(5), 3);
    EXPECT_EQ(get_lua_result_string(5), "3.0");
    EXPECT_EQ(get_lua_result_int(6), 0);
    EXPECT_EQ(get_lua_result_bool(7), 7);
    EXPECT_TRUE(shown_boxes().empty());
}

TEST_F(LuaHostTest, AScriptErrorShowsOneBoxAndTheGameGoesOn) {
    lua_State* L = script_state;
    int height = lua_gettop(L);
    push_lua_arg_string("left over");
    call_lua_function("fails");
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_THAT(shown_boxes()[0], testing::StartsWith("Lua error|Lua error: [string"));
    EXPECT_THAT(shown_boxes()[0], testing::EndsWith(": boom\nPlease report this to the developers."));
    EXPECT_EQ(lua_result_count, 0);
    EXPECT_EQ(lua_gettop(L), height);
    EXPECT_EQ(lua_args.count, 0u);

    push_lua_arg_int(5);
    call_lua_function("echo");
    EXPECT_EQ(get_lua_result_int(1), 5);
    EXPECT_EQ(shown_boxes().size(), 1u);
}

TEST_F(LuaHostTest, AMissingFunctionShowsTheNotNilBoxThenTheError) {
    call_lua_function("no_such_function");
    ASSERT_EQ(shown_boxes().size(), 2u);
    EXPECT_EQ(shown_boxes()[0], "Lua error|Lua error (notnil): invalid function\nPlease report this to the developers.");
    EXPECT_EQ(shown_boxes()[1], "Lua error|Lua error: attempt to call a nil value\nPlease report this to the developers.");
    EXPECT_EQ(lua_result_count, 0);
}

TEST_F(LuaHostTest, StringCallsLeaveTheStackAsTheyFoundIt) {
    lua_State* L = script_state;
    call_lua_function("three_results");  // results of an earlier call stay readable
    int height = lua_gettop(L);
    EXPECT_EQ(call_lua_function_get_string("three_results"), "1");
    EXPECT_EQ(call_lua_function_int_get_string("echo", 12), "12");
    EXPECT_EQ(call_lua_function_number_get_string("echo", 1.5), "1.5");
    EXPECT_EQ(call_lua_function_number_get_string("echo", 2), "2.0");
    run("function give_table() return {} end");
    EXPECT_EQ(call_lua_function_get_string("give_table"), "");
    EXPECT_EQ(call_lua_function_get_string("fails"), "");
    EXPECT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(lua_gettop(L), height);
    EXPECT_EQ(lua_result_count, 3);
    EXPECT_EQ(get_lua_result_string(2), "x");
}

TEST_F(LuaHostTest, TheStateHasOnlyTheChosenLibrariesAndNoNativeLoading) {
    for (const char* absent : {"io", "os", "coroutine", "utf8", "package.loadlib", "package.searchers[3]"})
        EXPECT_EQ(eval(absent), "nil") << absent;
    for (const char* present : {"table", "string", "math", "debug", "package", "package.searchers[2]"})
        EXPECT_NE(eval(present), "nil") << present;
    EXPECT_EQ(eval("type(platformtime())"), "number");
    EXPECT_EQ(eval("package.loaded.mmf == mmf and type(mmf.newObject)"), "function");
    EXPECT_EQ(eval("package.loaded.TileMap == TileMap and type(TileMap.new)"), "function");
    EXPECT_EQ(eval("collectgarbage('isrunning')"), "false");
}

TEST(FixedToStr, GivesTenBytesThatTellNumbersApart) {
    std::string a, b, c;
    lua_State* L = script_state;
    ASSERT_EQ(luaL_dostring(L, "return fixed_to_str(2^520), fixed_to_str(2^520), fixed_to_str(2^520 * 1.5)"), LUA_OK);
    a.assign(lua_tostring(L, -3), lua_rawlen(L, -3));
    b.assign(lua_tostring(L, -2), lua_rawlen(L, -2));
    c.assign(lua_tostring(L, -1), lua_rawlen(L, -1));
    lua_pop(L, 3);
    EXPECT_EQ(a.size(), 10u);
    EXPECT_EQ(a.substr(0, 2), "\x12\x34");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ScriptFileTest, DofileLoadfileAndRequireOpenThroughTheGameFolder) {
    write("Data/first.lua", "#!shebang line\nfirst_ran = (first_ran or 0) + 1\nreturn 'one', 'two'");
    write("Data/mods/helper.lua", "return { name = 'helper' }");
    run(R"(
        a, b = dofile("Data\\first.lua")
        again = dofile("data/FIRST.lua")  -- the game's data ignores case
        chunk = loadfile("Data/first.lua")
        missing, message = loadfile("Data/none.lua")
        package.path = "Data/mods/?.lua"
        helper = require("helper")
        ok, err = pcall(require, "absent")
    )");
    EXPECT_EQ(eval("first_ran"), "2");
    EXPECT_EQ(eval("again"), "one");
    EXPECT_EQ(eval("a .. b"), "onetwo");
    EXPECT_EQ(eval("type(chunk)"), "function");
    EXPECT_EQ(eval("missing"), "nil");
    EXPECT_THAT(eval("message"), testing::HasSubstr("cannot open Data/none.lua"));
    EXPECT_EQ(eval("helper.name"), "helper");
    EXPECT_EQ(eval("ok"), "false");
    EXPECT_THAT(eval("err"), testing::HasSubstr("no file 'Data/mods/absent.lua'"));
    EXPECT_THAT(eval("err"), testing::Not(testing::HasSubstr(".so")));
}

// A binary chunk can be crafted to break the interpreter: every way of loading refuses one with
// the normal load error, while text loads as before.
TEST_F(ScriptFileTest, ChunksLoadAsTextOnly) {
    run("binary = string.dump(function() return 'ran' end)");
    lua_getglobal(script_state, "binary");
    size_t size = 0;
    const char* bytes = lua_tolstring(script_state, -1, &size);
    write("Data/compiled.lua", std::string(bytes, size));
    lua_pop(script_state, 1);
    run(R"(
        function refusal(ok, err) return tostring(ok) .. ': ' .. tostring(err) end
        from_string = refusal(load(binary))
        asked_binary = refusal(load(binary, 'x', 'b'))
        asked_both = refusal(load(binary, 'x', 'bt'))
        local parts = {binary}
        from_reader = refusal(load(function() return table.remove(parts, 1) end))
        from_file = refusal(loadfile('Data/compiled.lua'))
        from_file_binary = refusal(loadfile('Data/compiled.lua', 'b'))
        from_dofile = refusal(pcall(dofile, 'Data/compiled.lua'))
        package.path = 'Data/?.lua'
        from_require = refusal(pcall(require, 'compiled'))
    )");
    for (const char* way : {"from_string", "asked_binary", "asked_both", "from_reader", "from_file",
                            "from_file_binary", "from_dofile", "from_require"}) {
        EXPECT_THAT(eval(way), testing::MatchesRegex("(nil|false): .*attempt to load a binary chunk.*")) << way;
    }

    EXPECT_EQ(eval("load('return type(print)')()"), "function");  // no env given: the globals
    EXPECT_EQ(eval("load('return x', 'c', 't', {x = 7})()"), "7");
    EXPECT_EQ(eval("select(2, load('return 1', 'c', 'b'))"), "attempt to load a text chunk (mode is '')");
    write("Data/text.lua", "return 'text'");
    EXPECT_EQ(eval("dofile('Data/text.lua') .. loadfile('Data/text.lua', 'bt')()"), "texttext");
}

}  // namespace
