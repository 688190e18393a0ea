// The loops that lead back to a list of levels: out of a custom level in play to the single
// levels' list or the custom-levels menu ("backtolevellist", "backtoplaylevels"), and into the
// entry of a level code ("entergetmenu", with the clipboard's code offered).
#include "game/events/buttons/menu_buttons.h"
#include "objects/display_objects.h"
#include "platform/clipboard.h"

namespace {

// Out of play to the title side's menu; nothing while no level is played.
void return_to_menu(Frames& f, const RuntimeString& menu) {
    if (!f.group_ingame) return;
    f.group_ingame = 0;
    f.group_title = 1;
    set_num(f.instances_Data_general, 2, 4);
    for (int k : {0, 1, 14}) set_num(f.instances_Data_editor, k, 0);
    call_script(str_clearunits);
    call_script(str_resetleveltree);
    f.run_loop<Loop::clear>(1);
    call_script(str_changemenu, menu);
    each_instance(f.instances_Editor_selector, [](FrameObject* o) { set_num(o, 0, 0); });
    set_input_cooldown();
    every_set_visible(f.instances_Game_bordercover, false);
    every_set_visible(f.instances_Game_bordercover_2, false);
    every_set_visible(f.instances_Title_background, true);
}

}  // namespace

void Frames::loop_backtolevellist() { return_to_menu(*this, str_playlevels_single); }

void Frames::loop_backtoplaylevels() {
    if (!group_ingame) return;
    return_to_menu(*this, str_playlevels);
    select_next(str_customlevels_play_get);
}

void Frames::loop_entergetmenu() {
    paste_level_code();
    set_num(instances_Data_editor, 3, 12);
    run_loop<Loop::givename>(1);
    set_num(instances_Data_editor, 7, num(instances_Data_general_5, 25));
    set_num(instances_Data_editor, 1, 0);
    set_str(instances_Data_general, 1, str_levels);
}

// A level code as players share it (9 bytes, "-" fifth) on the clipboard becomes the entry's
// starting text.
void Frames::paste_level_code() {
    RuntimeString text = get_clipboard_text();
    if (text.size() != 9 || text.view()[4] != '-') return;
    if (auto* naming = static_cast<EditObject*>(instances_Editor_naming.newest)) naming->set_text(text);
}
