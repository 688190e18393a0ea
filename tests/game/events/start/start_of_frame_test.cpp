// The start of the frame "Everything" in a game folder: the settings file with its first-run
// defaults, the settings in the data objects, language, edition and layout, the default bindings
// on a first start and with a first controller, and the play log with the end of the game.
#include <gtest/gtest.h>

#include <functional>

#include "game/events/events_fixture.h"
#include "game/constants/string_constants.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/keki_text.h"
#include "objects/tile_map.h"
#include "render/frame_capture.h"

namespace {

using StartTest = EventTest;

// Counts exact matches of the whole call text, one per recorded call.
int count_calls(const FrameHarness& h, const std::string& text) {
    int n = 0;
    for (const RecordedCall& c : h.calls) n += c.text() == text;
    return n;
}

// One start of the game in the current folder with the saved state as it is: the first update and
// the save of what it changed, then `check`. What the check changes is saved at the end.
void start_once(const std::function<void(FrameHarness&)>& check) {
    // Each call acts as a new start: the in-memory INI state is dropped, and the flush after the
    // first tick lets setting_on_disk see what the start wrote.
    reset_ini_state();
    FrameHarness h;
    h.tick();
    flush_pending_ini_files();
    check(h);
}

// Every instance of the list is on its way out (destroyed, or playing its disappearing animation).
bool all_going(const InstanceList& list) {
    // Slots 1 up to instance_count are read, and either flag counts as going.
    for (int32_t i = 1; i <= list.instance_count(); ++i)
        if (!(list.slots[size_t(i)].instance->flags & (object_destroyed | object_disappearing))) return false;
    return true;
}

TEST(StartOfFrame, AFirstStartWritesTheDefaultsAndTheNextStartReadsTheSettingsBack) {
    TempFolder game;
    InFolder inside(game.path());
    // The saved state is forgotten so that the first start_once counts as the game's first start.
    forget_saved_state();
    start_once([](FrameHarness& h) {
        for (auto [item, value] : {std::pair{"init", "1"}, {"music", "70"}, {"sound", "100"}, {"delay", "10"},
                                   {"fullscreen", "1"}, {"grid", "0"}, {"controlinit", "1"}, {"editorcontrolinit", "1"}})
            EXPECT_EQ(setting_on_disk("settings", item), value) << item;
        // "<missing>" is what setting_on_disk returns for an item that is not in the file.
        EXPECT_EQ(setting_on_disk("settings", "gamepadprofileinit"), "<missing>") << "no controller";
        for (auto [item, value] : {std::pair{"file", "logfile"}, {"log", "1"}, {"session", "0"}})
            EXPECT_EQ(setting_on_disk("log", item), value) << item;
        EXPECT_EQ(setting_on_disk("keyboard", "right"), "1073741903");
        EXPECT_EQ(setting_on_disk("gamepad", "pause"), "9");
        EXPECT_EQ(setting_on_disk("gamepad_editor", "copy"), "b1");
        // Music 70 and delay 10 land in general_3's variables 4 and 6, as the data-object table
        // also maps them.
        EXPECT_EQ(num(h.frame().instances_Data_general_3, 4), 70);
        EXPECT_EQ(num(h.frame().instances_Data_general_3, 6), 10);
        EXPECT_EQ(count_calls(h, "setseedingtype(integer 0)"), 1);
        // What the player changes is saved like the defaults.
        ini_set_value(h.frame().instances_Ini_settings, str_settings, str_music, 33);
        ini_set_value(h.frame().instances_Ini_settings, str_settings, str_seeding, 7);
        ini_set_string(h.frame().instances_Ini_settings, str_keyboard, str_right, str_100);
    });
    start_once([](FrameHarness& h) {
        EXPECT_EQ(num(h.frame().instances_Data_general_3, 4), 33);
        EXPECT_EQ(count_calls(h, "setseedingtype(integer 7)"), 1);
    });
    EXPECT_EQ(setting_on_disk("settings", "music"), "33") << "the first-run defaults are not written again";
    EXPECT_EQ(setting_on_disk("keyboard", "right"), "100") << "nor the default bindings";
}

// Three starts: without a controller, with a first one, and with it again; the ConnectedPad lives
// until the end of the test, so the third start still sees it.
TEST(StartOfFrame, DefaultBindingsComeOncePerSettingsFileAndOnceMoreForAFirstController) {
    TempFolder game;
    InFolder inside(game.path());
    forget_saved_state();
    start_once([](FrameHarness& h) {
        EXPECT_EQ(setting_on_disk("gamepad", "confirm"), "0");
        // The player's keyboard and gamepad changes; the controller start keeps the keyboard
        // binding but sets confirm back to its own default of 0.
        ini_set_string(h.frame().instances_Ini_settings, str_keyboard, str_right, str_100);
        ini_set_string(h.frame().instances_Ini_settings, str_gamepad, str_confirm, RuntimeString("7"));
    });
    ConnectedPad pad;
    start_once([](FrameHarness& h) {
        EXPECT_EQ(setting_on_disk("settings", "gamepadprofileinit"), "1");
        EXPECT_EQ(setting_on_disk("keyboard", "right"), "100") << "the keyboard keeps its binding";
        EXPECT_EQ(setting_on_disk("gamepad", "confirm"), "0") << "the controller's defaults, from its ids";
        EXPECT_EQ(setting_on_disk("gamepad", "restart"), "136");
        EXPECT_EQ(setting_on_disk("gamepad_editor", "copy"), "b2") << "the controller's editor bindings";
        ini_set_string(h.frame().instances_Ini_settings, str_gamepad_editor, str_copy, str_b7);
        ini_set_string(h.frame().instances_Ini_settings, str_gamepad, str_confirm, RuntimeString("7"));
    });
    // The third start changes nothing more: the player's b7 and 7 survive, so the controller
    // defaults are written once only.
    start_once([](FrameHarness&) {});
    EXPECT_EQ(setting_on_disk("gamepad_editor", "copy"), "b7");
    EXPECT_EQ(setting_on_disk("gamepad", "confirm"), "7");
}

TEST_F(StartTest, EverySettingGoesToItsDataObject) {
    struct Case {
        const char* group;
        const char* item;
        InstanceList& object;
        int variable;
    };
    Frames& f = h.frame();
    // Each item is paired with the data object and variable its value is expected in; contrast
    // also goes into colours variable 2, and debug=1 goes into general_2's variable 10.
    const Case cases[] = {
        {"settings", "music", f.instances_Data_general_3, 4},
        {"settings", "sound", f.instances_Data_general_3, 5},
        {"settings", "delay", f.instances_Data_general_3, 6},
        {"settings", "fullscreen", f.instances_Debug_list, 0},
        {"settings", "grid", f.instances_Data_general_4, 0},
        {"settings", "wobble", f.instances_Data_general_4, 1},
        {"settings", "restartask", f.instances_Data_general_4, 4},
        {"settings", "nogamepad", f.instances_Data_general_4, 5},
        {"settings", "zoom", f.instances_Data_general_4, 10},
        {"settings", "shake", f.instances_Data_general_4, 20},
        {"settings", "disablegamepad", f.instances_Data_general_4, 23},
        {"settings", "particles", f.instances_Data_general, 22},
        {"settings", "contrast", f.instances_Data_colours, 1},
        {"editor", "special", f.instances_Data_editor_2, 17},
        {"editor", "mode", f.instances_Data_editor_2, 18},
        {"editor", "sort", f.instances_Data_editor_2, 20},
        {"editor", "sorttypes", f.instances_Data_editor_2, 21},
        {"editor", "tips", f.instances_Data_editor_4, 10},
        {"editor", "slide", f.instances_Data_editor_4, 16},
        {"editor", "firsttime", f.instances_Data_editor_4, 24},
        {"settings", "disablestick", f.instances_Data_general_5, 10},
        {"editor", "musictype", f.instances_Data_general_5, 12},
        {"settings", "blinking", f.instances_Data_general_5, 24},
        {"settings", "m_hand", f.instances_Data_controls_editor_3, 20},
        {"settings", "m_pointers", f.instances_Data_controls_editor_3, 21},
    };
    // Each item a value of its own, so a read into the wrong place shows.
    std::string settings = "[settings]\ninit=1\ndebug=1\n", editor = "[editor]\n";
    // Item i is added to the group it belongs to with the value 40 + i: case 0 gives "music=40"
    // under settings, and case 13 gives "special=53" under editor.
    for (size_t i = 0; i < std::size(cases); ++i)
        (std::string(cases[i].group) == "settings" ? settings : editor) +=
            std::string(cases[i].item) + "=" + std::to_string(40 + i) + "\n";
    // The two groups are joined with a blank line, as the other settings files in these tests are.
    write_settings(settings + "\n" + editor);
    start();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(num(cases[i].object, cases[i].variable), 40 + double(i)) << cases[i].item;
    EXPECT_EQ(num(f.instances_Data_colours, 2), num(f.instances_Data_colours, 1)) << "contrast, read twice";
    EXPECT_EQ(num(f.instances_Data_general_2, 10), 1) << "the debug setting";
}

TEST(StartOfFrame, TheLanguageOfTheSettingsChoosesTheLanguageFileAndTheFont) {
    struct Case {
        std::string lang, code;
        bool translated;  // the logos faded, the script told, the custom-font flag read
        std::string font;
    };
    // An empty lang falls back to the code "en", untranslated. "de" and "zhcn" are translated, and
    // zhcn also changes the font. The path-like value keeps its code but loses the custom font.
    const Case cases[] = {
        {"", "en", false, "./Data/merged.ttf"},
        {"de", "de", true, "./Data/merged.ttf"},
        {"zhcn", "zhcn", true, "./Data/mergedsc.ttf"},
        {"..\\..\\outside", "..\\..\\outside", true, "./Data/merged.ttf"},  // no such file name: English stays
    };
    TempFolder game;
    InFolder inside(game.path());
    game.write("Data/Languages/lang_en.txt", "[general]\ncustomfont=0\n");
    for (const char* code : {"de", "zhcn"})
        game.write(std::string("Data/Languages/lang_") + code + ".txt", "[general]\ncustomfont=1\n");
    // A file at the game root says customfont=1, so a flag of 0 for the path-like language shows
    // that this file was not read.
    game.write("outside.txt", "[general]\ncustomfont=1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        forget_saved_state();
        write_settings("[settings]\ninit=1\nlang=" + c.lang + "\n");
        start_once([&](FrameHarness& h) {
            Frames& f = h.frame();
            EXPECT_EQ(str(f.instances_Data_general, 7).str(), c.code);
            bool custom_font = c.translated && c.lang != "..\\..\\outside";
            EXPECT_EQ(num(f.instances_Data_general_4, 22), custom_font ? 1 : 0);
            EXPECT_EQ(count_calls(h, "introlangtext()"), c.translated ? 1 : 0);
            // The top byte of the colour is the logo's alpha: 0 when faded for a translation, 255
            // otherwise.
            EXPECT_EQ(f.instances_Title_mmf2.newest->colour >> 24, c.translated ? 0u : 255u);
            EXPECT_EQ(text_service.font_path.str(), c.font);
        });
    }
}

// 35 tiles of 24 pixels make 840 pixels, and (854 - 840) / 2 = 7; 20 tiles make 480, leaving a
// margin of 0. Data_sprite's variable 4 is half the width, 420.
TEST_F(StartTest, LaysOutTheTitleAndTheLevelAreaForTheLevelSize) {
    start();
    Frames& f = h.frame();
    // A level of 35 x 20 tiles of 24 pixels at zoom 1 in 854 x 480: margins of 7 and 0.
    EXPECT_EQ(num(f.instances_Data_sprite, 2), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 15), 7);
    EXPECT_EQ(num(f.instances_Data_general_2, 16), 0);
    EXPECT_EQ(f.instances_Game_topleft.newest->get_x(), 7);
    EXPECT_EQ(f.instances_Game_topleft.newest->get_y(), 0);
    EXPECT_EQ(num(f.instances_Data_sprite, 4), 35 * 24 * 0.5);
    EXPECT_EQ(num(f.instances_Data_sprite, 7), 10);
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    ASSERT_EQ(map->get_layer_count(), 2u);
    EXPECT_EQ(map->get_layer_width(1), 35);
    EXPECT_EQ(map->get_layer_height(1), 20);
    // The corner cell (34, 19) of layer 1 holds 3.
    EXPECT_EQ(map->get_data(1, 34, 19), 3);
    // With n covers, slot i holds n - i: slot 1 gets n - 1 and the last slot gets 0.
    for (int32_t i = 1; i <= f.instances_Game_bordercover_2.instance_count(); ++i)
        EXPECT_EQ(num(f.instances_Game_bordercover_2.slots[size_t(i)].instance, 0),
                  f.instances_Game_bordercover_2.instance_count() - i)
            << "numbered in selection order, newest first";
    FrameObject* logo = f.instances_Title_tovk.newest;
    // Its offset from (240, 240), taken at its set-up place (240, 261); the title's placement in
    // the same update has since moved it to the frame's centre plus that offset.
    EXPECT_EQ(num(logo, 23), 0);
    // 21 is 261 - 240 and 0 is 240 - 240, the set-up place less (240, 240).
    EXPECT_EQ(num(logo, 24), 21);
    EXPECT_EQ(static_cast<ListObject*>(f.instances_Logging_new.newest)->get_line(0).str(),
              "ID,Global timestamp,Timestamp,Event type,Event,Level,Details");
    // The comma parser is set up: "a,b" gives two elements.
    auto* comma = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
    comma->set_source(RuntimeString("a,b"));
    EXPECT_EQ(comma->get_element_count(), 2);
    // With no level height there is no zoom, and no division by zero.
    set_num(f.instances_Data_general, 12, 0);
    f.start_title_layout();
    EXPECT_EQ(num(f.instances_Data_sprite, 2), 0);
}

