// Script functions that reach files, called from scripts in a game folder of their own: INI items
// and the files the INI objects are pointed at, the save records of levels and paths, listings,
// the tile map and the play log. Names that would leave their folder read and write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "game/events/in_game_test.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with a temporary folder as its game folder, so relative names such as "Data/..."
// and "Logs/..." are resolved inside it.
class FileFunctions : public InGameTest<InTempFolder> {
protected:
    INI* ini(InstanceList& list) { return static_cast<INI*>(list.newest); }
    ListObject* list(InstanceList& l) { return static_cast<ListObject*>(l.newest); }
    // Copies the lines of the newest list object as plain strings, in the list's own order.
    Strings lines(InstanceList& l) {
        Strings out;
        for (const RuntimeString& line : list(l)->lines) out.push_back(line.str());
        return out;
    }
    // The harness keeps the save folder in a temporary folder of the test program's own.
    std::string save_folder() { return get_save_folder().str(); }
};

TEST_F(FileFunctions, ReadAndStoreAddressTheIniObjectOfTheirKind) {
    struct Case {
        const char* kind;
        InstanceList* object;
    };
    // Each kind word selects one INI object; a store returns nothing, a read returns the item as a
    // string, and a missing item reads as an empty string.
    const Case cases[] = {{"level", &f.instances_Ini_levels},     {"world", &f.instances_Ini_map},
                          {"save", &f.instances_Ini_save},        {"settings", &f.instances_Ini_settings},
                          {"lang", &f.instances_Ini_lang}};
    for (const Case& c : cases) {
        std::string kind = std::string("'") + c.kind + "'";
        EXPECT_EQ(h.results("MF_store(" + kind + ", 'general', 'name', 'x,y')"), Strings{}) << c.kind;
        EXPECT_EQ(ini(*c.object)->get_string(RuntimeString("general"), RuntimeString("name")), "x,y") << c.kind;
        EXPECT_EQ(h.results("MF_read(" + kind + ", 'general', 'name')"), Strings{"string x,y"}) << c.kind;
        EXPECT_EQ(h.results("MF_read(" + kind + ", 'general', 'missing')"), Strings{"string "}) << c.kind;
    }
    // A number is stored as text, so it reads back as "string 12".
    h.run_script("MF_store('level', 'general', 'count', 12)");
    EXPECT_EQ(h.results("MF_read('level', 'general', 'count')"), Strings{"string 12"});
    // Kinds are exact words; anything else reads nothing and stores nothing.
    for (const char* call : {"MF_read('Level', 'general', 'name')", "MF_read('', 'general', 'name')",
                             "MF_read('levels', 'general', 'name')", "MF_store('LEVEL', 'general', 'name', 'v')"})
        EXPECT_EQ(h.results(call), Strings{}) << call;
    EXPECT_EQ(h.results("MF_read('level', 'general', 'name')"), Strings{"string x,y"});
    // A table kind, a missing item or a missing value each make the call fail, with "string
    // expected" in its result.
    for (const char* call : {"MF_read({}, 'general', 'name')", "MF_read('level')", "MF_store('level', 'g', 'k')"})
        EXPECT_NE(h.results(call)[0].find("string expected"), std::string::npos) << call;
}

