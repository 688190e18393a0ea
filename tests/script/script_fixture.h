#pragma once
// Runs small fixture scripts in the process's one Lua state and records the error boxes that
// the player would see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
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

// Script files are opened relative to the working folder, in the runtime's path form.
class ScriptFileTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        old_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() / ("quillow_script_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(folder_);
        ScriptTest::TearDown();
    }
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder_ / path).parent_path());
        std::ofstream(folder_ / path) << text;
    }
    std::filesystem::path old_, folder_;
};

