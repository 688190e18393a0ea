// The event kit: single objects, selections and pairing, or-joined blocks, once stamps and
// timers, script calls as the scripts see them, numbers, and for-each passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/objects/object_types.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "platform/log.h"
#include "support/frame_harness.h"
#include "support/stdout_capture.h"

namespace {

// Each test starts after one update with the records cleared, so the set-up's rows and calls never
// show in what a test checks.
class KitTest : public ::testing::Test {
protected:
    FrameHarness h;
    Frames& f = h.frame();
    void SetUp() override {
        h.tick();
        h.clear_records();
    }
    // Three new instances of one type (A, B, C in creation order) on layer 1.
    std::vector<FrameObject*> three(InstanceList& list, int32_t type_id) {
        std::vector<FrameObject*> made;
        // Places A, B and C at x = 0, 10 and 20 on layer 1 so the tests can tell them apart by x.
        // select_none afterwards leaves nothing selected.
        for (int i = 0; i < 3; ++i) made.push_back(create_instance(type_id, 10 * i, 0, 1));
        select_none(list);
        return made;
    }
};

TEST_F(KitTest, AMissingObjectReadsAsThePlaceholderAndTakesNoWrites) {
    // Victoryblob has no instance after the set-up, so newest() hands back the shared placeholder.
    EXPECT_FALSE(exists(f.instances_Victoryblob));
    EXPECT_EQ(newest(f.instances_Victoryblob), placeholder_instance);
    set_num(f.instances_Victoryblob, 3, 7);
    set_str(f.instances_Victoryblob, 1, str_debug);
    set_flag(f.instances_Victoryblob, 4, true);
    EXPECT_EQ(num(f.instances_Victoryblob, 3), 0);
    EXPECT_TRUE(str(f.instances_Victoryblob, 1).empty());
    EXPECT_FALSE(flag(f.instances_Victoryblob, 4));
    // An existing data object takes the writes: 7 plus 0.5 reads back as 7.5.
    set_num(f.instances_Data_vars, 3, 7);
    add_num(f.instances_Data_vars, 3, 0.5);
    EXPECT_EQ(num(f.instances_Data_vars, 3), 7.5);
}

TEST_F(KitTest, SelectionsNarrowInPlaceAndVisitNewestFirst) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    std::vector<FrameObject*> seen;
    // The test keeps A (x 0) and C (x 20), and the visit runs newest first: C, then A.
    EXPECT_TRUE(select_where(f.instances_Victoryblob, [](FrameObject* o) { return o->get_x() != 10; }));
    for_selected(f.instances_Victoryblob, [&](FrameObject* o, int32_t) { seen.push_back(o); });
    EXPECT_EQ(seen, (std::vector<FrameObject*>{abc[2], abc[0]}));
    EXPECT_EQ(first_selected(f.instances_Victoryblob), abc[2]);
    // A filter that matches nothing returns false and leaves an empty selection. first_selected
    // then falls back to the newest, C.
    EXPECT_FALSE(filter(f.instances_Victoryblob, [](FrameObject* o) { return o->get_x() == 10; }));
    EXPECT_EQ(first_selected(f.instances_Victoryblob), abc[2]) << "an empty selection reads the newest";
}

TEST_F(KitTest, PairingCyclesThroughTheOtherObject) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    // Not selected: k counts from the newest, modulo the count.
    EXPECT_EQ(paired_newest(f.instances_Victoryblob, 0), abc[2]);
    EXPECT_EQ(paired_newest(f.instances_Victoryblob, 1), abc[1]);
    // Not selected, k = 5 is taken mod 3, giving 2. Counting from the newest, C is 0, B is 1 and A
    // is 2, so A is returned.
    EXPECT_EQ(paired_newest(f.instances_Victoryblob, 5), abc[0]);
    // A type with no instances pairs with the placeholder.
    EXPECT_EQ(paired_newest(f.instances_Prize, 2), placeholder_instance);
    // Selected: the k-th selected (k mod m).
    select_where(f.instances_Victoryblob, [&](FrameObject* o) { return o != abc[1]; });
    EXPECT_EQ(paired_selected(f.instances_Victoryblob, 0), abc[2]);
    EXPECT_EQ(paired_selected(f.instances_Victoryblob, 1), abc[0]);
    EXPECT_EQ(paired_selected(f.instances_Victoryblob, 2), abc[2]);
}