TEST_F(FileFunctions, SetFileKeepsEveryNameInsideItsRoot) {
    std::string saves = save_folder();
    struct Case {
        const char* kind;
        const char* name;
        InstanceList* object;
        std::string path;       // where the object then points (null object: none loads)
        const char* recorded;   // string 0 of Data_general_3 afterwards
    };
    // String 0 of Data_general_3 records the name that was finally used. Level and world names are
    // resolved from the game folder, save and settings from the save folder, and lang from
    // Data\Languages. When ".." appears anywhere other than the start, the name is replaced by
    // file.txt in the kind's fixed folder. A leading ".." is kept only if the result stays inside
    // a root, so "../x.ld" works for lang but not for level. The "nothing" kind only records a
    // name.
    const Case cases[] = {
        {"level", "Data/Worlds/w/1level.ld", &f.instances_Ini_levels, "./Data/Worlds/w/1level.ld", "Data/Worlds/w/1level.ld"},
        {"world", "Data\\map.ld", &f.instances_Ini_map, "./Data\\map.ld", "Data\\map.ld"},
        {"save", "2ba.ba", &f.instances_Ini_save, saves + "\\2ba.ba", "2ba.ba"},
        {"settings", "setting.txt", &f.instances_Ini_settings, saves + "\\setting.txt", "setting.txt"},
        {"lang", "lang_fi.txt", &f.instances_Ini_lang, "./Data\\Languages\\lang_fi.txt", "lang_fi.txt"},
        // ".." after the first character: a fixed name
        {"level", "Worlds/../x.ld", &f.instances_Ini_levels, "./Data\\Temp\\file.txt", "Data\\Temp\\file.txt"},
        {"save", "a..b", &f.instances_Ini_save, saves + "\\file.txt", "file.txt"},
        {"lang", "x/../../y", &f.instances_Ini_lang, "./Data\\Languages\\file.txt", "file.txt"},
        // ".." at the start: kept while the file stays in the game's or the save folder, else the
        // same fixed names
        {"lang", "../x.ld", &f.instances_Ini_lang, "./Data\\x.ld", "../x.ld"},
        {"level", "../x.ld", &f.instances_Ini_levels, "./Data\\Temp\\file.txt", "Data\\Temp\\file.txt"},
        {"world", "..\\..\\x.ld", &f.instances_Ini_map, "./Data\\Temp\\file.txt", "Data\\Temp\\file.txt"},
        {"settings", "..", &f.instances_Ini_settings, saves + "\\file.txt", "file.txt"},
        {"world", "C:x.ld", &f.instances_Ini_map, "./C:x.ld", "C:x.ld"},
        {"nothing", "x.ld", nullptr, "", "x.ld"},
        {"nothing", "a/../b", nullptr, "", "Data\\Temp\\file.txt"},
    };
    for (const Case& c : cases) {
        std::string call = std::string("MF_setfile('") + c.kind + "', [[" + c.name + "]])";
        // The level object's path is saved before the call so that rows with no object can show it
        // was left unchanged.
        std::string before = ini(f.instances_Ini_levels)->path.str();
        EXPECT_EQ(h.results(call), Strings{}) << call;
        EXPECT_EQ(str(f.instances_Data_general_3, 0).str(), c.recorded) << call;
        // Both sides go through normalize_path, so the comparison ignores how the separators were
        // spelled.
        if (c.object) EXPECT_EQ(ini(*c.object)->path.str(), normalize_path(c.path).str()) << call;
        else EXPECT_EQ(ini(f.instances_Ini_levels)->path.str(), before) << call;
    }
}

TEST_F(FileFunctions, StoredItemsReachTheFileSetAndNeverOneOutside) {
    h.run_script("MF_setfile('level', 'Data/Worlds/w/1level.ld') MF_store('level', 'general', 'name', 'One')");
    h.run_script("MF_setfile('level', '../escape-from-the-game.ld') MF_store('level', 'general', 'name', 'Out')");
    // Pending INI writes are flushed so that the files can be read from disk.
    flush_pending_ini_files();
    EXPECT_NE(read_file_text("Data/Worlds/w/1level.ld").find("name=One"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escape-from-the-game.ld"));
    // The store after the refused name lands in the fixed temp/file.txt inside the game folder.
    EXPECT_NE(read_file_text("temp/file.txt").find("name=Out"), std::string::npos);
}

TEST_F(FileFunctions, DeleteSaveRemovesGroupsAndItems) {
    INI* save = ini(f.instances_Ini_save);
    for (const char* group : {"w", "v"})
        for (const char* key : {"a", "b"}) save->set_string(RuntimeString(group), RuntimeString(key), RuntimeString("3"));
    // Deleting from a group that does not exist changes nothing and raises no error.
    h.run_script("MF_deletesave_item('w', 'a') MF_deletesave_group('v') MF_deletesave_item('none', 'a')");
    EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("a")), "");
    EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("b")), "3");
    EXPECT_EQ(save->get_string(RuntimeString("v"), RuntimeString("b")), "");
}

