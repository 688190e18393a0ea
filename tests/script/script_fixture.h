#pragma once
// Runs small fixture scripts in the process's one Lua state and records the error boxes that
// the player would see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/lua_host.h"

inline std::vector<std::string>& shown_boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        shown_boxes().clear();
        saved_box_ = lua_error_box;
        lua_error_box = [](const char* title, const char* text) {
            shown_boxes().push_back(std::string(title) + "|" + text);
        };
    }
    void TearDown() override {
        lua_pop(script_state, lua_result_count);
        lua_result_count = 0;
        lua_error_box = saved_box_;
    }

    // Runs a chunk of fixture script; a failure fails the test.
    static void run(const char* code) {
        lua_State* L = script_state;
        if (luaL_dostring(L, code) != LUA_OK) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    // The value of a global expression, as text (tostring).
    static std::string eval(const std::string& expression) {
        lua_State* L = script_state;
        int top = lua_gettop(L);
        std::string code = "return tostring(" + expression + ")";
        std::string result;
        if (luaL_dostring(L, code.c_str()) == LUA_OK)
            result = lua_tostring(L, -1);
        else
            ADD_FAILURE() << lua_tostring(L, -1);
        lua_settop(L, top);
        return result;
    }

private:
    void (*saved_box_)(const char*, const char*) = nullptr;
};
