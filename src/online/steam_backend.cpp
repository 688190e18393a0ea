/*
 * Provides platform services through the Steam API loaded at run time: load_steam_function opens
 * the shared library once and resolves exports by name, and startup resolves the required entry
 * points and the optional methods, initialises the API and registers a stats callback. Interface
 * pointers are fetched on each use through interface, which hands a SteamInterfaceContext to the
 * library's context initialiser; fill_interface then looks up the interface of that context's
 * version. The service methods check the interface and method pointer first, so after a failed
 * startup or a missing export they do nothing or return false, zero or empty.
 */
#include "online/steam_backend.h"

#include <SDL.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/log.h"
#include "platform/open_url.h"
#include "platform/program_folder.h"
#include "runtime/numbers.h"

namespace {

// Looked for beside the program when no library path is given.
constexpr const char* backend_library_name = "libsteam_api.so";

// Every interface version the game was built against: each ends in a NUL, the list in a second.
constexpr char interface_versions[] =
    "SteamUtils010\0SteamNetworkingUtils004\0STEAMAPPLIST_INTERFACE_VERSION001\0"
    "STEAMAPPS_INTERFACE_VERSION008\0SteamController008\0SteamFriends017\0SteamMatchGameSearch001\0"
    "STEAMHTMLSURFACE_INTERFACE_VERSION_005\0STEAMHTTP_INTERFACE_VERSION003\0SteamInput006\0"
    "STEAMINVENTORY_INTERFACE_V003\0SteamMatchMakingServers002\0SteamMatchMaking009\0"
    "STEAMMUSICREMOTE_INTERFACE_VERSION001\0STEAMMUSIC_INTERFACE_VERSION001\0"
    "SteamNetworkingMessages002\0SteamNetworkingSockets012\0SteamNetworking006\0"
    "STEAMPARENTALSETTINGS_INTERFACE_VERSION001\0SteamParties002\0STEAMREMOTEPLAY_INTERFACE_VERSION002\0"
    "STEAMREMOTESTORAGE_INTERFACE_VERSION016\0STEAMSCREENSHOTS_INTERFACE_VERSION003\0"
    "STEAMUGC_INTERFACE_VERSION018\0STEAMUSERSTATS_INTERFACE_VERSION012\0SteamUser023\0"
    "STEAMVIDEO_INTERFACE_V002\0";

// Indexed by open_overlay_dialog, which refuses indices outside 0 to 6.
constexpr const char* overlay_dialogs[7] = {"Friends", "Community", "Players",    "Settings",
                                            "OfficialGameGroup", "Stats", "Achievements"};

constexpr const char* store_page_address = "https://store.steampowered.com/app/";
constexpr int overlay_to_store_add_to_cart_and_show = 2;
constexpr int overlay_web_page_default_mode = 0;

// The callback record with the backend it reports to; the handler's data is the record itself.
struct StatsCallback {
    // base is the first member, so a SteamCallback pointer handed back by the library can be cast
    // to the whole record in callback_destroy.
    SteamCallback base;
    SteamPlatformServices* owner;
    void (*unregister)(SteamCallback*);
};

// Forwards to the stored handler with the stored data; the result-carrying variant drops its extra
// arguments.
void callback_run(SteamCallback* self, void* parameter) { self->handler(self->data, parameter); }
void callback_run_with_result(SteamCallback* self, void* parameter, bool, uint64_t) { callback_run(self, parameter); }
int callback_parameter_size(SteamCallback*) { return 24; }
// Unregisters first only when the lowest flag bit is set, then deletes the whole record.
void callback_destroy(SteamCallback* self) {
    auto* callback = reinterpret_cast<StatsCallback*>(self);
    if (self->flags & 1) callback->unregister(self);
    delete callback;
}
constexpr SteamCallbackTable stats_callback_table = {callback_run_with_result, callback_run,
                                                     callback_parameter_size, callback_destroy};

// data is the record itself, set in startup, so the owner is reached through it.
void stats_received_handler(void* data, void* parameter) {
    static_cast<StatsCallback*>(data)->owner->on_user_stats_received(parameter);
}

}  // namespace

// The library reads these records at fixed offsets; the asserts stop a layout change from
// compiling.
static_assert(offsetof(SteamCallback, flags) == 8 && offsetof(SteamCallback, id) == 12 &&
              offsetof(SteamCallback, data) == 16 && offsetof(SteamCallback, handler) == 24);