TEST_F(FileFunctions, SaveLevelOnlyRaisesTheState) {
    set_str(f.instances_Data_general, 1, RuntimeString("w"));
    FrameObject* level = make("level");
    set_str(level, 3, RuntimeString("5level"));
    INI* save = ini(f.instances_Ini_save);
    struct Case {
        const char* stored;  // null: missing
        std::string state;
        const char* after;
    };
    // The group comes from string 1 of Data_general and the item from the unit's string 3. The
    // state is truncated and stored only when it is higher: 1.9 gives 1, and -4, 1e300 and 0/0
    // leave 1. The text '2' counts as 2, and a stored "x" is replaced as if it were lower.
    const Case cases[] = {
        {"3", "2", "3"},     {"2", "3", "3"},   {nullptr, "1.9", "1"}, {"1", "-4", "1"},
        {"1", "1e300", "1"}, {"1", "0/0", "1"}, {"1", "'2'", "2"},     {"x", "2", "2"},
    };
    for (const Case& c : cases) {
        save->delete_group(RuntimeString("w"));
        if (c.stored) save->set_string(RuntimeString("w"), RuntimeString("5level"), RuntimeString(c.stored));
        h.run_script("MF_savelevel(" + arg(level) + ", " + c.state + ")");
        EXPECT_EQ(save->get_string(RuntimeString("w"), RuntimeString("5level")), c.after) << c.state;
    }
    // No unit, a unit without a stem, or the in-game group off: nothing stored.
    save->delete_group(RuntimeString("w"));
    FrameObject* unnamed = make("level");
    h.run_script("MF_savelevel(" + arg(unnamed) + ", 3) MF_savelevel(0, 3) MF_savelevel(nil, 3)");
    // A handle of 2 to the power 600 is far outside any object range and stores nothing.
    h.run_script("MF_savelevel(" + lua_number(0x1p600) + ", 3)");
    f.group_ingame = 0;
    h.run_script("MF_savelevel(" + arg(level) + ", 3)");
    // delete_group returning false shows that group "w" was never created by any of the calls
    // above.
    EXPECT_EQ(save->delete_group(RuntimeString("w")), false);
}

TEST_F(FileFunctions, SavePathRecordsTheFirstNonZeroValue) {
    set_str(f.instances_Data_general, 1, RuntimeString("w"));
    set_str(f.instances_Data_general, 2, RuntimeString("5level"));
    FrameObject* path = make("path");
    set_num(path, 3, 2);
    set_num(path, 4, 3.5);
    INI* save = ini(f.instances_Ini_save);
    // The item is the level name from string 2 followed by the path's numbers 3 and 4, giving
    // "5level,2,3.5".
    auto stored = [&] { return save->get_string(RuntimeString("w"), RuntimeString("5level,2,3.5")).str(); };
    h.run_script("MF_savepath(" + arg(path) + ", 0)");
    // A 0 is written as "0" and is then replaced by 2.7, truncated to 2; after that the later 1
    // does not replace it.
    EXPECT_EQ(stored(), "0");
    h.run_script("MF_savepath(" + arg(path) + ", 2.7)");
    EXPECT_EQ(stored(), "2");
    h.run_script("MF_savepath(" + arg(path) + ", 1)");
    EXPECT_EQ(stored(), "2");
    save->delete_group(RuntimeString("w"));
    h.run_script("MF_savepath(0, 1) MF_savepath(" + lua_number(0x1p600) + ", 1)");
    f.group_ingame = 0;
    h.run_script("MF_savepath(" + arg(path) + ", 1)");
    EXPECT_EQ(save->delete_group(RuntimeString("w")), false);
}

