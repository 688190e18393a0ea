// Script functions that create and remove units, called from scripts with good and bad
// arguments: what they return, what they queue for the scripts and what they do to instances.
#include "game/events/in_game_test.h"
#include "objects/tile_map.h"

namespace {

class UnitFunctions : public InGameTest<> {
protected:
    // The instance a described result ("number ...") names.
    static FrameObject* named_by(const std::string& result) {
        if (result.rfind("number ", 0) != 0) return nullptr;
        return object_from_fixed(std::stod(result.substr(7)));
    }
    int setundo_calls() const {
        int n = 0;
        for (const RecordedCall& c : h.calls) n += c.text() == "setundo(integer 1)";
        return n;
    }
};

TEST_F(UnitFunctions, CreateMakesTheNamedTypeUnderEachOfItsNames) {
    for (const char* function : {"MF_create", "MF_effectcreate", "MF_specialcreate"}) {
        f.group_ingame = 0;  // no group is tested
        Strings r = h.results(std::string(function) + "('object003')");
        ASSERT_EQ(r.size(), 1u) << function;
        FrameObject* o = named_by(r[0]);
        ASSERT_NE(o, nullptr) << function;
        EXPECT_EQ(o, f.instances_object003.newest);
        EXPECT_EQ(o->get_x(), -24);
        EXPECT_EQ(o->get_y(), -24);
        EXPECT_EQ(o->layer, &f.layers[0]);
        EXPECT_EQ(first_selected(f.instances_object003), o);
    }
    EXPECT_EQ(f.instances_object003.instance_count(), 3);
}

TEST_F(UnitFunctions, CreateOfNoTypeGivesNothing) {
    struct Case {
        const char* call;
        Strings results;
    };
    const Case cases[] = {
        {"MF_create('no such object')", {}},
        {"MF_create('obj')", {}},
        {"MF_create('')", {}},
        {"MF_create(5)", {}},
        {"MF_emptycreate('no such object', 1, 1)", {}},
    };
    int before = 0;
    for (int32_t t = 0; t < instance_list_count; ++t) before += f.instance_lists[t].instance_count();
    for (const Case& c : cases) EXPECT_EQ(h.results(c.call), c.results) << c.call;
    int after = 0;
    for (int32_t t = 0; t < instance_list_count; ++t) after += f.instance_lists[t].instance_count();
    EXPECT_EQ(after, before);
    EXPECT_EQ(setundo_calls(), 0);
    for (const char* call : {"MF_create()", "MF_create({})"})
        EXPECT_NE(h.results(call)[0].find("string expected"), std::string::npos) << call;
}

TEST_F(UnitFunctions, EmptyCreatePlacesAtTheTileCentreAndRecordsAnUndoStep) {
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 2);
    f.instances_Game_topleft.newest->set_position(100, 50);
    give_action_point(f.instances_Game_topleft.newest, 5, 3);  // the grid is laid from the position
    Strings r = h.results("MF_emptycreate('object004', 2, 1.5)");
    ASSERT_EQ(r.size(), 1u);
    FrameObject* o = named_by(r[0]);
    ASSERT_EQ(o, f.instances_object004.newest);
    EXPECT_EQ(position_x(o), 2 * 48 + 100 + 24);
    EXPECT_EQ(position_y(o), 72 + 50 + 24);
    EXPECT_EQ(o->layer, &f.layers[0]);
    EXPECT_EQ(h.call_names(), Strings{"setundo"});
    EXPECT_EQ(setundo_calls(), 1);

    h.clear_records();
    f.group_ingame = 0;
    EXPECT_EQ(h.results("MF_emptycreate('object004', 0, 0)"), Strings{});
    EXPECT_EQ(f.instances_object004.instance_count(), 1);
    EXPECT_TRUE(h.calls.empty());
}

TEST_F(UnitFunctions, EmptyCreateKeepsItsResultWhenTheUndoScriptCallsTheGame) {
    // "setundo" calls a game function that returns a value of its own; that call's return must
    // not carry away the new instance.
    h.define("setundo", "function(n) inner = {MF_read('level', 'g', 'k')} end");
    Strings r = h.results("MF_emptycreate('object005', 0, 0)");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(named_by(r[0]), f.instances_object005.newest);
    EXPECT_EQ(h.results("#inner"), Strings{"integer 1"});
    EXPECT_EQ(h.results("type(inner[1])"), Strings{"string string"});
}

