#pragma once
// Modal message boxes. Where no display can show one (a headless run), the caption and text go
// to standard error and the default button counts as the answer.
#include "runtime/runtime_string.h"

// buttons: "okcancel", "yesno", or anything else / null for a single OK. icon: "warning",
// "error", else information. default_first = 0 makes the second button the default.
// True when the answer was OK or Yes; always true for a button set other than the three named.
bool show_message_box(const char* caption, const char* text, const char* buttons, const char* icon,
                      int default_first);

// kind 1 = "okcancel", 2 = "yesno", else "ok"; information icon; the first button is the default.
bool message_box(const RuntimeString& title, const RuntimeString& text, int kind);
