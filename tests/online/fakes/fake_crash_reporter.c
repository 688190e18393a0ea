/* A stand-in for the crash-reporting library: exports the 16 functions the set-up looks up and
   records what it is given. */
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* A 64-bit value passed by value; the fake reads only its bits, as a plain number: 1000 for the
   object it makes, 0 to 7 for the strings it keeps. */
typedef union {
    uint64_t bits;
    double number;
} value;

/* calls holds one line per recorded call; strings keeps up to 8 texts of at most 255 characters
   each, indexed by the value new_string returned. */
static char calls[4096];
static char strings[8][256];
static int string_count;
static int options_object;
static int init_result;

/* Appends at the current end; vsnprintf cuts a record that does not fit, and the line end is added
   only while room is left, so the buffer stays NUL-terminated when full. */
static void record(const char* format, ...) {
    size_t used = strlen(calls);
    va_list args;
    va_start(args, format);
    vsnprintf(calls + used, sizeof calls - used, format, args);
    va_end(args);
    used = strlen(calls);
    if (used + 1 < sizeof calls) strcat(calls, "\n");
}

/* Resetting the string count makes the next new_string return 0 again; the init result goes back
   to 0. */
void fake_reset(void) { calls[0] = 0; string_count = 0; init_result = 0; }
const char* fake_calls(void) { return calls; }
void fake_set_init_result(int result) { init_result = result; }

/* Each options call must get the pointer options_new returned, or a WRONG OPTIONS line shows up in
   the record. */
static void check_options(void* options) { if (options != &options_object) record("WRONG OPTIONS"); }

void* sentry_options_new(void) { record("options_new"); return &options_object; }
void sentry_options_set_dsn(void* o, const char* dsn) { check_options(o); record("set_dsn(%s)", dsn); }
void sentry_options_set_database_path(void* o, const char* path) { check_options(o); record("set_database_path(%s)", path); }
void sentry_options_set_release(void* o, const char* release) { check_options(o); record("set_release(%s)", release); }
/* Calls marked UNEXPECTED write a line of their own, so any test comparing the whole record fails
   if the set-up makes them. */
void sentry_options_set_debug(void* o, int debug) { (void)o; record("UNEXPECTED set_debug(%d)", debug); }
value sentry_capture_event(value event) { record("UNEXPECTED capture_event"); return event; }
value sentry_value_new_message_event(int level, const char* logger, const char* text) {
    (void)level; (void)logger; (void)text;
    record("UNEXPECTED new_message_event");
    value v = {0};
    return v;
}
int sentry_init(void* o) { check_options(o); record("init"); return init_result; }
void sentry_options_set_logger(void* o, void* logger, void* data) { (void)o; (void)logger; (void)data; record("UNEXPECTED set_logger"); }
void sentry_options_set_handler_path(void* o, const char* path) { check_options(o); record("set_handler_path(%s)", path); }
void sentry_options_set_before_send(void* o, void* hook, void* data) { (void)o; (void)hook; (void)data; record("UNEXPECTED set_before_send"); }
void sentry_options_set_auto_session_tracking(void* o, int on) { check_options(o); record("set_auto_session_tracking(%d)", on); }
/* Every object is 1000, the number the tests look for in set_by_key and set_user. */
value sentry_value_new_object(void) { value v = {1000}; return v; }
value sentry_value_new_string(const char* text) {
    value v = {(uint64_t)string_count};
    /* Past 8 strings the text is dropped, and set_by_key then prints ? for an index it holds no
       text for. */
    if (string_count < 8) snprintf(strings[string_count++], sizeof strings[0], "%s", text);
    return v;
}
int sentry_value_set_by_key(value object, const char* key, value v) {
    record("set_by_key(%llu, %s, %s)", (unsigned long long)object.bits, key, v.bits < 8 ? strings[v.bits] : "?");
    return 0;
}
void sentry_set_user(value user) { record("set_user(%llu)", (unsigned long long)user.bits); }
