/*
 * Builds an SDL message box from a button-set name, an icon name and a default choice, shows it,
 * and turns the chosen button into a true or false result. When the video driver is offscreen or
 * dummy, or SDL cannot show the box, the caption and text go to standard error and the default
 * button's id stands as the answer. message_box maps a numeric kind onto the button-set names and
 * makes the first button the default.
 */
#include "platform/message_box.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Button ids handed to SDL and read back as the answer; only OK and Yes count as acceptance.
constexpr int answer_ok = 1, answer_cancel = 2, answer_yes = 6, answer_no = 7;

bool same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// The offscreen and dummy video drivers have nothing to show a box on.
bool headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Before video is initialised SDL reports no current driver, so the driver requested through
    // the environment is checked instead.
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    return same(driver, "offscreen") || same(driver, "dummy");
}

}  // namespace

bool show_message_box(const char* caption, const char* text, const char* buttons, const char* icon,
                      int default_first) {
    bool two_buttons = same(buttons, "okcancel") || same(buttons, "yesno");
    // A null set still goes through the answer check, but its lone OK always resolves to OK, so it
    // returns true like any other unnamed set.
    bool answers_matter = two_buttons || !buttons;

    SDL_MessageBoxButtonData choices[2];
    int count = 1;
    if (same(buttons, "okcancel")) {
        choices[0] = {0, answer_ok, "OK"};
        choices[1] = {0, answer_cancel, "Cancel"};
        count = 2;
    } else if (same(buttons, "yesno")) {
        choices[0] = {0, answer_yes, "Yes"};
        choices[1] = {0, answer_no, "No"};
        count = 2;
    } else {
        // The lone OK also takes Escape, so dismissing the box with the key answers OK.
        choices[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, answer_ok, "OK"};
    }
    // Example: "yesno" with default_first 0 gives index 1, so Return picks No; any other
    // default_first, or a single button, gives index 0.
    int default_index = two_buttons && default_first == 0 ? 1 : 0;
    choices[default_index].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // Escape picks the second button of a pair whichever button Return picks.
    if (two_buttons) choices[1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

    Uint32 flags = same(icon, "warning") ? SDL_MESSAGEBOX_WARNING
                   : same(icon, "error") ? SDL_MESSAGEBOX_ERROR
                                         : SDL_MESSAGEBOX_INFORMATION;
    SDL_MessageBoxData box = {flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, nullptr, caption, text, count, choices,
                              nullptr};
    int answer = -1;
    if (headless() || SDL_ShowMessageBox(&box, &answer) < 0) {
        std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
        std::fflush(stderr);
        // A box that could not be shown answers as Return would have.
        answer = choices[default_index].buttonid;
    } else if (answer < 0 && count == 1) {
        answer = answer_ok;  // a lone OK box closed by its frame still answers OK
    }
    if (!answers_matter) return true;
    // Example: "okcancel" closed with Cancel gives answer 2, so the result is false.
    return answer == answer_ok || answer == answer_yes;
}

bool message_box(const RuntimeString& title, const RuntimeString& text, int kind) {
    const char* buttons = kind == 1 ? "okcancel" : kind == 2 ? "yesno" : "ok";
    return show_message_box(title.c_str(), text.c_str(), buttons, "info", 1);
}