TEST_F(KitTest, OrJoinedBlocksActOnTheUnionOfWhatHeld) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    InstanceList& list = f.instances_Victoryblob;
    // The first alternative holds for A, the second for none, and the third for C. The result is
    // true and the selection is their union, visited as C and then A.
    bool any = any_block(
        {&list}, [&] { return select_where(list, [](FrameObject* o) { return o->get_x() == 0; }); },
        [&] { return select_where(list, [](FrameObject* o) { return o->get_x() == 99; }); },
        [&] { return select_where(list, [](FrameObject* o) { return o->get_x() == 20; }); });
    EXPECT_TRUE(any);
    std::vector<FrameObject*> seen;
    for_selected(list, [&](FrameObject* o, int32_t) { seen.push_back(o); });
    EXPECT_EQ(seen, (std::vector<FrameObject*>{abc[2], abc[0]}));
    // When every alternative fails, the block is false and nothing stays selected.
    EXPECT_FALSE(any_block({&list}, [&] { return select_where(list, [](FrameObject*) { return false; }); }));
    EXPECT_FALSE(any_selected(list));
}

TEST_F(KitTest, ListsAreDestroyedByATestOrWhole) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    // Only B is marked destroyed, and the call returns true because something was destroyed. On
    // the empty Prize list it returns false.
    EXPECT_TRUE(destroy_where(f.instances_Victoryblob, [&](FrameObject* o) { return o == abc[1]; }));
    EXPECT_TRUE(abc[1]->flags & object_destroyed);
    EXPECT_FALSE(abc[0]->flags & object_destroyed);
    EXPECT_FALSE(destroy_where(f.instances_Prize, [](FrameObject*) { return true; }));
    destroy_all(f.instances_Victoryblob);
    for (FrameObject* o : abc) EXPECT_TRUE(o->flags & object_destroyed);
}

TEST(Kit, OnceActsOnTheFirstUpdateOfEachRunOfHoldingUpdates) {
    // Also across the update count's wrap (it is compared unsigned).
    for (int32_t start : {0, 1000, INT32_MAX - 1, -3}) {
        uint32_t stamp = uint32_t(start);  // what set-up stores
        std::vector<bool> acted;
        const bool holds[] = {true, true, true, false, true, true};
        for (int i = 0; i < 6; ++i) {
            int32_t count = int32_t(uint32_t(start) + uint32_t(i));
            // The && skips the call on an update where the condition fails. once_condition
            // therefore sees the counts 0, 1, 2 and then 4, and the jump over 3 makes 4 the start
            // of a new run. Starting at INT32_MAX - 1, the counts pass through the wrap to
            // INT32_MIN.
            acted.push_back(holds[i] && once_condition(stamp, count));
        }
        EXPECT_EQ(acted, (std::vector<bool>{true, false, false, false, true, false})) << start;
    }
}

TEST(Kit, ATimerActsEveryPeriodAndKeepsTheRest) {
    float timer = 0;
    frame_time = 0.25f;
    std::vector<bool> acted;
    // With steps of 0.25 and a period of 0.5, the timer fills to 0.5 on every second update, acts,
    // and returns to 0.
    for (int i = 0; i < 8; ++i) acted.push_back(timer_condition(timer, 0.5));
    EXPECT_EQ(acted, (std::vector<bool>{false, true, false, true, false, true, false, true}));
    EXPECT_EQ(timer, 0.0f);
    frame_time = 0.75f;
    // A step of 0.75 on an empty timer acts once and keeps the 0.25 left over instead of dropping
    // it.
    EXPECT_TRUE(timer_condition(timer, 0.5));
    EXPECT_FLOAT_EQ(timer, 0.25f);
    // frame_time is a global, so the test puts back the 1/60 step.
    frame_time = 1.0f / 60.0f;
}

TEST_F(KitTest, ScriptCallsHandTheirArgumentsOverTyped) {
    h.calls.clear();  // those of the first update
    const RuntimeString probe("kit_probe");
    call_script(probe, 3, 2.5, -7.0, true, nullptr, str_settings,
                script_table(1, script_table(str_m, false), 0.5));
    ASSERT_EQ(h.calls.size(), 1u);
    // The text gives each argument's script type: the double -7.0 passes as an integer and 2.5 as
    // a number, nullptr as nil, and nested script_table calls as tables.
    EXPECT_EQ(h.calls[0].text(),
              "kit_probe(integer 3, number 2.5, integer -7, boolean true, nil, string settings, "
              "table {integer 1, table {string m, boolean false}, number 0.5})");
    // Queues four results for the next kit_probe call, read back by position from 1.
    h.answer("kit_probe", {"7", "'seven'", "true", "2.75"});
    call_script(probe);
    EXPECT_EQ(script_int(1), 7);
    EXPECT_EQ(std::string(script_string(2).view()), "seven");
    EXPECT_TRUE(script_bool(3));
    EXPECT_EQ(script_number(4), 2.75);
    EXPECT_EQ(script_int(5), 0) << "past the results reads nothing";
}