static_assert(offsetof(SteamInterfaceContext, counter) == 8 && offsetof(SteamInterfaceContext, pointer) == 16);

RuntimeString steam_platform_language(const char* steam_language) {
    // Null or empty falls back to "english", so there is always a first character to capitalise.
    // Example: "schinese" becomes "Schinese", then "Chinese"; "german" becomes "German".
    RuntimeString name(steam_language && steam_language[0] ? steam_language : "english");
    char& first = name.data()[0];
    if (first >= 'a' && first <= 'z') first = char(first - 'a' + 'A');
    if (name == "Koreana") name = "Korean";
    else if (name == "Schinese") name = "Chinese";
    else if (name == "Tchinese") name = "TChinese";
    return name;
}

SteamPlatformServices::SteamPlatformServices(std::string library_path) : library_path_(std::move(library_path)) {
    // Each context records its owner and interface version so fill_interface can find the
    // interface later; utils marks the one fetched without a user handle.
    auto set_up = [this](SteamInterfaceContext& context, const char* version, bool utils) {
        context.fill = fill_interface;
        context.owner = this;
        context.version = version;
        context.utils = utils;
    };
    set_up(user_, "SteamUser023", false);
    set_up(friends_, "SteamFriends017", false);
    set_up(utils_, "SteamUtils010", true);
    set_up(user_stats_, "STEAMUSERSTATS_INTERFACE_VERSION012", false);
    set_up(apps_, "STEAMAPPS_INTERFACE_VERSION008", false);
}

SteamPlatformServices::~SteamPlatformServices() {
    // callback_ is set only by a successful startup.
    if (callback_) callback_->table->destroy(callback_);
}

void* SteamPlatformServices::load_steam_function(const char* name) {
    // The load is tried once; after a failure every later call returns null without trying again.
    if (!load_tried_) {
        load_tried_ = true;
        // An empty library_path_ looks beside the program; a given path is opened as it is.
        library_ = library_path_.empty() ? load_library_beside_program(backend_library_name)
                                         : SDL_LoadObject(library_path_.c_str());
        if (!library_) {
            log_line("Could not find DLL: ", backend_library_name);
            log_line(SDL_GetError());
            log_line("Could not load Steam DLL");
        }
    }
    if (!library_) return nullptr;
    void* function = SDL_LoadFunction(library_, name);
    if (!function) log_line("Could not load Steam func: ", name);
    return function;
}

