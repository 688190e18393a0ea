// Script functions that look up the objects of the level, called from scripts with typical and
// bad arguments: single answers with their defaults, tables in selection order, the scratch
// variable of the editor lookup, and what the in-game group withholds.
#include <algorithm>
#include <sstream>

#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"

namespace {

// Covers script functions that look up objects of the level: single answers with their defaults,
// tables ordered like the selection, the Data_vars string that the editor lookup overwrites, and
// the empty answers of in-game functions while group_ingame is 0. Expected results are built as
// the strings h.results returns. fixed and table give the text of an instance and of a list of
// instances. unit places an object at x, y and a layer, and mark_removed sets the flag the lookups
// treat as removed.
class UnitLookup : public InGameTest<> {
protected:
    // A result as the script sees an instance.
    static std::string fixed(FrameObject* o) {
        std::ostringstream text;
        // 17 significant digits tell any two doubles apart, so distinct fixed values never print
        // alike.
        text.precision(17);
        text << "number " << fixed_value(o);
        return text.str();
    }
    static std::string table(std::initializer_list<FrameObject*> items) {
        std::string text = "table {";
        // "table {" is 7 characters long, so a comma is added only once an item follows it.
        for (FrameObject* o : items) text += (text.size() > 7 ? ", " : "") + fixed(o);
        return text + "}";
    }
    FrameObject* unit(const char* type, double x, double y, double layer = 0) {
        FrameObject* o = make(type);
        // Numbers 3, 4 and 8 hold x, y and the layer that the lookups compare.
        set_num(o, 3, x), set_num(o, 4, y), set_num(o, 8, layer);
        return o;
    }
    // Flag 15 is what these tests use to mark an instance removed.
    static void mark_removed(FrameObject* o) { set_flag(o, 15, true); }
    void name(const char* global, FrameObject* o) { h.define(global, arg(o)); }
};

TEST_F(UnitLookup, InGameFunctionsAnswerNothingOutsideTheGame) {
    FrameObject* path = unit("path", 1, 2);
    set_num(path, 16, 5);
    f.group_ingame = 0;
    // Clears earlier records, so the pass lists below hold only these calls' passes.
    h.clear_records();
    for (const char* call :
         {"MF_getunits()", "MF_findlevelunit('a')", "MF_getfixed(1)", "MF_findpaths(1, 2)", "MF_findpath_id(5)",
          "MF_findgates()", "MF_totalunitcount()", "MF_checkcustompathobject(5)"})
        EXPECT_EQ(h.results(call), Strings{}) << call;
    EXPECT_TRUE(h.each_passes.empty()) << "no lookup pass ran";
    EXPECT_TRUE(h.loop_passes.empty());
}

TEST_F(UnitLookup, AUnitByItsFixedValue) {
    FrameObject* a = unit("object000", 3, 4);
    FrameObject* marked = unit("object002", 5, 6);
    mark_removed(marked);
    FrameObject* vision = unit("object000", 7, 8);
    set_num(vision, 0, 4);
    name("a", a), name("marked", marked), name("vision", vision), name("data", f.instances_Data_general.newest);
    h.define("stale", lua_number(stale_value()));
    // Every MF_findfixed answer ends with this table.
    const std::string corner = "table {integer -1, integer -1}";
    struct Case {
        const char* call;
        bool in_game;
        Strings results;
    };
    // For a unit, MF_findunit_fixed answers true then false; a data object, stale value, 0 or
    // nothing gives false alone. MF_findfixed gives the fixed value and nil only in game and for
    // an instance not marked removed, then the position unless the object is the vision object,
    // then the corner. Out of game, the marked unit is still found.
    const Case cases[] = {
        {"MF_findunit_fixed(a)", true, {"boolean true", "boolean false"}},
        {"MF_findunit_fixed(marked)", false, {"boolean true", "boolean false"}},
        {"MF_findunit_fixed(data)", true, {"boolean false"}},  // not a unit
        {"MF_findunit_fixed(stale)", true, {"boolean false"}},
        {"MF_findunit_fixed(0)", true, {"boolean false"}},
        {"MF_findunit_fixed()", true, {"boolean false"}},
        {"MF_findfixed(a)", true, {fixed(a), "nil", "table {integer 3, integer 4}", corner}},
        {"MF_findfixed(marked)", true, {"nil", "table {integer 5, integer 6}", corner}},
        {"MF_findfixed(vision)", true, {fixed(vision), "nil", corner}},
        {"MF_findfixed(stale)", true, {"nil", corner}},
        {"MF_findfixed(12)", true, {"nil", corner}},
        {"MF_findfixed(a)", false, {"table {integer 3, integer 4}", corner}},
        {"MF_findfixed(nil)", false, {corner}},
    };
    for (const Case& c : cases) {
        // Each case sets the in-game group itself, so the order of cases does not matter.
        f.group_ingame = c.in_game;
        EXPECT_EQ(h.results(c.call), c.results) << c.call << " in game " << c.in_game;
    }
}

TEST_F(UnitLookup, TheEditorLookupListsTheNamedUnitsOfACellThenZero) {
    f.group_ingame = 0;  // not an in-game function
    FrameObject* first = unit("object000", 2, 3, 1);
    FrameObject* second = unit("object000", 2, 3, 1);
    FrameObject* other = unit("object001", 2, 3, 1);  // of a higher type id: examined last
    unit("object000", 2, 3, 2);                       // another layer
    FrameObject* vision = unit("object000", 2, 3, 1);
    set_num(vision, 0, 4);
    set_str(f.instances_Data_vars, 0, RuntimeString("untouched"));
    // With no unit at that cell, the answer is 0 alone and Data_vars keeps its string.
    EXPECT_EQ(h.results("MF_findunit_editor('object000', 2, 9, 1)"), Strings{"integer 0"});
    EXPECT_EQ(str(f.instances_Data_vars, 0).view(), "untouched");
    // The answer lists the newest first and ends with 0. It leaves out the other type, the other
    // layer and the vision object.
    EXPECT_EQ(h.results("MF_findunit_editor('object000', 2, 3, 1)"),
              (Strings{fixed(second), fixed(first), "integer 0"}));
    EXPECT_EQ(str(f.instances_Data_vars, 0).view(), "object001") << "the name of the last one examined";
    // The string '2' is taken as the number 2.
    EXPECT_EQ(h.results("MF_findunit_editor('object001', '2', 3, 1)"), (Strings{fixed(other), "integer 0"}));
    EXPECT_EQ(h.results("MF_findunit_editor('', 2, 3, 1)"), Strings{"integer 0"});
    EXPECT_NE(h.results("MF_findunit_editor({}, 2, 3, 1)")[0].find("string expected"), std::string::npos);
}

TEST_F(UnitLookup, IdentifiersAndPaths) {
    FrameObject* low = unit("object001", 0, 0);        // type id 20
    FrameObject* lower_old = unit("object000", 0, 0);  // type id 5
    FrameObject* lower_new = unit("object000", 0, 0);
    FrameObject* lower_marked = unit("object000", 0, 0);
    mark_removed(lower_marked);
    for (FrameObject* o : {low, lower_old, lower_new, lower_marked}) set_num(o, 20, 7);
    EXPECT_EQ(h.results("MF_getfixed(7)"), (Strings{fixed(lower_new), "nil"}))
        << "the lowest type id, the newest within it, not removed";
    EXPECT_EQ(h.results("MF_getfixed(8)"), Strings{"nil"});
    EXPECT_EQ(h.results("MF_getfixed('x')"), Strings{"nil"});

    FrameObject* p1 = unit("path", 1, 2);
    FrameObject* p2 = unit("path", 1, 2);
    FrameObject* gone = unit("path", 1, 2);
    FrameObject* far = unit("path", 4, 4);
    mark_removed(gone);
    // Number 16 holds the path id that MF_findpath_id and MF_checkcustompathobject match.
    set_num(p1, 16, 3), set_num(p2, 16, 3), set_num(gone, 16, 9), set_num(far, 16, 4);
    // Strings 5 and 6 of a path are the two answers of MF_checkcustompathobject.
    set_str(gone, 5, RuntimeString("object007")), set_str(gone, 6, RuntimeString("key"));
    struct Case {
        const char* call;
        Strings results;
    };
    // MF_findpaths needs an exact cell, so 1.5 matches nothing. MF_findgates lists every path not
    // marked removed, newest first. MF_findpath_id gives the newest match then nil, and skips
    // removed paths. MF_checkcustompathobject also finds removed paths and answers nothing for an
    // unknown id.
    const Case cases[] = {
        {"MF_findpaths(1, 2)", {table({p2, p1})}},
        {"MF_findpaths(1.5, 2)", {"table {}"}},
        {"MF_findpaths()", {"table {}"}},
        {"MF_findgates()", {table({far, p2, p1})}},
        {"MF_findpath_id(3)", {fixed(p2), "nil"}},
        {"MF_findpath_id(9)", {"nil"}},
        {"MF_checkcustompathobject(9)", {"string object007", "string key"}},  // removed ones too
        {"MF_checkcustompathobject(3)", {"string ", "string "}},
        {"MF_checkcustompathobject(99)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(h.results(c.call), c.results) << c.call;
}

TEST_F(UnitLookup, SpecialObjectsDecorationsAndThePlacersTile) {
    f.group_ingame = 0;
    FrameObject* letter = make("Letter");
    FrameObject* sign = make("Signpost");
    FrameObject* marked = make("Letter");
    for (FrameObject* o : {letter, sign, marked}) set_str(o, 1, RuntimeString("hint"));
    mark_removed(marked);
    Strings found = h.results("MF_findspecial('hint')");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], table({marked, letter, sign})) << "Letter (type 46) before Signpost (341), removed too";
    EXPECT_EQ(h.results("MF_findspecial('none')"), Strings{"table {}"});

    FrameObject* decor_old = make("Level_decor");
    FrameObject* decor_new = make("Level_decor");
    set_num(decor_old, 0, 2), set_num(decor_new, 0, 2);
    // Only the newest decoration with that number is returned, with no trailing nil, and no match
    // gives no answer at all.
    EXPECT_EQ(h.results("MF_finddecor(2)"), Strings{fixed(decor_new)});
    EXPECT_EQ(h.results("MF_finddecor(3)"), Strings{});

    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("object012"));
    EXPECT_EQ(h.results("MF_pickedtile()"), Strings{"string object012"});
}