TEST(Kit, NumbersAsEventsUseThem) {
    // to_int truncates toward zero. NaN and values outside int32 both give INT32_MIN.
    EXPECT_EQ(to_int(2.9), 2);
    EXPECT_EQ(to_int(-2.9), -2);
    EXPECT_EQ(to_int(NAN), INT32_MIN);
    EXPECT_EQ(to_int(1e300), INT32_MIN);
    EXPECT_EQ(divide(3, 0), 0);
    // cosd and sind give exact zeros at these whole angles, where a plain radian conversion would
    // leave a tiny residue.
    EXPECT_EQ(cosd(90), 0);
    EXPECT_EQ(cosd(270), 0);
    EXPECT_EQ(sind(180), 0);
    EXPECT_NEAR(sind(30), 0.5, 1e-12);
    seed_shared_random(7);
    for (int i = 0; i < 100; ++i) {
        int32_t r = runtime_random(5);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 5);
    }
    // The generator's step, as the sounds' variants use it.
    seed_shared_random(1);
    uint32_t s = 1u * 214013u + 2531011u;
    // With seed 1 the next state is 214013 + 2531011. The draw takes bits 16 to 30 of that state,
    // multiplies them by 5 and shifts right by 15, which maps them to 0..4.
    EXPECT_EQ(runtime_random(5), int32_t((((s >> 16) & 0x7FFF) * 5) >> 15));
}

