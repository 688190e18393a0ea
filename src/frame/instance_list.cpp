/*
 * Keeps per-type slot vectors with selection chains threaded through them, and builds on them
 * iteration over a qualifier's lists, snapshots of a selection, saved and restored selections, and
 * indexed lookups. Each chain starts at a list's slot 0 and follows `next` indexes until it
 * reaches 0. Snapshots take their storage from one shared arena, whose watermark rises as
 * snapshots are taken and falls as they are released.
 */
#include "frame/instance_list.h"

#include <algorithm>

#include "frame/frame_object.h"

// Shared by every snapshot; entries below snapshot_watermark are in use.
FrameObject* snapshot_arena[snapshot_arena_size];
int32_t snapshot_watermark;

void InstanceList::add(FrameObject* instance) {
    // The index is the vector size before the push, so the first instance gets slot 1; next 0
    // keeps it out of the chain.
    instance->slot = int32_t(slots.size());
    slots.push_back({instance, 0});
    newest = instance;
}

void InstanceList::reset() {
    newest = nullptr;
    slots.resize(1);
    slots[0] = {nullptr, 0};
    has_holes = 0;
}

void InstanceList::compact() {
    has_holes = 0;
    size_t kept = 1;
    // Survivors slide down in order and are renumbered: slots [head, A, null, B] become [head, A,
    // B], with B->slot = 2.
    for (size_t i = 1; i < slots.size(); ++i) {
        FrameObject* instance = slots[i].instance;
        if (!instance) continue;
        instance->slot = int32_t(kept);
        slots[kept++] = {instance, 0};
    }
    slots.resize(kept);
    // The old chain refers to slots that moved: leave it empty rather than pointing anywhere.
    slots[0].next = 0;
    newest = kept > 1 ? slots[kept - 1].instance : nullptr;
}

void select_all(InstanceList* list) {
    SelectionSlot* s = list->slots.data();
    int32_t n = int32_t(list->slots.size());
    // The chain runs newest first: with three instances (n = 4) it is head -> 3 -> 2 -> 1 -> 0;
    // with none, head.next = 0 selects nothing.
    s[0].next = n - 1;
    for (int32_t i = 1; i < n; ++i) s[i].next = i - 1;
}

void select_all_qualifier(const Qualifier* qualifier) {
    for (InstanceList** l = qualifier->lists; *l; ++l) select_all(*l);
}

// --- qualifier iteration

namespace {
// Positions the iterator on the first selected slot of the first list from `index` on.
void iterator_seek(QualifierIterator* it, int32_t index) {
    for (; it->lists[index]; ++index) {
        SelectionSlot* slots = it->lists[index]->slots.data();
        // Lists with an empty chain are skipped, and previous restarts at the head for each list.
        if (slots[0].next != 0) {
            it->list_index = index;
            it->slots = slots;
            it->slot_index = slots[0].next;
            it->previous = 0;
            it->kept = 1;
            // current is a copy of the slot, so next() still reads the link that followed it after
            // a drop.
            it->current = slots[it->slot_index];
            return;
        }
    }
    // A null slots pointer tells the caller the walk is over.
    it->slots = nullptr;
}
}  // namespace

void qualifier_iterator_begin(QualifierIterator* it, const Qualifier* qualifier) {
    it->lists = qualifier->lists;
    it->list_index = 0;
    it->slot_index = 0;
    it->previous = 0;
    it->kept = 1;
    it->current = {nullptr, 0};
    it->unused = 0;
    iterator_seek(it, 0);
}

void qualifier_iterator_drop(QualifierIterator* it) {
    // Requires a live iteration. kept = 0 stops next() from making the dropped slot the previous
    // one, so a second drop in a row also links past it.
    it->slots[it->previous].next = it->current.next;
    it->kept = 0;
}

void qualifier_iterator_next(QualifierIterator* it) {
    // previous only advances onto slots still in the chain.
    if (it->kept) it->previous = it->slot_index;
    int32_t next = it->current.next;
    if (next == 0) {
        // At the end of this list's chain, move to the next list that has a selection.
        iterator_seek(it, it->list_index + 1);
        return;
    }
    it->slot_index = next;
    it->current = it->slots[next];
    it->kept = 1;
}

