#include <gmock/gmock.h>

#include "script/lua_host.h"
#include "script_fixture.h"

namespace {

// This array is the order the boot script is expected to load the files in. Its 36 entries are
// also the expected length of ran.
const char* const game_files[] = {
    "Data/load.lua", "Data/syntax.lua", "Data/clears.lua", "Data/map.lua", "Data/movement.lua",
    "Data/blocks.lua", "Data/rules.lua", "Data/tools.lua", "Data/features.lua", "Data/undo.lua",
    "Data/values.lua", "Data/constants.lua", "Data/effects.lua", "Data/convert.lua",
    "Data/dynamictiling.lua", "Data/conditions.lua", "Data/changes.lua", "Data/colours.lua",
    "Data/metadata.lua", "Data/menu.lua", "Data/update.lua", "Data/ending.lua", "Data/mapcursor.lua",
    "Data/letterunits.lua", "Data/vision.lua", "Data/utf_decoder.lua", "Data/modsupport.lua",
    "Data/Editor/editor.lua", "Data/Editor/editor_constants.lua", "Data/Editor/editor_menudata.lua",
    "Data/Editor/editor_objectlist.lua", "Data/Editor/editor_objectlist_func.lua",
    "Data/Editor/editor_undo.lua", "Data/Editor/editor_tutorial.lua",
    "Data/Editor/Tutorials/tutodata.lua", "Data/debug.lua",
};

// Stand-ins for what the game's scripts and MF_ functions give the boot script.
const char* game_fixture = R"(
    ran = ran or {}
    editor_objlist_order = { "baba", "text_baba", "keke", "text_keke", "cursor", "text_cursor" }
    objtypes = { baba = 0, text_baba = 0, keke = 0, text_keke = 0, text_is = 1, text_text = 0, text_group_x = 0,
                 text_all = 0, text_level = 0, text_empty = 0 }
    function MF_read(file, section, key) return level[section][key] or "" end
    function MF_parsestring(s)
        local items = {}
        for item in string.gmatch(s, "[^,]+") do items[#items + 1] = item end
        return items
    end
    function getactualdata_objlist(object, key) return objtypes[object] end
    function MF_alert(text) alerts[#alerts + 1] = text end
    function MF_initagain() calls[#calls + 1] = "initagain" end
    function clearobjlist() calls[#calls + 1] = "clear" end
    function formatobjlist() calls[#calls + 1] = "format" end
)";

class BootScriptTest : public ScriptFileTest {
protected:
    // SetUp writes the stubs before any test calls run_boot_script, which reads them from the
    // folder.
    void SetUp() override {
        ScriptFileTest::SetUp();
        // Without this reset, ran = ran or {} would keep the previous test's list, and the counts
        // would grow from test to test.
        run("ran = nil");  // the process's one Lua state outlives each test
        for (const char* path : game_files)
            write(path, std::string("ran = ran or {} ran[#ran + 1] = '") + path + "'");
        // This rewrites the stub that the loop just wrote for debug.lua. It indexes ran without
        // creating it, since the 35 files before it have already done so.
        write("Data/debug.lua", std::string("ran[#ran + 1] = 'Data/debug.lua'\n") + game_fixture);
    }
};

TEST_F(BootScriptTest, RunsTheGameFilesInOrderAndDefinesItsGlobals) {
    run_boot_script();
    EXPECT_TRUE(shown_boxes().empty());
    ASSERT_EQ(eval("#ran"), "36");
    for (int i = 0; i < 36; ++i) EXPECT_EQ(eval("ran[" + std::to_string(i + 1) + "]"), game_files[i]);
    EXPECT_EQ(eval("sanitylist.text_keke"), "1");
    EXPECT_EQ(eval("sanitylist.text_is"), "nil");

    // calls is emptied and modsinuse set so the test can observe that refreshfiles reloads all 36
    // files, runs the three stubs in this order and clears the flag.
    run("ran = {} calls = {} modsinuse = true refreshfiles()");
    EXPECT_EQ(eval("#ran"), "36");
    EXPECT_EQ(eval("table.concat(calls, ' ')"), "initagain clear format");
    EXPECT_EQ(eval("modsinuse"), "false");
}

TEST_F(BootScriptTest, AMissingFileIsOneErrorAndStopsTheBoot) {
    // map.lua is the fourth file, so only the three before it get to append to ran.
    std::filesystem::remove(folder_ / "Data/map.lua");
    run_boot_script();
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_THAT(shown_boxes()[0], testing::HasSubstr("cannot open Data/map.lua"));
    EXPECT_EQ(eval("#ran"), "3");
}

TEST_F(BootScriptTest, SanityCheckAcceptsOnlyShareableLevels) {
    run_boot_script();
    // Each case starts from this level, which passes: the table has eight entries, three objects
    // in total, no paths or levels, and one changed tile of type object.
    const char* passing_level = R"(
        alerts = {}
        level = {
            general = { name = "lvl", currobjlist_total = "3", paths = "0", levels = "0" },
            tiles = { changed = "a,b", a_name = "baba", a_unittype = "object" },
        }
        editor_currobjlist = {
            { name = "baba", object = "baba" }, { name = "text_baba", object = "text_baba" },
            { name = "text_is", object = "text_is" }, { name = "text_text", object = "text_text" },
            { name = "text_group_x", object = "text_group_x" }, { name = "text_all", object = "text_all" },
            { name = "text_level", object = "text_level" }, { name = "text_empty", object = "text_empty" },
        }
    )";
    struct Case {
        const char* change;
        int result;
        const char* alert;
    };
    // The object total passes at 154 and fails at 155 and on text that is not a number. Both
    // levels = 1 and levels = 2 fail. A changed tile named flag fails with the alert "flag", while
    // either cursor name fails with no alert. A missing text_baba produces an alert naming the
    // pair.
    const Case cases[] = {
        {"", 0, ""},
        {"editor_currobjlist[2] = nil", -1, "Couldn't find text_baba, baba"},
        {"editor_currobjlist[9] = { name = 'text_keke', object = 'text_keke' }", -1, "Couldn't find keke, text_keke"},
        {"editor_currobjlist[9] = { name = 'ghost', object = 'ghost' }", -1, "Type is nil for ghost"},
        {"level.general.name = nil", -1, ""},
        {"level.general.currobjlist_total = '154'", 0, ""},
        {"level.general.currobjlist_total = '155'", -1, ""},
        {"level.general.currobjlist_total = 'many'", -1, ""},
        {"level.general.paths = '1'", -1, ""},
        {"level.general.levels = '2'", -1, ""},
        {"level.general.levels = '1'", -1, ""},
        {"level.tiles.b_name = 'flag'", -1, "flag"},
        {"level.tiles.b_name = 'cursor'", -1, ""},
        {"level.tiles.b_name = 'text_cursor'", -1, ""},
        {"level.tiles.b_unittype = 'tile'", -1, ""},
        {"level.tiles.b_unittype = 'text'", 0, ""},
    };
    for (const Case& c : cases) {
        // The level is reloaded before each change, so changes never pile up across cases.
        run(passing_level);
        run(c.change);
        EXPECT_EQ(eval("sanitycheck()"), std::to_string(c.result)) << c.change;
        EXPECT_EQ(eval("alerts[1] or ''"), c.alert) << c.change;
    }

    // An error in the boot script's own code names its chunk and its line: the six empty lines
    // at the head of the text count.
    run(passing_level);
    // An entry that is a number rather than a table makes sanitycheck fail when it indexes that
    // entry.
    run("editor_currobjlist = { 5 }");
    // Calling through the host turns the Lua error into exactly one message box.
    call_lua_function("sanitycheck");
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_THAT(shown_boxes()[0], testing::HasSubstr("[string \"Main\"]:80: attempt to index a number value (local 'entry')"));
}

}  // namespace
