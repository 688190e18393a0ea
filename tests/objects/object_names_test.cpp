/*
 * Tests how object names and type ids lead to objects. lookup_create_function finds a create
 * function by name without regard to case, and fixed_object_name gives a name back from a handle
 * only while its instance lives. ObjectNameLookup refuses a table whose names differ only in case,
 * and runtime_class_of sorts type ids into classes. The first test fills the shared
 * object_create_table with distinct fakes and empties it again at the end, so later tests do not
 * see them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/constants/string_constant_index.h"
#include "game/objects/create_by_name.h"
#include "objects/object_names.h"
#include "runtime/fixed_value.h"
#include "support/runtime_fixture.h"

namespace {

// The game's object names in type-id order.
std::vector<std::string_view> object_names() {
    // Constants from the object_names file in index order, so position i is type id i.
    std::vector<std::string_view> names;
    for (const StringConstantEntry& entry : string_constant_index())
        if (entry.file == ConstantFile::object_names) names.push_back(entry.constant->view());
    return names;
}

// A distinct create function for every type, to see which one a lookup gives.
template <int Index>
FrameObject* fake_create(int32_t, int32_t) {
    // Only its address matters: each Index instantiates a different function.
    return nullptr;
}
template <int... Index>
void fill_create_table(std::integer_sequence<int, Index...>) {
    ((object_create_table[Index] = fake_create<Index>), ...);
}

TEST(CreationByName, EveryObjectNameGivesItsOwnCreateFunction) {
    fill_create_table(std::make_integer_sequence<int, object_type_count>());
    std::vector<std::string_view> names = object_names();
    // The game defines 365 object names.
    ASSERT_EQ(names.size(), 365u);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(lookup_create_function(RuntimeString(names[i])), object_create_table[i]) << names[i];
        std::string other_case(names[i]);
        // Swaps the case of each ASCII letter; for example "Ini" becomes "iNI".
        for (char& c : other_case) c = char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
        EXPECT_EQ(lookup_create_function(RuntimeString(other_case)), object_create_table[i]) << other_case;
    }
    // Empty names, prefixes, a trailing space, a non-ASCII byte and unknown names all give null.
    for (const char* miss : {"", "a", "Arr", "Tile Ma", "Tile Map ", "object999", "Tile\xE4Map", "Steamworks2"})
        EXPECT_EQ(lookup_create_function(miss), nullptr) << miss;
    // Empties the shared table so later tests see no fakes.
    for (auto& entry : object_create_table) entry = nullptr;
}

TEST(CreationByName, FixedObjectNameNamesOnlyLiveInstances) {
    RuntimeString name("Ini_save");
    TestObject* instance = TestObject::create(0, 0, 68);
    instance->name = &name;
    double handle = object_to_fixed(instance);
    EXPECT_EQ(fixed_object_name(handle), &name);
    EXPECT_EQ(fixed_object_name(0.0), nullptr);
    // 2 to the 700th decodes to no live object, like 0.
    EXPECT_EQ(fixed_object_name(std::ldexp(1.0, 700)), nullptr);
    instance->dispose();
    // The same handle names nothing once the instance is disposed.
    EXPECT_EQ(fixed_object_name(handle), nullptr);
}

TEST(ObjectNameLookup, RefusesNamesThatDifferOnlyInCase) {
    RuntimeString a("Ini_save"), b("INI_SAVE");
    const RuntimeString* table[] = {&a, &b};
    ObjectNameLookup lookup;
    // build fails on names differing only in case, and find then matches nothing.
    EXPECT_FALSE(lookup.build(table, 2));
    EXPECT_EQ(lookup.find("Ini_save"), -1);
}

TEST(RuntimeClasses, TypesOutsideTheTableAreActives) {
    struct Case {
        int32_t type_id;
        RuntimeClass expected;
    };
    // Ids beyond the table, such as 366, fall back to Active.
    for (Case c : {Case{2, RuntimeClass::TileMap}, Case{3, RuntimeClass::Active}, Case{262, RuntimeClass::INI},
                   Case{310, RuntimeClass::KekiObject}, Case{366, RuntimeClass::Active}})
        EXPECT_EQ(runtime_class_of(c.type_id), c.expected) << c.type_id;
}

}  // namespace
