#pragma once
// Display names of keys and mouse buttons ("Control Left", "Page down", "Mouse Middle"),
// between the SDL key codes and mouse-button numbers of the input state and the names
// that scripts and bindings use.
#include "runtime/runtime_string.h"

// The code's name; a code without one gives "K " and the code in decimal, in one shared
// string that the next such call overwrites (copy it to keep it).
const RuntimeString& key_name(int code);

// Exact, case-sensitive; an empty or unknown name gives -1.
int key_code_from_name(const RuntimeString& name);
