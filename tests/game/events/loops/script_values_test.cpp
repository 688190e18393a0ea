// Loops that hand the scripts values one per pass (as the results of the running script function,
// or as the items of a table argument), the conversion and mod loops, and the group each tests.
#include <gtest/gtest.h>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "objects/data_objects.h"

namespace {

class ScriptValuesTest : public EventTest {
protected:
    void SetUp() override { start(); }
    StringParser* parser(InstanceList& list) { return static_cast<StringParser*>(list.newest); }
    // The arguments of the last call of "report", which the test's script code makes.
    std::vector<std::string> reported() { return h.calls.empty() ? std::vector<std::string>{} : h.calls.back().args; }
};

TEST_F(ScriptValuesTest, ListLinesAndParsedElementsComeBackAsResultsOfTheRunningFunction) {
    Frames& f = h.frame();
    auto* lines = static_cast<ListObject*>(f.instances_levellist.newest);
    lines->add_line(RuntimeString("[worlds]"));
    lines->add_line(RuntimeString("lake.l"));
    parser(f.instances_String_Parser_comma)->set_source(RuntimeString("a,b"));
    parser(f.instances_String_Parser_equals)->set_source(RuntimeString("key=value"));
    struct Case {
        const char* code;
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {"report(MF_loop('dirlist', 2))", {"string [worlds]", "string lake.l"}},
        {"report(MF_loop('filelist', 1))", {"string [worlds]"}},
        {"report(MF_loop('mf_parsestring', 3))", {"string a", "string b", "string "}},
        {"report(MF_loop('mf_parsestring2', 2))", {"string key", "string value"}},
        {"report(MF_loop('mf_parsestring', 0))", {}},
    };
    for (const Case& c : cases) {
        h.clear_records();
        h.run_script(c.code);
        EXPECT_EQ(reported(), c.results) << c.code;
    }
}

TEST_F(ScriptValuesTest, TheLevelTreeLoopsFillTheTableTheirCallerOpened) {
    Frames& f = h.frame();
    parser(f.instances_String_Parser_comma)->set_source(RuntimeString("106level,map"));
    begin_lua_arg_table();
    f.run_loop<Loop::storeleveltree>(2);
    end_lua_arg_table();
    begin_lua_arg_table();
    f.run_loop<Loop::storeleveltree_id>(1);
    end_lua_arg_table();
    call_script(RuntimeString("report"));
    EXPECT_EQ(reported(), (std::vector<std::string>{"table {string 106level, string map}", "table {string 106level}"}));
}

TEST_F(ScriptValuesTest, ConversionAndModLoopsActOnlyInTheirGroup) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    struct Case {
        Loop loop;
        uint8_t Frames::*group;
        std::vector<std::string> calls;  // what the loop itself calls
        bool by_name = false;            // the calls by name only (their arguments are instances)
    };
    const Case cases[] = {
        // The conversion events read the save file's rows: with none, one empty row is handed on.
        {Loop::handleconvertedlevels, &Frames::group_ingame, {}},
        {Loop::handconvlevels, &Frames::group_ingame, {"handleconvertedlevels(string , table {})"}},
        {Loop::handleconvlevels, &Frames::group_ingame, {}},
        {Loop::levelconversion_single, &Frames::group_ingame, {}},
        // A level pack whose world data turns mods on sets them up (below).
        {Loop::addlevelpackmods, &Frames::group_editor, {"setupmods_levelpack()"}},
        {Loop::restartmodhook, &Frames::group_ingame, {"do_mod_hook(string level_restart, table {})"}},
        {Loop::handlemods, nullptr, {"setupmods_levelpack()"}},
        {Loop::luasetup, nullptr, {"init"}, true},
        // With no language word on the command line (language_file_test follows the file).
        {Loop::cmdline, nullptr, {}},
    };
    Frames& f = h.frame();
    ini_set_value(f.instances_Ini_map, str_general, str_mods, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(loop_table_entries[int(c.loop)].name);
        for (bool on : {false, true}) {
            if (!c.group && !on) continue;
            f.group_ingame = f.group_editor = 0;
            if (c.group) f.*c.group = on;
            h.clear_records();
            f.run_loop(c.loop, 1);
            std::vector<std::string> calls;
            for (const RecordedCall& call : h.calls) calls.push_back(c.by_name ? call.name : call.text());
            EXPECT_EQ(calls, on ? c.calls : std::vector<std::string>{}) << on;
            truncate_lua_queue(lua_args, 0);
        }
    }
    // The game's own worlds run no pack mods, nor does a mods value other than 1.
    struct Pack {
        const char* world;
        int mods;
        bool runs;
    } packs[] = {{"keki", 1, false}, {"keki_m", 1, false}, {"levels", 1, false}, {"mine", 2, false}, {"mine", 1, true}};
    f.group_editor = 1;
    for (const Pack& p : packs) {
        set_str(f.instances_Data_general, 1, RuntimeString(p.world));
        ini_set_value(f.instances_Ini_map, str_general, str_mods, p.mods);
        h.clear_records();
        f.run_loop(Loop::addlevelpackmods, 1);
        EXPECT_EQ(h.calls.size(), p.runs ? 1u : 0u) << p.world << " " << p.mods;
    }
    f.group_editor = 0;
    // The scripts' set-up gets the room's size and offsets, then the frame's size.
    set_num(f.instances_Data_general, 10, 12);
    set_num(f.instances_Data_general, 12, 8);
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_general_2, 15, 11);
    set_num(f.instances_Data_general_2, 16, 22);
    h.clear_records();
    f.run_loop(Loop::luasetup, 1);
    ASSERT_EQ(h.calls.size(), 1u);
    const std::vector<std::string>& init = h.calls[0].args;
    ASSERT_EQ(init.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(init.begin() + 1, init.begin() + 6),
              (std::vector<std::string>{"integer 12", "integer 8", "integer 24", "integer 11", "integer 22"}));
    EXPECT_EQ(init[13], "integer " + std::to_string(f.width));
    EXPECT_EQ(init[14], "integer " + std::to_string(f.height));

    // The single conversion is counted in the save slot, in play only.
    const RuntimeString group = str(f.instances_Data_general, 1) + RuntimeString("_converts_single");
    set_str(f.instances_Data_general, 2, RuntimeString("9level"));  // a level not counted above
    for (bool on : {false, true}) {
        f.group_ingame = on;
        f.run_loop(Loop::levelconversion_single, 1);
        EXPECT_EQ(ini_value(f.instances_Ini_save, group, str(f.instances_Data_general, 2)), on ? 1 : 0) << on;
    }
}

}  // namespace
