// The depth sort: every tick the level's units, decorations and level icons, the flower petals
// and, in the level view, the view's objects are stacked again, each layer back to front, by a
// fixed run of back and front moves (the rows of data/draw_order.txt, one routine here). Nothing
// is compared: each move puts its instances behind (or in front of) everything on their layer, so
// the run's last move of an instance decides its place, and only the order the whole run leaves
// is drawn.
#include "game/frame/frames.h"

namespace {

bool passes(const DrawOrderTerm& term, const ObjectVariables& v) {
    double x = v.values[term.variable];
    switch (term.test) {
        case DrawOrderTest::equal: return x == term.value;
        case DrawOrderTest::not_equal: return x != term.value;
        case DrawOrderTest::less: return x < term.value;
        case DrawOrderTest::less_equal: return x <= term.value;
        case DrawOrderTest::greater: return x > term.value;
        case DrawOrderTest::greater_equal: return x >= term.value;
        case DrawOrderTest::flag_set: return (v.flags >> term.variable) & 1;
        case DrawOrderTest::flag_clear: return !((v.flags >> term.variable) & 1);
    }
    return false;
}

bool level_view_is(const Frames& f, double value) { return num(f.instances_Data_sprite, 16) == value; }

template <class Group>
void move_where(Group& group, const DrawOrderRow& row, const Frames& f) {
    bool any = select_where(group, [&row](FrameObject* o) {
        const ObjectVariables& v = variables_of(o);
        for (int32_t i = 0; i < row.term_count; ++i)
            if (!passes(row.terms[i], v)) return false;
        return true;
    });
    if (!any || (row.view == DrawOrderView::last && !level_view_is(f, row.view_value))) return;
    if (row.to_front) for_selected(group, [](FrameObject* o, int32_t) { move_to_front(o); });
    else for_selected(group, [](FrameObject* o, int32_t) { move_to_back(o); });
}

}  // namespace

void run_draw_order_row(Frames& f, const DrawOrderRow& row) {
    if (row.view == DrawOrderView::first && !level_view_is(f, row.view_value)) return;
    if (row.qualifier) move_where(f.*row.qualifier, row, f);
    else move_where(f.instance_lists[row.type_id], row, f);
}

// Keeps the two-second clock running; nothing reads it at present.
void Frames::depth_sort_timer_2s() {
    float& timer = event_timer[timer_two_seconds];
    timer += frame_time;
    if (timer >= 2.0f) timer = float(double(timer) - 2.0);
}

// The level view's first step: the members of qualifier_0 that carry the view's match value
// (number 20 = number 17 of Data_sprite, never 0) and lie nearer than 21 go to the back and leave
// the bands (sort value -1).
void Frames::level_view_sort_match() {
    if (!level_view_is(*this, 1)) return;
    double match = num(instances_Data_sprite, 17);
    if (!select_where(qualifier_0, [match](FrameObject* o) { return num(o, 20) == match; }) || match == 0) return;
    if (!filter(qualifier_0, [](FrameObject* o) { return num(o, 14) < 21; })) return;
    for_selected(qualifier_0, [](FrameObject* o, int32_t) {
        move_to_back(o);
        set_num(o, 24, -1.0);
    });
}
