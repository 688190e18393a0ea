// What a confirmed name entry becomes by its purpose: a level's or world's name, an author kept in
// the settings, a new level's file list, a new theme, a save slot's name, the searches (in lower
// case where a list is searched), a level code asked for from the service, a special object's text;
// and the entry's end leaving the editor group on the custom-level lists.
#include "../buttons/button_fixture.h"

#include <functional>

#include "objects/data_objects.h"

namespace {

// Each test drives the editor's name entry through confirm() and then inspects the recorded script
// calls and the data objects' variables. SetUp gives every test the same settings, the world name
// and the page and wait values.
class ConfirmedName : public EditorButtonTest {
protected:
    void SetUp() override {
        EditorButtonTest::SetUp();
        // The settings INI is loaded from ./SettingsC.txt into memory, so the author and slot-name
        // cases can be read back through setting() without touching the disk.
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
        // World "mine" matches the folder Data/Worlds/mine, into which the new-level case writes
        // two level files.
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
        // The object-search test expects this page number 2 to drop to 0 only for the palette
        // list.
        set_num(f.instances_Data_editor_3, 3, 2);
        // The level-code test expects this 1800 to be copied into number 7 of Data_editor as the
        // wait for the service.
        set_num(f.instances_Data_general_5, 25, 1800);
    }
    // The entry confirmed with the text for the purpose: the two loops that apply it.
    void confirm(double purpose, const char* text) {
        // The purpose goes in number 3 of Data_editor and the typed text in string 0. Each case
        // later checks that number 3 is back at 0.
        set_num(f.instances_Data_editor, 3, purpose);
        set_str(f.instances_Data_editor, 0, RuntimeString(text));
        // Clearing the records here means the call checks see only what the two loops below did.
        h.clear_records();
        // The two loops run in this order, one pass each.
        f.run_loop<Loop::name>(1);
        f.run_loop<Loop::name2>(1);
    }
    // Reads the in-memory settings object rather than the file on disk, unlike setting_on_disk in
    // the events fixture.
    std::string setting(const char* group, const char* key) {
        return ini_string(f.instances_Ini_settings, RuntimeString(group), RuntimeString(key)).str();
    }
    // Joins the calls with "; " and skips do_mod_hook, so a case's expected text holds only the
    // purpose's own calls. An empty string means no other call was made.
    std::string calls_but_hooks() const {
        std::string out;
        for (const RecordedCall& c : h.calls)
            if (c.name != "do_mod_hook") out += (out.empty() ? "" : "; ") + c.text();
        return out;
    }
};

TEST_F(ConfirmedName, EachPurposePutsTheTextWhereItBelongs) {
    // Two .l files give the new-level case (purpose 3) its expected list count of 2.
    game_folder.write("Data/Worlds/mine/1level.l", "map");
    game_folder.write("Data/Worlds/mine/2level.l", "map");
    // The special object is used only after the loop, as the target of purpose 19.
    FrameObject* special = make(f.instances_specialobject);
    set_num(f.instances_Data_general_2, 22, 1);
    // The thumbnail must exist before purpose 3, which destroys it along with the old list.
    FrameObject* thumbnail = make(f.instances_Editor_thumbnail_level);
    // Flag 1 starts false so that purpose 2 visibly sets it. Numbers 1 and 2 start at 1 so that
    // purpose 3 visibly resets them.
    set_flag(f.instances_Data_editor, 1, false);
    for (int n : {1, 2}) set_num(f.instances_Data_editor_2, n, 1);
    struct Case {
        double purpose;
        const char* text;
        const char* calls;
        std::function<void()> check;
    };
    // The cases run in order on shared state. For example, the author written by purpose 9 stays
    // in the settings until purpose 10 replaces it.
    const Case cases[] = {
        {2, "Hill", "changemenu(string editorsettingsmenu)",
         [&] {
             EXPECT_EQ(str(f.instances_Data_general, 3), "Hill");
             EXPECT_TRUE(flag(f.instances_Data_editor, 1));
         }},
        {3, "Dale", "changemenu(string themeload_confirm_newlevel)",
         [&] {
             EXPECT_EQ(str(f.instances_Data_general, 3), "Dale");
             EXPECT_EQ(static_cast<ListObject*>(f.instances_levellist.newest)->get_count(), 2) << "the world's levels";
             EXPECT_TRUE(thumbnail->flags & object_destroyed) << "the old list's pictures go";
             for (int n : {1, 2}) EXPECT_EQ(num(f.instances_Data_editor_2, n), 0) << n;
         }},
        {6, "Dusk", "",
         [&] {
             EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "Dusk");
             EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_palette), "default.png");
         }},
        {9, "Ann", "changemenu(string editorsettingsmenu)",
         [&] {
             EXPECT_EQ(str(f.instances_Data_editor_2, 4), "Ann");
             EXPECT_EQ(setting("editor", "author"), "Ann");
         }},
        {10, "Bea", "changemenu(string level)",
         [&] {
             EXPECT_EQ(str(f.instances_Data_editor_2, 8), "Bea");
             EXPECT_EQ(setting("editor", "author"), "Bea");
             EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_author), "Bea");
         }},
        {11, "Wood", "changemenu(string level)",
         [&] { EXPECT_EQ(ini_string(f.instances_Ini_map, str_general, str_name), "Wood"); }},
        {13, "HiLL\xC3\x84", "changemenu(string level, integer 2)",
         [&] {
             // Only the letters A to Z are lowered: "HiLL" becomes "hill", while the two-byte
             // UTF-8 letter stays as it was typed.
             EXPECT_EQ(str(f.instances_Data_editor_2, 3), "hill\xC3\x84") << "A-Z only";
             EXPECT_EQ(num(f.instances_Data_general, 14), 10) << "the search's cooldown";
         }},
        {14, "Tree", "changemenu(string spriteselect, table {integer 2, integer 0})",
         [&] { EXPECT_EQ(str(f.instances_Data_editor_2, 3), "Tree") << "as typed"; }},
        {15, "Mine", "", [&] { EXPECT_EQ(setting("slotnames", "1"), "Mine"); }},
        {16, "Part two", "changemenu(string editorsettingsmenu)",
         [&] { EXPECT_EQ(str(f.instances_Data_editor_2, 5), "Part two"); }},
        {18, "rock", "editor_autoadd(string rock)", [&] { EXPECT_EQ(num(f.instances_Editor_tileplacer, 21), 1); }},
        {20, "WOOD", "changemenu(string playlevels_pack, integer 2)",
         [&] { EXPECT_EQ(str(f.instances_Data_editor_2, 3), "wood"); }},
        {21, "HILL", "changemenu(string playlevels_single, integer 2)",
         [&] { EXPECT_EQ(str(f.instances_Data_editor_2, 3), "hill"); }},
    };
    // Before each case, number 14 of Data_general and number 21 of Editor_tileplacer go back to 0,
    // so only the case under test can raise them. Number 2 of Data_editor is set to 3, so its drop
    // to 0 shows that the entry closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Editor_tileplacer, 21, 0);
        set_num(f.instances_Data_editor, 2, 3);
        confirm(c.purpose, c.text);
        EXPECT_EQ(calls_but_hooks(), c.calls);
        c.check();
        EXPECT_EQ(num(f.instances_Data_editor, 3), 0) << "the purpose is used once";
        EXPECT_EQ(num(f.instances_Data_editor, 2), 0) << "the entry closed";
    }

    // Number 12 of Data_editor names the object that purpose 19 writes to, as a fixed value. The
    // text lands in the object's string 5.
    set_num(f.instances_Data_editor, 12, fixed_value(special));
    confirm(19, "Hello");
    EXPECT_EQ(str(special, 5), "Hello");
}

