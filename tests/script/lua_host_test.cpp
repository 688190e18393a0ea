#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <gmock/gmock.h>

#include "platform/log.h"
#include "script/lua_host.h"
#include "script_fixture.h"
#include "support/stdout_capture.h"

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

// The state's own collector as the state is first made, before anything (a test, a step) could
// stop it: no allocation may collect from the start.
const bool collector_ran_at_start = (open_lua_state(), lua_gc(script_state, LUA_GCISRUNNING, 0) != 0);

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
    push_lua_arg_bool(256);
    push_lua_arg_nil();
    push_lua_arg_string(RuntimeString());
    call_lua_function("describe_args");
    EXPECT_EQ(eval("received"),
              "integer:3 integer:-2147483648 float:2.5 float:4294967296.0 float:nan float:3.0 "
              "boolean:false boolean:true nil:nil string:");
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

    // As many tables left open as there are items: each level needs its counter.
    for (int i = 0; i < 16; ++i) begin_lua_arg_table();
    call_lua_function("depth");
    EXPECT_EQ(get_lua_result_int(1), 16);

    // A close without its open is dropped; what follows stays a top-level value.
    end_lua_arg_table();
    push_lua_arg_int(7);
    call_lua_function("describe_args");
    EXPECT_EQ(eval("received"), "integer:7");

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
    lua_pushliteral(L, "below the results");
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

    // An integer beyond 32 bits gives its low 32 bits.
    run("function wide() return (1 << 32) + 5, -(1 << 31) - 1, 2^32 + 6 end");
    call_lua_function("wide");
    EXPECT_EQ(get_lua_result_int(1), 5);
    EXPECT_EQ(get_lua_result_int(2), 2147483647);
    EXPECT_EQ(get_lua_result_int(3), 6);
    EXPECT_EQ(get_lua_result_string(0), "");
    EXPECT_TRUE(shown_boxes().empty());
    lua_settop(L, height - 1);
    lua_result_count = 0;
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
    StdoutCapture capture;
    {
        LogEnabledScope log_on;
        call_lua_function("no_such_function");
        log_flush();
    }
    EXPECT_EQ(capture.text(), "Lua error: invalid function\nLua error: attempt to call a nil value\n");
    ASSERT_EQ(shown_boxes().size(), 2u);
    EXPECT_EQ(shown_boxes()[0], "Lua error|Lua error (notnil): invalid function\nPlease report this to the developers.");
    EXPECT_EQ(shown_boxes()[1], "Lua error|Lua error: attempt to call a nil value\nPlease report this to the developers.");
    EXPECT_EQ(lua_result_count, 0);
}

// A line a script prints reaches standard output whole, however the program log's writer (a
// thread of its own, writing to the same output) falls between the pieces of the line: short
// lines, and lines longer than the output's buffer, which the C stream writes in parts.
TEST_F(LuaHostTest, PrintedLinesStayWholeAmongLogLines) {
    for (auto [count, width] : {std::pair{20000, 0}, std::pair{2000, 10000}}) {
        const std::string padding(size_t(width), 'x');
        StdoutCapture capture;
        {
            LogEnabledScope log_on;
            std::atomic<bool> printing = true;
            std::thread logger([&] {
                while (printing) {
                    log_line("log line");
                    std::this_thread::sleep_for(std::chrono::microseconds(10));
                }
            });
            run(("for i = 1, " + std::to_string(count) + " do print('game:', i, ('x'):rep(" + std::to_string(width) +
                 ")) end")
                    .c_str());
            printing = false;
            logger.join();
            log_flush();
        }
        std::istringstream lines(capture.text());
        int printed = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line == "log line") continue;
            ASSERT_EQ(line, "game:\t" + std::to_string(printed + 1) + "\t" + padding) << width;
            ++printed;
        }
        EXPECT_EQ(printed, count) << width;
    }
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
    EXPECT_FALSE(collector_ran_at_start);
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
    // A byte-order mark and a first '#' line are skipped; the line numbers stay the file's.
    write("Data/marked.lua", "\xEF\xBB\xBF#!first line\nreturn debug.getinfo(1, 'l').currentline");
    write("Data/env.lua", "return x");
    write("Data/mods/where.lua", "return (select(2, ...))");  // what the searcher hands the module
    run(R"(
        a, b = dofile("Data\\first.lua")
        again = dofile("data/FIRST.lua")  -- the game's data ignores case
        chunk = loadfile("Data/first.lua")
        missing, message = loadfile("Data/none.lua")
        package.path = "Data/mods/?.lua"
        helper = require("helper")
        ok, err = pcall(require, "absent")
        package.path = "Data/?.lua"
        where = require("mods.where")
    )");
    EXPECT_EQ(eval("dofile('Data/marked.lua', 'no result')"), "2");  // arguments past the name are dropped
    EXPECT_EQ(eval("loadfile('Data/env.lua', 't', {x = 7})()"), "7");
    EXPECT_EQ(eval("where"), "Data/mods/where.lua");
    EXPECT_EQ(eval("package.searchpath('mods.helper', 'Data/?.lua', '.', '\\\\')"), "Data/mods\\helper.lua");
    EXPECT_EQ(eval("package.searchpath('helper', ';;Data/mods/?.lua')"), "Data/mods/helper.lua");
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
    EXPECT_EQ(eval("select(2, load('x x'))"), "[string \"x x\"]:1: syntax error near 'x'");
    run("local parts = {'return ', '4', '2'} from_pieces = load(function() return table.remove(parts, 1) end)()");
    EXPECT_EQ(eval("from_pieces"), "42");
    EXPECT_EQ(eval("select(2, load('return 1', 'c', 'b'))"), "attempt to load a text chunk (mode is '')");
    write("Data/text.lua", "return 'text'");
    EXPECT_EQ(eval("dofile('Data/text.lua') .. loadfile('Data/text.lua', 'bt')()"), "texttext");
}

