/*
 * Selection helpers for the events. Each InstanceList keeps its selected instances as a chain
 * threaded through its slots by next indices, with slot 0 as the head and index 0 ending the
 * chain. select_where and filter build or prune that chain, and for_selected and for_each_selected
 * walk it. The Qualifier forms repeat each of these over the null-terminated array of lists that a
 * qualifier holds. any_block tries several condition blocks, each on an empty selection, and keeps
 * the outcome of those that held through save_selection and restore_selection.
 */
#pragma once
// The templates of the event kit (included by kit.h).

template <class Keep>
bool filter(InstanceList& list, Keep keep) {
    // Unlinks the slots whose instance fails keep. previous always names the last kept slot, or
    // the head, so a dropped slot is bypassed by pointing previous past it.
    SelectionSlot* s = list.slots.data();
    int32_t previous = 0;
    for (int32_t current = s[0].next; current != 0;) {
        // next is read before the slot can be unlinked, so the walk goes on from the right place.
        int32_t next = s[current].next;
        if (keep(s[current].instance)) previous = current;
        else s[previous].next = next;
        current = next;
    }
    return s[0].next != 0;
}

// The chain that select_all and then filter leave, made in one pass: the kept slots from the
// most recently added down.
template <class Keep>
bool select_where(InstanceList& list, Keep keep) {
    SelectionSlot* s = list.slots.data();
    int32_t* link = &s[0].next;
    // Slots are visited from the highest index down to 1, and slot 0 is skipped because it is the
    // head. With slots 1 to 3 where 2 fails, the chain becomes 0 → 3 → 1 → 0.
    for (int32_t i = int32_t(list.slots.size()) - 1; i > 0; --i)
        if (keep(s[i].instance)) {
            *link = i;
            link = &s[i].next;
        }
    *link = 0;
    return s[0].next != 0;
}

template <class Keep>
bool filter(const Qualifier& qualifier, Keep keep) {
    bool any = false;
    // `|=` rather than `||`, so every list is filtered even after one already has a selection.
    for (InstanceList** l = qualifier.lists; l && *l; ++l) any |= filter(**l, keep);
    return any;
}

template <class Keep>
bool select_where(const Qualifier& qualifier, Keep keep) {
    bool any = false;
    for (InstanceList** l = qualifier.lists; l && *l; ++l) any |= select_where(**l, keep);
    return any;
}

template <class Act>
void for_selected(InstanceList& list, Act act) {
    SelectionSlot* s = list.slots.data();
    int32_t k = 0;
    for (int32_t current = s[0].next; current != 0;) {
        // next is taken before act runs, so an action that changes this slot's link does not
        // derail the walk.
        int32_t next = s[current].next;
        act(s[current].instance, k++);
        // Adding an instance can grow the slot vector and move its storage, so the pointer taken
        // before the call may no longer be valid.
        s = list.slots.data();  // an action may have added an instance to this list
        current = next;
    }
}

template <class Act>
void for_selected(const Qualifier& qualifier, Act act) {
    // k runs across all the lists of the qualifier, so the indexes passed to act are 0, 1, 2… over
    // the whole selection rather than restarting at each list.
    int32_t k = 0;
    for (InstanceList** l = qualifier.lists; l && *l; ++l)
        for_selected(**l, [&](FrameObject* o, int32_t) { act(o, k++); });
}

template <class Group, class Keep, class Act>
bool each_where(Group& group, Keep keep, Act act) {
    // On an empty selection act never runs and false is returned.
    if (!select_where(group, keep)) return false;
    for_selected(group, [&](FrameObject* o, int32_t) { act(o); });
    return true;
}

template <class Group, class Act>
bool each_instance(Group& group, Act act) {
    return each_where(group, [](FrameObject*) { return true; }, act);
}

template <class Pass>
void for_each_snapshot(SelectionSnapshot& snapshot, FrameObject*& slot, Pass& pass) {
    // The snapshot is released on every exit from the loop, an exception from pass included.
    struct Release {
        SelectionSnapshot& snapshot;
        ~Release() { release_snapshot(&snapshot); }
    } release{snapshot};
    for (int32_t i = 0; i < snapshot.count; ++i) {
        // slot is the caller's variable, and each pass sees the current snapshot item through it.
        slot = snapshot.items[i];
#ifdef QUILLOW_EVENT_TRACE
        if (frame_each_pass_hook) frame_each_pass_hook(&slot);
#endif
        pass();
    }
}

template <class Pass>
void for_each_selected(const InstanceList& list, FrameObject*& slot, Pass pass) {
    // An empty chain returns before any snapshot is taken or released.
    if (list.slots[0].next == 0) return;
    SelectionSnapshot snapshot;
    snapshot_selection(&snapshot, &list);
    for_each_snapshot(snapshot, slot, pass);
}

template <class Pass>
void for_each_selected(const Qualifier& qualifier, FrameObject*& slot, Pass pass) {
    if (!qualifier_has_selection(&qualifier)) return;
    SelectionSnapshot snapshot;
    snapshot_qualifier_selection(&snapshot, &qualifier);
    for_each_snapshot(snapshot, slot, pass);
}

template <class... Block>
bool any_block(std::initializer_list<InstanceList*> lists, Block... blocks) {
    for (InstanceList* l : lists) {
        // Clears the saved state before the first block, so nothing saved by an earlier use is
        // restored.
        l->saved_flags.clear();
        l->saved_top = 0;
    }
    bool any = false;
    auto try_block = [&](auto& block) {
        // Each block starts from an empty selection on every list, so the blocks do not see one
        // another's picks.
        for (InstanceList* l : lists) select_none(*l);
        if (!block()) return;
        any = true;
        for (InstanceList* l : lists)
            if (l->slots[0].next != 0) save_selection(l);
    };
    (try_block(blocks), ...);
    for (InstanceList* l : lists) {
        // When at least one block held, the lists get back what save_selection recorded. When none
        // held, every list is left empty.
        if (any) restore_selection(l);
        else select_none(*l);
        l->saved_flags.clear();
        l->saved_top = 0;
    }
    return any;
}

template <class Selection>
void show_selected(Selection& selection, bool visible) {
    for_selected(selection, [visible](FrameObject* o, int32_t) { o->set_visible(visible); });
}

template <class Selection>
void turn_selected(Selection& selection, int32_t direction) {
    for_selected(selection, [direction](FrameObject* o, int32_t) { o->set_direction(direction, true); });
}

template <class Selection, class Keep>
void show_where(Selection& selection, bool visible, Keep keep) {
    if (select_where(selection, keep)) show_selected(selection, visible);
}

template <class Selection, class Keep>
void turn_where(Selection& selection, int32_t direction, Keep keep) {
    if (select_where(selection, keep)) turn_selected(selection, direction);
}

template <class Keep>
bool destroy_where(InstanceList& list, Keep keep) {
    if (!select_where(list, keep)) return false;
    for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
    return true;
}