TEST_F(KitTest, ForEachVisitsTheSnapshotNewestFirstAndReleasesIt) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    FrameObject* slot = nullptr;
    std::vector<FrameObject*> seen;
    int32_t mark = snapshot_watermark;
    select_all(&f.instances_Victoryblob);
    // Visits a snapshot of the selection taken from the arena, with slot set to each instance
    // before the body runs. When the pass ends, snapshot_watermark must return to mark.
    for_each_selected(f.instances_Victoryblob, slot, [&] {
        seen.push_back(slot);
        // Created and destroyed instances do not change the visits.
        if (seen.size() == 1) {
            // The instance created and A destroyed on the first visit leave the visits as C, B and
            // A.
            create_instance(type, 5, 5, 1);
            abc[0]->destroy();
        }
        // A pass inside the pass takes arena slots above the outer snapshot's.
        FrameObject* inner = nullptr;
        int32_t outer_mark = snapshot_watermark;
        select_all(&f.instances_Data_vars);
        // The inner snapshot sits one arena slot above the outer one, and it is released before
        // the outer pass goes on.
        for_each_selected(f.instances_Data_vars, inner, [&] { EXPECT_EQ(snapshot_watermark, outer_mark + 1); });
        EXPECT_EQ(snapshot_watermark, outer_mark);
    });
    EXPECT_EQ(seen, (std::vector<FrameObject*>{abc[2], abc[1], abc[0]}));
    EXPECT_EQ(slot, abc[0]) << "the slot keeps the last instance";
    EXPECT_EQ(snapshot_watermark, mark);
    select_none(f.instances_Prize);
    bool ran = false;
    // An empty selection never runs the body.
    for_each_selected(f.instances_Prize, slot, [&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(KitTest, AnInstanceNamedByANumberIsSelectedAloneOrNotAtAll) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    select_all(&f.instances_Prize);
    // Selecting B through the qualifier leaves B as the only instance selected.
    EXPECT_TRUE(select_just(f.qualifier_3, abc[1]));  // the effect objects hold Victoryblob
    std::vector<FrameObject*> seen;
    for_selected(f.qualifier_3, [&](FrameObject* o, int32_t) { seen.push_back(o); });
    EXPECT_EQ(seen, std::vector<FrameObject*>{abc[1]});
    // B is not of the Prize type, and a null instance is refused as well. Afterwards no
    // Victoryblob is selected.
    EXPECT_FALSE(select_just(f.instances_Prize, abc[1]));  // another type's instance
    EXPECT_FALSE(select_just(f.instances_Victoryblob, nullptr));
    EXPECT_FALSE(any_selected(f.instances_Victoryblob));
}

TEST_F(KitTest, LevelFilesOfAWorldPassTheDoor) {
    struct Case {
        const char* world;
        const char* stem;
        const char* path;  // null: refused
    };
    const Case cases[] = {
        {"keki", "1level", "./Data\\Worlds\\keki\\1level.ld"},
        {"..", "x", "./Data\\x.ld"},  // still in the game's folder
        {"w", "../../../../x", nullptr},
        {"..\\..\\..", "x", nullptr},
    };
    for (const Case& c : cases) {
        RuntimeString world(c.world), stem(c.stem);
        // A stem that climbs out gives an empty path and is refused. The ".." world resolves to
        // ./Data\x.ld, which is still inside the game's folder.
        EXPECT_EQ(world_level_file(world, stem, str_DOT_ld).view(), c.path ? c.path : "") << c.world << " " << c.stem;
        EXPECT_EQ(level_name_allowed(world, stem), c.path != nullptr) << c.world << " " << c.stem;
    }
    // A stem is taken only when each of its level's files can be named: ".png" is the longest.
    const RuntimeString world("w");
    // A stem of 251 characters is allowed and 252 is refused, because the longest file name of the
    // level, with ".png", must still fit.
    EXPECT_TRUE(level_name_allowed(world, RuntimeString(std::string(251, 's'))));
    EXPECT_FALSE(level_name_allowed(world, RuntimeString(std::string(252, 's'))));
    EXPECT_TRUE(world_name_allowed(RuntimeString("..\\..")));
    EXPECT_FALSE(world_name_allowed(RuntimeString("..\\..\\..")));
}

TEST_F(KitTest, ABudgetCountsPerUpdate) {
    UpdateBudget budget{};
    // Two made in update 10 exhaust a budget of 2 there. Update 11 starts a new count, so made
    // goes back to 0 and the next one is allowed.
    EXPECT_TRUE(within_budget(budget, 2, 10));
    budget.made = 2;
    EXPECT_FALSE(within_budget(budget, 2, 10));
    EXPECT_TRUE(within_budget(budget, 2, 11));
    EXPECT_EQ(budget.made, 0);
}

TEST_F(KitTest, EachWhereActsOnWhatItSelects) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    std::vector<FrameObject*> seen;
    // Acts on the matching instances newest first, C and then A, and returns true. A test that
    // matches nothing returns false and acts on nothing.
    EXPECT_TRUE(each_where(f.instances_Victoryblob, [](FrameObject* o) { return o->get_x() != 10; },
                           [&](FrameObject* o) { seen.push_back(o); }));
    EXPECT_EQ(seen, (std::vector<FrameObject*>{abc[2], abc[0]}));
    EXPECT_FALSE(each_where(f.instances_Victoryblob, [](FrameObject*) { return false; }, [&](FrameObject* o) { seen.push_back(o); }));
    EXPECT_EQ(seen.size(), 2u);
    seen.clear();
    EXPECT_TRUE(each_instance(f.qualifier_3, [&](FrameObject* o) { seen.push_back(o); }));  // Victoryblob is a member
    const std::vector<FrameObject*> newest_first{abc[2], abc[1], abc[0]};
    // qualifier_3 holds other types too, so the test only requires the three blobs to appear
    // together, newest first, somewhere in the visits.
    EXPECT_NE(std::search(seen.begin(), seen.end(), newest_first.begin(), newest_first.end()), seen.end());
}

TEST_F(KitTest, SpritesAreTheActiveInstances) {
    FrameObject* sprite = create_instance(int32_t(&f.instances_Victoryblob - f.instance_lists), 0, 0, 1);
    // An Active instance is its own sprite. A list object and null give null.
    EXPECT_EQ(sprite_of(sprite), static_cast<void*>(sprite));
    EXPECT_EQ(sprite_of(f.instances_levellist.newest), nullptr) << "a list object is no sprite";
    EXPECT_EQ(sprite_of(nullptr), nullptr);
}

