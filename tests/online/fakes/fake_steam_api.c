/* A stand-in for the store platform's client library: exports the functions the backend looks
   up, records the calls, and lets the test steer the answers through fake_* functions. */
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The callback record as the library sees it. */
struct callback;
struct callback_table {
    void (*run_with_result)(struct callback*, void*, bool, uint64_t);
    void (*run)(struct callback*, void*);
    int (*parameter_size)(struct callback*);
    void (*destroy)(struct callback*);
};
struct callback {
    const struct callback_table* table;
    uint8_t flags;
    int32_t id;
};

/* Call record, one line per entry, returned whole by fake_calls; an entry that no longer fits is
   cut short by vsnprintf. */
static char calls[8192];
/* Interface lookups go here instead of into calls, so the call record holds only Init,
   registration, method and wrong-interface lines. */
static char interfaces[4096];
/* Returned by Init; any nonzero value also makes Init write an error message. */
static int init_result;
static const char* language = "english";
/* NULL, the reset value, makes GetCurrentBetaName report that no beta is set. */
static const char* beta_name;
static bool overlay_enabled, big_picture;
static uint32_t app_id = 4242;
/* The only callback RunCallbacks can deliver to: each registration replaces it, so only the most
   recent one receives the queued event. */
static struct callback* registered;
static int run_callbacks_count;
static bool stats_pending;
static uint64_t stats_game_id;
/* Stored in a context's second word once it is filled; since it never changes, a context whose
   counter word already holds it is served from its cache. */
static const uintptr_t context_counter = 1;

/* One distinct object per interface, so a call on the wrong interface shows in the record. */
static char user, friends, utils, user_stats, apps;

/* Both strlen calls need the buffer NUL-terminated, which static zeroing and the reset functions
   give; the newline is added only while room for it and the terminator remains, so a full buffer
   keeps its last line unterminated. */
static void append(char* buffer, size_t size, const char* format, va_list args) {
    size_t used = strlen(buffer);
    vsnprintf(buffer + used, size - used, format, args);
    used = strlen(buffer);
    if (used + 1 < size) strcat(buffer, "\n");
}
/* The recorders take printf-style arguments and forward the va_list, since append cannot take
   '...' itself. */
static void record(const char* format, ...) {
    va_list args;
    va_start(args, format);
    append(calls, sizeof calls, format, args);
    va_end(args);
}
static void record_interface(const char* format, ...) {
    va_list args;
    va_start(args, format);
    append(interfaces, sizeof interfaces, format, args);
    va_end(args);
}

/* Each interface method compares the pointer it was called on with its own interface's object, so
   a call through the wrong interface lands in the call record instead of failing. */
static void check_self(void* self, void* expected, const char* method) {
    if (self != expected) record("WRONG INTERFACE for %s", method);
}

/* ---- steering and reading, for the tests */
void fake_clear_calls(void) { calls[0] = 0; }
/* app_id and stats_game_id are left as they are; stats_pending being false keeps the old game id
   from being delivered. */
void fake_reset(void) {
    calls[0] = 0;
    interfaces[0] = 0;
    init_result = 0;
    language = "english";
    beta_name = NULL;
    overlay_enabled = big_picture = false;
    registered = NULL;
    run_callbacks_count = 0;
    stats_pending = false;
}
const char* fake_calls(void) { return calls; }
/* Which interfaces were asked for, with which user handle. */
const char* fake_interfaces(void) { return interfaces; }
void fake_set_init_result(int result) { init_result = result; }
void fake_set_language(const char* name) { language = name; }
void fake_set_beta_name(const char* name) { beta_name = name; }
void fake_set_overlay(bool enabled, bool in_big_picture) { overlay_enabled = enabled; big_picture = in_big_picture; }
uint32_t fake_app_id(void) { return app_id; }
int fake_run_callbacks_count(void) { return run_callbacks_count; }
/* The next RunCallbacks delivers "user statistics received" for this game id. */
void fake_queue_stats_received(uint64_t game_id) { stats_pending = true; stats_game_id = game_id; }

/* ---- flat functions */
int SteamInternal_SteamAPI_Init(const char* versions, char* error_message) {
    int count = 0;
    /* versions is a run of NUL-terminated names ended by an empty one: the bytes A, NUL, B, NUL,
       NUL count 2, as the walk stops at the empty name. */
    for (const char* v = versions; *v; v += strlen(v) + 1) count++;
    record("Init(%d versions)", count);
    /* Only a refusal writes the message; on success the caller's buffer is left untouched. */
    if (init_result) strcpy(error_message, "refused");
    return init_result;
}
void SteamAPI_RegisterCallback(struct callback* callback, int id) {
    callback->flags |= 1;
    callback->id = id;
    registered = callback;
    /* The parameter size is asked through the callback's own table, so registering a callback with
       a broken table shows at once. */
    record("RegisterCallback(%d, size %d)", id, callback->table->parameter_size(callback));
}
void SteamAPI_UnregisterCallback(struct callback* callback) {
    record("UnregisterCallback(%d)", callback->id);
    callback->flags &= ~1;
    /* Unregistering any other callback leaves the current one deliverable. */
    if (registered == callback) registered = NULL;
}
void SteamAPI_RunCallbacks(void) {
    run_callbacks_count++;
    /* A queued event waits while no callback is registered, and is delivered once per queueing. */
    if (stats_pending && registered) {
        uint64_t parameter[3] = {stats_game_id, 1, 0};
        /* Cleared before the callback runs, so a callback that runs callbacks again does not
           receive the same event twice. */
        stats_pending = false;
        registered->table->run(registered, parameter);
    }
}
int32_t SteamAPI_GetHSteamUser(void) { return 7; }
int32_t SteamAPI_GetHSteamPipe(void) { return 3; }
void* SteamInternal_CreateInterface(const char* version) { (void)version; return NULL; }
void* SteamInternal_FindOrCreateUserInterface(int32_t user_handle, const char* version) {
    /* Every lookup is recorded, including versions the fake does not know, which yield NULL. */
    record_interface("%d %s", user_handle, version);
    if (!strcmp(version, "SteamUser023")) return &user;
    if (!strcmp(version, "SteamFriends017")) return &friends;
    if (!strcmp(version, "SteamUtils010")) return &utils;
    if (!strcmp(version, "STEAMUSERSTATS_INTERFACE_VERSION012")) return &user_stats;
    if (!strcmp(version, "STEAMAPPS_INTERFACE_VERSION008")) return &apps;
    return NULL;
}
/* Context: {fill function, counter, cached pointer}; refilled whenever the counter is stale. */
void* SteamInternal_ContextInit(void* context) {
    void** words = context;
    /* Word 0 is the fill function, word 1 the counter, word 2 onward the storage it fills; a
       zeroed context fails this test and is filled on its first call. */
    if ((uintptr_t)words[1] != context_counter) {
        ((void (*)(void**))words[0])(&words[2]);
        words[1] = (void*)context_counter;
    }
    return &words[2];
}

