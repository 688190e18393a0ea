// The script set-up again: the scripts' menu set-up with the data objects, the loop "luasetup"
// and the global mod set-up, in that order, whatever the groups.
#include "game/events/script_function_test.h"

namespace {

using FlowFunctions = ScriptFunctionTest;

TEST_F(FlowFunctions, InitAgainRunsTheScriptsSetUpAgainOutsideTheGameToo) {
    f.group_ingame = 0;
    h.clear_records();
    h.run_script("MF_initagain()");
    const Strings names = h.call_names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "setupmenu");
    EXPECT_EQ(names.back(), "setupmods_global");
    ASSERT_EQ(h.calls.front().args.size(), 7u);
    EXPECT_EQ(object_from_fixed(std::stod(h.calls.front().args[0].substr(7))), f.instances_Data_editor.newest);
    EXPECT_EQ(h.calls.front().args[6], "boolean true");
    EXPECT_EQ(h.pass_count("loop_luasetup"), 1);
}

}  // namespace
