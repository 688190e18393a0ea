#pragma once
// Optional libraries that ship beside the program are loaded from the program's own folder by
// absolute path, never by a bare name, so a stray copy in the working folder or on the
// library search path is not picked up.
#include <string>

// The folder that holds the running program, with a trailing '/'; empty when unknown.
const std::string& program_folder();

// Loads the shared library of that name from the program's folder through SDL's object loader.
// Null on failure, with SDL's error text set.
void* load_library_beside_program(const char* name);
