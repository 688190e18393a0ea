#pragma once
// What other areas ask of the INI object.
#include "runtime/runtime_string.h"

// The deferred INI save; called once per frame update by the main loop.
void save_pending_ini_files();

// Drops the cached contents of the INI file at path (INI::clear_cache); the file layer calls it
// for a file it deleted or replaced.
void clear_ini_cache(const RuntimeString& path);