// A unit's new name goes to the scripts, which may refuse it (a message says so); "level" is no
// name; the saved change carries the name as its sixth field.
TEST_F(ConfirmedName, AUnitsNameIsTriedThenSaved) {
    FrameObject* unit = make(f.instances_object001);
    // The unit's string 2, "kind", and number 25 of Data_editor_4, 4, reappear as the last two
    // arguments of editor_trynamechange.
    set_str(unit, 2, RuntimeString("kind"));
    set_num(f.instances_Data_editor, 12, fixed_value(unit));
    set_num(f.instances_Data_editor_4, 25, 4);
    // held is the script-side text of the unit's fixed value, in the form it takes inside the
    // recorded call arguments.
    const std::string held = h.results(lua_number(fixed_value(unit))).at(0);
    struct Case {
        const char* text;
        const char* accepted;  // the scripts' answer, or null when they are not asked
        bool refused_message;
    };
    const Case cases[] = {{"Bob", "true", false}, {"Bob", "false", true}, {"level", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + (c.accepted ? c.accepted : "-"));
        set_num(f.instances_Data_vars, 11, 1);
        // The stub answers editor_trynamechange with the case's value. The "level" case registers
        // no answer because the scripts must not be asked at all.
        if (c.accepted) h.answer("editor_trynamechange", {c.accepted});
        confirm(4, c.text);
        if (c.accepted) {
            EXPECT_EQ(times_called("editor_trynamechange(string object001, string Bob, " + held +
                                   ", integer 4, string kind)"),
                      1);
        } else {
            EXPECT_EQ(times_named("editor_trynamechange"), 0);
        }
        EXPECT_EQ(times_named("timedmessage"), c.refused_message ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor, 3), 0);
    }
    // The stub keeps the name, the sixth field of the changes and the unit, so purpose 5 can be
    // checked through table.unpack(saved).
    h.define("savechange", "function(name, changes, unit) saved = {name, changes[6], unit} end");
    confirm(5, "Bob");
    EXPECT_EQ(h.results("table.unpack(saved)"), (Strings{"string object001", "string Bob", held}));
}