// --- snapshots

namespace {
int32_t count_selected(const InstanceList* list) {
    int32_t n = 0;
    const SelectionSlot* s = list->slots.data();
    for (int32_t i = s[0].next; i != 0; i = s[i].next) ++n;
    return n;
}

FrameObject** copy_selected(const InstanceList* list, FrameObject** out) {
    const SelectionSlot* s = list->slots.data();
    for (int32_t i = s[0].next; i != 0; i = s[i].next) *out++ = s[i].instance;
    return out;
}

void snapshot_storage(SelectionSnapshot* snapshot, int32_t count) {
    snapshot->count = count;
    // The strict < keeps the last arena entry unused: at watermark 0x3FFF0, a count of 0x10 goes
    // to the heap.
    if (count + snapshot_watermark < snapshot_arena_size) {
        snapshot->items = snapshot_arena + snapshot_watermark;
        snapshot_watermark += count;
        snapshot->on_heap = 0;
    } else {
        snapshot->items = new FrameObject*[size_t(count)];
        snapshot->on_heap = 1;
    }
}
}  // namespace

void snapshot_selection(SelectionSnapshot* snapshot, const InstanceList* list) {
    snapshot_storage(snapshot, count_selected(list));
    copy_selected(list, snapshot->items);
}

void snapshot_qualifier_selection(SelectionSnapshot* snapshot, const Qualifier* qualifier) {
    int32_t count = 0;
    // Everything is counted first so the items form one block, list by list in chain order.
    for (InstanceList** l = qualifier->lists; *l; ++l) count += count_selected(*l);
    snapshot_storage(snapshot, count);
    FrameObject** out = snapshot->items;
    for (InstanceList** l = qualifier->lists; *l; ++l) out = copy_selected(*l, out);
}

void release_snapshot(SelectionSnapshot* snapshot) {
    if (snapshot->on_heap) {
        delete[] snapshot->items;
        snapshot->items = nullptr;
    } else {
        // Lowering the watermark by this count frees exactly this range only when it is the
        // highest range in use.
        snapshot_watermark -= snapshot->count;
    }
}

// --- saved selections

void save_selection(InstanceList* list) {
    SelectionSlot* s = list->slots.data();
    int32_t top;
    // The first save sizes the flags to the slot count and takes top from the chain's first link.
    if (list->saved_flags.empty()) {
        list->saved_flags.assign(list->slots.size(), 0);
        top = s[0].next;
    } else {
        // Flags are only ever set here, so repeated saves accumulate the union of the selections,
        // with the largest top.
        top = std::max(s[0].next, list->saved_top);
        // The list may have grown since the flags were sized.
        if (list->saved_flags.size() < list->slots.size()) list->saved_flags.resize(list->slots.size(), 0);
    }
    list->saved_top = top;
    // Slot k is recorded at flags index k - 1.
    for (int32_t k = s[0].next; k != 0; k = s[k].next) list->saved_flags[size_t(k - 1)] = 1;
}

void save_qualifier_selection(const Qualifier* qualifier) {
    for (InstanceList** l = qualifier->lists; *l; ++l) save_selection(*l);
}

void restore_selection(InstanceList* list) {
    SelectionSlot* s = list->slots.data();
    int32_t n = int32_t(list->slots.size());
    // Saved indexes beyond the list (it shrank since) are not linked.
    int32_t top = std::min(list->saved_top, n - 1);
    s[0].next = top;
    // A saved_top of 0 restores an empty chain.
    if (top <= 0) {
        s[0].next = 0;
        return;
    }
    // Top is linked whether or not it is flagged; lower slots join only when flagged, giving a
    // descending chain: top 5 with slots 2 and 4 flagged gives head -> 5 -> 4 -> 2 -> 0.
    int32_t last = top;
    int32_t flags_size = int32_t(list->saved_flags.size());
    for (int32_t k = top - 1; k >= 1; --k) {
        // Slots added after the flags were sized count as unflagged.
        if (k - 1 < flags_size && list->saved_flags[size_t(k - 1)]) {
            s[last].next = k;
            last = k;
        }
    }
    s[last].next = 0;
}

