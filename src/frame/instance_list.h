#pragma once
// Per-type instance lists whose slots double as the selection chain that event conditions
// narrow in place, qualifiers (groups of lists), selection snapshots for loops, and saved
// selections. The generated event code edits the chains directly:
// - deselect everything: head next = 0;
// - drop the current instance while walking: previous slot's next = current slot's next;
// - select a new instance in front: its next = head next, head next = its slot index.
#include <cstdint>
#include <vector>

class FrameObject;

struct SelectionSlot {
    FrameObject* instance;
    int32_t next;  // next selected slot, 0 ends the chain
};
static_assert(sizeof(SelectionSlot) == 16, "SelectionSlot is {instance, next} in 16 bytes");

class InstanceList {
public:
    FrameObject* newest = nullptr;
    std::vector<SelectionSlot> slots;  // slot 0 is the chain head; 1.. hold instances in order added
    int32_t saved_top = 0;             // highest slot index covered by saved_flags
    std::vector<int32_t> saved_flags;  // entry k - 1 is 1 when slot k was selected
    uint8_t has_holes = 0;             // the destroy queue emptied slots; compact before next use

    InstanceList() : slots{{nullptr, 0}} {}

    // Appends a slot for the instance (not selected) and makes it the newest.
    void add(FrameObject* instance);
    // Back to the head slot alone: no instances, no selection.
    void reset();
    // Drops the emptied slots, rewriting each instance's slot index; the chain is not kept.
    void compact();
    int32_t instance_count() const { return int32_t(slots.size()) - 1; }
    bool has_selection() const { return slots[0].next != 0; }

    // Narrows both chains to the instances that overlap one of the other list.
    static bool select_overlapping(InstanceList* a, InstanceList* b);
};

// A group of lists that an event addresses at once; `lists` ends with a null.
struct Qualifier {
    int32_t count;
    InstanceList** lists;
};

struct QualifierIterator {
    InstanceList** lists;
    SelectionSlot* slots;  // current list's slots; null when the iteration is over
    int32_t list_index;
    int32_t slot_index;
    int32_t previous;  // previous slot in the chain, 0 = head
    uint8_t kept;      // 1 while the current instance is still selected
    SelectionSlot current;
    int32_t unused;
};

void select_all(InstanceList* list);
void select_all_qualifier(const Qualifier* qualifier);
void qualifier_iterator_begin(QualifierIterator* it, const Qualifier* qualifier);
// Drops the current instance from its chain.
void qualifier_iterator_drop(QualifierIterator* it);
void qualifier_iterator_next(QualifierIterator* it);

struct SelectionSnapshot {
    int32_t count;
    FrameObject** items;
    uint8_t on_heap;
};
constexpr int32_t snapshot_arena_size = 0x40000;
extern FrameObject* snapshot_arena[snapshot_arena_size];
extern int32_t snapshot_watermark;

void snapshot_selection(SelectionSnapshot* snapshot, const InstanceList* list);
void snapshot_qualifier_selection(SelectionSnapshot* snapshot, const Qualifier* qualifier);
// Snapshots are released in the reverse order of their taking.
void release_snapshot(SelectionSnapshot* snapshot);

void save_selection(InstanceList* list);
void save_qualifier_selection(const Qualifier* qualifier);
void restore_selection(InstanceList* list);
void restore_qualifier_selection(const Qualifier* qualifier);

FrameObject* nth_selected(const InstanceList* list, int32_t n);
FrameObject* nth_selected_in_qualifier(const Qualifier* qualifier, int32_t n);
FrameObject* first_selected_in_qualifier(const Qualifier* qualifier);
FrameObject* first_selected_in_qualifier_or(const Qualifier* qualifier, FrameObject* fallback);
bool qualifier_has_selection(const Qualifier* qualifier);
