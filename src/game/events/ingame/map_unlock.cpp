// What a won level opens on the world map. The map scripts own the logic; these events drive them
// from the unlock state in Data_general_2 (number 17: 2 and 3 the unlock effect, 4 to 6 the map
// unlock, 7 the gate unlock; number 18 its timer, advanced by the scripts; string 0 names what is
// being unlocked, as string 3 of the map objects that stand for it). They also reveal opened paths,
// look for closed gates (map state below -1) when the map is idle, announce a cleared map once,
// and keep the indicators above the gates.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

double unlock_state() { return num(frames.instances_Data_general_2, 17); }
double unlock_timer() { return num(frames.instances_Data_general_2, 18); }
double state_value() { return fixed_value(newest(frames.instances_Data_general_2)); }

// The map objects that stand for what is being unlocked.
template <class Group>
bool select_unlocked(Group& group) {
    const RuntimeString& unlocked = str(frames.instances_Data_general_2, 0);
    return select_where(group, [&](FrameObject* o) { return string_equals(&str(o, 3), &unlocked); });
}

void set_map_state_of_unlocked(double state) {
    if (select_unlocked(frames.qualifier_1))
        for_selected(frames.qualifier_1, [&](FrameObject* o, int32_t) { set_num(o, 11, state); });
}

// While the darkened menu background is shown, the gate icons go behind everything on their layer.
bool gate_icons_under_menu() {
    return select_where(frames.instances_Pausemenu_background, [](FrameObject* o) { return is_shown(o); }) &&
           exists(frames.instances_Hud_gateindicator);
}

void each_to_back(InstanceList& list) {
    each_instance(list, [](FrameObject* o) { move_to_back(o); });
}

}  // namespace

void Frames::map_unlock_effect() {
    if (group_ingame && (unlock_state() == 2 || unlock_state() == 3)) call_script(str_unlockeffect, state_value());
}

// Held opening until the timer reaches 70, whatever the scripts set meanwhile.
void Frames::map_unlock_opening() {
    if (group_ingame && unlock_state() == 2 && unlock_timer() < 70) set_map_state_of_unlocked(2);
}

void Frames::map_unlock_opened() {
    if (group_ingame && unlock_state() == 2 && unlock_timer() == 70) set_map_state_of_unlocked(3);
}

void Frames::map_unlock_level_icons() {
    if (group_ingame && unlock_state() == 2 && unlock_timer() == 70 && select_unlocked(instances_level))
        for_selected(instances_level, [](FrameObject* o, int32_t) { o->set_direction(16, false); });
}

// Once per announcement: the due flag (number 9 of Data_general_4) is cleared here.
void Frames::map_clear_announce() {
    if (!group_ingame || unlock_state() != 2 || unlock_timer() != 150 || num(instances_Data_general_4, 9) != 1 ||
        num(instances_Data_general_2, 19) != 0)
        return;
    set_num(instances_Data_general_4, 9, 0);
    FrameObject* back = create_instance(instances_Victorytext_back, 153, 131, 1);
    FrameObject* text = create_instance(instances_Victorytext, 153, 131, 1);
    place_mid_frame(text, 0, {0, 3});
    place_mid_frame(back, 4, {1, 1});
    for (FrameObject* o : {text, back})
        if (o) o->set_direction(2, false);
    play_event_sound(str_mapclear);
    run_loop<Loop::checkvictorytexthide>(1);
}

void Frames::map_reveal_paths() {
    if (group_ingame && general(2) == 0 && general(11) == 0 && menu_is(str_ingame) &&
        select_where(instances_path, [](FrameObject* o) { return num(o, 11) > 0 && num(o, 16) == 0; }))
        call_script(str_revealpaths, fixed_value(newest(instances_Data_general_3)));
}

void Frames::map_hide_cursor() {
    if (group_ingame && num(instances_Data_general_2, 19) == 1) call_script(str_hidecursor);
}

void Frames::map_unlock_call() {
    if (group_ingame && unlock_state() >= 4 && unlock_state() <= 6) call_script(str_mapunlock, state_value());
}

// A closed gate on an idle map: no input hold, cooldown, load tick, transition or unlock running.
void Frames::map_gate_check() {
    if (!group_ingame || general(2) != 0 || general(3) != 0 || general(14) != 0 || general(11) != 0 ||
        num(instances_Data_general_3, 18) != 0 || unlock_state() != 0 || unlock_timer() != 0 ||
        !select_where(qualifier_1, [](FrameObject* o) { return num(o, 11) < -1; }))
        return;
    set_num(instances_Data_general_2, 17, 7);
    set_num(instances_Data_general_2, 18, 0);
    call_script(str_getgates);
}

void Frames::map_gate_unlock() {
    if (group_ingame && unlock_state() == 7) call_script(str_gateunlock, state_value());
}

// The gates (number 13 above 0) that are open but not yet passed, while the cursor names something.
void Frames::map_gate_indicators() {
    if (!group_ingame || general(2) != 0 || unlock_state() != 0 || general(18) != 0 ||
        num(instances_Data_editor_2, 9) != 1 || num(instances_Data_general_3, 18) != 0 || !exists(instances_path))
        return;
    if (select_where(instances_path,
                     [](FrameObject* o) { return num(o, 13) > 0 && num(o, 11) > 0 && num(o, 11) < 3; }))
        for_each_selected(instances_path, foreach_gate_indicator_slot, [this] { foreach_gate_indicator(); });
}

void Frames::map_gate_reqtype_direction() {
    if (group_ingame)
        each_instance(instances_Hud_gatereqtype, [](FrameObject* o) { o->set_direction(to_int(num(o, 0)), false); });
}

// Indicators behind the requirement types, behind the requirement counts.
void Frames::map_gate_icons_back_1() {
    if (!group_ingame || !gate_icons_under_menu()) return;
    each_to_back(instances_Hud_gaterequirement);
    each_to_back(instances_Hud_gatereqtype);
}

void Frames::map_gate_icons_back_2() {
    if (group_ingame && gate_icons_under_menu()) each_to_back(instances_Hud_gateindicator);
}