// A tile far off the map gives a position past the integer range (read as its smallest value):
// the new instance is held where a move there would hold it.
TEST_F(UnitFunctions, CreationsFarOffTheMapAreHeldLikeAMove) {
    FrameObject* moved = make("object004");
    moved->set_position(INT32_MIN, 0);
    const int32_t held = moved->get_x();
    ASSERT_LT(held, -1000000);
    struct Case {
        const char* call;
        bool far_x, far_y;
    };
    const Case cases[] = {
        {"MF_emptycreate('object004', -1e300, 0)", true, false},
        {"MF_emptycreate('object004', 0, 1e300)", false, true},
        // On the turned map a tile that far off has no finite position on either axis.
        {"MF_particle('smoke', -1e300, 0, 0, 0, 1)", true, true},
        {"MF_staticparticle('smoke', 1e300, 0, 0, 0, 1)", true, true},
    };
    for (const Case& c : cases) {
        Strings r = h.results(c.call);
        ASSERT_FALSE(r.empty()) << c.call;
        FrameObject* o = named_by(r[0]);
        ASSERT_NE(o, nullptr) << c.call << " gave " << r[0];
        // A particle is scattered about its tile by less than a tile.
        EXPECT_NEAR(o->get_x(), c.far_x ? held : 0, 1000) << c.call;
        EXPECT_NEAR(o->get_y(), c.far_y ? held : 0, 1000) << c.call;
    }
}

TEST_F(UnitFunctions, RemoveTakesAnUnmarkedUnitOfEitherGroupOnce) {
    FrameObject* unit = make("object006");    // in both unit groups
    FrameObject* edge = make("edge");         // level objects only
    FrameObject* corner = make("Editor_button_ul_edge");  // in-game units only
    FrameObject* marked = make("object007");
    set_flag(marked, 15, true);
    FrameObject* letter = make("Letter");     // in neither group
    std::string stale = lua_number(stale_value());
    struct Case {
        std::string value;
        FrameObject* removed;  // null: nothing happens
    };
    const Case cases[] = {
        {arg(unit), unit},   {arg(edge), edge}, {arg(corner), corner}, {arg(marked), nullptr},
        {arg(letter), nullptr}, {stale, nullptr},  {"0", nullptr},      {"nil", nullptr},
        {"'x'", nullptr},    {lua_number(0x1p600), nullptr},          {"", nullptr},
        {arg(unit), nullptr},  // marked by the first call now
    };
    for (const Case& c : cases) {
        h.clear_records();
        EXPECT_EQ(h.results("MF_remove(" + c.value + ")"), Strings{}) << c.value;
        EXPECT_EQ(setundo_calls(), c.removed ? 1 : 0) << c.value;
        if (c.removed) {
            EXPECT_TRUE(destroyed(c.removed)) << c.value;
            EXPECT_TRUE(flag(c.removed, 15)) << c.value;
        }
    }
    EXPECT_FALSE(destroyed(marked));
    EXPECT_FALSE(destroyed(letter));

    FrameObject* kept = make("object008");
    f.group_ingame = 0;
    h.clear_records();
    h.run_script("MF_remove(" + arg(kept) + ") MF_specialremove(" + arg(kept) + ", 4)");
    EXPECT_FALSE(destroyed(kept));
    EXPECT_FALSE(flag(kept, 15));
    EXPECT_TRUE(h.calls.empty());
}

TEST_F(UnitFunctions, SpecialRemoveRetiresAUnitThatThenCannotBeRemoved) {
    FrameObject* unit = make("object009");
    h.run_script("MF_specialremove(" + arg(unit) + ", 2.5)");
    EXPECT_TRUE(flag(unit, 15));
    EXPECT_EQ(num(unit, 6), 2.5);
    EXPECT_EQ(num(unit, 20), -1);
    EXPECT_FALSE(destroyed(unit));
    EXPECT_EQ(setundo_calls(), 1);

    h.clear_records();
    h.run_script("MF_remove(" + arg(unit) + ") MF_specialremove(" + arg(unit) + ", 7) MF_specialremove(" +
                 lua_number(stale_value()) + ", 7) MF_specialremove(0, 7)");
    EXPECT_FALSE(destroyed(unit));
    EXPECT_EQ(num(unit, 6), 2.5);
    EXPECT_EQ(setundo_calls(), 0);
}

TEST_F(UnitFunctions, CleanRemovalsReturnANameAndRemoveWithoutUndo) {
    FrameObject* a = make("object010");
    set_str(a, 1, RuntimeString("special"));
    set_str(a, 2, RuntimeString("object010"));
    FrameObject* b = make("Letter");  // any type, any group state
    set_str(b, 1, RuntimeString("letter"));
    f.group_ingame = 0;
    EXPECT_EQ(h.results("MF_cleanremove(" + arg(a) + ")"), Strings{"string object010"});
    EXPECT_EQ(h.results("MF_cleanspecialremove(" + arg(b) + ")"), Strings{"string letter"});
    EXPECT_TRUE(destroyed(a) && destroyed(b));
    EXPECT_TRUE(flag(a, 15) && flag(b, 15));
    // Again on a unit already going: its text again, no harm.
    EXPECT_EQ(h.results("MF_cleanremove(" + arg(a) + ")"), Strings{"string object010"});
    for (const std::string& value : {lua_number(stale_value()), std::string("0"), std::string("nil"), lua_number(0x1p700)}) {
        EXPECT_EQ(h.results("MF_cleanremove(" + value + ")"), Strings{}) << value;
        EXPECT_EQ(h.results("MF_cleanspecialremove(" + value + ")"), Strings{}) << value;
    }
    EXPECT_TRUE(h.calls.empty());
}

