// Decorations that belong to another instance and follow it: prizes circling their unit, a
// flower's centre on its unit and its rings of petals, effects tracking their owner or going with
// it when it is hidden, and the number badge (Editor_levelnum) of every level icon of a map.
#include "game/events/passes/level_badges.h"

#include <algorithm>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "runtime/fixed_value.h"
#include "runtime/numbers.h"

namespace {

FrameObject* level_origin() { return newest(frames.instances_Game_topleft); }

void scale_both(FrameObject* o, float scale) {
    if (Active* sprite = sprite_of(o)) sprite->set_scale(scale, resample_flag());
}
float x_scale_of(FrameObject* o) {
    Active* sprite = sprite_of(o);
    return sprite ? sprite->x_scale : 1.0f;
}

// The badges by the address their number 0 carries (the icon it decodes to when one lives there),
// and for one icon from the highest slot down: the order in which selecting every badge and
// keeping those that hold the icon leaves them. The storage is kept, so a rebuild of as many
// badges as before allocates nothing.
class BadgeIndex {
public:
    void build(const InstanceList& badges) {
        entries.clear();
        for (size_t i = 1; i < badges.slots.size(); ++i)
            if (FrameObject* badge = badges.slots[i].instance)
                if (uintptr_t icon = fixed_value_address(num(badge, 0))) entries.push_back({icon, int32_t(i)});
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.icon != b.icon ? a.icon < b.icon : a.slot > b.slot; });
    }
    // Selects the badges that hold the (live) icon, as select_where with holds() would; true when
    // any is selected.
    bool select(InstanceList& badges, const FrameObject* icon) const {
        const uintptr_t key = reinterpret_cast<uintptr_t>(icon);
        auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const Entry& e, uintptr_t k) { return e.icon < k; });
        int32_t* link = &badges.slots[0].next;
        for (; it != entries.end() && it->icon == key; ++it) {
            *link = it->slot;
            link = &badges.slots[size_t(it->slot)].next;
        }
        *link = 0;
        return badges.slots[0].next != 0;
    }

private:
    struct Entry {
        uintptr_t icon;
        int32_t slot;
    };
    std::vector<Entry> entries;
};

BadgeIndex badge_index;
bool badge_run = false;  // a LevelBadgeRun holds badge_index

}  // namespace

LevelBadgeRun::LevelBadgeRun() {
    badge_index.build(frames.instances_Editor_levelnum);
    badge_run = true;
}
LevelBadgeRun::~LevelBadgeRun() { badge_run = false; }

// A prize at angle (number 7) and distance (number 10) from the centre of its unit's cell; the
// position goes to numbers 3 and 4, where the prize's own events take it from.
void Frames::foreach_prize_orbit() {
    if (!group_ingame) return;
    FrameObject* prize = foreach_prize_orbit_slot;
    FrameObject* unit = held_instance(qualifier_1, num(prize, 6));
    if (!unit || !select_just(qualifier_1, unit)) return;
    const double cell = num(instances_Data_general, 9);
    const double k = num(instances_Data_sprite, 2) * num(instances_Data_general_2, 12);
    const double angle = num(prize, 7), r = num(prize, 10);
    FrameObject* origin = level_origin();
    set_num(prize, 3, position_x(origin) + cell * num(unit, 3) * k + cell * 0.5 * k + cosd(angle) * r * k);
    set_num(prize, 4, cell * num(unit, 4) * k + position_y(origin) + cell * 0.5 * k - sind(angle) * r * k);
}

// A flower's centre sits on the unit whose identifier (number 20) it keeps in number 13.
void Frames::foreach_flower_follow() {
    FrameObject* centre = foreach_flower_follow_slot;
    const double id = num(centre, 13);
    if (!select_where(qualifier_1, [&](FrameObject* o) { return num(o, 20) == id; })) return;
    FrameObject* unit = first_selected(qualifier_1);
    centre->set_position(position_x(unit), position_y(unit));
    set_num(centre, 3, position_x(unit));
    set_num(centre, 4, position_y(unit));
}

