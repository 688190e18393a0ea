// What a confirmed name entry becomes by its purpose: a level's or world's name, an author kept in
// the settings, a new level's file list, a new theme, a save slot's name, the searches (in lower
// case where a list is searched), a level code asked for from the service, a special object's text;
// and the entry's end leaving the editor group on the custom-level lists.
#include "../buttons/button_fixture.h"

#include <functional>

#include "objects/data_objects.h"

namespace {

class ConfirmedName : public EditorButtonTest {
protected:
    void SetUp() override {
        EditorButtonTest::SetUp();
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
        set_str(f.instances_Data_general, 1, RuntimeString("mine"));
        set_num(f.instances_Data_editor_3, 3, 2);
        set_num(f.instances_Data_general_5, 25, 1800);
    }
    // The entry confirmed with the text for the purpose: the two loops that apply it.
    void confirm(double purpose, const char* text) {
        set_num(f.instances_Data_editor, 3, purpose);
        set_str(f.instances_Data_editor, 0, RuntimeString(text));
        h.clear_records();
        f.run_loop<Loop::name>(1);
        f.run_loop<Loop::name2>(1);
    }
    std::string setting(const char* group, const char* key) {
        return ini_string(f.instances_Ini_settings, RuntimeString(group), RuntimeString(key)).str();
    }
    std::string calls_but_hooks() const {
        std::string out;
        for (const RecordedCall& c : h.calls)
            if (c.name != "do_mod_hook") out += (out.empty() ? "" : "; ") + c.text();
        return out;
    }
};

TEST_F(ConfirmedName, EachPurposePutsTheTextWhereItBelongs) {
    game_folder.write("Data/Worlds/mine/1level.l", "map");
    game_folder.write("Data/Worlds/mine/2level.l", "map");
    FrameObject* special = make(f.instances_specialobject);
    set_num(f.instances_Data_general_2, 22, 1);
    struct Case {
        double purpose;
        const char* text;
        const char* calls;
        std::function<void()> check;
    };
    const Case cases[] = {
        {2, "Hill", "changemenu(string editorsettingsmenu)",
         [&] { EXPECT_EQ(str(f.instances_Data_general, 3), "Hill"); }},
        {3, "Dale", "changemenu(string themeload_confirm_newlevel)",
         [&] {
             EXPECT_EQ(str(f.instances_Data_general, 3), "Dale");
             EXPECT_EQ(static_cast<ListObject*>(f.instances_levellist.newest)->get_count(), 2) << "the world's levels";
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
         [&] { EXPECT_EQ(str(f.instances_Data_editor_2, 3), "hill\xC3\x84") << "A-Z only"; }},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        set_num(f.instances_Editor_tileplacer, 21, 0);
        confirm(c.purpose, c.text);
        EXPECT_EQ(calls_but_hooks(), c.calls);
        c.check();
        EXPECT_EQ(num(f.instances_Data_editor, 3), 0) << "the purpose is used once";
    }

    set_num(f.instances_Data_editor, 12, fixed_value(special));
    confirm(19, "Hello");
    EXPECT_EQ(str(special, 5), "Hello");
}

TEST_F(ConfirmedName, ATakenThemeNameAsksBeforeOverwriting) {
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
        f.group_editor = 1;
        set_str(f.instances_Data_editor_3, 9, RuntimeString(opener));
        confirm(12, "ABCD-1234");
        EXPECT_EQ(str(f.instances_Data_general_4, 1), "ABCD-1234");
        EXPECT_EQ(num(f.instances_Data_editor, 7), 1800) << "the wait for the service";
        EXPECT_EQ(times_called("submenu(string playlevels_get_wait)"), 1);
        EXPECT_EQ(f.group_editor, std::string(opener) == "editor_start" ? 1 : 0);
    }
    ASSERT_TRUE(service.wait_for_finished(2));
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"get ABCD-1234", "get ABCD-1234"}));
}

TEST_F(ConfirmedName, TheEntryEndsOutsideTheEditorOnTheCustomLevelLists) {
    for (const char* menu : {"playlevels_single", "playlevels_pack", "level"}) {
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        f.run_loop<Loop::name_afterwards>(1);
        EXPECT_EQ(f.group_editor, std::string(menu) == "level" ? 1 : 0) << menu;
    }
}

}  // namespace