TEST_F(UnitFunctions, CleanRemovalLeavesThePlaceholderInstanceAlone) {
    // An empty list reads as the placeholder instance, whose fixed value a script can be given.
    ASSERT_EQ(f.instances_Victorytext.newest, nullptr);
    std::string placeholder = lua_number(fixed_value(newest(f.instances_Victorytext)));
    EXPECT_EQ(h.results("MF_cleanremove(" + placeholder + ")"), Strings{});
    EXPECT_FALSE(placeholder_instance->flags & object_destroyed);
}

TEST_F(UnitFunctions, DeleteDestroysTheInterfaceElementsOfAName) {
    FrameObject* named = make("Editor_letterbutton");
    set_str(named, 1, RuntimeString("close"));
    FrameObject* other = make("ControlIcon");
    set_str(other, 1, RuntimeString("Close"));
    FrameObject* unnamed = make("Editor_letterbutton");
    set_str(unnamed, 1, RuntimeString(""));
    FrameObject* not_interface = make("object011");
    set_str(not_interface, 1, RuntimeString("close"));
    f.group_ingame = 0;
    h.run_script("MF_delete('close')");
    EXPECT_TRUE(destroyed(named));
    EXPECT_FALSE(destroyed(other) || destroyed(unnamed) || destroyed(not_interface));
    h.run_script("MF_delete('')");
    EXPECT_TRUE(destroyed(unnamed));
    EXPECT_FALSE(destroyed(other));
    EXPECT_NE(h.results("MF_delete()")[0].find("string expected"), std::string::npos);
}

TEST_F(UnitFunctions, BulkResetsOfDecorationsAndPositions) {
    FrameObject* decor = make("Level_decor");
    set_num(decor, 1, 5);
    FrameObject* unit = make("object012");
    FrameObject* edge = make("edge");
    FrameObject* other = make("Letter");
    f.group_ingame = 0;
    // A selection some event left behind narrows neither.
    select_where(f.instances_Level_decor, [](FrameObject*) { return false; });
    h.run_script("MF_cleandecors() MF_resetobjectpos()");
    EXPECT_EQ(num(decor, 1), 0);
    EXPECT_EQ(num(unit, 21), 0);  // in-game only
    f.group_ingame = 1;
    select_where(f.qualifier_0, [](FrameObject*) { return false; });
    h.run_script("MF_resetobjectpos()");
    EXPECT_EQ(num(unit, 21), 7);
    EXPECT_EQ(num(edge, 21), 7);
    EXPECT_EQ(num(other, 21), 0);
}

TEST_F(UnitFunctions, MassDirMarksAFilledTileWithItsDirection) {
    TileMap* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    map->delete_all_layers();
    map->add_layer(4, 5);
    map->select_layer(0);
    map->add_data_plane();
    map->set_tile(2, 3, 1, 0);
    map->set_data(0, 2, 3, 37);
    map->set_tile(1, 1, 0, 0);
    map->set_data(0, 1, 1, -112);  // direction 16, which a type of fewer directions may lack
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_sprite, 2, 1);
    set_num(f.instances_Data_general_2, 12, 1);
    f.instances_Game_topleft.newest->set_position(100, 50);
    give_action_point(f.instances_Game_topleft.newest, 5, 3);

    h.run_script("MF_massdir(0, 2, 3)");
    FrameObject* marker = f.instances_Editor_multidir.newest;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(position_x(marker), 167);
    EXPECT_EQ(position_y(marker), 126);
    EXPECT_EQ(marker->get_direction(), 37 & 31);
    EXPECT_EQ(marker->layer, &f.layers[1]);

    // Empty cells, cells and layers out of range, and bad numbers make nothing.
    for (const char* call : {"MF_massdir(0, 0, 0)", "MF_massdir(0, 4, 0)", "MF_massdir(0, -1, 3)", "MF_massdir(1, 2, 3)",
                             "MF_massdir(-1, 2, 3)", "MF_massdir(0, 2, 1e300)", "MF_massdir(0, 0/0, 3)", "MF_massdir()"})
        h.run_script(call);
    EXPECT_EQ(f.instances_Editor_multidir.instance_count(), 1);
    h.run_script("MF_massdir(0, 1.9, 1.2)");  // truncated to (1, 1)
    EXPECT_EQ(f.instances_Editor_multidir.instance_count(), 2);
    EXPECT_EQ(f.instances_Editor_multidir.newest->get_direction(), 16);
}

}  // namespace
