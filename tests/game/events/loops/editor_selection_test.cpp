// The editor's selection loops: the ring of outline pieces round a selection (each piece by its
// place, several in a cell of a selection one cell wide or high), rebuilt after a change, the
// one-row selection of the scripts' automatic pick, and forgetting the selection.
#include "../in_game_test.h"

#include <map>
#include <string>

#include "objects/data_objects.h"

namespace {

class EditorSelectionLoops : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
    }
    void size(double w, double h) {
        set_num(f.instances_Data_editor_4, 19, w);
        set_num(f.instances_Data_editor_4, 20, h);
    }
    // The live pieces by cell "i,j", each cell's piece numbers in the order made; the frame each
    // shows is its number.
    std::map<std::string, std::string> ring() {
        std::map<std::string, std::string> cells;
        each_instance(f.instances_Editor_selection, [&](FrameObject* o) {
            if (destroyed(o)) return;
            EXPECT_EQ(static_cast<Active*>(o)->get_frame(), num(o, 0));
            cells[std::to_string(int(num(o, 3))) + "," + std::to_string(int(num(o, 4)))] +=
                std::to_string(int(num(o, 0)));
        });
        // Each cell's pieces were made newest last; the walk above visits them newest first.
        for (auto& [cell, pieces] : cells) pieces = std::string(pieces.rbegin(), pieces.rend());
        return cells;
    }
};

TEST_F(EditorSelectionLoops, TheRingHasAPieceForEachPlaceOfTheOutline) {
    using Ring = std::map<std::string, std::string>;
    struct Case {
        double w, h;
        Ring pieces;
    };
    const Case cases[] = {
        {3, 3, {{"0,0", "0"}, {"1,0", "1"}, {"2,0", "2"}, {"0,1", "3"}, {"2,1", "4"}, {"0,2", "5"}, {"1,2", "6"}, {"2,2", "7"}}},
        {1, 3, {{"0,0", "02"}, {"0,1", "34"}, {"0,2", "57"}}},
        {2, 1, {{"0,0", "05"}, {"1,0", "27"}}},
        {1, 1, {{"0,0", "0257"}}},
        {2.9, 2, {{"0,0", "0"}, {"1,0", "1"}, {"0,1", "5"}, {"1,1", "6"}}},  // 2 columns; none is the last (1.9)
        {0, 3, {}},
    };
    make("Editor_selection");  // a piece of the last ring
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        size(c.w, c.h);
        f.run_loop<Loop::recreaterect>(1);
        EXPECT_EQ(ring(), c.pieces);
    }
}

TEST_F(EditorSelectionLoops, TheAutomaticPickSelectsOneRowAsWideAsTheScriptsCount) {
    set_str(f.instances_Data_editor, 0, RuntimeString("wall"));
    set_num(f.instances_Data_editor_4, 17, 4);
    for (const char* width : {"0", "3"}) {
        SCOPED_TRACE(width);
        h.clear_records();
        h.answer("editor_autopick", {"'wall,wall,rock'", width});
        f.run_loop<Loop::createselection>(1);
        EXPECT_EQ(h.calls[0].text(), "editor_autopick(string wall)");
        EXPECT_EQ(comma_parser()->source.view(), "wall,wall,rock");
        const bool made = *width != '0';
        EXPECT_EQ(num(f.instances_Data_editor_2, 13), made ? 4 : 0) << "the select tool";
        EXPECT_EQ(num(f.instances_Data_editor_4, 19), made ? 3 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_4, 20), made ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_4, 21), made ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_4, 17), 4) << "the first corner stays";
        EXPECT_EQ(h.call_count("makeselection"), made ? 1 : 0);
    }
    EXPECT_EQ(h.calls.back().args.back(), "integer 5");
}

TEST_F(EditorSelectionLoops, ForgettingASelectionLeavesAnEmptyOneAlone) {
    struct Case {
        double w, h;
        bool forgotten;
    };
    for (const Case& c : {Case{3, 2, true}, Case{0, 2, false}, Case{3, 0, false}}) {
        set_num(f.instances_Data_editor_4, 17, 5);
        set_num(f.instances_Data_editor_4, 18, 6);
        set_num(f.instances_Data_editor_4, 21, 1);
        size(c.w, c.h);
        f.run_loop<Loop::clearselection>(1);
        EXPECT_EQ(num(f.instances_Data_editor_4, 17), c.forgotten ? -1 : 5) << c.w << " x " << c.h;
        EXPECT_EQ(num(f.instances_Data_editor_4, 18), c.forgotten ? -1 : 6);
        EXPECT_EQ(num(f.instances_Data_editor_4, 19), c.forgotten ? 0 : c.w);
        EXPECT_EQ(num(f.instances_Data_editor_4, 21), c.forgotten ? 0 : 1);
    }
}

}  // namespace
