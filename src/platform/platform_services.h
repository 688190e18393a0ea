#pragma once
// The game's way to a store platform: language, user, achievements, statistics, overlay,
// store page and per-tick callbacks. One backend is active for the whole run: the default
// backend (no platform present), or a store platform's backend when it starts.
#include <cstdint>

#include "runtime/runtime_string.h"

class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // The platform language as a lower-case key ("english", "german", "schinese").
    virtual const RuntimeString& get_language() = 0;
    // The platform's language name ("English", "German", "TChinese").
    virtual const RuntimeString& get_platform_language() = 0;
    virtual uint32_t get_user_id() = 0;
    virtual const RuntimeString& get_user_name() = 0;
    virtual bool stats_ready() = 0;
    virtual bool is_initialised() = 0;
    virtual bool has_achievements() = 0;
    virtual const RuntimeString& get_backend_name() = 0;
    virtual const RuntimeString& get_branch_name() = 0;
    virtual bool get_achievement(const RuntimeString& name) = 0;
    virtual void set_achievement(const RuntimeString& name) = 0;
    virtual void clear_achievement(const RuntimeString& name) = 0;
    virtual void set_stat(const RuntimeString& name, float value) = 0;
    virtual void open_overlay_dialog(int index) = 0;  // 0 to 6
    virtual void show_store_page(uint32_t app_id) = 0;
    virtual void run_callbacks() = 0;
    // True when the platform's overlay took the page; otherwise the caller opens a browser.
    virtual bool open_url_in_overlay(const char* url) = 0;

protected:
    // get_language of every backend: the active backend's platform language in lower case,
    // "chinese" read as "schinese"; worked out on the first call, logged and kept.
    static const RuntimeString& language_key();
};

// Answers as if no platform were present.
class DefaultPlatformServices final : public PlatformServices {
public:
    const RuntimeString& get_language() override { return language_key(); }
    const RuntimeString& get_platform_language() override;
    uint32_t get_user_id() override { return 0; }
    const RuntimeString& get_user_name() override { return empty_string; }
    bool stats_ready() override { return true; }
    bool is_initialised() override { return true; }
    bool has_achievements() override { return false; }
    const RuntimeString& get_backend_name() override { return empty_string; }
    const RuntimeString& get_branch_name() override { return empty_string; }
    bool get_achievement(const RuntimeString&) override { return false; }
    void set_achievement(const RuntimeString&) override {}
    void clear_achievement(const RuntimeString&) override {}
    void set_stat(const RuntimeString&, float) override {}
    void open_overlay_dialog(int) override {}
    void show_store_page(uint32_t) override {}
    void run_callbacks() override {}
    bool open_url_in_overlay(const char*) override { return false; }
};

// A platform language name as a language key: ASCII letters lowered, "chinese" read as
// "schinese" ("German" → "german", "TChinese" → "tchinese").
RuntimeString language_key_of(const RuntimeString& platform_language);

// The active backend; the default one until init_platform_services picks another.
PlatformServices& get_platform_services();
// Makes another backend the active one (the backend picker, tests); returns the one it replaces.
PlatformServices* replace_platform_services(PlatformServices* services);
PlatformServices& default_platform_services();
