// The depth sort stacks a level's units, decorations and level icons by block and depth value,
// the flower petals by ring, and, in the level view, the view's objects by band; an instance that
// no step moves stays in front of the moved ones in its previous order.
#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/events/draw_order/display_order.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The order of layer 0 when the dispatcher reaches the call after the level view's last sort
// step: every sort of the tick has run, the tail's fixed moves (which put every decoration in
// front) have not.
class SortTest : public LayerOrderTest {
protected:
    static inline SortTest* running = nullptr;
    static inline int32_t capture_row = -1;
    Names captured, captured_1;

    void SetUp() override {
        LayerOrderTest::SetUp();
        for (int32_t i = 0; i + 1 < frame_event_row_count; ++i)
            if (std::string(frame_event_rows[i].name) == "level_view_sort_near_unit") capture_row = i + 1;
        ASSERT_GE(capture_row, 0);
        running = this;
        frame_row_hook = [](int32_t row) {
            if (row != capture_row) return;
            running->captured = running->order(0);
            running->captured_1 = running->order(1);
        };
    }
    void TearDown() override { running = nullptr; }

    Names sorted() {
        captured.clear();
        h.tick();
        return captured;
    }
    FrameObject* unit(const std::string& name, const char* type, double state, double block, double depth,
                      int32_t layer = 0) {
        FrameObject* o = make(name, type, layer);
        set_num(o, 0, state);
        set_num(o, 10, block);
        set_num(o, 14, depth);
        return o;
    }
    FrameObject* icon(const std::string& name, double state, double block, double depth, int32_t layer = 0) {
        return unit(name, "level", state, block, depth, layer);
    }
    FrameObject* decor(const std::string& name, double block, double depth, int32_t layer = 0) {
        FrameObject* o = make(name, "Level_decor", layer);
        set_num(o, 12, block);
        set_num(o, 13, depth);
        return o;
    }
    // An object of the level view: its sort value (number 24), nearness (number 14) and flag 22.
    FrameObject* view_object(const std::string& name, const char* type, double value, double depth,
                             bool flagged = false) {
        FrameObject* o = make(name, type);
        set_num(o, 24, value);
        set_num(o, 14, depth);
        set_flag(o, 22, flagged);
        return o;
    }
};

TEST_F(SortTest, TheLevelLiesByBlockThenDepthWithUnmovedInstancesInFront) {
    // object002 has a higher type id than object000: of two units in one step it lies behind.
    unit("a", "object000", 1, 1, 5);
    unit("b", "object002", 1, 1, 5);
    unit("c", "object000", 1, 1, 5);
    icon("d", 1, 1, 5);
    decor("e", 1, 5);
    unit("f", "object000", 1, 0, 30);
    unit("g", "object000", 1, 0, 0);  // block 0 has no step for depth 0
    unit("h", "object000", 1, 1, 0);
    unit("i", "object000", 2, 1, 5);  // state 2 is never moved
    unit("j", "object000", 0.5, 1, -10);
    unit("k", "object000", 1, 3, 3);
    decor("l", 3, 3);  // block 3 has no decoration step for depth 3
    decor("m", 3, 4);
    unit("n", "object000", 1, 1, 5.5);
    icon("o", 1, 0, 5);
    decor("p", 0, 5);
    unit("q", "object000", 1, 0, 5);
    icon("r", 1, 1, 20);  // no icon steps from depth 20 up
    unit("s", "object000", 1, 1, 31);
    unit("t", "object000", nan, 1, 5);
    icon("u", 1, 3, 5);  // block 3 never moves icons
    decor("v", 0, 0);    // as a new decoration is

    // Back to front: block 3 (units behind decorations at one depth), block 0 (units, icons,
    // decorations), block 1 (units, decorations, icons), each by ascending depth; then the rest.
    EXPECT_EQ(sorted(), (Names{"k", "m", "q", "o", "p", "f", "j", "h", "b", "a", "c", "e", "d",
                               "g", "i", "l", "n", "r", "s", "t", "u", "v"}));
    restack(true);
    EXPECT_EQ(sorted(), (Names{"k", "m", "q", "o", "p", "f", "j", "h", "b", "a", "c", "e", "d",
                               "v", "u", "t", "s", "r", "n", "l", "i", "g"}))
        << "every tick sorts anew; the unmoved instances keep their order";

    for (double shown : {2.0, -1.0, 0.5, nan}) {
        SCOPED_TRACE(shown);
        set_num(f.instances_Data_sprite, 16, shown);
        restack();
        // With anything but 0 in the level-view flag the icons stay where they were.
        EXPECT_EQ(sorted(), (Names{"k", "m", "q", "p", "f", "j", "h", "b", "a", "c", "e",
                                   "d", "g", "i", "l", "n", "o", "r", "s", "t", "u", "v"}));
    }
}