TEST_F(StartTest, LandsOnTheTitleScreenOfTheReleaseEdition) {
    game.write("Data/map0.m", "[general]\nname=first map\n");
    game.write("Data/levels.m", "[general]\nname=level list\n");
    // Every getuicolour call is answered with 1 and 0.
    h.answer("getuicolour", {"1", "0"});
    h.tick();
    Frames& f = h.frame();
    EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_name).str(), "first map");
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name).str(), "level list");
    EXPECT_TRUE(flag(f.instances_Editor_tileplacer, 9));
    std::vector<std::string> names = h.call_names();
    std::vector<std::string> first(names.begin(), names.begin() + std::min<size_t>(names.size(), 11));
    // Only the first eleven names are compared (fewer if fewer calls were made), because later
    // calls depend on the scripts.
    EXPECT_EQ(first, (std::vector<std::string>{"init", "setupmenu", "setseedingtype", "getuicolour", "getuicolour",
                                               "getuicolour", "getinputcount", "getinputcount", "getinputcount",
                                               "getinputcount", "setupmods_global"}));
    ASSERT_EQ(h.calls[0].args.size(), 15u) << "the scripts' set-up call";
    // The first seven characters of the argument text are dropped before the number is parsed and
    // mapped back to an instance with object_from_fixed.
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[0].substr(7))), f.instances_Tile_Map.newest);
    ASSERT_EQ(h.calls[1].args.size(), 6u);
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[1].args[0].substr(7))), f.instances_Data_editor.newest);
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[1].args[5].substr(7))), f.instances_Editor_tileplacer.newest);
    EXPECT_EQ(h.calls[3].args, std::vector<std::string>{"string background"});
    EXPECT_EQ(h.calls[5].args, std::vector<std::string>{"string menu_background"});
    EXPECT_EQ(str(f.instances_Data_general, 5).str(), "release");
    EXPECT_NE(::global_strings[0].str(), "new-editor") << "the debug edition's mark";
    EXPECT_EQ(num(f.instances_Data_general, 3), 5);
    EXPECT_TRUE(f.group_title);
    EXPECT_FALSE(f.group_ingame);
    // The title's big logo and the controller hint are made by the scripts, not at set-up.
    for (int i = 0; i < 2; ++i) {
        create_instance(f.instances_Title_bigkeki, 10, 10, 1);
        create_instance(f.instances_Title_gamepadinfo, 10, 10, 1);
    }
    // Two of each are made first, so the removal must reach every big logo and start_tail must
    // reach both controller hints.
    f.start_remove_title_bigkeki();
    f.start_tail();
    EXPECT_TRUE(all_going(f.instances_Title_bigkeki));
    EXPECT_EQ(num(f.instances_Title_gamepadinfo.slots[1].instance, 0), 1);
    EXPECT_EQ(num(f.instances_Title_gamepadinfo.slots[2].instance, 0), 1);
}

