#pragma once
// The user-interface language and the language file that follows from it.
#include <string_view>

#include "runtime/runtime_string.h"

// The system's language as an English name ("German", "Brazilian"), from the process locale:
// the first of SDL's preferred locales, else $LANG. "English" when unknown. Computed once.
const RuntimeString& get_system_language();

// A locale code ("de-DE", "zh_Hant_TW", "pt_BR.UTF-8") to its English language name.
const char* language_from_locale(const char* code);

// "BRINDLE_FORCE_LANGUAGE" when it is set and not empty (a name such as "German"), else the
// language of the platform-services backend. Computed once.
const RuntimeString& get_language_name();

// The language file code for get_language_name ("lang_de"); computed once and logged as
// "Keki commandline: " + code.
const RuntimeString& get_language_file();

// The uncached steps behind the getters above.
RuntimeString system_locale_code();  // "" when the process has none
RuntimeString choose_language_name(const char* forced, const RuntimeString& platform_language);
const char* language_file_code(std::string_view language_name);

// The locale table: language keys ("de", "agq") with their English names, sorted by key.
struct LocaleLanguage {
    const char* key;
    const char* name;
};
extern const LocaleLanguage locale_languages[];
extern const int locale_language_count;