TEST_F(FileFunctions, ListingsFillTheListAndQueueOneTable) {
    for (const char* file : {"Data/a.l", "Data/b.l", "Data/c.ld", "Data/.hidden.l", "Data/sub1/x.l", "Data/sub2/y.l"})
        dir.write(file, "x");
    TempFolder outside;
    outside.write("z.l", "x");
    // The name climbs out of the game folder into a sibling temporary folder that holds a matching
    // file.
    std::string escape = "../" + fs::path(outside.path()).filename().string() + "/";
    struct Case {
        std::string call;
        Strings lines;  // of levellist, sorted
    };
    // Only plain files with a matching name are listed: the hidden ".hidden.l", the folders and
    // c.ld under "*.l" are all left out, and an empty pattern lists nothing. Folders appear in
    // brackets, and a name that leaves the game folder lists nothing.
    const Case cases[] = {
        {"MF_filelist('Data/', '*.l')", {"a.l", "b.l"}},
        {"MF_filelist('Data/', '*')", {"a.l", "b.l", "c.ld"}},
        {"MF_filelist('Data/', '')", {}},
        {"MF_filelist('Data/*/', 'x')", {}},
        {"MF_filelist('Empty/', '*.l')", {}},
        {"MF_filelist('" + escape + "', '*.l')", {}},
        // Loading the language file at the start of the frame made no folder.
        {"MF_dirlist('Data/*')", {"[sub1]", "[sub2]"}},
        {"MF_dirlist('Data/')", {}},
        {"MF_dirlist('../*')", {}},
    };
    for (const Case& c : cases) {
        h.clear_records();
        // The loop queues one string per line of the list, in the list's order, into one table.
        Strings result = h.results(c.call);
        // Each call returns a single table, whatever the number of lines.
        ASSERT_EQ(result.size(), 1u) << c.call;
        Strings got = lines(f.instances_levellist);
        for (const std::string& line : got)
            EXPECT_NE(result[0].find("string " + line), std::string::npos) << c.call << ": " << result[0];
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.lines) << c.call;
    }
    // After both kinds of listing, strings 0 and 1 of the list both hold "./Data/".
    h.run_script("MF_filelist('Data/', '*.l') MF_dirlist('Data/*')");
    EXPECT_EQ(str(f.instances_levellist, 0), "./Data/");
    EXPECT_EQ(str(f.instances_levellist, 1), "./Data/");
}

TEST_F(FileFunctions, FindFileAnswersTrueFalseOrFalse) {
    dir.write("Data/here.txt", "x");
    TempFolder outside;
    outside.write("there.txt", "x");
    std::string escape = "../" + fs::path(outside.path()).filename().string() + "/there.txt";
    struct Case {
        std::string name;
        Strings results;
    };
    // A file that is found yields true followed by false; every miss yields false alone. A folder,
    // an empty name and a name outside the game folder all count as misses.
    const Case cases[] = {
        {"'Data/here.txt'", {"boolean true", "boolean false"}},
        {"'Data\\\\here.txt'", {"boolean true", "boolean false"}},
        {"'Data/none.txt'", {"boolean false"}},
        {"'Data'", {"boolean false"}},
        {"'" + escape + "'", {"boolean false"}},
        {"''", {"boolean false"}},
    };
    for (const Case& c : cases) EXPECT_EQ(h.results("MF_findfile(" + c.name + ")"), c.results) << c.name;
    EXPECT_NE(h.results("MF_findfile()")[0].find("string expected"), std::string::npos);
}

TEST_F(FileFunctions, LoadTileMapReadsAMapOfTheGameFolder) {
    TileMap* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    map->delete_all_layers();
    map->add_layer(3, 2);
    map->add_layer(5, 4);
    map->select_layer(1);
    // The tile in layer 1 at (4, 3) holds the pair (7, 8); the second layer is 5 wide.
    map->set_tile(4, 3, 7, 8);
    fs::create_directories("Data");
    map->save(RuntimeString("./Data\\m.l"));
    map->delete_all_layers();

    // A climbing name and a missing file both load nothing and leave the map with no layers.
    h.run_script("MF_loadtilemap('../m.l') MF_loadtilemap('Data/none.l')");
    EXPECT_EQ(map->get_layer_count(), 0u);
    h.run_script("MF_loadtilemap('Data/m.l')");
    ASSERT_EQ(map->get_layer_count(), 2u);
    EXPECT_EQ(map->get_layer_width(1), 5);
    EXPECT_EQ(map->get_tile_x(1, 4, 3), 7);
    EXPECT_EQ(map->get_tile_y(1, 4, 3), 8);
}