bool SteamPlatformServices::startup() {
    // After a success later calls return at once; after a failure resolution is tried again, but
    // not the library load.
    if (initialised_) return true;
    bool found = true;
    // Once one export is missing, the rest are not looked up and found stays false.
    auto find = [&](auto& function, const char* name) {
        if (found) function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(load_steam_function(name));
        found = found && function;
    };
    Functions& f = functions_;
    find(f.init, "SteamInternal_SteamAPI_Init");
    find(f.register_callback, "SteamAPI_RegisterCallback");
    find(f.unregister_callback, "SteamAPI_UnregisterCallback");
    find(f.run_callbacks, "SteamAPI_RunCallbacks");
    find(f.get_user, "SteamAPI_GetHSteamUser");
    find(f.get_pipe, "SteamAPI_GetHSteamPipe");
    find(f.context_init, "SteamInternal_ContextInit");
    find(f.create_interface, "SteamInternal_CreateInterface");
    find(f.find_or_create_user_interface, "SteamInternal_FindOrCreateUserInterface");
    if (!found) return false;

    // These may stay null; each use checks them first.
    auto method = [this](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(load_steam_function(name));
    };
    Methods& m = methods_;
    method(m.reset_all_stats, "SteamAPI_ISteamUserStats_ResetAllStats");
    method(m.request_current_stats, "SteamAPI_ISteamUserStats_RequestCurrentStats");
    method(m.get_achievement, "SteamAPI_ISteamUserStats_GetAchievement");
    method(m.set_achievement, "SteamAPI_ISteamUserStats_SetAchievement");
    method(m.clear_achievement, "SteamAPI_ISteamUserStats_ClearAchievement");
    method(m.store_stats, "SteamAPI_ISteamUserStats_StoreStats");
    method(m.set_stat, "SteamAPI_ISteamUserStats_SetStatFloat");
    method(m.get_current_game_language, "SteamAPI_ISteamApps_GetCurrentGameLanguage");
    method(m.get_current_beta_name, "SteamAPI_ISteamApps_GetCurrentBetaName");
    method(m.get_persona_name, "SteamAPI_ISteamFriends_GetPersonaName");
    method(m.activate_game_overlay, "SteamAPI_ISteamFriends_ActivateGameOverlay");
    method(m.activate_game_overlay_to_store, "SteamAPI_ISteamFriends_ActivateGameOverlayToStore");
    method(m.activate_game_overlay_to_web_page, "SteamAPI_ISteamFriends_ActivateGameOverlayToWebPage");
    method(m.get_steam_id, "SteamAPI_ISteamUser_GetSteamID");
    method(m.get_app_id, "SteamAPI_ISteamUtils_GetAppID");
    method(m.is_overlay_enabled, "SteamAPI_ISteamUtils_IsOverlayEnabled");
    method(m.is_steam_in_big_picture_mode, "SteamAPI_ISteamUtils_IsSteamInBigPictureMode");

    // The library's error message is not shown.
    char error_message[1024] = {};
    // Zero from init means success.
    initialised_ = f.init(interface_versions, error_message) == 0;
    if (!initialised_) {
        log_line("Could not initialize Steam API");
        return false;
    }
    log_line("Initialized Steam API");

    // flags and id start at zero; data is set just after to the record itself.
    auto* callback = new StatsCallback{{&stats_callback_table, 0, 0, nullptr, stats_received_handler}, this,
                                       f.unregister_callback};
    callback->base.data = callback;
    callback_ = &callback->base;
    f.register_callback(callback_, user_stats_received);

    void* stats = interface(user_stats_);
    // Any value of BRINDLE_DEBUG_ACHIEVEMENTS resets all stats before the current ones are
    // requested.
    if (std::getenv("BRINDLE_DEBUG_ACHIEVEMENTS") && stats && m.reset_all_stats &&
        !m.reset_all_stats(stats, true))
        log_line("Could not reset stats");
    // stats_ready_ is set later by the callback, when the answer arrives for this game.
    if (stats && m.request_current_stats && !m.request_current_stats(stats))
        log_line("Could not request Steam stats");

    void* apps = interface(apps_);
    platform_language_ = steam_platform_language(apps && m.get_current_game_language
                                                     ? m.get_current_game_language(apps) : nullptr);
    log_line("Detected Steam language: ", platform_language_);

    void* friends = interface(friends_);
    const char* persona = friends && m.get_persona_name ? m.get_persona_name(friends) : nullptr;
    // An unavailable name leaves user_name_ empty.
    user_name_ = persona ? persona : "";
    return true;
}

void SteamPlatformServices::fill_interface(void** pointer_slot) {
    // The library passes the address of the context's pointer member; subtracting that member's
    // offset gives back the whole context, which is why the offset is asserted above.
    auto* context = reinterpret_cast<SteamInterfaceContext*>(reinterpret_cast<char*>(pointer_slot) -
                                                             offsetof(SteamInterfaceContext, pointer));
    const Functions& f = context->owner->functions_;
    // The utils interface is requested with user 0, every other interface with the current user.
    HSteamUser user = context->utils ? 0 : f.get_user();
    *pointer_slot = f.find_or_create_user_interface(user, context->version);
}

void* SteamPlatformServices::interface(SteamInterfaceContext& context) {
    if (!initialised_) return nullptr;
    // context_init returns the slot it filled; a null slot gives a null interface.
    void** slot = static_cast<void**>(functions_.context_init(&context));
    return slot ? *slot : nullptr;
}

void SteamPlatformServices::on_user_stats_received(const void* parameter) {
    uint64_t game_id;
    // The first 8 bytes of the parameter hold the game id; memcpy reads them without assuming
    // alignment.
    std::memcpy(&game_id, parameter, sizeof game_id);
    void* utils = interface(utils_);
    // Stats received for another game are ignored.
    if (utils && methods_.get_app_id && game_id == uint64_t(methods_.get_app_id(utils))) stats_ready_ = true;
}

uint32_t SteamPlatformServices::get_user_id() {
    void* user = interface(user_);
    if (!user || !methods_.get_steam_id) return 0;
    // Keeps the low 32 bits of the 64-bit id.
    return uint32_t(methods_.get_steam_id(user));  // the account id
}

const RuntimeString& SteamPlatformServices::get_backend_name() {
    static const RuntimeString name("Steam");
    return name;
}

