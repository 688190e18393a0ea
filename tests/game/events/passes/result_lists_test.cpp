// The result passes, run the way the listing script functions run them: inside a script
// function that opens a result table, selects instances and runs the pass over them.
#include <algorithm>
#include <functional>

#include "game/events/in_game_test.h"
#include "script/lua_callbacks.h"

namespace {

// Body run whenever the scripts call test_list; each call of list replaces it.
std::function<void()> listing;
// A plain function, so that it can serve as the template argument of script_function_wrapper.
void run_listing() { listing(); }

class ResultPasses : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        // Makes test_list callable from the scripts for the length of each test.
        register_lua_function(RuntimeString("test_list"), script_function_wrapper<&run_listing>);
    }
    void TearDown() override {
        // Removes the script global and drops the lambda, so that nothing captured by reference
        // outlives the test.
        h.run_script("test_list = nil");
        listing = nullptr;
        InGameTest<>::TearDown();
    }
    // A listing over every instance of the lists, through the pass; the instances of its one
    // table result, in order.
    std::vector<FrameObject*> list(const std::string& call, std::vector<InstanceList*> lists, FrameObject*& slot,
                                   void (Frames::*pass)()) {
        // lists and pass are copied, while slot and the fixture are captured by reference. This
        // holds because h.results runs the listing before list returns.
        listing = [&, lists, pass] {
            begin_lua_result_table();
            for (InstanceList* l : lists) {
                select_all(l);
                run_pass(*l, slot, pass);
            }
            end_lua_result_table();
        };
        // The one expected result is a "table {...}" text; anything else leaves found empty after
        // the size check has failed.
        Strings r = h.results(call);
        std::vector<FrameObject*> found;
        EXPECT_EQ(r.size(), 1u) << call;
        if (r.empty() || r[0].rfind("table {", 0) != 0) return found;
        std::string items = r[0].substr(7);
        // Each step finds the next "number " entry and skips past its prefix; stod reads the
        // number that follows and stops at the next comma.
        for (size_t at = 0; (at = items.find("number ", at)) != std::string::npos; at += 7)
            found.push_back(object_from_fixed(std::stod(items.substr(at + 7))));
        return found;
    }
    using Found = std::vector<FrameObject*>;
};

// Only an exact, case-sensitive name selects instances, and the empty name selects all of them.
// "object01" is a prefix and "OBJECT013" differs in case, so both find nothing. A missing argument
// gives a "string expected" error.
TEST_F(ResultPasses, NamedInstancesAreThoseOfTheNameOrAllForTheEmptyName) {
    FrameObject* a = make("object012");
    FrameObject* b = make("object012");
    FrameObject* c = make("object013");
    std::vector<InstanceList*> lists{&f.instances_object012, &f.instances_object013};
    auto named = [&](const std::string& call) { return list(call, lists, f.push_named_instances_slot, &Frames::push_named_instances); };
    EXPECT_EQ(named("test_list('')"), (Found{b, a, c}));  // newest first within a list
    EXPECT_EQ(named("test_list('object012')"), (Found{b, a}));
    EXPECT_EQ(named("test_list('object01')"), Found{});
    EXPECT_EQ(named("test_list('OBJECT013')"), Found{});
    EXPECT_NE(h.results("test_list()")[0].find("string expected"), std::string::npos);
}

// The current pass pushes every instance whatever group_ingame is, while the unit and level-unit
// passes push nothing once group_ingame is 0.
TEST_F(ResultPasses, EveryInstanceOrOnlyInGame) {
    FrameObject* a = make("object012");
    FrameObject* b = make("object012");
    std::vector<InstanceList*> lists{&f.instances_object012};
    EXPECT_EQ(list("test_list()", lists, f.push_current_fixed_slot, &Frames::push_current_fixed), (Found{b, a}));
    EXPECT_EQ(list("test_list()", lists, f.push_button_fixed_slot, &Frames::push_button_fixed), (Found{b, a}));
    EXPECT_EQ(list("test_list()", lists, f.push_unit_fixed_slot, &Frames::push_unit_fixed), (Found{b, a}));
    EXPECT_EQ(list("test_list()", lists, f.push_level_unit_fixed_slot, &Frames::push_level_unit_fixed), (Found{b, a}));
    f.group_ingame = 0;
    EXPECT_EQ(list("test_list()", lists, f.push_current_fixed_slot, &Frames::push_current_fixed), (Found{b, a}));
    EXPECT_EQ(list("test_list()", lists, f.push_unit_fixed_slot, &Frames::push_unit_fixed), Found{});
    EXPECT_EQ(list("test_list()", lists, f.push_level_unit_fixed_slot, &Frames::push_level_unit_fixed), Found{});
}

// Only names that end in "_edge" are left out; "edge" alone is too short to end in it and is kept,
// as is the button.
TEST_F(ResultPasses, FramePiecesAreLeftOutByTheirNamesEnding) {
    FrameObject* piece = make("Editor_button_dr_edge");
    FrameObject* edge = make("edge");  // a name too short to end in "_edge"
    FrameObject* button = make("Editor_editorbutton");
    std::vector<InstanceList*> lists{&f.instances_Editor_button_dr_edge, &f.instances_edge, &f.instances_Editor_editorbutton};
    Found found = list("test_list()", lists, f.push_fixed_unless_edge_slot, &Frames::push_fixed_unless_edge);
    EXPECT_EQ(std::count(found.begin(), found.end(), piece), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), edge), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), button), 1);
}

}  // namespace
