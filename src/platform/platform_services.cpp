#include "platform/platform_services.h"

#include "platform/language.h"
#include "platform/log.h"

namespace {

DefaultPlatformServices default_services;
PlatformServices* active_services = &default_services;

// A build may write a backend name, ending in a NUL, right after the marker in the program file.
// volatile: the bytes are read as they are in the file, never folded in at compile time.
constexpr size_t picker_marker_length = 23;  // "BRINDLE_BACKEND_PICKER="
volatile const char backend_picker[picker_marker_length + 64] = "BRINDLE_BACKEND_PICKER=";

RuntimeString read_backend_picker() {
    RuntimeString name;
    for (size_t i = picker_marker_length; i < sizeof backend_picker && backend_picker[i]; i++) {
        char c = backend_picker[i];
        string_append(&name, &c, 1);
    }
    return name;
}

}  // namespace

RuntimeString language_key_of(const RuntimeString& platform_language) {
    RuntimeString key(platform_language);
    char* c = key.data();
    for (uint32_t i = 0; i < key.size(); i++)
        if (c[i] >= 'A' && c[i] <= 'Z') c[i] = char(c[i] - 'A' + 'a');
    if (key == "chinese") key = "schinese";
    return key;
}

const RuntimeString& PlatformServices::language_key() {
    static const RuntimeString key = [] {
        RuntimeString k = language_key_of(get_platform_services().get_platform_language());
        log_line("get language: ", k);
        return k;
    }();
    return key;
}

const RuntimeString& DefaultPlatformServices::get_platform_language() { return get_system_language(); }

int init_platform_services(int, char**) {
    static const RuntimeString backend_name = read_backend_picker();
    return choose_platform_services(backend_name);
}

int choose_platform_services(const RuntimeString& backend_name) {
    active_services = &default_services;
    log_line("Backend name: ", backend_name);
    if (!backend_name.empty() && backend_name != "Steam") return 1;
    PlatformServices* store = steam_startup();
    if (!store) return 1;
    active_services = store;
    return 0;
}

PlatformServices& get_platform_services() { return *active_services; }

PlatformServices* replace_platform_services(PlatformServices* services) {
    PlatformServices* previous = active_services;
    active_services = services;
    return previous;
}