const RuntimeString& SteamPlatformServices::get_branch_name() {
    void* apps = interface(apps_);
    // Read once, the first time the apps interface is available; a failed read still counts as
    // done and leaves the name as it was.
    if (!branch_read_ && apps) {
        branch_read_ = true;
        char name[256] = {};
        if (methods_.get_current_beta_name && methods_.get_current_beta_name(apps, name, sizeof name)) {
            // Forces a terminator in case the library filled the whole buffer.
            name[sizeof name - 1] = 0;
            branch_name_ = name;
        }
    }
    return branch_name_;
}

bool SteamPlatformServices::get_achievement(const RuntimeString& name) {
    void* stats = interface(user_stats_);
    bool achieved = false;
    // A failed query reads as not achieved.
    if (!stats || !methods_.get_achievement || !methods_.get_achievement(stats, name.c_str(), &achieved)) return false;
    return achieved;
}

void SteamPlatformServices::reset_all_stats() {
    void* stats = interface(user_stats_);
    if (!stats) return;
    if (methods_.reset_all_stats) methods_.reset_all_stats(stats, true);
    if (methods_.store_stats) methods_.store_stats(stats);
}

void SteamPlatformServices::set_achievement(const RuntimeString& name) {
    // This name is a command rather than an achievement: it resets every stat and stores the
    // result.
    if (name == "reset_all_achievements") {
        reset_all_stats();
        return;
    }
    void* stats = interface(user_stats_);
    // insert gives false for a name already set, so each name reaches the library, and triggers a
    // store, at most once per object.
    if (!stats || !achievements_set_.insert(name.view(), true).second) return;
    if (methods_.set_achievement) methods_.set_achievement(stats, name.c_str());
    if (methods_.store_stats) methods_.store_stats(stats);
}

void SteamPlatformServices::clear_achievement(const RuntimeString& name) {
    if (name == "reset_all_achievements") {
        reset_all_stats();
        return;
    }
    void* stats = interface(user_stats_);
    if (!stats) return;
    // Clearing is not recorded in achievements_set_, so a later set_achievement of a name set
    // before still does nothing.
    if (methods_.clear_achievement) methods_.clear_achievement(stats, name.c_str());
    if (methods_.store_stats) methods_.store_stats(stats);
}

void SteamPlatformServices::set_stat(const RuntimeString& name, float value) {
    void* stats = interface(user_stats_);
    // Unlike the achievement calls, this does not store stats.
    if (stats && methods_.set_stat) methods_.set_stat(stats, name.c_str(), value);
}

void SteamPlatformServices::open_overlay_dialog(int index) {
    void* friends = interface(friends_);
    if (index < 0 || index > 6 || !friends || !methods_.activate_game_overlay) return;
    methods_.activate_game_overlay(friends, overlay_dialogs[index]);
}

bool SteamPlatformServices::overlay_enabled() {
    void* utils = interface(utils_);
    return utils && methods_.is_overlay_enabled && methods_.is_overlay_enabled(utils);
}

void SteamPlatformServices::show_store_page(uint32_t app_id) {
    // Does nothing before a successful startup, not even the browser fallback.
    if (!initialised_) return;
    log_line("Show store for ", app_id);
    void* friends = interface(friends_);
    if (overlay_enabled() && friends && methods_.activate_game_overlay_to_store) {
        methods_.activate_game_overlay_to_store(friends, app_id, overlay_to_store_add_to_cart_and_show);
        return;
    }
    // Without the overlay, the store page opens through open_url at the store address followed by
    // the app id.
    RuntimeString address(store_page_address);
    string_append(address, string_from_int64(int64_t(app_id)).view());
    open_url(address);
}

void SteamPlatformServices::run_callbacks() {
    if (initialised_) functions_.run_callbacks();
}

bool SteamPlatformServices::open_url_in_overlay(const char* url) {
    void* utils = interface(utils_);
    void* friends = interface(friends_);
    // The overlay web page is used only in big picture mode; otherwise nothing opens and the
    // result is false.
    if (!utils || !friends || !methods_.activate_game_overlay_to_web_page || !overlay_enabled() ||
        !methods_.is_steam_in_big_picture_mode || !methods_.is_steam_in_big_picture_mode(utils))
        return false;
    methods_.activate_game_overlay_to_web_page(friends, url, overlay_web_page_default_mode);
    return true;
}

PlatformServices* steam_startup() {
    // Lives for the whole run, like the default backend.
    static SteamPlatformServices* steam = new SteamPlatformServices();
    return steam->startup() ? steam : nullptr;
}
