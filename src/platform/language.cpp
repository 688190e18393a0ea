/*
 * Works out the user-interface language and its language file. A locale code from SDL's preferred
 * locales or $LANG is reduced to an English language name by language_from_locale.
 * get_language_name instead takes a forced name from the environment or the platform services'
 * language, and get_language_file maps that name to a file code. Each getter computes its value
 * once in a function-local static.
 */
#include "platform/language.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/platform_services.h"
#include "platform/log.h"

using namespace std::literals;

namespace {

bool one_of(std::string_view s, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

// E.g. "pt_BR.UTF-8" becomes "pt-br": the two-letter key "pt" with region "br", giving
// "Brazilian"; "zh_Hant_TW" gives key "zh" and region "hant", so "TChinese". Only two-letter keys
// get a region; otherwise the first three characters form the key.
const char* language_from_locale(const char* code) {
    // At most 15 characters, up to any ".": lower case, with "_" read as "-".
    char text[16];
    int n = 0;
    for (; n < 15 && code[n] && code[n] != '.'; n++) {
        char c = code[n];
        text[n] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c == '_' ? '-' : c;
    }
    text[n] = 0;
    // Empty or one-character codes have no key.
    if (n < 2) return "English";

    bool two_letters = n == 2 || text[2] == '-';
    std::string_view key(text, two_letters ? 2 : 3);
    std::string_view region;
    if (two_letters && n > 3) {
        region = std::string_view(text + 3, size_t(n - 3));
        region = region.substr(0, region.find('-'));
    }

    if (key == "pt"sv) return region == "br"sv ? "Brazilian" : "Portuguese";
    if (key == "zh"sv) return one_of(region, {"hk", "mo", "hant", "tw"}) ? "TChinese" : "Chinese";
    if (key == "es"sv)
        return one_of(region, {"419", "ar", "bo", "cl", "co", "cr", "cu", "do", "ec", "gt", "hn", "mx", "ni",
                               "pa", "pe", "pr", "py", "sv", "us", "uy", "ve"})
                   ? "Latam"
                   : "Spanish";

    // Other keys are found by binary search, which needs locale_languages sorted by key; a key
    // missing there gives English.
    const LocaleLanguage* end = locale_languages + locale_language_count;
    const LocaleLanguage* found = std::lower_bound(
        locale_languages, end, key, [](const LocaleLanguage& row, std::string_view k) { return std::string_view(row.key) < k; });
    return found != end && std::string_view(found->key) == key ? found->name : "English";
}

// Prefers SDL's first preferred locale as language-country, e.g. "de-DE"; $LANG, such as
// "de_DE.UTF-8", is read only when SDL gives nothing.
RuntimeString system_locale_code() {
    RuntimeString code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            code = locales[0].language;
            if (locales[0].country) {
                string_append(code, "-");
                string_append(code, locales[0].country);
            }
        }
        SDL_free(locales);
    }
    if (code.empty()) {
        const char* lang = std::getenv("LANG");
        if (lang) code = lang;
    }
    return code;
}

const RuntimeString& get_system_language() {
    static const RuntimeString name(language_from_locale(system_locale_code().c_str()));
    return name;
}

// A non-empty forced name wins as given, without being checked against any table.
RuntimeString choose_language_name(const char* forced, const RuntimeString& platform_language) {
    if (forced && forced[0]) return RuntimeString(forced);
    return platform_language;
}

const RuntimeString& get_language_name() {
    static const RuntimeString name = choose_language_name(
        std::getenv("BRINDLE_FORCE_LANGUAGE"), get_platform_services().get_platform_language());
    return name;
}

// Exact, case-sensitive linear match; any other name, the empty one included, gives "lang_en".
const char* language_file_code(std::string_view language_name) {
    struct LanguageFile {
        const char* name;
        const char* code;
    };
    static constexpr LanguageFile files[] = {
        {"English", "lang_en"},     {"Finnish", "lang_fi"},   {"Czech", "lang_ces"},   {"Spanish", "lang_es"},
        {"German", "lang_de"},      {"French", "lang_fr"},    {"Italian", "lang_it"},  {"Japanese", "lang_jpn"},
        {"Korean", "lang_kr"},      {"Dutch", "lang_nl"},     {"Norwegian", "lang_no"}, {"Polish", "lang_pl"},
        {"Portuguese", "lang_pt"},  {"Brazilian", "lang_ptbr"}, {"Thai", "lang_tha"},  {"Turkish", "lang_tr"},
        {"Vietnamese", "lang_vi"},  {"Chinese", "lang_zhcn"}, {"Esperanto", "lang_eo"},
    };
    for (const LanguageFile& row : files)
        if (language_name == std::string_view(row.name)) return row.code;
    return "lang_en";
}

const RuntimeString& get_language_file() {
    // The lambda runs once, so the file code is logged a single time.
    static const RuntimeString code = [] {
        RuntimeString c(language_file_code(get_language_name()));
        log_line("Keki commandline: ", c);
        return c;
    }();
    return code;
}