// The functions whose tables the result passes fill: each pass runs once per selected instance.
TEST_F(UnitLookup, ListsRunTheirResultPassOverTheSelection) {
    FrameObject* a = unit("object000", 0, 0);
    FrameObject* b = unit("object003", 0, 0);
    FrameObject* gone = unit("object000", 0, 0);
    mark_removed(gone);
    set_str(a, 3, RuntimeString("lvl")), set_str(gone, 3, RuntimeString("lvl"));
    int units_before = 0;  // instances of the level-object group made by the frame's set-up
    // The sum already includes a, b and gone, so 3 is taken off to leave what set-up made.
    for (InstanceList** l = f.qualifier_0.lists; *l; ++l) units_before += (*l)->instance_count();
    units_before -= 3;
    int specials_before = 0;  // the same for the group of interface and effect objects
    for (InstanceList** l = f.qualifier_9.lists; *l; ++l) specials_before += (*l)->instance_count();
    FrameObject* sign = unit("Signpost", 0, 0);
    struct Case {
        const char* call;
        const char* pass;
        int passes;
        std::string filled;
    };
    // MF_getunits makes a pass for gone too and lists it. MF_findlevelunit makes a pass only for
    // the unremoved unit that has the level name. The getlist functions pass over every unremoved
    // instance of their group but fill only those with a matching name, and an empty name also
    // matched the selector.
    const Case cases[] = {
        {"MF_getunits()", "push_unit_fixed", 3, table({gone, a, b})},
        {"MF_findlevelunit('lvl')", "push_level_unit_fixed", 1, table({a})},
        {"MF_findlevelunit('')", "push_level_unit_fixed", 0, "table {}"},
        {"MF_getlist_unit('object000')", "push_named_instances", 2 + units_before, table({a})},
        {"MF_getlist_unit('')", "push_named_instances", 2 + units_before,
         table({a, b, f.instances_Editor_selector.newest})},
        {"MF_getlist_special('Signpost')", "push_named_instances", specials_before + 1, table({sign})},
    };
    for (const Case& c : cases) {
        h.clear_records();
        Strings r = h.results(c.call);
        ASSERT_EQ(r.size(), 1u) << c.call;
        EXPECT_EQ(h.pass_count(c.pass), c.passes) << c.call;
        EXPECT_EQ(r[0], c.filled) << c.call;
    }
}

