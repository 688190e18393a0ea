// The dispatchers make exactly the event table's calls, in its order, behind its gates; the
// button-press rows act by menu and button name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/constants/string_constants.h"
#include "support/frame_harness.h"

namespace {

// Collects the indexes of the event-table rows whose dispatcher name equals the one given, in
// table order. With with_gates_open false it keeps only the rows whose gate string is empty (first
// byte zero), which are the rows that run whatever the groups hold.
std::vector<int32_t> rows_of(const char* dispatcher, bool with_gates_open = true) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < frame_event_row_count; ++i) {
        const FrameEventRow& r = frame_event_rows[i];
        if (std::string(r.dispatcher) == dispatcher && (with_gates_open || r.gate[0] == 0)) out.push_back(i);
    }
    return out;
}

// Each row whose kind is "step" is left out of the count, so step rows sit in the table without
// adding to the call totals checked below.
int calls_in(const std::vector<int32_t>& rows) {
    int n = 0;
    for (int32_t r : rows) n += std::string(frame_event_rows[r].kind) != "step";
    return n;
}

// Sets all three group bytes to the one value: 1 opens every gated run of the tick, and 0 closes
// them so only the ungated rows run.
void open_gates(Frames& f, uint8_t open) { f.group_ingame = f.group_title = f.group_editor = open; }

// The tick rows behind the gates the frame's groups open.
std::vector<int32_t> tick_rows_for(const Frames& f) {
    std::vector<int32_t> out;
    for (int32_t r : rows_of("tick")) {
        // A row with an empty gate always belongs. An "ingame", "title" or "editor" row belongs
        // only while its group byte is nonzero, and a gate with any other name is never taken.
        std::string gate = frame_event_rows[r].gate;
        if (gate.empty() || (gate == "ingame" && f.group_ingame) || (gate == "title" && f.group_title) ||
            (gate == "editor" && f.group_editor))
            out.push_back(r);
    }
    return out;
}

TEST(Dispatch, TheTableStatesItsTotalsBesideTheOutlines) {
    // The outline of the tick gives 2,013 calls; the events' own descriptions give one fewer in
    // run 38 and in run 43, and two fewer in run 50 (whose five last events run in the tail).
    EXPECT_EQ(calls_in(rows_of("tick")), 2013 - 1 - 1 - 2);
    // The input and start dispatchers have no gated rows to subtract, so their totals are the
    // plain call counts.
    EXPECT_EQ(calls_in(rows_of("input")), 37);
    EXPECT_EQ(calls_in(rows_of("start")), 40);
    // Comparing whole maps fails on a wrong count, on a missing block and on an extra block number
    // alike.
    std::map<int32_t, int> per_block;
    for (int32_t i = 0; i < button_event_row_count; ++i) ++per_block[button_event_rows[i].block];
    EXPECT_EQ(per_block, (std::map<int32_t, int>{{1, 2}, {2, 36}, {3, 62}, {4, 283}, {5, 48}}));
    // Sums the stated counts of the "sheet" sections. Runs 38, 43 and 50 must each carry a note,
    // and the sum must be 1882 - 4 = 1878, the same four fewer calls as the tick.
    int sheet = 0;
    for (int32_t s = 0; s < frame_section_count; ++s) {
        const FrameSectionCount& c = frame_section_counts[s];
        if (std::string(c.section) != "sheet") continue;
        sheet += c.stated;
        if (c.run == 38 || c.run == 43 || c.run == 50) {
            EXPECT_NE(std::string(c.note), "") << c.run;
        }
    }
    EXPECT_EQ(sheet, 1882 - 4);
}

TEST(Dispatch, OneUpdateMakesTheTableCallsInOrder) {
    FrameHarness h;
    h.tick();  // the first update: set-up and start-of-frame events, then the tick, no input events
    // The first update runs every start row and then the tick rows behind the gates the set-up
    // opened, with no input rows before them.
    std::vector<int32_t> first = rows_of("start");
    for (int32_t r : tick_rows_for(h.frame())) first.push_back(r);
    EXPECT_EQ(h.rows, first);

    // With every gate open, the second update runs all input rows and then every tick row, gated
    // or not.
    open_gates(h.frame(), 1);
    h.clear_records();
    h.tick();
    std::vector<int32_t> later = rows_of("input");
    for (int32_t r : rows_of("tick")) later.push_back(r);
    EXPECT_EQ(h.rows, later);
    // Counting by name, not by row, shows that the one event name is reached from two distinct
    // rows.
    int movehelp = 0;
    for (const std::string& name : h.row_names()) movehelp += name == "intro_movehelp_hide";
    EXPECT_EQ(movehelp, 2) << "the sheet holds the event twice";
}

