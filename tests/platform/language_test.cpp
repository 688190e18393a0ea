/*
 * Tests how a locale code becomes a language name, how that name picks a language file, and how a
 * forced name, the platform's name and the environment combine. language_from_locale folds
 * separators, case and encoding suffixes, and decides pt, zh and es by region. language_file_code
 * maps only exact names that have their own file and sends every other name to "lang_en".
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/language.h"

TEST(Language, LocaleCodesToNames) {
    struct Case {
        const char* code;
        const char* name;
    };
    // Both '-' and '_' separate the parts, and the language part ignores case ("DE-at"). Text
    // after '.' is dropped. The region must match exactly, so "pt-BRX" is Portuguese. Unknown,
    // empty and "C" codes give English.
    const Case cases[] = {
        {"zh-TW", "TChinese"},     {"zh_HK", "TChinese"},    {"zh-Hant-TW", "TChinese"}, {"zh-MO", "TChinese"},
        {"zh-CN", "Chinese"},      {"zh", "Chinese"},        {"es-MX", "Latam"},         {"es_419", "Latam"},
        {"es-ES", "Spanish"},      {"pt-BR", "Brazilian"},   {"pt_PT", "Portuguese"},    {"pt-BRX", "Portuguese"},
        {"de_DE.UTF-8", "German"}, {"DE-at", "German"},      {"agq-CM", "Aghem"},        {"gsw", "German"},
        {"nn_NO", "Norwegian"},    {"fil-PH", "Filipino"},   {"zu", "Zulu"},             {"af", "Afrikaans"},
        {"x", "English"},          {"", "English"},          {"C", "English"},           {"xx-YY", "English"},
        {"en_US.UTF-8", "English"}, {"ko-KR", "Korean"},   {"pt_BR.UTF-8", "Brazilian"}, {"zh_TW.Big5", "TChinese"},
        {"es-419-u-nu-latn-x-y", "Latam"},  // only the first 15 characters are read
    };
    for (const Case& c : cases) EXPECT_STREQ(language_from_locale(c.code), c.name) << c.code;
}

TEST(Language, TableIsSortedAndComplete) {
    // 174 keys: the table's 171 and the three decided by region (pt, zh, es).
    EXPECT_EQ(locale_language_count, 171);
    // Strict order also rules out duplicate keys.
    for (int i = 1; i < locale_language_count; i++)
        EXPECT_LT(std::string_view(locale_languages[i - 1].key), std::string_view(locale_languages[i].key));
}

TEST(Language, NamesToLanguageFiles) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Lookup is exact, so "german" and the code "pl" fall back to "lang_en". Latam and TChinese
    // have no file of their own and also give "lang_en".
    const Case cases[] = {
        {"English", "lang_en"},  {"Czech", "lang_ces"},  {"Japanese", "lang_jpn"}, {"Brazilian", "lang_ptbr"},
        {"Chinese", "lang_zhcn"}, {"Esperanto", "lang_eo"}, {"Polish", "lang_pl"},  {"Latam", "lang_en"},
        {"TChinese", "lang_en"}, {"german", "lang_en"},   {"pl", "lang_en"},        {"", "lang_en"},
    };
    for (const Case& c : cases) EXPECT_STREQ(language_file_code(c.name), c.file) << c.name;
}

// A forced value wins when it is non-empty. It is taken as a name, not a locale code, so "pl"
// yields "lang_en". An empty or null value leaves the platform's name.
TEST(Language, ForcedNameWinsOverThePlatform) {
    RuntimeString platform("German");
    EXPECT_EQ(choose_language_name("Polish", platform).view(), "Polish");
    EXPECT_STREQ(language_file_code(choose_language_name("Polish", platform)), "lang_pl");
    EXPECT_STREQ(language_file_code(choose_language_name("pl", platform)), "lang_en");
    EXPECT_EQ(choose_language_name("", platform).view(), "German");
    EXPECT_EQ(choose_language_name(nullptr, platform).view(), "German");
}

TEST(Language, SystemLocaleFromTheEnvironment) {
    // The other variables are cleared so that LANG alone is left to decide. These calls change the
    // environment for the rest of the process.
    unsetenv("BRINDLE_FORCE_LANGUAGE");
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "pt_BR.UTF-8", 1);
    EXPECT_STREQ(language_from_locale(system_locale_code().c_str()), "Brazilian");
    EXPECT_EQ(get_system_language().view(), "Brazilian");
    EXPECT_EQ(get_language_name().view(), "Brazilian");
    EXPECT_EQ(get_language_file().view(), "lang_ptbr");
}
