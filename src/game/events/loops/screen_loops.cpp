// Small named loops of the title, the credits and the change of screen: hiding the title, the
// screen transition, the end of the credits and their removal, clearing the play field, the
// editor's cursor preview and the particle setting. (The loops made only of other events' calls
// are written by the generator from loop_events.txt.)
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// A credits text counts as gone below -2.5 cells (number 9 of Data_general).
double credits_gone_line() { return -2.5 * num(frames.instances_Data_general, 9); }

}  // namespace

void Frames::loop_hidetitle() {
    select_all_qualifier(&qualifier_4);
    for_selected(qualifier_4, [](FrameObject* o, int32_t) { o->set_visible(false); });
}

void Frames::loop_transition() {
    set_num(instances_Data_general_3, 18, 1);
    call_script(str_dotransition);
}

// One pass decides whether every credits line has left the screen (number 0 of Data_vars, set
// to 1 by the starting event, stays 1), removes the texts that have, and on that verdict ends
// the credits. The three endings read the values as the earlier steps left them.
void Frames::loop_checkcreditend() {
    double gone = credits_gone_line();
    if (select_where(instances_Level_introtext, [&](FrameObject* o) { return num(o, 4) >= gone; }))
        set_num(instances_Data_vars, 0, 0);
    destroy_where(instances_Level_introtext, [&](FrameObject* o) { return num(o, 4) < gone; });
    if (select_where(instances_Hud_customtext, [&](FrameObject* o) { return num(o, 8) >= gone && not_main_text(o); }))
        set_num(instances_Data_vars, 0, 0);
    destroy_where(instances_Hud_customtext, [&](FrameObject* o) { return num(o, 8) < gone; });
    if (num(instances_Data_vars, 0) != 1) return;
    InstanceList& ending = instances_Data_ending;
    if (!exists(instances_Transition_blob) && num(ending, 6) == 0) {
        set_num(instances_Data_general, 19, 16);
        set_num(instances_Data_general, 18, 1);
        set_num(instances_Data_general_4, 2, 0);
        run_loop<Loop::transition>(1);
    }
    if (num(ending, 7) > 0 && num(ending, 6) == 1) {
        set_num(instances_Data_general, 19, 16);
        set_num(instances_Data_general, 18, 1);
        run_loop<Loop::transition>(1);
        call_script(str_clearunits);
    }
    if (num(ending, 6) == 1 && num(ending, 0) > 0) {
        set_num(instances_Data_general, 18, 0);
        set_num(ending, 0, 6);
        set_num(ending, 1, 0);
    }
}

void Frames::loop_removecredits() {
    destroy_all(instances_Level_introtext);
    destroy_all(instances_Ending_credits);
    removecredits_custom_texts();
}

void Frames::loop_clear() {
    clear_level_objects();
    clear_letters();
    clear_reset_state3();
    destroy_where(instances_Level_introtext, [](FrameObject* o) { return num(o, 9) >= 3; });
}

void Frames::loop_updatecursor() {
    if (!group_editor) return;
    if (instance_count(instances_Editor_preview_icon) == 1)
        call_script(str_updatecursorthumbnail, str(instances_Editor_levelplacer, 0),
                    fixed_value(instances_Editor_preview_icon.newest));
    updatecursor_default_sprite();
    updatecursor_world_sprite();
}

void Frames::loop_settings_particle() {
    double particles_off = num(instances_Data_general, 22);
    if (particles_off == 1) destroy_all(instances_Level_particle);
    if (particles_off != 0) return;
    INI* level = newest_ini(instances_Ini_levels);
    if (!level) return;
    const RuntimeString& particles = level->get_string(str_general, str_particles);
    if (!particles.empty()) call_script(str_levelparticles, RuntimeString(particles));
}
