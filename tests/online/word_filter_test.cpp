// The word filter over a small list of its own, and the pass over level data texts.
#include <gtest/gtest.h>

#include <string>

#include "online/word_filter.h"

namespace {

constexpr const char* test_list =
    "# test list\n"
    "b[a4@]d\n"
    "cat\n"
    "dog\r\n"
    "s[o0]me word\n"
    "\n";

class WordFilter : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(set_filtered_words(test_list), 4u); }
    static std::string filter(const std::string& text) { return std::string(word_filter(RuntimeString(text)).view()); }
};

TEST_F(WordFilter, MasksListedWholeWordsAndTheSixSigns) {
    struct Case {
        const char* text;
        const char* filtered;
    };
    const Case cases[] = {
        {"hello world", "hello world"},
        {"a #b% @{}\\ z", "a ?b? ???? z"},
        {"bad", "???"},
        {"BaD and B4D", "??? and ???"},
        {"bad,bad. bad", "???,???. ???"},
        {"badly bad1 xbad", "badly bad1 xbad"},  // inside a longer word it stays
        {"catdog", "??????"},                     // listed entries written together
        {"catdogs caterpillar", "catdogs caterpillar"},
        {"s0me word here", "????????? here"},     // an entry spanning two words
        {"some words", "some words"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(filter(c.text), c.filtered) << c.text;
}

TEST_F(WordFilter, MatchesTheLongestEntryWithoutReadingPastTheText) {
    std::string text = "cats";
    EXPECT_EQ(match_filtered_word(text, 0), 3u);
    EXPECT_EQ(match_filtered_word(std::string_view(text).substr(0, 2), 0), 0u);
    EXPECT_EQ(match_filtered_word("b\xe4" "d", 0), 0u);
    EXPECT_EQ(match_filtered_word("x bad", 2), 3u);
}

TEST_F(WordFilter, RefusesEntriesOutsideThreeToTwentyThreePositions) {
    EXPECT_EQ(set_filtered_words("ab\n[ab]cd\nxyz\nabcdefghijklmnopqrstuvwx\n[x\n"), 2u);
    EXPECT_EQ(filter("bcd xyz ab"), "??? ??? ab");
}

TEST_F(WordFilter, TheSameTextTwiceIsFilteredOnce) {
    RuntimeString text("cat dog");
    EXPECT_EQ(word_filter(text), "??? ???");
    set_filtered_words("cow\n");
    // The memo answers without looking at the new list.
    EXPECT_EQ(word_filter(text), "??? ???");
    EXPECT_EQ(filter("cat cow"), "cat ???");
}

TEST_F(WordFilter, LevelDataFiltersTheValuesOfTextKeysInPlace) {
    std::string data =
        "name=bad\n"
        "leveldata=bad cat\n"
        "names=bad\n"
        "data=bad\n"
        "  nam \t=  bad  \r\n"
        "noequals bad\n"
        "author=   \n"
        "=bad\n"
        "difficulty=#1\n"
        "subtitle=bad";
    const std::string expected =
        "name=???\n"
        "leveldata=??? ???\n"
        "names=bad\n"
        "data=bad\n"
        "  nam \t=  ???  \r\n"
        "noequals bad\n"
        "author=   \n"
        "=???\n"
        "difficulty=?1\n"
        "subtitle=???";
    filter_level_data_text(data.data(), data.size());
    EXPECT_EQ(data, expected);
}

TEST_F(WordFilter, LevelDataEndsAtANulByte) {
    std::string data("name=cat\0name=cat\n", 18);
    filter_level_data_text(data.data(), data.size());
    EXPECT_EQ(data, std::string("name=???\0name=cat\n", 18));
}

}  // namespace