TEST_F(KitTest, PaletteCellsAreReadThroughTheCommaParser) {
    auto* parser = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
    // The comma delimiter is added only when the parser has none, so repeated runs do not add it
    // twice.
    if (parser->delimiters.empty()) parser->add_delimiter(str_COMMA);
    struct Case {
        const char* text;
        int32_t x, y;
    };
    // 2.9,-1.5 truncates to 2, -1 and a missing second field reads 0. ",5" gives 5, 0, so the
    // empty first field is skipped. Text that is not a number reads 0, a third field is ignored,
    // and 1e300 gives INT_MIN as to_int does.
    const Case cases[] = {{"3,1", 3, 1}, {"2.9,-1.5", 2, -1}, {"4", 4, 0}, {"", 0, 0}, {",5", 5, 0},
                          {"a,b", 0, 0}, {"1,2,3", 1, 2}, {"1e300,0", INT_MIN, 0}};
    for (const Case& c : cases) {
        PaletteCell cell = read_palette_cell(RuntimeString(c.text));
        EXPECT_EQ((std::pair{cell.x, cell.y}), (std::pair{c.x, c.y})) << c.text;
        EXPECT_EQ(parser->source.view(), c.text) << "the parser keeps the text";
    }
    h.answer("getuicolour", {"1000", "1000"});
    // The script answers cell 1000, 1000, which lies outside the 8 x 8 palette, so the colour is
    // 0.
    EXPECT_EQ(ui_colour(str_edge), 0u) << "outside the palette";
    EXPECT_EQ(h.calls.back().text(), "getuicolour(string edge)");
}

TEST(EventKit, FixedValuesNameOnlyInstancesOfTheFrame) {
    FrameHarness h;
    h.tick();
    Frames& f = h.frame();
    FrameObject* unit = create_instance_by_name(RuntimeString("object000"), 0, 0, 0);
    FrameObject* letter = create_instance_by_name(RuntimeString("Letter"), 0, 0, 0);
    FrameObject* going = create_instance_by_name(RuntimeString("object002"), 0, 0, 0);
    FrameObject* gone = create_instance_by_name(RuntimeString("object001"), 0, 0, 0);
    // The fixed value of gone is kept before it is destroyed. After the next update that value
    // must name nothing.
    double stale = fixed_value(gone);
    gone->destroy();
    h.tick();
    // (A storage slot given back may be taken by the next instance made, which the old value
    // then names: nothing is made from here on.)
    going->destroy();  // still in its list until the next update

    EXPECT_EQ(frame_instance(fixed_value(unit)), unit);
    EXPECT_EQ(frame_instance(fixed_value(going)), going);
    // The placeholder, 0, 1, a negated value, a huge one, NaN and infinity all resolve to null.
    for (double value : {stale, fixed_value(placeholder_instance), 0.0, 1.0, -fixed_value(unit), 0x1p600, double(NAN),
                         double(INFINITY)})
        EXPECT_EQ(frame_instance(value), nullptr) << value;

    // qualifier_1 holds the in-game units, not letters.
    EXPECT_EQ(held_instance(f.qualifier_1, fixed_value(unit)), unit);
    EXPECT_EQ(held_instance(f.qualifier_1, fixed_value(letter)), nullptr);
    EXPECT_EQ(held_instance(f.qualifier_1, stale), nullptr);
}

TEST_F(KitTest, SelectedInstancesAreShownHiddenAndTurnedTogether) {
    int32_t type = int32_t(&f.instances_Victoryblob - f.instance_lists);
    std::vector<FrameObject*> abc = three(f.instances_Victoryblob, type);
    // Hides B and C (x >= 10) and leaves A shown.
    show_where(f.instances_Victoryblob, false, [](FrameObject* o) { return o->get_x() >= 10; });
    EXPECT_EQ(std::vector<bool>({is_shown(abc[0]), is_shown(abc[1]), is_shown(abc[2])}),
              std::vector<bool>({true, false, false}));
    // Over qualifier_3, only the hidden instances turn to direction 8, so C turns and A keeps 0.
    turn_where(f.qualifier_3, 8, [](FrameObject* o) { return !is_shown(o); });
    EXPECT_EQ(abc[0]->get_direction(), 0);
    EXPECT_EQ(abc[2]->get_direction(), 8);
    select_all(&f.instances_Victoryblob);
    // Showing and turning act on every selected instance at once.
    show_selected(f.instances_Victoryblob, true);
    turn_selected(f.instances_Victoryblob, 3);
    for (FrameObject* o : abc) {
        EXPECT_TRUE(is_shown(o));
        EXPECT_EQ(o->get_direction(), 3);
    }
}

