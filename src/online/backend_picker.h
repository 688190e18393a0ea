#pragma once
// The choice of the platform-services backend at start-up.
#include "platform/platform_services.h"

// Chooses the backend once at start-up: the name written after the backend picker's marker in
// the program file selects it; an empty name or "Steam" tries the store platform's backend.
// Returns 0 when the store platform's backend became active, 1 when the default one stays.
int init_platform_services(int argc, char** argv);
// The choice itself, for a given backend name.
int choose_platform_services(const RuntimeString& backend_name);