TEST_F(FileFunctions, ThePlayLogTakesLinesWhileLoggingAndGoesToItsFile) {
    const std::string header = "ID,Global timestamp,Timestamp,Event type,Event,Level,Details";
    set_str(f.instances_Data_log, 0, RuntimeString("ID7_2"));
    set_str(f.instances_Data_log, 1, RuntimeString("ID7"));
    set_str(f.instances_Data_log, 2, RuntimeString("40"));
    set_str(f.instances_Data_log, 3, RuntimeString("900"));
    set_str(f.instances_Data_general, 2, RuntimeString("5level"));
    set_str(f.instances_Data_general, 3, RuntimeString("3"));
    list(f.instances_Logging_new)->add_line(RuntimeString("old"));
    // A reset drops the old line and leaves only the header.
    h.run_script("MF_resetlog()");
    EXPECT_EQ(lines(f.instances_Logging_new), Strings{header});

    struct Case {
        double logging, replay;
        bool in_game, adds;
    };
    // A line is added only when logging is on, replay is off and the game is running; the fourth
    // row is the only one that meets all three.
    const Case cases[] = {{0, 0, true, false}, {1, 1, true, false}, {1, 0, false, false}, {1, 0, true, true}};
    // Both clocks count 60 ticks a second and are written as hours:minutes:seconds:hundredths, so
    // 150 gives 0:0:2:50 and 7230 gives 0:2:0:50.
    set_num(f.instances_Data_log, 3, 150);   // the level clock in ticks: 2.5 seconds
    set_num(f.instances_Data_log, 4, 7230);  // the global clock: 2 minutes 0.5 seconds
    for (const Case& c : cases) {
        h.clear_records();
        // String 2 is reset to "40" before each row, so it shows the level clock text only in the
        // row that adds a line.
        set_str(f.instances_Data_log, 2, RuntimeString("40"));
        set_num(f.instances_Data_log, 2, c.logging);
        set_num(f.instances_Data_log, 1, c.replay);
        f.group_ingame = c.in_game;
        size_t before = lines(f.instances_Logging_new).size();
        EXPECT_EQ(h.results("MF_log('event', 'win', '')"), Strings{});
        EXPECT_EQ(lines(f.instances_Logging_new).size(), before + c.adds);
        // The time stamp loop ran: the clocks as text.
        EXPECT_EQ(str(f.instances_Data_log, 2).str(), c.adds ? "0:0:2:50" : "40");
    }
    // The fields are string 1 of Data_log, the global clock, the level clock, the type, the event,
    // the level as "5level:3" and the details.
    EXPECT_EQ(lines(f.instances_Logging_new).back(), "ID7,0:2:0:50,0:0:2:50,event,win,5level:3,");
    // A comma in the type is written as it is, which splits it into two fields, and the number 2
    // is written as the event text.
    h.run_script("MF_log('a,b', 2, 'x')");
    EXPECT_EQ(lines(f.instances_Logging_new).back(), "ID7,0:2:0:50,0:0:2:50,a,b,2,5level:3,x");

    set_num(f.instances_Data_log, 2, 0);  // written whether logging is on or not
    f.group_ingame = 0;
    // Out of game nothing is written, and not even the Logs folder is created.
    h.run_script("MF_savelog()");
    EXPECT_FALSE(fs::exists("Logs"));
    f.group_ingame = 1;
    h.run_script("MF_savelog()");
    // The file is named after string 0 of Data_log, and every line ends in CRLF.
    EXPECT_EQ(read_file_text("Logs/ID7_2.txt"),
              header + "\r\nID7,0:2:0:50,0:0:2:50,event,win,5level:3,\r\nID7,0:2:0:50,0:0:2:50,a,b,2,5level:3,x\r\n");
}

TEST_F(FileFunctions, ThePlayLogIsNeverWrittenOutsideTheGameFolder) {
    // A climbing name writes nothing outside the game folder, "a/b" has its subfolder made, and an
    // empty name gives "Logs/.txt".
    for (const char* name : {"../../escaped-play-log", "a/b", ""}) {
        set_str(f.instances_Data_log, 0, RuntimeString(name));
        h.run_script("MF_savelog()");
    }
    EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "escaped-play-log.txt"));
    EXPECT_TRUE(fs::exists("Logs/a/b.txt"));  // its folder is made
    EXPECT_TRUE(fs::exists("Logs/.txt"));

    // A folder that cannot be made: the game goes on.
    fs::remove_all("Logs");
    // With a plain file where the Logs folder should be, no folder can be made; both saves return
    // and the file is left as it was.
    std::ofstream("Logs") << "x";
    set_str(f.instances_Data_log, 0, RuntimeString("plain"));
    h.run_script("MF_savelog() MF_savelog()");
    EXPECT_TRUE(fs::is_regular_file("Logs"));
}

}  // namespace
