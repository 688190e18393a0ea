#pragma once
// Sets up the crash-reporting library when it ships beside the program, so that crashes are
// caught by its handler process and reported with a stable, anonymous user id. The program
// sends the library nothing itself; once started, reports are the library's own business.
#include <cstdint>
#include <string>

#include "runtime/runtime_string.h"

// The address of the game's crash-report project is a setting, not built in; without it the
// reporter is not started.
inline constexpr const char* crash_report_dsn_variable = "BRINDLE_CRASH_REPORT_DSN";

// Called once by main, before the platform-services backend is chosen. The game runs on
// whether or not the library is there.
void init_crash_reporter();

// The library's values are one 64-bit word.
union CrashValue {
    uint64_t bits;
    double number;
};

class CrashReporter {
public:
    // Loads the library ("libsentry.so" from the program's folder unless a path is given) and
    // looks up its functions; false, logged, when the library or a function is missing.
    bool load(const std::string& library_path = std::string());
    // Configures and starts the loaded library; an empty DSN leaves it unstarted.
    void start(const char* dsn);

private:
    enum Function {
        options_new, options_set_dsn, options_set_database_path, options_set_release, options_set_debug,
        capture_event, value_new_message_event, init, options_set_logger, options_set_handler_path,
        options_set_before_send, options_set_auto_session_tracking, value_set_by_key, value_new_string,
        set_user, value_new_object, function_count
    };
    template <typename Signature>
    Signature* function(Function f) const { return reinterpret_cast<Signature*>(functions_[f]); }

    void* library_ = nullptr;
    void* functions_[function_count] = {};
};

// SDL's preference folder for "Quillow Crash Reporter" (ending in '/'), or ".sentry-native/"
// when SDL cannot give one.
std::string crash_report_folder();

// The user id kept in "uuid.txt" in the folder, exactly as stored; when the file cannot be
// read, a new id of 32 lower-case hexadecimal digits, written back when possible.
RuntimeString crash_report_user_id(const std::string& folder);
