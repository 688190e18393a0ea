// Two small jobs of the world map. The name of the level under the cursor: the script
// "mapcursor_displayname" shows it, as letters or as one text marked "editorname"; the old name is
// removed when the display is to be renewed (number 15 of Data_editor at 0, which the removal sets
// to 1). And the glow of completed map objects and texts: a shader effect set once per object
// (flag 13 marks it), set again after the level view, and a dim effect for texts marked by flag 24.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

constexpr int32_t glow_effect = 74;
constexpr int32_t dim_effect = 86;

// Play on an idle map (no load tick), a name to be renewed, the restart confirmation closed.
bool name_may_change() {
    return general(2) == 0 && general(11) == 0 && num(frames.instances_Data_editor, 15) == 0 &&
           num(frames.instances_Data_general_2, 6) == 0;
}

bool marked_name(FrameObject* o, int k) { return string_equals(&str(o, k), &str_editorname); }

template <class Keep>
void remove_name(InstanceList& list, Keep marked, bool mark_removed) {
    if (!select_where(list, marked)) return;
    if (mark_removed) set_num(frames.instances_Data_editor, 15, 1);
    for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

bool letters_removable() { return name_may_change() && num(frames.instances_Data_general_4, 22) == 0; }

void set_parameter(FrameObject* o, const RuntimeString& name, double value) {
    if (o->effect_parameters) o->effect_parameters->set(name.data(), name.size(), value);
}

// The completed map objects of a kind ("object" or "text") that have a level and no effect yet.
void glow(const RuntimeString& kind) {
    Frames& f = frames;
    if (!f.group_ingame || num(f.instances_Data_sprite, 16) != 0) return;
    if (!select_where(f.qualifier_1, [&](FrameObject* o) {
            return !str(o, 3).empty() && num(o, 11) == 3 && string_equals(&str(o, 1), &kind) && !flag(o, 13) &&
                   !flag(o, 24);
        }))
        return;
    for_selected(f.qualifier_1, [](FrameObject* o, int32_t) { o->set_effect(glow_effect); });
    double colour = palette_colour(4, 2);
    for_selected(f.qualifier_1, [&](FrameObject* o, int32_t) {
        set_num(o, 11, 3);
        set_parameter(o, str_iRadius, 0);
        set_parameter(o, str_oRadius, 1);
        set_parameter(o, str_oExponent, 10);
        set_parameter(o, str_oColor, colour);
        set_parameter(o, str_oAlpha, 2);
        set_flag(o, 13, true);
    });
}

}  // namespace

void Frames::map_name_ask() {
    if (group_ingame && num(instances_Data_editor_2, 9) == 1 && name_may_change()) call_script(str_mapcursor_displayname);
}

// The letters (and the text below) are removed by two events in a row, the second marking the
// removal; destroying an instance twice in a tick does nothing more.
void Frames::map_name_remove_letters() {
    if (group_ingame && letters_removable())
        remove_name(instances_Letter, [](FrameObject* o) { return marked_name(o, 0); }, false);
}

void Frames::map_name_remove_letters_mark() {
    if (group_ingame && letters_removable())
        remove_name(instances_Letter, [](FrameObject* o) { return marked_name(o, 0); }, true);
}

void Frames::map_name_remove_text() {
    if (group_ingame && name_may_change())
        remove_name(instances_Hud_customtext, [](FrameObject* o) { return marked_name(o, 1); }, false);
}

void Frames::map_name_remove_text_mark() {
    if (group_ingame && name_may_change())
        remove_name(instances_Hud_customtext, [](FrameObject* o) { return marked_name(o, 1); }, true);
}

void Frames::map_glow_objects() { glow(str_object); }

void Frames::map_glow_texts() { glow(str_text); }

// In the level view the glow mark goes, so that the glow is set again when the view ends.
void Frames::map_glow_level_view_reset() {
    if (group_ingame && in_level_view())
        each_where(
            qualifier_1, [](FrameObject* o) { return !flag(o, 24) && flag(o, 13); },
            [](FrameObject* o) { set_flag(o, 13, false); });
}

void Frames::map_dim_texts() {
    if (!group_ingame || !select_where(qualifier_1, [](FrameObject* o) {
            return !flag(o, 13) && flag(o, 24) && string_equals(&str(o, 1), &str_text);
        }))
        return;
    for_selected(qualifier_1, [](FrameObject* o, int32_t) { o->set_effect(dim_effect); });
    for_selected(qualifier_1, [](FrameObject* o, int32_t) {
        set_parameter(o, str_off, 0.06);
        set_flag(o, 13, true);
    });
}