/* ---- interface methods */
bool SteamAPI_ISteamUserStats_ResetAllStats(void* self, bool achievements_too) {
    check_self(self, &user_stats, "ResetAllStats");
    record("ResetAllStats(%d)", achievements_too);
    return true;
}
/* Returns false every time, though the call is still recorded. */
bool SteamAPI_ISteamUserStats_RequestCurrentStats(void* self) {
    check_self(self, &user_stats, "RequestCurrentStats");
    record("RequestCurrentStats");
    return false;
}
bool SteamAPI_ISteamUserStats_GetAchievement(void* self, const char* name, bool* achieved) {
    /* achieved is set for every name, true only for UNLOCKED; the return is false only for
       UNKNOWN, and nothing is recorded. */
    check_self(self, &user_stats, "GetAchievement");
    *achieved = !strcmp(name, "UNLOCKED");
    return strcmp(name, "UNKNOWN") != 0;
}
bool SteamAPI_ISteamUserStats_SetAchievement(void* self, const char* name) {
    check_self(self, &user_stats, "SetAchievement");
    record("SetAchievement(%s)", name);
    return true;
}
bool SteamAPI_ISteamUserStats_ClearAchievement(void* self, const char* name) {
    check_self(self, &user_stats, "ClearAchievement");
    record("ClearAchievement(%s)", name);
    return true;
}
bool SteamAPI_ISteamUserStats_StoreStats(void* self) {
    check_self(self, &user_stats, "StoreStats");
    record("StoreStats");
    return true;
}
bool SteamAPI_ISteamUserStats_SetStatFloat(void* self, const char* name, float value) {
    check_self(self, &user_stats, "SetStatFloat");
    record("SetStat(%s, %g)", name, (double)value);
    return true;
}
const char* SteamAPI_ISteamApps_GetCurrentGameLanguage(void* self) {
    check_self(self, &apps, "GetCurrentGameLanguage");
    return language;
}
bool SteamAPI_ISteamApps_GetCurrentBetaName(void* self, char* name, int size) {
    check_self(self, &apps, "GetCurrentBetaName");
    /* The size is recorded even when no beta is set. */
    record("GetCurrentBetaName(%d)", size);
    if (!beta_name) return false;
    /* snprintf keeps at most size - 1 bytes and terminates them: with size 4 a beta named public
       comes back as pub. */
    snprintf(name, (size_t)size, "%s", beta_name);
    return true;
}
const char* SteamAPI_ISteamFriends_GetPersonaName(void* self) {
    check_self(self, &friends, "GetPersonaName");
    return "Pat";
}
void SteamAPI_ISteamFriends_ActivateGameOverlay(void* self, const char* dialog) {
    check_self(self, &friends, "ActivateGameOverlay");
    record("ActivateGameOverlay(%s)", dialog);
}
void SteamAPI_ISteamFriends_ActivateGameOverlayToStore(void* self, uint32_t id, int flag) {
    check_self(self, &friends, "ActivateGameOverlayToStore");
    record("ActivateGameOverlayToStore(%u, %d)", id, flag);
}
void SteamAPI_ISteamFriends_ActivateGameOverlayToWebPage(void* self, const char* url, int mode) {
    check_self(self, &friends, "ActivateGameOverlayToWebPage");
    record("ActivateGameOverlayToWebPage(%s, %d)", url, mode);
}
uint64_t SteamAPI_ISteamUser_GetSteamID(void* self) {
    check_self(self, &user, "GetSteamID");
    return 0x0110000100ABCDEFull;
}
uint32_t SteamAPI_ISteamUtils_GetAppID(void* self) {
    check_self(self, &utils, "GetAppID");
    return app_id;
}
bool SteamAPI_ISteamUtils_IsOverlayEnabled(void* self) {
    check_self(self, &utils, "IsOverlayEnabled");
    return overlay_enabled;
}
bool SteamAPI_ISteamUtils_IsSteamInBigPictureMode(void* self) {
    check_self(self, &utils, "IsSteamInBigPictureMode");
    return big_picture;
}
