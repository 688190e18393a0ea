#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "objects/object_names.h"
#include "runtime/fixed_value.h"
#include "support/runtime_fixture.h"

namespace {

// 365 names shaped like the game's: sprite slots, words, editor and system objects, with the
// long shared prefixes that make a weak hash collide.
std::vector<RuntimeString> game_like_names() {
    std::vector<RuntimeString> names;
    for (int i = 0; i < 156; ++i) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "object%03d", i);
        names.emplace_back(buffer);
    }
    for (int i = 0; i < 150; ++i) names.emplace_back("text_word" + std::to_string(i));
    for (int i = 0; i < 50; ++i) names.emplace_back("String Parser - variant " + std::to_string(i));
    for (const char* name : {"Tile Map", "Window Control", "Ini_save", "Ini_map", "Keki Extension",
                             "Editor_naming", "VersionString", "Array", "Steamworks"})
        names.emplace_back(name);
    return names;
}

TEST(ObjectNameLookup, EveryNameFindsItsOwnIndexWhateverItsCase) {
    std::vector<RuntimeString> names = game_like_names();
    ASSERT_EQ(names.size(), 365u);
    std::vector<const RuntimeString*> table;
    for (const RuntimeString& name : names) table.push_back(&name);
    ObjectNameLookup lookup;
    ASSERT_TRUE(lookup.build(table.data(), int(table.size())));
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(lookup.find(names[i].view()), int(i)) << names[i].view();
        std::string upper = names[i].str();
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(lookup.find(upper), int(i)) << upper;
    }
    for (const char* miss : {"", "Til", "Tile Ma", "Tile Map ", "object156", "text_word", "obje\xC3\xA7t001"})
        EXPECT_EQ(lookup.find(miss), -1) << miss;
}

TEST(ObjectNameLookup, RefusesNamesThatDifferOnlyInCase) {
    RuntimeString a("Ini_save"), b("INI_SAVE");
    const RuntimeString* table[] = {&a, &b};
    ObjectNameLookup lookup;
    EXPECT_FALSE(lookup.build(table, 2));
    EXPECT_EQ(lookup.find("Ini_save"), -1);
}

FrameObject* create_first(int32_t x, int32_t y) { return TestObject::create(x, y, 2); }
FrameObject* create_middle(int32_t x, int32_t y) { return TestObject::create(x, y, 102); }
FrameObject* create_last(int32_t x, int32_t y) { return TestObject::create(x, y, 366); }

TEST(CreationByName, NamesGiveTheCreateFunctionOfTheirTypeId) {
    static std::vector<RuntimeString> names = game_like_names();  // must outlive the lookup
    static std::vector<const RuntimeString*> table;
    for (const RuntimeString& name : names) table.push_back(&name);
    EXPECT_EQ(lookup_create_function("object000"), nullptr) << "no names yet";
    set_object_names(table.data());
    object_create_table[0] = create_first;
    object_create_table[100] = create_middle;
    object_create_table[364] = create_last;
    EXPECT_EQ(lookup_create_function(names[0]), create_first);
    EXPECT_EQ(lookup_create_function("OBJECT100"), create_middle);
    EXPECT_EQ(lookup_create_function("steamworks"), create_last);
    for (const char* miss : {"", "Arr", "object 100", "Steamworks2", "Editor_namin"})
        EXPECT_EQ(lookup_create_function(miss), nullptr) << miss;
    for (int i : {0, 100, 364}) object_create_table[i] = nullptr;
}

TEST(CreationByName, FixedObjectNameNamesOnlyLiveInstances) {
    RuntimeString name("Ini_save");
    TestObject* instance = TestObject::create(0, 0, 68);
    instance->name = &name;
    double handle = object_to_fixed(instance);
    EXPECT_EQ(fixed_object_name(handle), &name);
    EXPECT_EQ(fixed_object_name(0.0), nullptr);
    EXPECT_EQ(fixed_object_name(std::ldexp(1.0, 700)), nullptr);
    instance->dispose();
    EXPECT_EQ(fixed_object_name(handle), nullptr);
}

TEST(RuntimeClasses, TypesOutsideTheTableAreActives) {
    struct Case {
        int32_t type_id;
        RuntimeClass expected;
    };
    for (Case c : {Case{2, RuntimeClass::TileMap}, Case{3, RuntimeClass::Active}, Case{262, RuntimeClass::INI},
                   Case{310, RuntimeClass::KekiObject}, Case{366, RuntimeClass::Active}})
        EXPECT_EQ(runtime_class_of(c.type_id), c.expected) << c.type_id;
}

}  // namespace