// The C functions a script can reach: from the registry (which holds the globals) and the
// metatables of the basic types, through table keys and values, metatables, upvalues and user
// values, as the debug library lets it.
void collect_reachable(lua_State* L, int index, std::set<const void*>& seen, std::set<lua_CFunction>& found) {
    index = lua_absindex(L, index);
    int type = lua_type(L, index);
    if (type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA) return;
    if (!seen.insert(lua_topointer(L, index)).second) return;
    luaL_checkstack(L, 4, nullptr);
    if (lua_getmetatable(L, index)) {
        collect_reachable(L, -1, seen, found);
        lua_pop(L, 1);
    }
    if (type == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, index)) {
            collect_reachable(L, -2, seen, found);
            collect_reachable(L, -1, seen, found);
            lua_pop(L, 1);
        }
    } else if (type == LUA_TFUNCTION) {
        if (lua_iscfunction(L, index)) found.insert(lua_tocfunction(L, index));
        for (int n = 1; lua_getupvalue(L, index, n); ++n) {
            collect_reachable(L, -1, seen, found);
            lua_pop(L, 1);
        }
    } else {
        lua_getuservalue(L, index);
        collect_reachable(L, -1, seen, found);
        lua_pop(L, 1);
    }
}

// The C functions that the expression gives in a fresh state with every standard library.
std::set<lua_CFunction> library_functions(const char* expression) {
    lua_State* fresh = luaL_newstate();
    luaL_openlibs(fresh);
    std::set<lua_CFunction> functions;
    if (luaL_dostring(fresh, (std::string("return ") + expression).c_str()) == LUA_OK)
        for (int i = 1; i <= lua_gettop(fresh); ++i) functions.insert(lua_tocfunction(fresh, i));
    lua_close(fresh);
    return functions;
}

