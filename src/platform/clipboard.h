#pragma once
// The system clipboard, with the program's own copy winning within the tick it was set in.
#include "runtime/runtime_string.h"

void set_clipboard_text(const RuntimeString& text);
// The program's own copy when it set the clipboard this tick, else the system clipboard's text
// (empty when there is none).
const RuntimeString& get_clipboard_text();
// Called by the event pump at the start of every pump: the system clipboard speaks again.
void forget_own_clipboard_copy();
// Tests: when set, the clipboard is this string instead of the system's.
extern RuntimeString* clipboard_stand_in;