// The object search fills the list it was opened from; a new world's menu opens; the auto-pick
// makes its selection and holds the cursor.
TEST_F(ConfirmedName, TheObjectSearchANewWorldAndTheAutoPickReturnToTheirMenus) {
    struct Case {
        double purpose, list;  // number 11 of Data_editor_2: 0 the object palette, 1 the current-object list
        const char* calls;
    };
    const Case cases[] = {
        {7, 0, "editor_objects_build(string rock, nil); changemenu(string objlist_update)"},
        {7, 1, "editor_objects_build(string rock, nil); changemenu(string currobjlist_update)"},
        {1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.purpose)) + " " + std::to_string(int(c.list)));
        // Which list is chosen decides both the update menu that opens and whether the search text
        // goes to Data_editor_2 or Data_editor_4.
        set_num(f.instances_Data_editor_2, 11, c.list);
        // The page number and both search strings are reset before each case, so the checks below
        // show which string the search wrote and whether the page went back to 0.
        set_num(f.instances_Data_editor_3, 3, 2);
        set_str(f.instances_Data_editor_2, 3, empty_string);
        set_str(f.instances_Data_editor_4, 5, empty_string);
        set_num(f.instances_Data_editor, 2, 3);
        if (c.purpose == 1) h.answer("findfreeworldslot", {"3"});
        confirm(c.purpose, "rock");
        if (c.purpose == 1) {
            const int worlds = static_cast<ListObject*>(f.instances_levellist.newest)->get_count();
            // The free slot is asked for one past the level list's count. For example, a list of 2
            // entries gives findfreeworldslot(integer 3).
            EXPECT_EQ(times_called("findfreeworldslot(integer " + std::to_string(worlds + 1) + ")"), 1);
            EXPECT_EQ(times_called("changemenu(string world)"), 1);
            EXPECT_EQ(num(f.instances_Data_editor, 2), 0);
            // The search checks below do not apply to a new world.
            continue;
        }
        std::string calls;
        for (const RecordedCall& call : h.calls)
            if (call.name == "editor_objects_build" || call.name == "changemenu")
                calls += (calls.empty() ? "" : "; ") + call.text();
        EXPECT_EQ(calls, c.calls);
        // List 0 stores the search in string 3 of Data_editor_2, and list 1 stores it in string 5
        // of Data_editor_4.
        EXPECT_EQ(str(c.list == 0 ? f.instances_Data_editor_2 : f.instances_Data_editor_4, c.list == 0 ? 3 : 5), "rock");
        EXPECT_EQ(num(f.instances_Data_editor_3, 3), c.list == 0 ? 0 : 2) << "the palette starts on its first page";
    }
    set_num(f.instances_Editor_tileplacer, 21, 0);
    // Purpose 17 with empty text runs loop_createselection once and raises number 21 of
    // Editor_tileplacer, which was cleared just before.
    confirm(17, "");
    EXPECT_EQ(h.pass_count("loop_createselection"), 1);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 21), 1);
}

TEST_F(ConfirmedName, ATakenThemeNameAsksBeforeOverwriting) {
    // The stub reports the name as taken, together with its file. The confirmation stores both and
    // opens themesave_confirm instead of saving.
    h.answer("checkthemename", {"true", "'5theme.txt'"});
    confirm(8, "Dusk");
    EXPECT_EQ(str(f.instances_Data_vars, 1), "5theme.txt") << "the file that would be overwritten";
    EXPECT_EQ(str(f.instances_Data_editor_3, 0), "Dusk");
    EXPECT_EQ(times_called("submenu(string themesave_confirm)"), 1);
    EXPECT_EQ(times_named("savecurrobjlist"), 0) << "nothing saved yet";
}

TEST_F(ConfirmedName, ALevelCodeIsAskedForAndLeavesTheEditorUnlessFromItsStartMenu) {
    LevelService service(h);
    service.release();
    for (const char* opener : {"playlevels", "editor_start"}) {
        SCOPED_TRACE(opener);
        // group_editor is turned on again in each pass, because what happens to it depends on the
        // opener held in string 9 of Data_editor_3.
        f.group_editor = 1;
        set_str(f.instances_Data_editor_3, 9, RuntimeString(opener));
        confirm(12, "ABCD-1234");
        EXPECT_EQ(str(f.instances_Data_general_4, 1), "ABCD-1234");
        // The 1800 placed in Data_general_5 by SetUp.
        EXPECT_EQ(num(f.instances_Data_editor, 7), 1800) << "the wait for the service";
        EXPECT_EQ(times_called("submenu(string playlevels_get_wait)"), 1);
        EXPECT_EQ(f.group_editor, std::string(opener) == "editor_start" ? 1 : 0);
    }
    // Both openers sent a request to the service, so two identical "get" entries are expected once
    // it finishes.
    ASSERT_TRUE(service.wait_for_finished(2));
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"get ABCD-1234", "get ABCD-1234"}));
}

TEST_F(ConfirmedName, TheEntryEndsOutsideTheEditorOnTheCustomLevelLists) {
    for (const char* menu : {"playlevels_single", "playlevels_pack", "level"}) {
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        // Only the loop that runs after the entry is used here, with the menu taken from string 2
        // of Data_editor. Both playlevels menus turn the editor group off, and "level" leaves it
        // on.
        f.run_loop<Loop::name_afterwards>(1);
        EXPECT_EQ(f.group_editor, std::string(menu) == "level" ? 1 : 0) << menu;
    }
}

}  // namespace
