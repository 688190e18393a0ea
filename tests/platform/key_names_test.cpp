/*
 * Tests the two-way mapping between integer key codes and display names. key_name turns a code
 * into its name, or into "K " plus the decimal code when the code has none. key_code_from_name
 * turns an exact name back into a code, or gives -1. The fallback text lives in one buffer that
 * each call rewrites.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/key_names.h"

TEST(KeyNames, CodeToName) {
    struct Case { int code; const char* name; };
    const Case cases[] = {
        {13, "Return"}, {0x40000058, "Return"}, {0x400000E2, "Alt Left"}, {39, "#"}, {96, "`"}, {97, "A"},
        {122, "Z"}, {48, "0"}, {1, "Mouse Left"}, {5, "Mouse X2"}, {92, "\\"}, {0x40000039, "Capslock"},
        {0x40000045, "F12"}, {0x40000068, "F13"}, {0x40000073, "F24"}, {0x4000004E, "Page down"},
        {0x40000062, "0 numeric"}, {0x40000059, "1 numeric"}, {0x400000DC, ". numeric"}, {0x4000009C, "Clear"},
        {0x400000E7, "Right Window"}, {0x4000004F, "Right"}, {0x40000050, "Left"}, {0x40000051, "Down"},
        {0x40000052, "Up"},
        // Codes without a name.
        {35, "K 35"}, {0, "K 0"}, {-1, "K -1"}, {0x4000004C, "K 1073741900"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_name(c.code).view(), c.name) << c.code;
}

TEST(KeyNames, NameToCode) {
    struct Case { const char* name; int code; };
    // Matching is exact in case and spacing. "Alt" and "'" are alternate spellings whose codes
    // read back as "Alt Left" and "`". Fallback text such as "K 35" is not read back.
    const Case cases[] = {
        {"Return", 13}, {"Alt", 0x400000E2}, {"Alt Left", 0x400000E2}, {"Control", 0x400000E0},
        {"Shift", 0x400000E1}, {"'", 96}, {"`", 96}, {"#", 39}, {"A", 97}, {"Mouse Middle", 2},
        {"+ numeric", 0x40000057}, {"Scrollock", 0x40000047},
        {"a", -1}, {"return", -1}, {"", -1}, {"Invalid", -1}, {"K 35", -1}, {"Return ", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(key_code_from_name(c.name), c.code) << c.name;
}

TEST(KeyNames, EveryNamedCodeReadsBackToItsName) {
    // The table: 121 codes with 120 names (keypad Enter shares "Return").
    std::set<std::string> names;
    int codes = 0;
    auto check = [&](int code) {
        const RuntimeString& name = key_name(code);
        // Fallback names are recognised by their "K " prefix, so only named codes are counted.
        if (name.view().substr(0, 2) == "K ") return;
        ++codes;
        names.insert(name.str());
        // The test compares names rather than codes because 0x40000058 and 13 share "Return".
        // Reading that name back gives 13, whose name is still "Return".
        EXPECT_EQ(key_name(key_code_from_name(name)), name) << code;
    };
    // Every named code must lie in one of these two ranges for the count of 121 to hold.
    for (int code = -1; code < 256; ++code) check(code);
    for (int code = 0x40000000; code < 0x40000200; ++code) check(code);
    EXPECT_EQ(codes, 121);
    EXPECT_EQ(names.size(), 120u);
}

TEST(KeyNames, TheUnnamedTextIsOverwrittenByTheNextCall) {
    const RuntimeString& first = key_name(35);
    // Copying before the next call keeps "K 35". The reference still points into the shared
    // buffer, so after key_name(36) it reads "K 36".
    RuntimeString kept = first;
    key_name(36);
    EXPECT_EQ(kept.view(), "K 35");
    EXPECT_EQ(first.view(), "K 36");
}