// A level of every block and depth value (and some outside them), each kind twice, in a random
// order over two layers, against the order the blocks' rules give: block 3, 0, 1 from the back, by
// ascending depth, at one depth the kinds in the block's order, units by descending type id, the
// older of one object behind; the unmoved in front in their previous order.
TEST_F(SortTest, AFixtureLevelLiesAsTheBlocksSay) {
    enum Kind { unit_kind, level_kind, decor_kind };
    struct Placed {
        std::string name;
        Kind kind;
        const char* type;
        double state, block, depth;
        int32_t layer;
        FrameObject* o = nullptr;
    };
    std::vector<Placed> level;
    std::mt19937 random(35);
    const double states[] = {1, 0.5, 3, 2.5, 1, 1, 0, 2, -1, nan};
    std::vector<double> depths = {5.5, nan};
    for (int n = -11; n <= 31; ++n) depths.push_back(n);
    const std::pair<Kind, const char*> kinds[] = {{unit_kind, "object000"}, {unit_kind, "object077"},
                                                  {unit_kind, "edge"}, {level_kind, "level"},
                                                  {decor_kind, "Level_decor"}};
    for (double block : {0.0, 1.0, 2.0, 3.0})
        for (double depth : depths)
            for (auto [kind, type] : kinds)
                for (int copy = 0; copy < 2; ++copy)
                    level.push_back({std::to_string(level.size()), kind, type, states[random() % 10], block, depth,
                                     int32_t(random() % 2)});
    std::shuffle(level.begin(), level.end(), random);
    for (Placed& p : level) {
        p.o = p.kind == decor_kind ? decor(p.name, p.block, p.depth, p.layer)
                                   : unit(p.name, p.type, p.state, p.block, p.depth, p.layer);
        if (p.kind == decor_kind) set_num(p.o, 0, p.state);  // a decoration's state plays no part
    }
    set_num(f.instances_Data_sprite, 16, 0);
    restack();

    auto moved = [](const Placed& p) {
        bool whole = p.depth == double(int(p.depth)) && p.depth >= -10 && p.depth <= 30;  // NaN fails
        if (!whole || (p.kind != decor_kind && !(p.state > 0 && p.state != 2))) return false;
        if (p.block == 1) return p.kind != level_kind || p.depth <= 19;
        if (p.block == 0) return p.depth != 0 && (p.kind != level_kind || p.depth <= 19);
        if (p.block == 3) return p.depth != 0 && p.kind != level_kind && !(p.kind == decor_kind && p.depth == 3);
        return false;
    };
    auto block_rank = [](double block) { return block == 3 ? 0 : block == 0 ? 1 : 2; };
    auto kind_rank = [](const Placed& p) {
        if (p.kind == unit_kind) return 0;
        return (p.kind == decor_kind) == (p.block == 1) ? 1 : 2;  // block 1: decor before icons
    };
    std::vector<const Placed*> front, back;
    for (const Placed& p : level) (moved(p) ? back : front).push_back(&p);
    std::stable_sort(back.begin(), back.end(), [&](const Placed* a, const Placed* b) {
        if (block_rank(a->block) != block_rank(b->block)) return block_rank(a->block) < block_rank(b->block);
        if (a->depth != b->depth) return a->depth < b->depth;
        if (kind_rank(*a) != kind_rank(*b)) return kind_rank(*a) < kind_rank(*b);
        return a->o->type_id > b->o->type_id;  // then the order made: the older behind
    });
    Names expected[2];
    for (const auto* part : {&back, &front})
        for (const Placed* p : *part) expected[p->layer].push_back(p->name);
    ASSERT_GT(back.size(), 400u);

    EXPECT_EQ(sorted(), expected[0]);
    EXPECT_EQ(captured_1, expected[1]);
}

// What the rows leave: every layer's display list with its depth keys, and every list's selection.
struct RowsLeft {
    std::vector<std::vector<std::pair<FrameObject*, uint32_t>>> layers;
    std::vector<std::vector<int32_t>> chains;
    bool operator==(const RowsLeft&) const = default;
};

