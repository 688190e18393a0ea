#include "platform/clipboard.h"

#include <SDL.h>

namespace {
RuntimeString clipboard_copy;  // what the program itself last put on the clipboard
bool own_copy_set = false;
RuntimeString system_copy;  // the last text read from the system clipboard
}  // namespace

RuntimeString* clipboard_stand_in = nullptr;

void set_clipboard_text(const RuntimeString& text) {
    clipboard_copy = text;
    own_copy_set = true;
    if (clipboard_stand_in) *clipboard_stand_in = text;
    else SDL_SetClipboardText(text.c_str());
}

const RuntimeString& get_clipboard_text() {
    if (own_copy_set) return clipboard_copy;
    if (clipboard_stand_in) return *clipboard_stand_in;
    if (!SDL_HasClipboardText()) return empty_string;
    char* text = SDL_GetClipboardText();
    system_copy = text ? text : "";
    SDL_free(text);
    return system_copy;
}

void forget_own_clipboard_copy() { own_copy_set = false; }
