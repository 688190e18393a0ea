#pragma once
// The well-known folders, each worked out on first use and kept for the run. They are in the
// runtime's path form; callers append "\" and a file name.
#include "runtime/runtime_string.h"

// The user's application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; empty when neither can be found.
const RuntimeString& get_appdata_folder();
// The application-data folder + "\Quillow" (".\Quillow" when there is no application-data
// folder), created when missing.
const RuntimeString& get_save_folder();
// ".\temp", where paths under "Data\Temp" are redirected.
const RuntimeString& get_temp_folder();

// The uncached steps behind the getters above.
RuntimeString find_appdata_folder();
// The save folder's path for that application-data folder, without making it.
RuntimeString save_folder_path(const RuntimeString& appdata_folder);
// Creates the save folder under the application-data folder and marks the files directly in it
// as used now (access and modification times); returns its path.
RuntimeString make_save_folder(const RuntimeString& appdata_folder);
