// The depth sort: every tick the level's units, decorations and level icons, the flower petals
// and, in the level view, the view's objects are stacked again, each layer back to front, by a
// fixed run of back and front moves (the rows of data/draw_order.txt, one routine here). Nothing
// is compared: each move puts its instances behind (or in front of) everything on their layer, so
// the run's last move of an instance decides its place, and only the order the whole run leaves
// is drawn. The dispatcher calls the rows in runs (DrawOrderRun): a run tests each instance once
// against the rows that could take it, instead of every row testing every instance, which with
// tens of thousands of units cost more in memory traffic than anything else in the tick.
#include "game/frame/frames.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <vector>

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

bool passes_all(const DrawOrderRow& row, const ObjectVariables& v) {
    for (int32_t i = 0; i < row.term_count; ++i)
        if (!passes(row.terms[i], v)) return false;
    return true;
}

bool level_view_is(const Frames& f, double value) { return num(f.instances_Data_sprite, 16) == value; }

bool same_group(const DrawOrderRow& a, const DrawOrderRow& b) {
    return a.qualifier == b.qualifier && (a.qualifier || a.type_id == b.type_id);
}

// The test "number k = value" of a row, when it has one (null otherwise).
const DrawOrderTerm* equal_term(const DrawOrderRow& row, int32_t k) {
    for (int32_t i = 0; i < row.term_count; ++i)
        if (row.terms[i].test == DrawOrderTest::equal && row.terms[i].variable == k) return &row.terms[i];
    return nullptr;
}

// How a run's sweep files instances: its rows grouped by the list or qualifier they address, and
// in each group the rows that test one number for equality ordered by the value they ask for, so
// that an instance is tested only against the rows that ask for its value of that number (the
// number with the most different values: the depth rather than the block). Made once per run.
struct RunPlan {
    struct Keyed {
        double value;
        int32_t row;  // of the run
    };
    struct Group {
        int32_t lead = 0;  // its first row
        int32_t key = -1;  // the number the keyed rows test, -1 for none
        std::vector<Keyed> keyed;
        std::vector<int32_t> tested;  // the other rows, tested in full
    };
    int32_t first, count;
    std::vector<Group> groups;

    RunPlan(int32_t first, int32_t count) : first(first), count(count) {
        for (int32_t i = 0; i < count; ++i) {
            bool earlier = false;
            for (int32_t j = 0; j < i && !earlier; ++j) earlier = same_group(row(j), row(i));
            if (!earlier) groups.push_back(group_of(i));
        }
    }
    const DrawOrderRow& row(int32_t i) const { return draw_order_rows[first + i]; }

private:
    Group group_of(int32_t lead) const {
        Group g;
        g.lead = lead;
        size_t most = 0;
        std::vector<double> values;
        for (int32_t k = 0; k < int32_t(std::extent_v<decltype(ObjectVariables::values)>); ++k) {
            values.clear();
            for (int32_t j = lead; j < count; ++j)
                if (same_group(row(j), row(lead)))
                    if (const DrawOrderTerm* t = equal_term(row(j), k)) values.push_back(t->value);
            std::sort(values.begin(), values.end());
            const size_t different = size_t(std::unique(values.begin(), values.end()) - values.begin());
            if (different > most) {
                most = different;
                g.key = k;
            }
        }
        for (int32_t j = lead; j < count; ++j) {
            if (!same_group(row(j), row(lead))) continue;
            if (const DrawOrderTerm* t = g.key >= 0 ? equal_term(row(j), g.key) : nullptr) g.keyed.push_back({t->value, j});
            else g.tested.push_back(j);
        }
        std::sort(g.keyed.begin(), g.keyed.end(), [](const Keyed& a, const Keyed& b) { return a.value < b.value; });
        return g;
    }
};

// The run in progress. Its sweep visits each list or qualifier that its rows address once, in
// the order a selection walks them, and files every instance under each row that it passes:
// `found` holds each row's instances in that order, row i of the run at [begin[i], begin[i + 1]).
// The storage is kept from run to run.
struct Run {
    const Frames* frame = nullptr;
    const RunPlan* plan = nullptr;
    bool swept = false;
    std::vector<int32_t> begin;
    std::vector<FrameObject*> found;

    bool holds(const DrawOrderRow& r) const {
        std::less<const DrawOrderRow*> before;
        return !before(&r, draw_order_rows + plan->first) && before(&r, draw_order_rows + plan->first + plan->count);
    }
    void sweep(Frames& f);

private:
    struct Hit {
        int32_t row;  // of the run
        FrameObject* instance;
    };
    std::vector<Hit> hits;