TEST_F(UnitLookup, TheSystemListNamesTheDataObjectsFirstAndEveryTitleObjectTwice) {
    f.group_ingame = 0;
    make("effect_glow");     // in both effect groups
    make("effect_bling");    // in one
    make("Level_particle");  // in one
    FrameObject* edge = make("edge");
    FrameObject* removed_edge = make("edge");
    mark_removed(removed_edge);
    int titles = 0;
    for (InstanceList** l = f.qualifier_4.lists; *l; ++l) titles += (*l)->instance_count();
    Strings r = h.results("MF_getlist_system()");
    ASSERT_EQ(r.size(), 1u);
    std::string firsts = fixed(f.instances_Data_general.newest) + ", " + fixed(f.instances_Data_vars.newest);
    // The table must start with the Data_general and Data_vars instances, in that order.
    EXPECT_EQ(r[0].rfind("table {" + firsts, 0), 0u) << r[0].substr(0, 200);
    // The table's entries: 24 data objects and anchors, the title objects twice, the glow in both
    // effect groups, the bling, the particle and the unremoved edge.
    Strings entries;
    // Drops "table {" and the closing "}", then splits the rest on commas into single entries.
    std::istringstream items(r[0].substr(7, r[0].size() - 8));
    for (std::string item; std::getline(items >> std::ws, item, ',');) entries.push_back(item);
    EXPECT_EQ(int(entries.size()), 24 + 2 * titles + 2 + 1 + 1 + 1);
    ASSERT_GT(titles, 0);
    FrameObject* title = nullptr;
    for (InstanceList** l = f.qualifier_4.lists; *l && !title; ++l) title = (*l)->newest;
    EXPECT_EQ(std::count(entries.begin(), entries.end(), fixed(title)), 2);
    EXPECT_EQ(entries.back(), fixed(edge)) << "the edges come last";
    EXPECT_EQ(std::count(entries.begin(), entries.end(), fixed(removed_edge)), 0);
}

TEST_F(UnitLookup, TheUnitCountIncludesRemovedUnitsUntilTheyAreGone) {
    auto count = [this] { return h.results("MF_totalunitcount()"); };
    const std::string before = count()[0];
    ASSERT_EQ(before.rfind("integer ", 0), 0u);
    // Holds the count of units from set-up, read from after "integer ".
    int made_by_setup = std::stoi(before.substr(8));
    FrameObject* a = unit("object000", 0, 0);
    unit("level", 0, 0);
    make("Editor_button_s_edge");  // an in-game unit, but no level object
    mark_removed(a);
    // The destroyed unit is counted until the next tick, so the count is set-up + 2 here and
    // set-up + 1 after h.tick().
    a->destroy();
    EXPECT_EQ(count(), Strings{"integer " + std::to_string(made_by_setup + 2)});
    h.tick();
    EXPECT_EQ(count(), Strings{"integer " + std::to_string(made_by_setup + 1)});
}

}  // namespace