TEST_F(StartTest, AnOldSettingsFileHasItsEditorMusicRepairedOnce) {
    // An older file with musichack=1 and musictype=3: both are expected to be written back as 0,
    // so the repair runs only once.
    write_settings("[settings]\ninit=1\n\n[editor]\nmusichack=1\nmusictype=3\n");
    start();
    EXPECT_EQ(num(h.frame().instances_Data_general_5, 12), 0);
    flush_pending_ini_files();
    EXPECT_EQ(setting_on_disk("editor", "musictype"), "0");
    EXPECT_EQ(setting_on_disk("editor", "musichack"), "0");
}

// --- The play log and the end of the game

TEST_F(StartTest, APlayLogIdNamesTheSessionsLogWhichTheEndOfTheGameWrites) {
    // The id "abc" and session 4 name the log "abc_4"; the stored session goes up to 5 for the
    // next start, and the id is written to the logging group.
    game.write("data.txt", "[data]\nid=abc\n");
    write_settings("[settings]\ninit=1\n\n[logging]\nsession=4\n");
    start();
    Frames& f = h.frame();
    EXPECT_EQ(str(f.instances_Data_log, 0).str(), "abc_4");
    EXPECT_TRUE(flag(f.instances_Data_general, 5));
    flush_pending_ini_files();
    EXPECT_EQ(setting_on_disk("logging", "session"), "5");
    EXPECT_EQ(setting_on_disk("logging", "id"), "abc");

    // The main loop holds the script lock around the end of the game, as the harness does here.
    set_num(f.instances_Data_general, 2, 0);
    h.clear_records();
    // With the mode at 0, the end of the game makes only the dolog("end") call and writes the
    // header line with CRLF into Logs/abc_4.txt.
    f.frame_end_events();
    EXPECT_EQ(h.call_names(), std::vector<std::string>{"dolog"});
    EXPECT_EQ(h.calls[0].args, std::vector<std::string>{"string end"});
    EXPECT_EQ(read_file_text(game.path() + "/Logs/abc_4.txt"),
              "ID,Global timestamp,Timestamp,Event type,Event,Level,Details\r\n");
}