TEST_F(KitTest, FramePositionsAlphaAndNumbersOfOneInstance) {
    FrameObject* o = create_instance(int32_t(&f.instances_Victoryblob - f.instance_lists), 30, 40, 1);
    f.layers[1].origin_x = 100;  // a scrolled layer: the position is kept relative to it
    // On a layer whose origin_x is 100, an instance at x 30 reads 100 + 30 = 130.
    EXPECT_EQ(position_x(o), 130);
    EXPECT_EQ(position_y(o), 40);
    f.layers[1].origin_x = 0;
    o->colour = 0x80112233;
    // 135 is 0x87, which replaces the top byte 0x80 and leaves the RGB bytes as they were.
    set_alpha(o, 135);
    EXPECT_EQ(o->colour, 0x87112233u);
    set_num(o, 4, 1.5);
    // 1.5 + 2 = 3.5. On the placeholder the add is dropped and the value stays 0.
    add_num(o, 4, 2);
    EXPECT_EQ(num(o, 4), 3.5);
    add_num(placeholder_instance, 4, 2);
    EXPECT_EQ(num(placeholder_instance, 4), 0);
}

TEST_F(KitTest, AnIniTypeWithoutAnInstanceReadsAsMissingAndIgnoresWrites) {
    // A list with no instance ignores the load and the writes. Reads give the default passed in,
    // -3, or an empty string.
    InstanceList none;
    ini_load(none, RuntimeString("./nowhere.txt"));
    ini_set_value(none, str_settings, str_music, 5);
    ini_set_string(none, str_settings, str_lang, str_en);
    EXPECT_EQ(ini_value(none, str_settings, str_music, -3), -3);
    EXPECT_TRUE(ini_string(none, str_settings, str_lang).empty());

    InstanceList& settings = h.frame().instances_Ini_settings;
    ini_set_value(settings, str_settings, str_music, 5);
    ini_set_string(settings, str_settings, str_lang, str_en);
    EXPECT_EQ(ini_value(settings, str_settings, str_music), 5);
    EXPECT_EQ(ini_string(settings, str_settings, str_lang).str(), "en");
}

TEST_F(KitTest, CreatingByListSelectsOnlyTheNewInstanceAndEveryInstanceCanBeHidden) {
    Frames& f = h.frame();
    // Creating through the list returns the instance with its type id and makes it the only one
    // selected, so first is no longer selected.
    FrameObject* first = create_instance(f.instances_level, 10, 20, 1);
    FrameObject* second = create_instance(f.instances_level, 30, 40, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->type_id, int32_t(&f.instances_level - f.instance_lists));
    EXPECT_EQ(first_selected(f.instances_level), second);
    int selected = 0;
    for_selected(f.instances_level, [&](FrameObject*, int32_t) { ++selected; });
    EXPECT_EQ(selected, 1);
    // Its position is the layer's offset plus its own, not its action point.
    EXPECT_EQ(position_x(second), 30);
    EXPECT_EQ(position_y(second), 40);
    FrameObject* third = create_instance_by_name(object_name_level, 0, 0, 1);
    ASSERT_NE(third, nullptr);
    std::vector<FrameObject*> chosen;
    for_selected(f.instances_level, [&](FrameObject* o, int32_t) { chosen.push_back(o); });
    EXPECT_EQ(chosen, std::vector<FrameObject*>{third}) << "by name too";
    every_set_visible(f.instances_level, false);
    EXPECT_FALSE(first->flags & object_visible);
    EXPECT_FALSE(second->flags & object_visible);
    // Type ids just outside the table, and unknown names, create nothing.
    for (int32_t outside : {first_object_type_id - 1, first_object_type_id + object_type_count})
        EXPECT_EQ(create_instance(outside, 0, 0, 1), nullptr) << outside;
    EXPECT_EQ(create_instance_by_name(RuntimeString("no such object"), 0, 0, 1), nullptr);
}

TEST_F(KitTest, TheObjectUpdateWalksTheListsLiveInstancesInCreationOrder) {
    std::vector<FrameObject*> made = three(f.instances_level, int32_t(&f.instances_level - f.instance_lists));
    made[1]->destroy();
    // Static, so that the callback, which captures nothing, can reach it.
    static std::vector<FrameObject*> visited;
    visited.clear();
    walk_list(&f.instances_level, [](FrameObject* o) { visited.push_back(o); });
    // Drops the level instances the set-up made. What is left must be A and C in creation order,
    // without the destroyed B.
    std::erase_if(visited, [&](FrameObject* o) { return std::find(made.begin(), made.end(), o) == made.end(); });
    EXPECT_EQ(visited, (std::vector<FrameObject*>{made[0], made[2]}));
}

