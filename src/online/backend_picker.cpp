#include "online/backend_picker.h"

#include "online/steam_backend.h"
#include "platform/log.h"

namespace {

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

int init_platform_services(int, char**) {
    static const RuntimeString backend_name = read_backend_picker();
    return choose_platform_services(backend_name);
}

int choose_platform_services(const RuntimeString& backend_name) {
    replace_platform_services(&default_platform_services());
    log_line("Backend name: ", backend_name);
    if (!backend_name.empty() && backend_name != "Steam") return 1;
    PlatformServices* store = steam_startup();
    if (!store) return 1;
    replace_platform_services(store);
    return 0;
}
