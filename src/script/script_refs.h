#pragma once
// Releasing the registry references under which scripts' proxies of native things are kept,
// for the owners of those things (no Lua types needed). -2 means none.
#include <cstdint>

// Frees a reference (negative ones are ignored) and sets the slot to -2.
void release_script_ref(int32_t& ref_slot);