// The next ring of petals (ring k has 8k + 9 petals), until the flower has the rings it wants.
void Frames::foreach_flower_grow() {
    FrameObject* centre = foreach_flower_grow_slot;
    if (num(centre, 14) >= num(centre, 7)) return;
    set_num(centre, 11, num(centre, 14));
    set_num(centre, 10, num(centre, 11) * 8 + 8);
    add_num(centre, 14, 1);
    set_num(instances_Data_vars, 0, fixed_value(centre));
    run_loop<Loop::flower_petals>(to_int(num(centre, 10) + 1));
}

// Decorations follow the newest unit when they hold it (number 19): in frame coordinates (mode
// 0, number 25) or relative to the level's origin (mode 1). With no unit at all, a decoration
// whose number names no instance takes the stand-in instance's position.
void Frames::foreach_decoration_track() {
    FrameObject* decoration = foreach_decoration_track_slot;
    FrameObject* unit = nullptr;
    for (InstanceList** list = qualifier_1.lists; list && *list && !unit; ++list) unit = (*list)->newest;
    if (frame_instance(num(decoration, 19)) != unit) return;
    FrameObject* followed = unit ? unit : placeholder_instance;
    const double mode = num(decoration, 25);
    if (mode == 0) {
        set_num(decoration, 3, position_x(followed));
        set_num(decoration, 4, position_y(followed));
    } else if (mode == 1) {
        set_num(decoration, 3, position_x(followed) - position_x(level_origin()));
        set_num(decoration, 4, position_y(followed) - position_y(level_origin()));
    }
}

// An effect of a unit (number 22) goes with it when the unit is hidden; flag 15 marks it checked.
void Frames::foreach_effect_owner_check() {
    if (!group_ingame) return;
    FrameObject* effect = foreach_effect_owner_check_slot;
    set_flag(effect, 15, true);
    FrameObject* owner = held_instance(qualifier_0, num(effect, 22));
    if (!owner || !select_just(qualifier_0, owner) || is_shown(owner)) return;
    effect->set_visible(false);
    effect->destroy();
}

// A level icon's number badge: made once (flag 10 of the icon), with the icon's number and style
// (numbers 12 and 13) and the two numbers of its string 8.
void Frames::foreach_levelnum_create() {
    FrameObject* icon = foreach_levelnum_create_slot;
    FrameObject* badge = create_instance(instances_Editor_levelnum, position_x(icon), position_y(icon),
                                         icon->layer ? icon->layer->index : 0);
    if (!badge) return;
    set_num(badge, 0, fixed_value(icon));
    set_num(badge, 1, num(icon, 12));
    set_num(badge, 2, num(icon, 13));
    scale_both(badge, x_scale_of(icon));
    set_flag(icon, 10, true);
    auto* parser = comma_parser();
    if (parser) parser->set_source(str(icon, 8));
    for (int32_t k : {1, 2}) set_num(badge, 4 + k, parser ? string_to_number(parser->get_element(k)) : 0);
}

// The badges follow their icon's place, number, style and scale; a hidden icon that asks for it
// (flag 25) hides them, and only other events show them again.
void Frames::foreach_levelnum_update() {
    FrameObject* icon = foreach_levelnum_update_slot;
    if (!badge_run) badge_index.build(instances_Editor_levelnum);
    // What each_where with holds(badge, 0, icon) does, the badges found through the index.
    auto each_badge = [this, icon](auto act) {
        if (badge_index.select(instances_Editor_levelnum, icon))
            for_selected(instances_Editor_levelnum, [&](FrameObject* badge, int32_t) { act(badge); });
    };
    const float scale = x_scale_of(icon);
    each_badge([&](FrameObject* badge) { badge->set_position(position_x(icon), position_y(icon)); });
    each_badge([&](FrameObject* badge) {
        set_num(badge, 1, num(icon, 12));
        set_num(badge, 2, num(icon, 13));
        set_num(badge, 4, num(icon, 11));
        scale_both(badge, scale);
        set_num(badge, 3, 0);
        if (Active* sprite = sprite_of(badge)) {
            sprite->force_frame(to_int(num(badge, 1)));
            sprite->set_direction(to_int(num(badge, 2)), true);
        }
        set_flag(badge, 25, false);
    });
    if (is_shown(icon) || !flag(icon, 25)) return;
    each_badge([](FrameObject* badge) {
        badge->set_visible(false);
        set_flag(badge, 25, true);
    });
}
