#include <gmock/gmock.h>

#include "script/lua_callbacks.h"
#include "script/lua_host.h"
#include "script_fixture.h"

namespace {

void describe_strings() {
    // Each argument as the string reader sees it, then the truncating number reader.
    RuntimeString joined;
    for (int n = 1; n <= 3; ++n) {
        string_append(joined, get_lua_arg_string(n).view());
        string_append(joined, "|");
    }
    push_lua_result_string(joined);
    push_lua_result_int(get_lua_arg_number_as_int(4));
    push_lua_result_int(get_lua_arg_int(5));
}

void inner_body() {
    push_lua_result_int(get_lua_arg_int(1) * 10);
    push_lua_result_string("inner");
}

// Calls a script that calls back into inner_body, reads that script's results, and only then
// queues its own.
void outer_body() {
    push_lua_arg_int(4);
    call_lua_function("helper");
    int32_t sum = get_lua_result_int(1);
    RuntimeString word = get_lua_result_string(2);
    begin_lua_result_table();
    push_lua_result_int(sum);
    push_lua_result_string(word);
    end_lua_result_table();
    push_lua_result_bool(1);
}

// Queues a result and an argument of a call it never makes, then meets an argument that is not
// a string: the error ends the callback.
void failing_body() {
    push_lua_result_int(99);
    push_lua_result_string("lost");
    push_lua_arg_string("stray");
    get_lua_arg_string(1);
}

void fine_body() { push_lua_result_string("ok"); }

class LuaCallbackTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        register_lua_function("MF_strings", script_function_wrapper<describe_strings>);
        register_lua_function("MF_inner", script_function_wrapper<inner_body>);
        register_lua_function("MF_outer", script_function_wrapper<outer_body>);
        register_lua_function("MF_failing", script_function_wrapper<failing_body>);
        register_lua_function("MF_fine", script_function_wrapper<fine_body>);
    }
};

TEST_F(LuaCallbackTest, ArgumentReadersConvertAsScriptsExpect) {
    run("a, b, c = MF_strings(true, 5, 'text', -2.7, false)");
    EXPECT_EQ(eval("a"), "1|5|text|");
    EXPECT_EQ(eval("b"), "-2");
    EXPECT_EQ(eval("c"), "0");
    EXPECT_EQ(eval("math.type(b)"), "integer");

    run("ok, err = pcall(MF_strings, 'x', nil)");
    EXPECT_EQ(eval("ok"), "false");
    EXPECT_THAT(eval("err"), testing::HasSubstr("bad argument #2"));
    EXPECT_THAT(eval("err"), testing::HasSubstr("string expected, got nil"));
}

TEST_F(LuaCallbackTest, NestedCallbacksKeepTheirQueuesApart) {
    run(R"(
        function helper(n)
            local ten, word = MF_inner(n)
            return ten + 1, word
        end
        function outer_script()
            local kept = 'kept'
            local t, flag, extra = MF_outer()
            return t, flag, extra, kept
        end
        function before() return 'a', 'b', 'c' end
    )");
    call_lua_function("before");
    ASSERT_EQ(lua_result_count, 3);

    int height = lua_gettop(script_state);
    run("t, flag, extra, kept = outer_script()");
    EXPECT_EQ(eval("t[1]"), "41");
    EXPECT_EQ(eval("t[2]"), "inner");
    EXPECT_EQ(eval("flag"), "true");
    EXPECT_EQ(eval("extra"), "nil");
    // The callback's own call popped none of the script's values below it.
    EXPECT_EQ(eval("kept"), "kept");
    // The outer call's results are untouched by the calls made inside the callback.
    EXPECT_EQ(lua_result_count, 3);
    EXPECT_EQ(get_lua_result_string(2), "b");
    EXPECT_EQ(lua_gettop(script_state), height);
    EXPECT_EQ(lua_results.count, 0u);
    EXPECT_TRUE(shown_boxes().empty());
}

TEST_F(LuaCallbackTest, AFailedCallbackLeavesNoResultsForTheNext) {
    run("function fail_then_fine() return MF_failing(nil) end");
    call_lua_function("fail_then_fine");
    EXPECT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(lua_result_count, 0);
    EXPECT_EQ(lua_results.count, 0u);
    EXPECT_EQ(lua_args.count, 0u);

    run("n = select('#', MF_fine()) first = MF_fine()");
    EXPECT_EQ(eval("n"), "1");
    EXPECT_EQ(eval("first"), "ok");

    // Failing inside a script's own protected call, it gives back the result count it found.
    run("function before_failing() return 'a', 'b', 'c' end");
    call_lua_function("before_failing");
    run("pcall(MF_failing, nil)");
    EXPECT_EQ(lua_result_count, 3);
    EXPECT_EQ(get_lua_result_string(3), "c");
}

}  // namespace