// Every C function reachable from the registry and the basic types' metatables.
std::set<lua_CFunction> reachable_functions() {
    lua_State* L = script_state;
    int top = lua_gettop(L);
    std::set<const void*> seen;
    std::set<lua_CFunction> found;
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    lua_pushstring(L, "");
    lua_pushinteger(L, 0);
    lua_pushboolean(L, 1);
    lua_pushnil(L);
    lua_pushlightuserdata(L, &seen);
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    for (int i = top + 1; i <= lua_gettop(L); ++i) {
        collect_reachable(L, i, seen, found);
        if (lua_getmetatable(L, i)) {
            collect_reachable(L, -1, seen, found);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return found;
}

TEST_F(ScriptTest, NoLoaderOfBinaryChunksOrNativeCodeIsWithinReach) {
    // The library's own loaders, as a state with every standard library has them.
    std::set<lua_CFunction> loaders = library_functions(
        "load, loadfile, dofile, package.loadlib, package.searchers[2], package.searchers[3], package.searchers[4]");
    ASSERT_EQ(loaders.size(), 7u);

    std::set<lua_CFunction> found = reachable_functions();
    EXPECT_GT(found.size(), 50u);  // the walk did reach the libraries
    for (lua_CFunction loader : loaders) EXPECT_EQ(found.count(loader), 0u);
}

// Scripts keep the debug functions that only read; those that write a stack slot, an upvalue,
// a metatable, a hook or a user value, or that hand out a stack slot, the registry or a
// metatable, are nowhere within reach (the library cannot be loaded again either: no C module loader is left).
TEST_F(ScriptTest, TheDebugLibraryOnlyReads) {
    std::set<lua_CFunction> writers = library_functions(
        "debug.setlocal, debug.getlocal, debug.setupvalue, debug.upvaluejoin, debug.setuservalue, "
        "debug.getregistry, debug.getmetatable, debug.setmetatable, debug.sethook, debug.debug");
    ASSERT_EQ(writers.size(), 10u);
    std::set<lua_CFunction> found = reachable_functions();
    for (lua_CFunction writer : writers) EXPECT_EQ(found.count(writer), 0u);

    EXPECT_EQ(eval("package.loaded.debug == debug and require('debug') == debug"), "true");
    run("debug_names = {} for name in pairs(debug) do debug_names[#debug_names + 1] = name end table.sort(debug_names)");
    EXPECT_EQ(eval("table.concat(debug_names, ' ')"), "gethook getinfo getupvalue getuservalue traceback upvalueid");
    EXPECT_EQ(eval("debug.getinfo(1, 'S').what"), "main");
    EXPECT_THAT(eval("debug.traceback('here')"), testing::StartsWith("here\nstack traceback:"));
    EXPECT_EQ(eval("select(2, debug.getupvalue(function() return debug end, 1)) == _ENV"), "true");
}

TEST_F(ScriptTest, ALoaderTakenThroughTheDebugLibraryLoadsNoBytecode) {
    run(R"(
        function take_loader()
            local _, loader = debug.getupvalue(load, 1)
            took = loader(string.dump(function() return 'ran' end))()
        end
        function still_here() return 'here' end
    )");
    call_lua_function(RuntimeString("take_loader"));
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_THAT(shown_boxes()[0], testing::HasSubstr("attempt to call a nil value"));
    EXPECT_EQ(eval("took"), "nil");
    call_lua_function(RuntimeString("still_here"));
    EXPECT_EQ(get_lua_result_string(1), "here");
}

// The game folder is the working folder: a name that leads above it is refused, whatever way
// of opening it takes; ".." that stays inside resolves.
TEST_F(ScriptFileTest, ScriptFilesOpenOnlyInsideTheGameFolder) {
    write("secret.lua", "secret_ran = true");
    write("game/Data/first.lua", "return 'first'");
    write("game/Data/mods/helper.lua", "return { name = 'helper' }");
    std::filesystem::current_path(folder_ / "game");
    StdoutCapture capture;
    {
        LogEnabledScope log_on;
        run(R"(
            ok_do, err_do = pcall(dofile, '../secret.lua')
            chunk, err_load = loadfile('Data\\..\\..\\secret.lua')
            package.path = '../?.lua'
            ok_require, err_require = pcall(require, 'secret')
            through_dots = dofile('Data/mods/../first.lua') .. loadfile('./Data/none/../first.lua')()
            package.path = 'Data/none/../mods/?.lua'
            helper = require('helper')
            probe, probe_err = package.searchpath('secret', '../?.lua;Data/../../?.lua')
            found = package.searchpath('mods.helper', 'Data/none/../?.lua')
        )");
        log_flush();
    }
    EXPECT_EQ(eval("secret_ran"), "nil");
    EXPECT_EQ(eval("ok_do"), "false");
    EXPECT_THAT(eval("err_do"), testing::HasSubstr("cannot open ../secret.lua: " + std::string(std::strerror(EACCES))));
    EXPECT_EQ(eval("chunk"), "nil");
    EXPECT_THAT(eval("err_load"), testing::HasSubstr("cannot open Data\\..\\..\\secret.lua"));
    EXPECT_EQ(eval("ok_require"), "false");
    EXPECT_THAT(eval("err_require"), testing::HasSubstr("no file '../secret.lua'"));
    EXPECT_EQ(eval("through_dots"), "firstfirst");
    EXPECT_EQ(eval("helper.name"), "helper");
    EXPECT_EQ(eval("probe"), "nil") << "an existing file above the game folder is not even found";
    EXPECT_EQ(eval("probe_err"), "\n\tno file '../secret.lua'\n\tno file 'Data/../../secret.lua'");
    EXPECT_EQ(eval("found"), "Data/none/../mods/helper.lua");

    const std::string log = capture.text();
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    const std::string refused = "Script file outside the game folder refused: ";
    EXPECT_EQ(count(refused), 5u) << log;
    EXPECT_EQ(count(refused + "../secret.lua\n"), 3u) << log;
    EXPECT_EQ(count(refused + "Data\\..\\..\\secret.lua\n"), 1u) << log;
    EXPECT_EQ(count(refused + "Data/../../secret.lua\n"), 1u) << log;
    EXPECT_EQ(count("secret.lua"), 5u) << "nothing else opens or names it\n" << log;
}

}  // namespace