// An action may create instances of the list it walks, and the list's storage may move: the walk
// goes on over the new storage (AddressSanitizer reports a walk that reads the old).
TEST_F(KitTest, AWalkGoesOnWhenItsActionMovesTheListsStorage) {
    InstanceList& list = f.instances_Victoryblob;
    std::vector<FrameObject*> walked, first_two;
    for (int i = 0; i < 2; ++i) first_two.push_back(create_instance(list, 0, 0, 1));
    select_all(&list);
    const size_t capacity = list.slots.capacity();
    for_selected(list, [&](FrameObject* o, int32_t) {
        walked.push_back(o);
        // Creates instances until the slot storage's capacity changes, with a cap of 100000, so
        // the storage moves while the walk is still running.
        for (int made = 0; made < 100000 && list.slots.capacity() == capacity; ++made) create_instance(list, 0, 0, 1);
    });
    ASSERT_NE(list.slots.capacity(), capacity);
    // Only the first two instances count. After sorting, equality means each was visited exactly
    // once.
    std::erase_if(walked, [&](FrameObject* o) { return std::find(first_two.begin(), first_two.end(), o) == first_two.end(); });
    std::sort(walked.begin(), walked.end());
    std::sort(first_two.begin(), first_two.end());
    EXPECT_EQ(walked, first_two);
}

// The tracking update keeps an instance's outside flag: set when it leaves the layer's inner area,
// cleared when it comes back. The destroying update ends one that left the outer area (the same
// as the inner one in this frame), and none that stays inside.
TEST_F(KitTest, TheOutsideUpdatesFollowTheInstanceInAndOutOfTheView) {
    Active* blob = create_sprite(f.instances_Victoryblob, 5, 6, 1);
    ASSERT_NE(blob, nullptr);
    const Box inner = blob->layer->inner_area;
    // 5 is inside. x2 + 1 sets the flag, 5 clears it, x1 - 1 sets it again, and x2 clears it,
    // since both bounds belong to the area.
    for (int32_t x : {5, inner.x2 + 1, 5, inner.x1 - 1, inner.x2}) {
        blob->set_position(x, 6);
        update_track_outside(blob);
        EXPECT_EQ(bool(blob->flags & object_outside), x < inner.x1 || x > inner.x2) << x;
    }
    // At x2 the blob is inside and survives. Moved to x2 + 1 it is destroyed.
    update_destroy_outside(blob);
    EXPECT_FALSE(blob->flags & object_destroyed);
    blob->set_position(inner.x2 + 1, 6);
    update_destroy_outside(blob);
    EXPECT_TRUE(blob->flags & object_destroyed);
}

TEST_F(KitTest, APaletteCellOutsideThePaletteIsBlack) {
    // Negative and far-out cells both give black.
    EXPECT_EQ(palette_colour(-1, 0), 0u);
    EXPECT_EQ(palette_colour(100000, 100000), 0u);
    destroy_all(f.instances_Data_colours);
    // The update after destroy_all removes the palette object, and a lookup with no palette gives
    // 0.
    h.tick();
    ASSERT_FALSE(exists(f.instances_Data_colours));
    EXPECT_EQ(palette_colour(0, 0), 0u) << "no palette";
}

TEST_F(KitTest, OnlyTheNewestInstanceIsShownOrHiddenAndAMissingOneIsNoError) {
    FrameObject* older = create_instance(f.instances_level, 0, 0, 1);
    FrameObject* newer = create_instance(f.instances_level, 0, 0, 1);
    // Only the newer instance is hidden. The older one keeps its visible flag.
    newest_set_visible(f.instances_level, false);
    EXPECT_TRUE(older->flags & object_visible);
    EXPECT_FALSE(newer->flags & object_visible);
    ASSERT_FALSE(exists(f.instances_Victoryblob));
    newest_set_visible(f.instances_Victoryblob, false);
    EXPECT_TRUE(placeholder_instance->flags & object_visible) << "the placeholder stays as it is";
}

}  // namespace

