// Notices that the script function "timedmessage" builds from letters and HUD texts, tagged
// "timedmessage": aged one step a tick and destroyed at the end of their life; and the version
// text shown as such a notice.
#include <SDL.h>

#include "game/frame/state.h"
#include "objects/display_objects.h"
#include "platform/input.h"

namespace {

// Ages run before expiry in the tick, so a fresh notice (age 0) goes in its lifetime-th tick; an
// age set past the lifetime, or to a fraction, never meets it.
constexpr double letter_lifetime = 160, customtext_lifetime = 100;

bool select_notices(InstanceList& list, int tag) {
    return select_where(list, [tag](FrameObject* o) { return string_equals(&str(o, tag), &str_timedmessage); });
}

void expire_notices(InstanceList& list, int tag, double lifetime) {
    if (select_where(list, [&](FrameObject* o) {
            return num(o, 14) == lifetime && string_equals(&str(o, tag), &str_timedmessage);
        }))
        for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

}  // namespace

// Letters carry the tag in string 0; number 8 marks them as a notice's for the letter drawing.
void Frames::timed_message_letters_age() {
    if (select_notices(instances_Letter, 0))
        for_selected(instances_Letter, [](FrameObject* o, int32_t) {
            set_num(o, 14, num(o, 14) + 1);
            set_num(o, 8, 1);
        });
}
void Frames::timed_message_letters_expire() { expire_notices(instances_Letter, 0, letter_lifetime); }

// HUD texts carry the tag in string 1.
void Frames::timed_message_customtext_age() {
    if (select_notices(instances_Hud_customtext, 1))
        for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) { set_num(o, 14, num(o, 14) + 1); });
}
void Frames::timed_message_customtext_expire() {
    expire_notices(instances_Hud_customtext, 1, customtext_lifetime);
}

void Frames::version_message_key() {
    if (!is_key_down(SDLK_LCTRL) || !is_key_pressed(SDLK_j)) return;
    FrameObject* version = instances_VersionString.newest;
    call_script(str_timedmessage, str_version_COLON_SP + (version ? static_cast<Text*>(version)->text : empty_string));
}
