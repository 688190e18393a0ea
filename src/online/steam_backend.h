#pragma once
// The store platform's backend: achievements, statistics, language, user, overlay and store page
// through the Steam client library. The library is not part of the program; it is loaded at run
// time and reached through its exported C functions by name. Without it the start-up fails and
// the default backend stays.
#include <cstdint>
#include <string>

#include "platform/platform_services.h"
#include "runtime/string_map.h"

// The callback record as the client library expects it. The library writes the flags and the
// id when it registers the record, and calls run through the table when the callback arrives.
struct SteamCallback;
struct SteamCallbackTable {
    void (*run_with_result)(SteamCallback* self, void* parameter, bool io_failure, uint64_t call);
    void (*run)(SteamCallback* self, void* parameter);
    int (*parameter_size)(SteamCallback* self);
    void (*destroy)(SteamCallback* self);
};
struct SteamCallback {
    const SteamCallbackTable* table;
    uint8_t flags;  // bit 0: registered
    int32_t id;
    void* data;     // handed to the handler
    void (*handler)(void* data, void* parameter);
};

// One interface of the library: the three words that the library's context initialisation
// reads and writes (fill function, the library's counter, the cached interface pointer),
// followed by what our fill function needs to find the interface.
class SteamPlatformServices;
struct SteamInterfaceContext {
    void (*fill)(void** pointer_slot);
    uintptr_t counter = 0;
    void* pointer = nullptr;
    SteamPlatformServices* owner = nullptr;
    const char* version = nullptr;
    bool utils = false;  // ISteamUtils is asked for with user handle 0
};

class SteamPlatformServices final : public PlatformServices {
public:
    static constexpr int user_stats_received = 1101;
    // The running game loads "libsteam_api.so" from its own folder; tests name a library.
    explicit SteamPlatformServices(std::string library_path = std::string());
    // Takes the callback out of the library. The running game's backend is never destroyed.
    ~SteamPlatformServices() override;
    SteamPlatformServices(const SteamPlatformServices&) = delete;
    SteamPlatformServices& operator=(const SteamPlatformServices&) = delete;

    // Loads the library, starts its API, registers for the statistics callback, requests the
    // statistics and captures the language and user name. True when the backend can be used.
    bool startup();
    // The library's function of that name, or null (logged); the library is loaded on the
    // first call only, whether or not that works.
    void* load_steam_function(const char* name);
    void on_user_stats_received(const void* parameter);

    const RuntimeString& get_language() override { return language_key(); }
    const RuntimeString& get_platform_language() override { return platform_language_; }
    uint32_t get_user_id() override;
    const RuntimeString& get_user_name() override { return user_name_; }
    bool stats_ready() override { return stats_ready_; }
    bool is_initialised() override { return initialised_; }
    bool has_achievements() override { return true; }
    const RuntimeString& get_backend_name() override;
    const RuntimeString& get_branch_name() override;
    bool get_achievement(const RuntimeString& name) override;
    void set_achievement(const RuntimeString& name) override;
    void clear_achievement(const RuntimeString& name) override;
    void set_stat(const RuntimeString& name, float value) override;
    void open_overlay_dialog(int index) override;
    void show_store_page(uint32_t app_id) override;
    void run_callbacks() override;
    bool open_url_in_overlay(const char* url) override;

private:
    using HSteamUser = int32_t;
    // The flat functions that must all be found for the start-up.
    struct Functions {
        int (*init)(const char* versions, char* error_message);
        void (*register_callback)(SteamCallback* callback, int id);
        void (*unregister_callback)(SteamCallback* callback);
        void (*run_callbacks)();
        HSteamUser (*get_user)();
        int32_t (*get_pipe)();
        void* (*context_init)(void* context);
        void* (*create_interface)(const char* version);
        void* (*find_or_create_user_interface)(HSteamUser user, const char* version);
    };
    // The interface methods, each exported as a function taking the interface first; one that
    // is missing leaves its operation doing nothing.
    struct Methods {
        bool (*reset_all_stats)(void* stats, bool achievements_too);
        bool (*request_current_stats)(void* stats);
        bool (*get_achievement)(void* stats, const char* name, bool* achieved);
        bool (*set_achievement)(void* stats, const char* name);
        bool (*clear_achievement)(void* stats, const char* name);
        bool (*store_stats)(void* stats);
        bool (*set_stat)(void* stats, const char* name, float value);
        const char* (*get_current_game_language)(void* apps);
        bool (*get_current_beta_name)(void* apps, char* name, int size);
        const char* (*get_persona_name)(void* friends);
        void (*activate_game_overlay)(void* friends, const char* dialog);
        void (*activate_game_overlay_to_store)(void* friends, uint32_t app_id, int flag);
        void (*activate_game_overlay_to_web_page)(void* friends, const char* url, int mode);
        uint64_t (*get_steam_id)(void* user);
        uint32_t (*get_app_id)(void* utils);
        bool (*is_overlay_enabled)(void* utils);
        bool (*is_steam_in_big_picture_mode)(void* utils);
    };

    void* interface(SteamInterfaceContext& context);
    static void fill_interface(void** pointer_slot);
    void reset_all_stats();
    bool overlay_enabled();

    std::string library_path_;
    void* library_ = nullptr;
    bool load_tried_ = false;
    bool initialised_ = false;
    bool stats_ready_ = false;
    RuntimeString platform_language_{"English"};
    RuntimeString user_name_;
    RuntimeString branch_name_;
    bool branch_read_ = false;
    StringMap<bool> achievements_set_;  // handed to the library in this run; never emptied
    SteamCallback* callback_ = nullptr;
    Functions functions_{};
    Methods methods_{};
    SteamInterfaceContext user_, friends_, utils_, user_stats_, apps_;
};

// The store's language name as the game names it: "koreana" → "Korean", "schinese" → "Chinese",
// "tchinese" → "TChinese", others with their first letter raised ("german" → "German"); an
// empty name is "English".
RuntimeString steam_platform_language(const char* steam_language);

// Starts the store platform's backend; null when its library is missing or does not start.
PlatformServices* steam_startup();