    void file(const RunPlan::Group& g, FrameObject* o);
    void sweep_list(const RunPlan::Group& g, const InstanceList& list) {
        for (size_t slot = list.slots.size() - 1; slot > 0; --slot)
            if (FrameObject* o = list.slots[slot].instance) file(g, o);
    }
};

void Run::file(const RunPlan::Group& g, FrameObject* o) {
    const ObjectVariables& v = variables_of(o);
    if (g.key >= 0) {
        const double x = v.values[g.key];  // NaN equals no row's value
        auto it = std::lower_bound(g.keyed.begin(), g.keyed.end(), x,
                                   [](const RunPlan::Keyed& k, double x) { return k.value < x; });
        for (; it != g.keyed.end() && it->value == x; ++it)
            if (passes_all(plan->row(it->row), v)) hits.push_back({it->row, o});
    }
    for (int32_t j : g.tested)
        if (passes_all(plan->row(j), v)) hits.push_back({j, o});
}

void Run::sweep(Frames& f) {
    swept = true;
    hits.clear();
    for (const RunPlan::Group& g : plan->groups) {
        const DrawOrderRow& lead = plan->row(g.lead);
        if (lead.qualifier)
            for (InstanceList** l = (f.*lead.qualifier).lists; l && *l; ++l) sweep_list(g, **l);
        else sweep_list(g, f.instance_lists[lead.type_id]);
    }
    // A counting sort by row keeps each row's instances in the order swept.
    const int32_t count = plan->count;
    begin.assign(size_t(count) + 1, 0);
    for (const Hit& h : hits) ++begin[size_t(h.row) + 1];
    for (int32_t i = 0; i < count; ++i) begin[size_t(i) + 1] += begin[size_t(i)];
    found.resize(hits.size());
    // Filling moves each row's start to the next row's; moving them back by one row restores them.
    for (const Hit& h : hits) found[size_t(begin[size_t(h.row)]++)] = h.instance;
    for (int32_t i = count; i > 0; --i) begin[size_t(i)] = begin[size_t(i) - 1];
    begin[0] = 0;
}

std::vector<RunPlan> run_plans;  // the dispatcher's few runs
Run run;

// The selection of the row's instances that the sweep found, as select_where leaves it: each
// list's chain holds its instances of the row, in the order found, and nothing else.
bool select_found(Frames& f, const DrawOrderRow& r) {
    if (!run.swept) run.sweep(f);
    const int32_t i = int32_t(&r - (draw_order_rows + run.plan->first));
    if (r.qualifier)
        for (InstanceList** l = (f.*r.qualifier).lists; l && *l; ++l) (*l)->slots[0].next = 0;
    else f.instance_lists[r.type_id].slots[0].next = 0;
    InstanceList* list = nullptr;
    int32_t* link = nullptr;
    for (int32_t k = run.begin[size_t(i)]; k < run.begin[size_t(i) + 1]; ++k) {
        FrameObject* o = run.found[size_t(k)];
        InstanceList* own = &f.instance_lists[o->type_id];
        if (own != list) {
            if (link) *link = 0;
            list = own;
            link = &own->slots[0].next;
        }
        *link = o->slot;
        link = &own->slots[size_t(o->slot)].next;
    }
    if (link) *link = 0;
    return list != nullptr;
}

bool select_row(Frames& f, const DrawOrderRow& r) {
    if (run.frame == &f && run.holds(r)) return select_found(f, r);
    auto keep = [&r](FrameObject* o) { return passes_all(r, variables_of(o)); };
    return r.qualifier ? select_where(f.*r.qualifier, keep) : select_where(f.instance_lists[r.type_id], keep);
}

template <class Group>
void move_selected(Group& group, bool to_front) {
    if (to_front) for_selected(group, [](FrameObject* o, int32_t) { move_to_front(o); });
    else for_selected(group, [](FrameObject* o, int32_t) { move_to_back(o); });
}

}  // namespace

DrawOrderRun::DrawOrderRun(Frames& frame, int32_t first, int32_t count) {
    auto plan = std::find_if(run_plans.begin(), run_plans.end(),
                             [&](const RunPlan& p) { return p.first == first && p.count == count; });
    if (plan == run_plans.end()) plan = run_plans.insert(run_plans.end(), RunPlan(first, count));
    run.frame = &frame;
    run.plan = &*plan;
    run.swept = false;
}

DrawOrderRun::~DrawOrderRun() { run.frame = nullptr; }

void run_draw_order_row(Frames& f, const DrawOrderRow& row) {
    if (row.view == DrawOrderView::first && !level_view_is(f, row.view_value)) return;
    if (!select_row(f, row) || (row.view == DrawOrderView::last && !level_view_is(f, row.view_value))) return;
    if (row.qualifier) move_selected(f.*row.qualifier, row.to_front);
    else move_selected(f.instance_lists[row.type_id], row.to_front);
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