RowsLeft rows_left(Frames& f) {
    RowsLeft left;
    for (Layer& l : f.layers) {
        left.layers.emplace_back();
        for (FrameObject* o = l.first(); o && o != &l.display; o = o->next) left.layers.back().push_back({o, o->depth});
    }
    for (const InstanceList& list : f.instance_lists) {
        left.chains.emplace_back();
        for (int32_t k = list.slots[0].next; k != 0; k = list.slots[size_t(k)].next) left.chains.back().push_back(k);
    }
    return left;
}

void put_back(Frames& f, const RowsLeft& left) {
    for (size_t n = 0; n < left.layers.size(); ++n) {
        for (auto [o, depth] : left.layers[n]) {
            f.layers[n].unlink(o);
            f.layers[n].append_instance(o);
        }
        for (auto [o, depth] : left.layers[n]) o->depth = depth;
    }
    for (size_t t = 0; t < left.chains.size(); ++t) {
        int32_t* link = &f.instance_lists[t].slots[0].next;
        for (int32_t k : left.chains[t]) {
            *link = k;
            link = &f.instance_lists[t].slots[size_t(k)].next;
        }
        *link = 0;
    }
}

// The dispatcher runs the rows as runs that find their instances in one sweep: every row then
// leaves what it leaves when it runs alone, orders, depth keys and selections alike, over a
// fixture of every kind of row with values on and around what the rows ask for.
TEST_F(SortTest, ARunOfRowsLeavesWhatTheRowsAloneLeave) {
    std::mt19937 random(43);
    const double values[] = {0, 1, 2, 3, 0.5, -1, -0.0, 5, 7.9, 9.3, 15, 21, 30, nan};
    auto any = [&] { return values[random() % std::size(values)]; };
    const char* types[] = {"object000", "object077", "edge",         "level",
                           "Level_decor", "Flower_petal", "effect_angry", "effect_bling"};
    for (int i = 0; i < 600; ++i) {
        FrameObject* o = make(std::to_string(i), types[random() % std::size(types)], int32_t(random() % 2));
        for (int k : {0, 8, 10, 12, 13, 14, 24}) set_num(o, k, any());
        set_flag(o, 16, random() % 2);
        set_flag(o, 22, random() % 2);
    }
    for (double view : {0.0, 1.0}) {
        SCOPED_TRACE(view);
        set_num(f.instances_Data_sprite, 16, view);
        restack();
        const RowsLeft before = rows_left(f);
        for (int32_t i = 0; i < draw_order_row_count; ++i) run_draw_order_row(f, draw_order_rows[i]);
        const RowsLeft alone = rows_left(f);
        put_back(f, before);
        ASSERT_TRUE(rows_left(f) == before);
        {
            const DrawOrderRun run(f, 0, draw_order_row_count);
            for (int32_t i = 0; i < draw_order_row_count; ++i) run_draw_order_row(f, draw_order_rows[i]);
        }
        const RowsLeft in_run = rows_left(f);
        EXPECT_TRUE(in_run.layers == alone.layers) << "orders or depth keys differ";
        EXPECT_TRUE(in_run.chains == alone.chains) << "selections differ";
        EXPECT_FALSE(alone.layers == before.layers) << "the rows moved something";
    }
}

TEST_F(SortTest, PetalsStackByRingWithTheInnermostInFront) {
    for (auto [name, ring] : {std::pair{"p1", 2.0}, {"p2", 0.0}, {"p3", 31.0}, {"p4", 1.0}, {"p5", 0.0},
                              {"p6", -0.0}, {"p7", nan}, {"p8", 0.5}})
        set_num(make(name, "Flower_petal"), 8, ring);
    // Of one ring the oldest petal lies in front.
    EXPECT_EQ(sorted(), (Names{"p3", "p7", "p8", "p1", "p4", "p6", "p5", "p2"}));
}

