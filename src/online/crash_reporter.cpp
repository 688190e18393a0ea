/*
 * Loads the crash-report library at run time, resolves its functions by name into a table, and
 * starts it. start passes a DSN taken from the environment, a database folder under the per-user
 * preferences path, and a random user id kept in that folder so it stays the same across runs.
 * load must succeed before start is called, and init_crash_reporter does both in that order.
 */
#include "online/crash_reporter.h"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/program_folder.h"

namespace {

constexpr const char* reporter_library_name = "libsentry.so";
// The order of these names gives each function its place in functions_; the static_assert below
// fixes the count at 16.
constexpr const char* function_names[] = {
    "sentry_options_new", "sentry_options_set_dsn", "sentry_options_set_database_path",
    "sentry_options_set_release", "sentry_options_set_debug", "sentry_capture_event",
    "sentry_value_new_message_event", "sentry_init", "sentry_options_set_logger",
    "sentry_options_set_handler_path", "sentry_options_set_before_send",
    "sentry_options_set_auto_session_tracking", "sentry_value_set_by_key", "sentry_value_new_string",
    "sentry_set_user", "sentry_value_new_object"};

constexpr const char* release = "Quillow@Debug";
// Relative to the working folder, where the game is started from.
constexpr const char* handler_path = "./crashpad_handler";

RuntimeString new_user_id() {
    unsigned char bytes[16];
    size_t got = 0;
    while (got < sizeof bytes) {
        // Retries after an interrupted call and stops on any other error, leaving got short.
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) got += size_t(n);
        else if (errno != EINTR) break;
    }
    if (got < sizeof bytes) {
        log_line("Could not get random bytes for the crash-report user id");
        return RuntimeString();
    }
    static const char digits[] = "0123456789abcdef";
    char text[32];
    // Two hex digits per byte, so 16 bytes give the 32 characters of text.
    for (size_t i = 0; i < sizeof bytes; i++) {
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 15];
    }
    return RuntimeString(std::string_view(text, sizeof text));
}

}  // namespace

static_assert(std::size(function_names) == 16);

std::string crash_report_folder() {
    char* path = SDL_GetPrefPath(nullptr, "Quillow Crash Reporter");
    // Falls back to a folder relative to the working folder.
    if (!path) return ".sentry-native/";
    std::string folder = path;
    SDL_free(path);
    return folder;
}

RuntimeString crash_report_user_id(const std::string& folder) {
    std::string path = folder + "uuid.txt";
    RuntimeString id;
    // A stored id is reused. Otherwise a new one is made and written; if that write fails, the
    // next run makes another.
    if (read_whole_file(path, id, true)) return id;
    id = new_user_id();
    if (id.empty()) return id;
    File file(path, "w");
    if (file.is_open()) file.write(id.data(), id.size());
    return id;
}

bool CrashReporter::load(const std::string& library_path) {
    // An empty path loads the library from the program's folder.
    library_ = library_path.empty() ? load_library_beside_program(reporter_library_name)
                                    : SDL_LoadObject(library_path.c_str());
    if (!library_) {
        log_line(reporter_library_name, " not found");
        log_line(SDL_GetError());
        return false;
    }
    for (int f = 0; f < function_count; f++) {
        functions_[f] = SDL_LoadFunction(library_, function_names[f]);
        // One missing function fails the whole load.
        if (!functions_[f]) {
            log_line("Sentry func ", function_names[f], " not found");
            return false;
        }
    }
    return true;
}

void CrashReporter::start(const char* dsn) {
    // Without a DSN nothing is initialized.
    if (!dsn || !dsn[0]) {
        log_line("Crash reporter not started: ", crash_report_dsn_variable, " is not set");
        return;
    }
    // Each call goes through the resolved table, with the signature given at the call.
    void* options = function<void*()>(options_new)();
    function<void(void*, const char*)>(options_set_dsn)(options, dsn);
    std::string folder = crash_report_folder();
    function<void(void*, const char*)>(options_set_database_path)(options, folder.c_str());
    function<void(void*, const char*)>(options_set_release)(options, release);
    // Turns automatic session tracking off.
    function<void(void*, int)>(options_set_auto_session_tracking)(options, 0);
    function<void(void*, const char*)>(options_set_handler_path)(options, handler_path);

    RuntimeString id = crash_report_user_id(folder);
    // Sets the user as an object holding one "id" key.
    CrashValue user = function<CrashValue()>(value_new_object)();
    CrashValue id_value = function<CrashValue(const char*)>(value_new_string)(id.c_str());
    function<int(CrashValue, const char*, CrashValue)>(value_set_by_key)(user, "id", id_value);
    function<void(CrashValue)>(set_user)(user);

    // The library takes the options over.
    int result = function<int(void*)>(init)(options);
    log_line("sentry_init: ", int32_t(result));
}

void init_crash_reporter() {
    static CrashReporter reporter;
    // The static keeps the reporter, and so the loaded library, alive for the rest of the process.
    if (reporter.load()) reporter.start(std::getenv(crash_report_dsn_variable));
}