namespace {

TEST_F(KitTest, InstancesHeldByNumbersAreOfTheFrameAndOfTheirList) {
    // The created sprite becomes the newest and the selected instance of its list.
    Active* blob = create_sprite(f.instances_Victoryblob, 5, 6, 1);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob, f.instances_Victoryblob.newest);
    EXPECT_EQ(first_selected(f.instances_Victoryblob), blob);
    EXPECT_EQ(held_instance(f.instances_Victoryblob, fixed_value(blob)), blob);
    // A value held for the wrong list, 0, and a huge value all give null.
    EXPECT_EQ(held_instance(f.instances_Prize, fixed_value(blob)), nullptr);
    EXPECT_EQ(held_instance(f.instances_Victoryblob, 0), nullptr);
    EXPECT_EQ(held_instance(f.instances_Victoryblob, 0x1p600), nullptr);
    FrameObject* part = create_instance(int32_t(&f.instances_Prize - f.instance_lists), 0, 0, 1);
    // Stores the blob's fixed value in number 0 of the Prize instance. holds then matches that
    // slot only. Slot 1 holds 0, which names nothing, so it holds neither the blob nor null.
    set_num(part, 0, fixed_value(blob));
    EXPECT_TRUE(holds(part, 0, blob));
    EXPECT_FALSE(holds(part, 1, blob));
    EXPECT_FALSE(holds(part, 1, nullptr));  // 0 names nothing, and nothing is not held
    set_str(part, 2, str_debug);
    EXPECT_TRUE(str_is(part, 2, str_debug));
    EXPECT_FALSE(str_is(part, 3, str_debug));
}

TEST(Kit, TextSizesAreThoseOfAScreen) {
    // The valid sizes are 1 to max_text_size, and zero, negatives and max_text_size + 1 are
    // refused.
    for (int32_t size : {1, 14, max_text_size}) EXPECT_TRUE(is_text_size(size)) << size;
    for (int32_t size : {0, -14, max_text_size + 1, INT_MIN}) EXPECT_FALSE(is_text_size(size)) << size;
}

TEST_F(KitTest, OpacitySetsTheColoursTopByte) {
    FrameObject* newer = create_instance(f.instances_Victoryblob, 0, 0, 1);
    newer->set_colour(0x123456);
    // set_alpha(7) puts 0x07 in the top byte above the RGB that set_colour left.
    set_alpha(newer, 7);
    EXPECT_EQ(newer->colour, 0x07123456u);
}

TEST_F(KitTest, ChannelFadesStayWithinZeroAndTheMusicVolume) {
    // Number 4 of Data_general_3 is the music volume, and it caps the fades at 50.
    set_num(f.instances_Data_general_3, 4, 50);
    struct Case {
        double before, step;
        bool up;
        double after;
    };
    // 10 + 3 = 13, 49 + 3 stops at 50, 70 fading up is brought down to 50, 2 - 3 stops at 0, and
    // 40 - 6 = 34.
    for (const Case& c : {Case{10, 3, true, 13}, Case{49, 3, true, 50}, Case{70, 1, true, 50}, Case{2, 3, false, 0},
                          Case{40, 6, false, 34}}) {
        set_channel_volume(game_channels, 5, c.before);
        if (c.up) fade_channel_up(5, c.step);
        else fade_channel_down(5, c.step);
        EXPECT_EQ(get_channel_volume(game_channels, 5), c.after) << c.before << " " << c.step << " " << c.up;
    }
}

// Every variant of the burn names a sound of the bank (the test game's sounds have no data, so a
// play is logged as ignored, an unknown name as invalid); each plays at the sound effects' volume,
// not the music's.
TEST_F(KitTest, EveryBurnVariantIsASoundOfTheBankAtTheEffectsVolume) {
    // Seeding makes the 60 variant picks repeat from run to run.
    seed_shared_random(1);
    set_num(f.instances_Data_general_3, 4, 80);  // music
    set_num(f.instances_Data_general_3, 5, 37);  // sound effects
    // Every channel starts at 100, so a channel a play touched reads 37 afterwards and the others
    // keep 100, while 80 would mean the music volume was used.
    for (GameChannel& c : game_channels) c.volume = 100;
    LogEnabledScope logging;
    StdoutCapture capture;
    for (int i = 0; i < 60; ++i) play_burn_sound();
    log_flush();
    std::string text = capture.text();
    EXPECT_EQ(text.find("invalid name"), std::string::npos) << text;
    EXPECT_NE(text.find("Ignored play"), std::string::npos);
    // At least one channel must have been given the effects volume by a play.
    const int played = int(std::count_if(std::begin(game_channels), std::end(game_channels),
                                         [](const GameChannel& c) { return c.volume == 37; }));
    EXPECT_GT(played, 0);
    for (const GameChannel& c : game_channels) EXPECT_TRUE(c.volume == 37 || c.volume == 100) << c.volume;
}

}  // namespace