void restore_qualifier_selection(const Qualifier* qualifier) {
    for (InstanceList** l = qualifier->lists; *l; ++l) restore_selection(*l);
}

// --- lookups

namespace {
// n modulo m, never negative.
int32_t wrap_index(int32_t n, int32_t m) {
    // Example: wrap_index(-1, 3) gives -1 % 3 = -1, plus 3 = 2. m must not be 0, and each caller
    // ensures a non-zero count first.
    int32_t r = n % m;
    return r < 0 ? r + m : r;
}
}  // namespace

FrameObject* nth_selected(const InstanceList* list, int32_t n) {
    const SelectionSlot* s = list->slots.data();
    if (s[0].next != 0) {
        int32_t i = s[0].next;
        // With a selection, n counts along the chain from its first link and wraps at the selected
        // count.
        for (n = wrap_index(n, count_selected(list)); n > 0; --n) i = s[i].next;
        return s[i].instance;
    }
    int32_t size = int32_t(list->slots.size());
    if (size == 1) return nullptr;
    // Without a selection, n counts back from the newest instance: with four slots, n = -1 wraps
    // to 2 and gives slot 1, the oldest.
    return s[size - 1 - wrap_index(n, size - 1)].instance;
}

FrameObject* nth_selected_in_qualifier(const Qualifier* qualifier, int32_t n) {
    InstanceList** lists = qualifier->lists;
    if (!lists || !lists[0]) return nullptr;
    if (qualifier_has_selection(qualifier)) {
        int32_t selected = 0;
        for (InstanceList** l = lists; *l; ++l) selected += count_selected(*l);
        // n wraps at the number selected over all lists, and the lists are then walked in order.
        n = wrap_index(n, selected);
        for (InstanceList** l = lists; *l; ++l) {
            const SelectionSlot* s = (*l)->slots.data();
            for (int32_t i = s[0].next; i != 0; i = s[i].next)
                if (n-- == 0) return s[i].instance;
        }
        return nullptr;
    }
    int32_t total = 0, count = 0;
    for (InstanceList** l = lists; *l; ++l) {
        total += (*l)->instance_count();
        ++count;
    }
    if (total == 0) return nullptr;
    // Without a selection, the lists are taken in order, each from its newest instance: with A of
    // 2 and B of 3, n = 0 gives b = 4 and A's slot 2, while n = 2 gives b = 2 and B's slot 3.
    int32_t b = total - wrap_index(n, total) - 1;
    for (int32_t i = count - 1; i >= 0; --i) {
        int32_t c = lists[i]->instance_count();
        if (b < c) return lists[i]->slots[size_t(b + 1)].instance;
        b -= c;
    }
    return nullptr;
}

FrameObject* first_selected_in_qualifier(const Qualifier* qualifier) {
    FrameObject* newest = nullptr;
    for (InstanceList** l = qualifier->lists; *l; ++l) {
        const SelectionSlot* s = (*l)->slots.data();
        // A selection in any list wins over the newest instances of earlier lists.
        if (s[0].next != 0) return s[s[0].next].instance;
        if (!newest) newest = (*l)->newest;
    }
    return newest;
}

FrameObject* first_selected_in_qualifier_or(const Qualifier* qualifier, FrameObject* fallback) {
    // first_selected_in_qualifier dereferences lists unconditionally, so a null lists is answered
    // here.
    if (!qualifier->lists) return fallback;
    FrameObject* found = first_selected_in_qualifier(qualifier);
    return found ? found : fallback;
}

bool qualifier_has_selection(const Qualifier* qualifier) {
    for (InstanceList** l = qualifier->lists; *l; ++l)
        if ((*l)->slots[0].next != 0) return true;
    return false;
}
