/*
 * Holds the pointer to the active backend, which starts at a default backend that lives for the
 * whole run, and works out the language key that every backend's get_language returns.
 * replace_platform_services swaps the pointer without taking ownership, so the caller keeps the
 * new backend alive.
 */
#include "platform/platform_services.h"

#include "platform/language.h"
#include "platform/log.h"

namespace {

DefaultPlatformServices default_services;
PlatformServices* active_services = &default_services;

}  // namespace

RuntimeString language_key_of(const RuntimeString& platform_language) {
    RuntimeString key(platform_language);
    char* c = key.data();
    // Only ASCII A to Z are lowered: "TChinese" becomes "tchinese", while "Chinese" lowers to
    // "chinese" and so becomes "schinese".
    for (uint32_t i = 0; i < key.size(); i++)
        if (c[i] >= 'A' && c[i] <= 'Z') c[i] = char(c[i] - 'A' + 'a');
    if (key == "chinese") key = "schinese";
    return key;
}

const RuntimeString& PlatformServices::language_key() {
    // Worked out once, from whichever backend is active at the first call; a backend swapped in
    // later does not change it.
    static const RuntimeString key = [] {
        RuntimeString k = language_key_of(get_platform_services().get_platform_language());
        log_line("get language: ", k);
        return k;
    }();
    return key;
}

const RuntimeString& DefaultPlatformServices::get_platform_language() { return get_system_language(); }

PlatformServices& get_platform_services() { return *active_services; }

PlatformServices& default_platform_services() { return default_services; }

PlatformServices* replace_platform_services(PlatformServices* services) {
    PlatformServices* previous = active_services;
    active_services = services;
    return previous;
}