TEST(StartOfFrame, WithoutAPlayLogIdLoggingIsOnOnlyWhenTheSettingsSaySo) {
    // With no data.txt id, only logging's active item decides general flag 5.
    for (int active : {0, 1}) {
        SCOPED_TRACE(active);
        TempFolder game;
        InFolder inside(game.path());
        forget_saved_state();
        write_settings("[settings]\ninit=1\n\n[logging]\nactive=" + std::to_string(active) + "\n");
        start_once([&](FrameHarness& h) { EXPECT_EQ(flag(h.frame().instances_Data_general, 5), active == 1); });
    }
}

TEST_F(StartTest, TheSessionCountStopsAtTheLargestNumberTheSettingsHold) {
    game.write("data.txt", "[data]\nid=abc\n");
    // 2147483647 is the largest int32 value: it stays in the log name and on disk and does not
    // wrap to a negative number.
    write_settings("[settings]\ninit=1\n\n[logging]\nsession=2147483647\n");
    start();
    EXPECT_EQ(str(h.frame().instances_Data_log, 0).str(), "abc_2147483647");
    flush_pending_ini_files();
    EXPECT_EQ(setting_on_disk("logging", "session"), "2147483647");
}

TEST_F(StartTest, TheEndOfTheGameTellsTheScriptsInGameAndWritesTheLogWhileLogging) {
    struct Case {
        double mode, logging, written;
        std::string name;
        bool told;
        std::string file;  // under the game folder, "" for none
    };
    // The cases show that mode 0 tells the scripts and mode 4 or 2 does not. A file is written
    // only while logging is 1 and the log is unwritten, even under an empty name ("Logs/.txt"). A
    // name climbing out of Logs writes nothing outside it.
    const Case cases[] = {
        {0, 1, 0, "a_1", true, "Logs/a_1.txt"}, {4, 1, 0, "b_0", false, "Logs/b_0.txt"},
        {0, 0, 0, "c_0", true, ""},              {0, 1, 1, "d_0", true, ""},
        {2, 1, 0, "", false, "Logs/.txt"},       {0, 1, 0, "../../escape", true, ""},
    };
    start();
    Frames& f = h.frame();
    // The same started frame is reused, and only the log's data and the mode are set each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.clear_records();
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_log, 2, c.logging);
        set_num(f.instances_Data_log, 1, c.written);
        set_str(f.instances_Data_log, 0, RuntimeString(c.name));
        f.frame_end_events();
        EXPECT_EQ(count_calls(h, "dolog(string end)"), c.told ? 1 : 0);
        if (!c.file.empty()) {
            EXPECT_NE(read_file_text(game.path() + "/" + c.file), "<missing>");
        }
    }
    // The cases without a file are checked after the loop, as files that must not exist, above the
    // game folder included.
    EXPECT_EQ(read_file_text(game.path() + "/Logs/c_0.txt"), "<missing>");
    EXPECT_EQ(read_file_text(game.path() + "/Logs/d_0.txt"), "<missing>");
    EXPECT_EQ(read_file_text(game.path() + "/../escape.txt"), "<missing>");
}

}  // namespace