TEST_F(SortTest, TheLevelViewStacksByBandWithNearObjectsBehindAll) {
    FrameObject* l1 = view_object("l1", "level", 7.9, 15, true);
    FrameObject* u1 = view_object("u1", "object000", 3.3, 15);
    view_object("u2", "object000", 3.5, 15);
    view_object("e1", "edge", 4.1, 15);  // an edge is a unit too: the edge step moves it last
    view_object("u3", "object000", 2.5, 10);
    FrameObject* l2 = view_object("l2", "level", 3.3, 15);
    FrameObject* l3 = view_object("l3", "level", 0, 8);
    FrameObject* u6 = view_object("u6", "object000", 0.1, 15);
    view_object("u4", "object000", 10, 15);
    view_object("u5", "object000", 3.3, 21);
    for (FrameObject* matched : {l2, l3, u6}) set_num(matched, 20, 5);
    set_num(f.instances_Data_sprite, 17, 5);

    set_num(f.instances_Data_sprite, 16, 0);
    EXPECT_EQ(sorted(), (Names{"l1", "u1", "u2", "e1", "u3", "l2", "l3", "u6", "u4", "u5"}));
    EXPECT_EQ(num(l2, 24), 3.3);

    set_num(f.instances_Data_sprite, 16, 1);
    // Back to front: near units and icons (depth 10 or less), bands 9 to 0 (in a band flagged
    // objects in front), the matched objects, the rest.
    EXPECT_EQ(sorted(), (Names{"u3", "l3", "l1", "e1", "u2", "u1", "l2", "u6", "u4", "u5"}));
    for (FrameObject* matched : {l2, l3, u6}) EXPECT_EQ(num(matched, 24), -1) << names[matched];
    EXPECT_EQ(num(u1, 24), 3.3);
    EXPECT_EQ(num(l1, 24), 7.9);

    set_num(f.instances_Data_sprite, 17, 0);  // a match value of 0 matches nothing
    set_num(l2, 20, 0);
    set_num(l2, 24, 3.6);
    restack();
    EXPECT_EQ(sorted(), (Names{"u3", "l3", "l1", "e1", "l2", "u2", "u1", "u6", "u4", "u5"}));
    EXPECT_EQ(num(l2, 24), 3.6);
}

// Bands 8 and 9 of icons and edges are the tail's own steps, between the rows of the units: each
// step takes its half band (the flagged objects the whole band), and icons nearer than 11 go behind
// everything last.
TEST_F(SortTest, TheTailStepsStackTheIconsAndEdgesOfBands8And9) {
    view_object("e8", "edge", 8, 15);
    view_object("l85", "level", 8.5, 15);
    view_object("e85", "edge", 8.99, 15);
    view_object("e8f", "edge", 8.2, 15, true);  // a row's, before the tail's steps of band 8
    view_object("l9f", "level", 9.7, 15, true);
    view_object("e9f", "edge", 9, 15, true);
    view_object("l9", "level", 9, 15);
    view_object("e9", "edge", 9.49, 15);
    view_object("l95", "level", 9.5, 15);
    view_object("e95", "edge", 9.99, 15);
    view_object("near", "level", 9.2, 10);
    view_object("far", "level", 9.2, 21);
    view_object("l10", "level", 10, 15);

    set_num(f.instances_Data_sprite, 16, 0);
    EXPECT_EQ(sorted(), (Names{"e8", "l85", "e85", "e8f", "l9f", "e9f", "l9", "e9", "l95", "e95", "near", "far",
                               "l10"}));
    set_num(f.instances_Data_sprite, 16, 1);
    restack();
    // The last step to move an object decides its place: the later, the further back.
    EXPECT_EQ(sorted(), (Names{"near", "e95", "l95", "e9", "l9", "e9f", "l9f", "e85", "l85", "e8", "e8f", "far",
                               "l10"}));
}

// Without a Data_sprite the level-view flag reads 0: icons are sorted, the level view's steps
// rest. Without the newest HUD slash or editor direction mark the tail's moves pass over them.
TEST_F(SortTest, MissingSingleObjectsReadAsThePlaceholder) {
    unit("unit", "object000", 1, 1, 6);
    icon("icon", 1, 1, 5);
    set_num(f.instances_Data_sprite, 16, 1);
    for (InstanceList* list :
         {&f.instances_Data_sprite, &f.instances_Hud_prizecount_slash, &f.instances_Editor_direction})
        for (int n = list->instance_count(); n > 0; --n) list->slots[size_t(n)].instance->destroy();
    h.tick();
    ASSERT_FALSE(exists(f.instances_Data_sprite));
    ASSERT_FALSE(exists(f.instances_Editor_direction));
    EXPECT_EQ(sorted(), (Names{"icon", "unit"}));
}

}  // namespace
