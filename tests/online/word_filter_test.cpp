// The word filter over the compiled-in list, and the pass over level data texts. The cases use
// the list's milder entries: crap, crappy, damn, piss, "piss off" and their look-alike spellings.
#include <gtest/gtest.h>

#include <string>

#include "online/word_filter.h"

namespace {

std::string filter(const std::string& text) { return std::string(word_filter(RuntimeString(text)).view()); }

TEST(WordFilter, TheListIsCompiledIn) { EXPECT_EQ(filtered_word_count, 469u); }

TEST(WordFilter, MasksListedWholeWordsAndTheSixSigns) {
    struct Case {
        const char* text;
        const char* filtered;
    };
    const Case cases[] = {
        {"hello world", "hello world"},
        {"a #b% @{}\\ z", "a ?b? ???? z"},
        {"crap", "????"},
        {"CRAP and CrAp", "???? and ????"},
        {"cr4p, d4mn. p1ss p!ss", "????, ????. ???? ????"},  // look-alike spellings
        {"crap! (damn)", "????" "! (????" ")"},  // split where "??" and a sign would read as a trigraph
        {"crapola scrap crap1 damnation", "crapola scrap crap1 damnation"},  // inside a longer word it stays
        {"crapdamn", "????????"},                                             // listed entries written together
        {"crapdamnation", "crapdamnation"},                                  // ... with an unlisted rest
        {"piss off now", "???????? now"},                                     // an entry spanning two words
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(filter(c.text), c.filtered) << c.text;
}

TEST(WordFilter, MatchesTheLongestEntryWithoutReadingPastTheText) {
    std::string text = "crappy";
    EXPECT_EQ(match_filtered_word(text, 0), 6u);
    EXPECT_EQ(match_filtered_word(std::string_view(text).substr(0, 3), 0), 0u);
    EXPECT_EQ(match_filtered_word(std::string_view(text).substr(0, 5), 0), 4u);
    EXPECT_EQ(match_filtered_word("cr\xe4p", 0), 0u);
    EXPECT_EQ(match_filtered_word("x crap", 2), 4u);
    EXPECT_EQ(match_filtered_word("crap", 4), 0u);
}

// The memo answers a repeated text; a different text in between is filtered anew.
TEST(WordFilter, RepeatedAndAlternatingTextsGiveTheirOwnResults) {
    RuntimeString a("crap #1"), b("fine #2");
    EXPECT_EQ(word_filter(a), "???? ?1");
    EXPECT_EQ(word_filter(a), "???? ?1");
    EXPECT_EQ(word_filter(b), "fine ?2");
    EXPECT_EQ(word_filter(a), "???? ?1");
}

TEST(WordFilter, LevelDataFiltersTheValuesOfTextKeysInPlace) {
    std::string data =
        "name=crap\n"
        "leveldata=crap damn\n"
        "names=crap\n"
        "data=crap\n"
        "  nam \t=  crap  \r\n"
        "noequals crap\n"
        "author=   \n"
        "=crap\n"
        "difficulty=#1\n"
        "subtitle=crap";
    const std::string expected =
        "name=????\n"
        "leveldata=???? ????\n"
        "names=crap\n"
        "data=crap\n"
        "  nam \t=  ????  \r\n"
        "noequals crap\n"
        "author=   \n"
        "=????\n"
        "difficulty=?1\n"
        "subtitle=????";
    filter_level_data_text(data.data(), data.size());
    EXPECT_EQ(data, expected);
}

TEST(WordFilter, LevelDataEndsAtANulByte) {
    std::string data("name=crap\0name=crap\n", 20);
    filter_level_data_text(data.data(), data.size());
    EXPECT_EQ(data, std::string("name=????\0name=crap\n", 20));
}

}  // namespace
