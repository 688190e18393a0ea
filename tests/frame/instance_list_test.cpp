/*
 * Checks the selection machinery of instance lists. Slot 0 of a list's slots is the chain's head,
 * each slot's next names the following selected slot, and 0 ends the chain. The tests cover
 * selecting all, indexed and first lookups over one list or a qualifier's lists, an iterator that
 * drops instances as it walks, and arena snapshots that must be released in reverse order. They
 * also cover saving and restoring selections, which merge into per-slot flags.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "frame/instance_list.h"
#include "objects/active.h"
#include "support/runtime_fixture.h"

namespace {
// The instances of a list's chain, in chain order; a chain that loops stops after one pass over the slots.
std::vector<FrameObject*> chain(const InstanceList& list) {
    std::vector<FrameObject*> out;
    // Capping the walk at slots.size() entries keeps a corrupt, looping chain from hanging the
    // test.
    for (int32_t i = list.slots[0].next; i != 0 && out.size() < list.slots.size(); i = list.slots[size_t(i)].next)
        out.push_back(list.slots[size_t(i)].instance);
    return out;
}

// Links the selection chain through the given slots, in that order.
void select_chain(InstanceList& list, std::initializer_list<int32_t> slots) {
    // Starting from the head's link lets an empty list of slots write 0 there, which clears the
    // selection.
    int32_t* link = &list.slots[0].next;
    for (int32_t slot : slots) {
        *link = slot;
        link = &list.slots[size_t(slot)].next;
    }
    *link = 0;
}

struct Selection : ::testing::Test {
    TestFrame frame;
    InstanceList& a = frame.instance_lists[10];
    InstanceList& b = frame.instance_lists[11];
    // The null entry ends the array; the 2 given to the qualifier below is its list count.
    InstanceList* pair[3] = {&a, &b, nullptr};
    Qualifier both{2, pair};
    std::vector<FrameObject*> as, bs;

    void SetUp() override { frame.with_layers(1); }
    void fill(int na, int nb) {
        for (int i = 0; i < na; ++i) as.push_back(frame.add(0, 0, 10));
        for (int i = 0; i < nb; ++i) bs.push_back(frame.add(0, 0, 11));
    }
};

TEST_F(Selection, SelectAllChainsNewestToOldest) {
    select_all(&a);
    EXPECT_EQ(a.slots[0].next, 0);
    fill(1, 3);
    select_all(&a);
    EXPECT_EQ(a.slots[0].next, 1);
    EXPECT_EQ(a.slots[1].next, 0);
    // The stale link must be overwritten, or the chain would skip slot 2.
    b.slots[1].next = 3;  // left from an earlier chain
    select_all(&b);
    EXPECT_EQ(chain(b), (std::vector<FrameObject*>{bs[2], bs[1], bs[0]}));
    frame.add(0, 0, 11);
    EXPECT_EQ(chain(b).size(), 3u) << "a new instance is not selected";
}

TEST_F(Selection, NthSelectedWrapsOverTheChainOrTheList) {
    fill(5, 0);
    EXPECT_EQ(nth_selected(&b, 0), nullptr);
    // With no chain, the index counts back from the newest instance and wraps over the whole list.
    EXPECT_EQ(nth_selected(&a, 7), as[2]) << "no selection: slot 5 - 1 - (7 mod 4) = 3";
    EXPECT_EQ(nth_selected(&a, 0), as[4]);
    // Three selected: slots 5, 3, 1.
    a.slots[0].next = 5;
    a.slots[5].next = 3;
    a.slots[3].next = 1;
    a.slots[1].next = 0;
    // Index 4 wraps over the three chained slots, 4 mod 3 = 1, so it picks slot 3.
    EXPECT_EQ(nth_selected(&a, 4), as[2]) << "the second in chain order";
    // A negative index counts from the chain's end, so -1 gives slot 1.
    EXPECT_EQ(nth_selected(&a, -1), as[0]);
}

TEST_F(Selection, QualifierLookups) {
    EXPECT_EQ(nth_selected_in_qualifier(&both, 0), nullptr);
    EXPECT_EQ(first_selected_in_qualifier(&both), nullptr);
    EXPECT_EQ(first_selected_in_qualifier_or(&both, placeholder_instance), placeholder_instance);
    fill(2, 2);
    // Without a selection: newest of the first list, older ones, then the second list.
    EXPECT_EQ(nth_selected_in_qualifier(&both, 0), as[1]);
    EXPECT_EQ(nth_selected_in_qualifier(&both, 1), as[0]);
    EXPECT_EQ(nth_selected_in_qualifier(&both, 2), bs[1]);
    // Four instances in all, so index 5 wraps to 1.
    EXPECT_EQ(nth_selected_in_qualifier(&both, 5), as[0]);
    EXPECT_EQ(first_selected_in_qualifier(&both), as[1]);
    EXPECT_FALSE(qualifier_has_selection(&both));

    // Once any list of the qualifier has a chain, lists without one are skipped rather than read
    // whole.
    select_all(&b);
    EXPECT_TRUE(qualifier_has_selection(&both));
    EXPECT_EQ(first_selected_in_qualifier(&both), bs[1]);
    // Only bs[1] and bs[0] are selected, so 3 mod 2 = 1 gives bs[0].
    EXPECT_EQ(nth_selected_in_qualifier(&both, 3), bs[0]) << "wraps over the selected ones only";
}

TEST_F(Selection, IteratorWalksEveryListAndDropsInPlace) {
    fill(3, 2);
    select_all_qualifier(&both);
    QualifierIterator it;
    std::vector<FrameObject*> seen;
    // A null it.slots marks the end of the walk, and dropping the current instance must not derail
    // the step to the next one.
    for (qualifier_iterator_begin(&it, &both); it.slots; qualifier_iterator_next(&it)) {
        seen.push_back(it.current.instance);
        if (it.current.instance == as[1] || it.current.instance == bs[1] || it.current.instance == as[0])
            qualifier_iterator_drop(&it);
    }
    EXPECT_EQ(seen, (std::vector<FrameObject*>{as[2], as[1], as[0], bs[1], bs[0]}));
    EXPECT_EQ(chain(a), std::vector<FrameObject*>{as[2]});
    EXPECT_EQ(chain(b), std::vector<FrameObject*>{bs[0]});

    a.slots[0].next = 0;
    b.slots[0].next = 0;
    qualifier_iterator_begin(&it, &both);
    // When every list's chain is empty, begin finds nothing and leaves slots null at once.
    EXPECT_EQ(it.slots, nullptr);
}

TEST_F(Selection, SnapshotsNestAndFallBackToTheHeap) {
    fill(3, 2);
    select_all_qualifier(&both);
    int32_t mark = snapshot_watermark;
    SelectionSnapshot outer, inner;
    snapshot_qualifier_selection(&outer, &both);
    EXPECT_EQ(outer.count, 5);
    EXPECT_EQ(std::vector<FrameObject*>(outer.items, outer.items + 5),
              (std::vector<FrameObject*>{as[2], as[1], as[0], bs[1], bs[0]}));
    a.slots[0].next = 0;  // the body changes the selection; the snapshot stays
    snapshot_selection(&inner, &b);
    // Nested snapshots are placed one after another in the arena, so inner starts right after
    // outer's five items.
    EXPECT_EQ(inner.items, outer.items + 5);
    EXPECT_EQ(outer.items[0], as[2]);
    release_snapshot(&inner);
    release_snapshot(&outer);
    // Releasing in reverse order brings the watermark back to where it started.
    EXPECT_EQ(snapshot_watermark, mark);

    // A snapshot that would make the watermark reach the arena's end comes from the heap.
    snapshot_watermark = snapshot_arena_size - 2;
    SelectionSnapshot big;
    snapshot_selection(&big, &b);
    EXPECT_TRUE(big.on_heap);
    EXPECT_EQ(big.items[1], bs[0]);
    release_snapshot(&big);
    // Releasing a heap snapshot leaves the arena's watermark untouched.
    EXPECT_EQ(snapshot_watermark, snapshot_arena_size - 2);
    snapshot_watermark = mark;
}

TEST_F(Selection, SaveAndRestoreRebuildTheChainFromTheTop) {
    fill(4, 0);
    save_selection(&a);
    restore_selection(&a);
    EXPECT_TRUE(chain(a).empty()) << "nothing selected, nothing restored";

    a.saved_flags.clear();
    a.slots[0].next = 1;  // selection {1, 3} in the order 1 -> 3
    a.slots[1].next = 3;
    a.slots[3].next = 0;
    save_selection(&a);
    a.slots[0].next = 4;  // an OR block adds slot 4
    a.slots[4].next = 0;
    // A second save adds its slots to the saved flags; it does not replace the first save.
    save_selection(&a);
    select_all(&a);
    restore_selection(&a);
    EXPECT_EQ(chain(a), (std::vector<FrameObject*>{as[3], as[2], as[0]}));
    // The five flags are one per slot, the head included.
    EXPECT_EQ(a.saved_flags.size(), 5u) << "restoring keeps the saved flags";

    InstanceList* only_a[2] = {&a, nullptr};
    Qualifier q{1, only_a};
    a.saved_flags.clear();
    a.slots[0].next = 2;
    a.slots[2].next = 0;
    save_qualifier_selection(&q);
    select_all(&a);
    restore_qualifier_selection(&q);
    EXPECT_EQ(chain(a), std::vector<FrameObject*>{as[1]});

    // A later save whose chain starts lower keeps the higher top of the earlier one.
    a.saved_flags.clear();
    select_chain(a, {3, 1});
    save_selection(&a);
    select_chain(a, {2});
    save_selection(&a);
    select_chain(a, {});
    restore_selection(&a);
    // Restoring relinks every flagged slot from the highest down: 3 and 1 from the first save, 2
    // from the second.
    EXPECT_EQ(chain(a), (std::vector<FrameObject*>{as[2], as[1], as[0]}));

    // The list grows between two saves (slots 5 to 7 are new).
    a.saved_flags.clear();
    select_chain(a, {1});
    save_selection(&a);
    fill(3, 0);
    select_chain(a, {7, 6});
    save_selection(&a);
    select_chain(a, {});
    restore_selection(&a);
    // The first save flagged only slot 1 of four, and the second flagged 7 and 6, so the restore
    // links 7, 6 and 1.
    EXPECT_EQ(chain(a), (std::vector<FrameObject*>{as[6], as[5], as[0]}));

    // It shrinks after a save: saved slots past its end are not linked.
    select_all(&a);
    save_selection(&a);
    as[6]->destroy();
    as[5]->destroy();
    frame.process_destroy_queue();
    // All seven slots were flagged, but after the two destroys only slots 1 to 5 remain to be
    // linked.
    restore_selection(&a);
    EXPECT_EQ(chain(a), (std::vector<FrameObject*>{as[4], as[3], as[2], as[1], as[0]}));
}
}  // namespace