TEST(Dispatch, ClosedGatesSkipTheirRuns) {
    FrameHarness h;
    h.tick();
    struct Case {
        uint8_t ingame, title, editor;
    };
    // Covers all groups closed and each group open alone. The expectation is rebuilt from the
    // frame's current groups each time, so only the gated rows change between cases.
    for (Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        h.frame().group_ingame = c.ingame;
        h.frame().group_title = c.title;
        h.frame().group_editor = c.editor;
        h.clear_records();
        h.tick();
        std::vector<int32_t> expected = rows_of("input");
        for (int32_t r : tick_rows_for(h.frame())) expected.push_back(r);
        EXPECT_EQ(h.rows, expected) << int(c.ingame) << int(c.title) << int(c.editor);
    }
}

// A global, because the hook lambda below captures nothing and reads the row it waits for through
// this value.
int32_t first_tick_row = -1;

TEST(Dispatch, APendingFrameChangeRunsTheInputEventsAgainAtTheEnd) {
    FrameHarness h;
    h.tick();
    // With the gates closed the tick runs only its ungated rows, which is why the expectation uses
    // rows_of("tick", false).
    open_gates(h.frame(), 0);
    first_tick_row = rows_of("tick")[0];
    // The hook records each row itself. When it reaches the first tick row it sets a pending frame
    // change, and the update then ends by running the input rows a second time.
    frame_row_hook = [](int32_t row) {
        current_harness()->rows.push_back(row);
        if (row == first_tick_row) frames.pending_frame = 0;
    };
    h.clear_records();
    h.tick();
    std::vector<int32_t> expected = rows_of("input");
    for (int32_t r : rows_of("tick", false)) expected.push_back(r);
    for (int32_t r : rows_of("input")) expected.push_back(r);
    EXPECT_EQ(h.rows, expected);
}

TEST(Dispatch, ButtonRowsActByMenuAndButtonName) {
    FrameHarness h;
    h.tick();
    Frames& f = h.frame();
    // Writes the menu name into string 2 of Data_editor, the button name into string 2 of
    // Data_editor_2, and the handled mark into number 7 of Data_editor_2. It closes the ingame and
    // editor groups, sets the title group as given, runs one buttonpress pass, and returns the row
    // names without the four that close every pass.
    auto press = [&](const char* menu, const char* button, uint8_t title, double handled) {
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_str(f.instances_Data_editor_2, 2, RuntimeString(button));
        set_num(f.instances_Data_editor_2, 7, handled);
        f.group_ingame = 0;
        f.group_editor = 0;
        f.group_title = title;
        h.clear_records();
        h.run_script("MF_loop('buttonpress', 1)");
        std::vector<std::string> names = h.row_names();
        // The four "buttonclicked" rows end every pass, whatever the menu.
        EXPECT_GE(names.size(), 4u);
        // Because of the EXPECT_GE above, a pass that records fewer than four rows is reported
        // before the iterator arithmetic is used.
        return std::vector<std::string>(names.begin(), names.end() - 4);
    };
    EXPECT_EQ(press("main", "continue", 1, 0), std::vector<std::string>{"button_main_continue"});
    EXPECT_EQ(press("main", "continue", 0, 0), std::vector<std::string>{}) << "its block's group is off";
    EXPECT_EQ(press("main", "continue", 1, 1), std::vector<std::string>{}) << "the press is already handled";
    EXPECT_EQ(press("Main", "continue", 1, 0), std::vector<std::string>{}) << "names compare byte for byte";
    // One button can have several rows, and they run in table order.
    EXPECT_EQ(press("slots", "return", 1, 0),
              (std::vector<std::string>{"button_slots_return_1", "button_slots_return_2"}));
    // A row for any other button of its menu is reached whatever the button's name.
    EXPECT_EQ(press("m_levelpacks", "packA", 1, 0), std::vector<std::string>{"button_m_levelpacks_any_pack"});
    // The settings row runs with the title group closed, so its block is not behind that group.
    EXPECT_EQ(press("settings", "grid", 0, 0), std::vector<std::string>{"button_settings_grid"});
}

}  // namespace
