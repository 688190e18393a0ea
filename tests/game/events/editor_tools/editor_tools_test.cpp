// The editor's tools driven with the mouse and keys on a small level: strokes, rectangles, the
// fill, a selection moved and rotated, and the undo step of a stroke. The game's scripts, which
// own the level's tiles, are stood in for by a script that keeps one tile plane: each test compares
// that plane with the picture the tool should leave.
#include <SDL.h>

#include <string>

#include "support/stdout_capture.h"

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface_test.h"
#include "objects/active.h"
#include "objects/tile_map.h"

namespace {

// A 12 x 8 level. The stand-in scripts keep its tiles as one letter per cell ('.' empty): placing
// writes the object's first letter, the line script walks the pen cell by cell, the fill fills the
// empty cells reachable from a cell, and the selection is copied and pasted as letters.
constexpr const char* level_scripts = R"(
W, H = 12, 8
plane = {}
for i = 0, W * H - 1 do plane[i] = '.' end
undo_steps = 0
impl, counts = {}, {}
function put(x, y, v) if x >= 0 and y >= 0 and x < W and y < H then plane[y * W + x] = v end end
function get(x, y) return plane[y * W + x] end
function rows()
  local out = {}
  for y = 0, H - 1 do
    local r = {}
    for x = 0, W - 1 do r[#r + 1] = plane[y * W + x] end
    out[#out + 1] = table.concat(r)
  end
  return table.concat(out, '/')
end
function impl.placetile(name, x, y) put(x, y, string.sub(name, 1, 1)) end
function impl.removetile(unit, x, y) put(x, y, '.') end
function impl.placetile_table(name, cells)
  for _, c in ipairs(cells) do put(c[1], c[2], string.sub(name, 1, 1)) end
end
function impl.updateundo_editor() undo_steps = undo_steps + 1 end
function impl.editor_drawline(px, py, cx, cy, lx, ly)
  local x, y = math.floor(px), math.floor(py)
  return x == cx and y == cy, x ~= lx or y ~= ly, x, y
end
function impl.flood_fill(name, x, y, layer, dir, preview)
  last_fill_preview = preview == true
  last_fill_cell = x .. ',' .. y
  if preview then return end
  local todo = {{x, y}}
  while #todo > 0 do
    local c = table.remove(todo)
    local cx, cy = c[1], c[2]
    if cx > 0 and cy > 0 and cx < W - 1 and cy < H - 1 and get(cx, cy) == '.' then
      put(cx, cy, string.sub(name, 1, 1))
      todo[#todo + 1] = {cx + 1, cy}; todo[#todo + 1] = {cx - 1, cy}
      todo[#todo + 1] = {cx, cy + 1}; todo[#todo + 1] = {cx, cy - 1}
    end
  end
end
copy = nil
function impl.editor_setselectionrect(l, t, w, h)
  copy = {w = w, h = h}
  for j = 0, h - 1 do for i = 0, w - 1 do copy[j * w + i] = get(l + i, t + j) end end
end
function impl.editor_selectionrect_place(rx, ry)
  for j = 0, copy.h - 1 do for i = 0, copy.w - 1 do
    put(rx - copy.w + 1 + i, ry - copy.h + 1 + j, copy[j * copy.w + i])
  end end
end
function impl.editor_rotateselection(way)
  local r = {w = copy.h, h = copy.w}
  for j = 0, copy.h - 1 do for i = 0, copy.w - 1 do
    r[i * r.w + (copy.h - 1 - j)] = copy[j * copy.w + i]
  end end
  copy = r
end
)";

class EditorTools : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        h.set_focus(true);
        set_str(f.instances_Data_editor, 2, str_editor);
        set_num(f.instances_Data_general, 2, 5);
        set_num(f.instances_Data_general, 9, 24);
        set_num(f.instances_Data_general, 10, 12);
        set_num(f.instances_Data_general, 12, 8);
        set_num(f.instances_Data_sprite, 2, 1);
        set_num(f.instances_Data_general_2, 12, 1);
        set_num(f.instances_Data_editor_4, 17, -1);
        set_num(f.instances_Data_editor_4, 18, -1);
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString("wall"));
        h.run_script(level_scripts);
        for (const char* name : {"placetile", "removetile", "placetile_table", "updateundo_editor", "editor_drawline",
                                 "flood_fill", "editor_setselectionrect", "editor_selectionrect_place",
                                 "editor_rotateselection"})
            h.define(name, std::string("function(...) counts['") + name + "'] = (counts['" + name +
                               "'] or 0) + 1; return impl['" + name + "'](...) end");
        at(1, 1);
        h.tick();
        h.clear_records();
    }

    // The mouse over a cell: the map cursor goes there on the next tick.
    void at(int x, int y) { mouse_on_cell(h, x, y); }
    void use_tool(double tool) { set_num(f.instances_Data_editor_2, 13, tool); }
    // Holds the place control on the cell for two ticks (the held state shows a tick late).
    void press_on(int x, int y) {
        at(x, y);
        h.press_mouse(1);
        h.tick(2);
    }
    void drag_to(int x, int y) {
        at(x, y);
        h.tick(2);
    }
    void release() {
        h.release_mouse(1);
        h.tick(2);
    }
    // Sets the plane's rows (top first, '/' between rows), or reads them.
    void paint(const std::string& rows) {
        h.run_script("local s = '" + rows + "'; local y = 0; for r in string.gmatch(s, '[^/]+') do "
                     "for x = 1, #r do put(x - 1, y, string.sub(r, x, x)) end; y = y + 1 end");
    }
    std::string plane() { return h.results("rows()").at(0); }
    std::string undo_steps() { return h.results("undo_steps").at(0); }
    // How often the scripts were called by that name.
    int calls(const std::string& name) {
        return std::stoi(h.results("counts['" + name + "'] or 0").at(0).substr(8));
    }
    // The instances of the list not destroyed yet.
    int live(InstanceList& list) {
        int n = 0;
        each_instance(list, [&](FrameObject* o) { n += !destroyed(o); });
        return n;
    }
    int marks() { return live(f.instances_Editor_line_indicator); }
};

// The picture of a 12 x 8 level, row by row.
std::string picture(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) out += (out.empty() ? "" : "/") + std::string(r);
    return "string " + out;
}

TEST_F(EditorTools, HeldButtonPaintsEachCellOnceAndCommitsOneUndoStep) {
    press_on(2, 2);
    drag_to(3, 2);
    drag_to(4, 3);
    EXPECT_EQ(num(f.instances_Data_editor_3, 18), 1) << "pending while the button is held";
    EXPECT_EQ(undo_steps(), "integer 0");
    release();
    EXPECT_EQ(plane(), picture({"............", "............", "..ww........", "....w.......", "............",
                                "............", "............", "............"}));
    EXPECT_EQ(calls("placetile"), 3);
    EXPECT_EQ(undo_steps(), "integer 1") << "one undo step for the whole stroke";
    EXPECT_EQ(num(f.instances_Data_editor_3, 18), 0);

    // With left Ctrl the press belongs to the unit drag: nothing is placed.
    h.press_key(SDLK_LCTRL);
    press_on(6, 6);
    release();
    h.release_key(SDLK_LCTRL);
    EXPECT_EQ(calls("placetile"), 3);
}

TEST_F(EditorTools, LineAndRectangleStrokesMarkTheirCellsAndSendThemOnRelease) {
    struct Case {
        double tool;
        int from_x, from_y, to_x, to_y;
        std::string expected;
        int marks;  // while the stroke runs
    };
    const Case cases[] = {
        {1, 2, 3, 6, 3,
         picture({"............", "............", "............", "..wwwww.....", "............", "............",
                  "............", "............"}),
         5},
        // Rising to the right: the pen's row falls as it goes, through every cell it crosses.
        {1, 2, 5, 8, 2,
         picture({"............", "............", ".......ww...", ".....www....", "...www......", "..ww........",
                  "............", "............"}),
         10},
        // Dragged up and to the left of its anchor: the same rectangle as down and to the right.
        {2, 6, 5, 3, 2,
         picture({"............", "............", "...wwww.....", "...w..w.....", "...w..w.....", "...wwww.....",
                  "............", "............"}),
         12},
        {2, 2, 2, 5, 5,
         picture({"............", "............", "..wwww......", "..w..w......", "..w..w......", "..wwww......",
                  "............", "............"}),
         12},
        {3, 3, 2, 5, 3,
         picture({"............", "............", "...www......", "...www......", "............", "............",
                  "............", "............"}),
         6},
        {3, 4, 2, 4, 4,
         picture({"............", "............", "....w.......", "....w.......", "....w.......", "............",
                  "............", "............"}),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        h.run_script("counts = {}");  // each stroke counts its own calls
        paint("............/............/............/............/............/............/............/............");
        use_tool(c.tool);
        {
            LogEnabledScope logging;
            StdoutCapture capture;
            press_on(c.from_x, c.from_y);
            drag_to(c.to_x, c.to_y);
            log_flush();
            EXPECT_EQ(capture.text().find("did not end the line"), std::string::npos) << "the script's end ends the walk";
        }
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(calls("placetile_table"), 0) << "nothing sent while the stroke runs";
        h.clear_records();
        release();
        EXPECT_EQ(plane(), c.expected);
        EXPECT_EQ(calls("placetile_table"), 1);
        EXPECT_EQ(marks(), 0) << "the marks go once the stroke ends";
        EXPECT_EQ(num(f.instances_Data_editor_2, 14), 0);
    }
}

TEST_F(EditorTools, RectangleMarksSitOnTheirCellsAndSelectBordersGetBoxFrames) {
    use_tool(4);
    press_on(5, 4);
    drag_to(3, 4);  // a 3 x 1 row dragged to the left
    ASSERT_EQ(marks(), 3);
    std::string frames_by_column(3, '?');
    each_instance(f.instances_Editor_line_indicator, [&](FrameObject* o) {
        if (destroyed(o)) return;
        int column = int(num(o, 1));
        frames_by_column[column] = char('a' + static_cast<Active*>(o)->get_frame());
        // Each mark at its map cell's centre, from the map's top left at (188, -160).
        EXPECT_EQ(position_x(o), int(188 + num(o, 3) * 24 + 12));
        EXPECT_EQ(position_y(o), int(-160 + 4 * 24 + 12));
        EXPECT_EQ(num(o, 3), 3 + column);
    });
    EXPECT_EQ(frames_by_column, std::string({char('a' + 8), char('a' + 12), char('a' + 10)}));
    drag_to(3, 6);  // 3 x 3: the middle cell is no border
    EXPECT_EQ(marks(), 8);

    // Right click cancels the stroke and its marks.
    h.press_mouse(3);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_2, 14), 0);
    EXPECT_EQ(marks(), 0);
    h.release_mouse(3);
    h.release_mouse(1);
    h.tick();

    // So does a menu opened during a stroke, with a selection the scripts made meanwhile.
    use_tool(2);
    h.tick(10);  // the right click's lock runs out
    press_on(2, 2);
    drag_to(4, 3);
    ASSERT_EQ(num(f.instances_Data_editor_2, 14), 1);
    for (int n : {19, 21}) set_num(f.instances_Data_editor_4, n, 1);
    set_num(f.instances_Data_editor_4, 20, 3);
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    expect_shared_variant([&] { f.stroke_cancel(); }, "editor_brap", 5);
    EXPECT_EQ(num(f.instances_Data_editor_2, 14), 0);
    EXPECT_EQ(marks(), 0);
    for (int n : {19, 20, 21}) EXPECT_EQ(num(f.instances_Data_editor_4, n), 0) << n;
}

// A script that never ends the line would hold the game: the walk stops with a log line.
TEST_F(EditorTools, LineThatTheScriptNeverEndsStopsAfterItsCap) {
    h.define("editor_drawline",
             "function() counts.editor_drawline = (counts.editor_drawline or 0) + 1; return false, false end");
    use_tool(1);
    LogEnabledScope logging;
    StdoutCapture capture;
    press_on(2, 3);
    log_flush();
    std::string text = capture.text();
    EXPECT_NE(text.find("did not end the line"), std::string::npos) << text;
    // From the anchor's centre to the cursor's: 0 cells; twice (0 + 2) cells at 0.05 per step.
    EXPECT_GE(calls("editor_drawline"), 79);
    EXPECT_LE(calls("editor_drawline"), 81);
    EXPECT_EQ(f.loop(Loop::editor_drawline).running, 0);
    h.release_mouse(1);
    h.tick(2);
}

TEST_F(EditorTools, TheFillPreviewIsMadeAgainOnlyOffItsOwnMarks) {
    use_tool(5);
    at(2, 2);
    h.tick();
    ASSERT_EQ(calls("flood_fill"), 1);
    FrameObject* mark = make("Editor_line_indicator");
    set_num(mark, 3, 3);
    set_num(mark, 4, 5);
    at(3, 2);  // the mark's column, not its row
    h.tick();
    EXPECT_EQ(calls("flood_fill"), 2);
    EXPECT_EQ(h.results("last_fill_cell").at(0), "string 3,2");
    mark = make("Editor_line_indicator");
    set_num(mark, 3, 4);
    set_num(mark, 4, 2);
    at(4, 2);
    h.tick();
    EXPECT_EQ(calls("flood_fill"), 2) << "the cursor is on the preview";
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 16), 0);
    EXPECT_EQ(marks(), 1);
}

TEST_F(EditorTools, PickingAnObjectWhileErasingReturnsToTheNormalTool) {
    struct Case {
        double tool;
        const char* object;
        double after;
    };
    for (const Case& c : {Case{6, "wall", 0}, Case{6, "", 6}, Case{2, "wall", 2}}) {
        use_tool(c.tool);
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.object));
        h.clear_records();
        f.run_loop<Loop::copytile_eraser>(1);
        EXPECT_EQ(num(f.instances_Data_editor_2, 13), c.after) << c.tool << " " << c.object;
        EXPECT_EQ(h.call_count("makeselection"), c.after != c.tool ? 1 : 0) << c.tool << " " << c.object;
        if (c.after != c.tool) {
            EXPECT_EQ(h.calls.back().args.back(), "integer 1") << "the normal tool's entry";
        }
    }
}

TEST_F(EditorTools, FillFillsTheRegionOnceAndRefreshesThePreviewNextTick) {
    paint(".....w....../.....w....../.....w....../.....w....../.....w....../.....w....../.....w....../.....w......");
    use_tool(5);
    at(2, 2);
    h.tick();
    EXPECT_EQ(calls("flood_fill"), 1) << "the preview of the first cell";
    make("Editor_line_indicator");  // a mark of that preview
    h.press_mouse(1);
    h.tick();
    h.release_mouse(1);
    EXPECT_EQ(plane(), picture({".....w......", ".wwwww......", ".wwwww......", ".wwwww......", ".wwwww......",
                                ".wwwww......", ".wwwww......", ".....w......"}));
    EXPECT_EQ(calls("flood_fill"), 2);
    EXPECT_EQ(undo_steps(), "integer 1");
    EXPECT_EQ(marks(), 0) << "the old preview goes";
    EXPECT_EQ(num(f.instances_Data_editor_4, 23), 1);
    h.tick();
    EXPECT_EQ(calls("flood_fill"), 3);
    EXPECT_EQ(h.results("last_fill_preview").at(0), "boolean true") << "the preview of the changed level";
    h.tick(3);
    EXPECT_EQ(calls("flood_fill"), 3) << "once per cell";
}

TEST_F(EditorTools, SelectionIsMadePlacedRotatedAndCleared) {
    paint("............/............/..abc......./..def.......");
    use_tool(4);
    press_on(4, 3);
    drag_to(2, 2);
    expect_shared_variant([&] { release(); }, "editor_boop", 5);
    InstanceList& sel = f.instances_Data_editor_4;
    EXPECT_EQ(num(sel, 17), 2);
    EXPECT_EQ(num(sel, 18), 2);
    EXPECT_EQ(num(sel, 19), 3);
    EXPECT_EQ(num(sel, 20), 2);
    EXPECT_EQ(num(sel, 21), 1);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 17), 2) << "grabbed at its upper-left cell";
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 18), 1);
    EXPECT_EQ(instance_count(f.instances_Editor_selection), 6) << "the ring of a 3 x 2 selection";

    // The markers hang at the cursor: column 0, row 0 of the selection is the cursor cell.
    at(7, 5);
    h.tick();
    select_all(&f.instances_Editor_selection);
    for_selected(f.instances_Editor_selection, [](FrameObject* o, int32_t) {
        EXPECT_EQ(position_x(o), int(188 + (7 + num(o, 3)) * 24 + 12));
        EXPECT_EQ(position_y(o), int(-160 + (5 + num(o, 4)) * 24 + 12));
    });
    h.press_mouse(1);
    h.tick();
    h.release_mouse(1);
    h.tick();
    EXPECT_EQ(plane(), picture({"............", "............", "..abc.......", "..def.......", "............",
                                ".......abc..", ".......def..", "............"}));

    h.press_key(SDLK_RIGHT);
    h.tick();
    h.release_key(SDLK_RIGHT);
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 17), 1) << "the grab offset turns with the selection";
    EXPECT_EQ(num(f.instances_Editor_tileplacer, 18), 2);
    at(1, 4);
    h.press_mouse(1);
    h.tick();
    h.release_mouse(1);
    h.tick();
    EXPECT_EQ(plane(), picture({"............", "............", "..abc.......", "..def.......", ".da.........",
                                ".eb....abc..", ".fc....def..", "............"}));

    // A right click clears the selection; the next one, on an empty cell, leaves the tool.
    h.press_mouse(3);
    h.tick();
    h.release_mouse(3);
    EXPECT_EQ(num(sel, 19), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 13), 4);
    h.tick();
    EXPECT_EQ(live(f.instances_Editor_selection), 0);
    h.press_mouse(3);
    h.tick();
    h.release_mouse(3);
    EXPECT_EQ(num(f.instances_Data_editor_2, 13), 0);
}

// Each input that ends a selection: with a selection it clears it and keeps the tool; without one
// it leaves the select tool, except for a right click or pick on a unit (those copy it).
TEST_F(EditorTools, SelectionInputsClearItOrLeaveTheSelectTool) {
    enum Input { right_click, middle_click, pad_pick, pad_pickremove, pad_15, pad_17 };
    FrameObject* unit = make("object001");
    struct Case {
        Input input;
        bool selection, on_unit;
        double tool_after;  // 4 kept, 0 left
        bool sound;  // checked where nothing else sounds in that tick
    };
    // A click that leaves the tool goes on to act for the normal tool in the same tick.
    const Case cases[] = {
        {right_click, true, false, 4, true},    {middle_click, true, false, 4, true},
        {pad_pick, true, false, 4, true},       {pad_pickremove, true, false, 4, true},
        {pad_15, true, false, 4, true},         {pad_17, true, false, 4, true},
        {right_click, false, false, 0, false},  {middle_click, false, false, 0, false},
        {pad_pick, false, false, 0, true},      {pad_pickremove, false, false, 0, true},
        {pad_15, false, false, 4, false},       {right_click, false, true, 4, false},
        {pad_pick, false, true, 4, false},      {middle_click, false, true, 0, false},
        {pad_pickremove, false, true, 0, true},
    };
    InstanceList& sel = f.instances_Data_editor_4;
    InstanceList& pad = f.instances_Data_controls_editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.input)) + (c.selection ? " with a selection" : " without one") +
                     (c.on_unit ? " on a unit" : ""));
        use_tool(4);
        set_num(sel, 17, c.selection ? 2 : -1);
        set_num(sel, 19, c.selection ? 3 : 0);
        set_num(sel, 20, c.selection ? 2 : 0);
        h.clear_records();
        auto act = [&] {
            if (c.input == right_click || c.input == middle_click) {
                const int button = c.input == right_click ? 3 : 2;
                if (c.on_unit) set_num(f.instances_Editor_tileplacer, 5, fixed_value(unit));
                h.press_mouse(button);
                h.tick();
                h.release_mouse(button);
                return;
            }
            set_num(f.instances_Editor_tileplacer, 5, c.on_unit ? fixed_value(unit) : 0);
            set_num(pad, 2, 1);  // the controller drives the cursor
            set_num(pad, 13, c.input == pad_pick ? 1 : c.input == pad_pickremove ? -1 : 0);
            set_num(pad, 15, c.input == pad_15);
            set_num(pad, 17, c.input == pad_17);
            f.select_tool_exit_pad_pick();
            f.select_tool_exit_pad_pickremove();
            f.selection_clear_pad_pick();
            f.selection_clear_pad_pickremove();
            f.selection_clear_pad_other();
            for (int n : {2, 13, 15, 17}) set_num(pad, n, 0);
        };
        if (c.sound) {
            expect_shared_variant(act, "editor_brap", 5);
        } else {
            act();
        }
        EXPECT_EQ(num(sel, 19), 0);
        EXPECT_EQ(num(sel, 20), 0);
        EXPECT_EQ(num(sel, 17), -1);
        EXPECT_EQ(num(f.instances_Data_editor_2, 13), c.tool_after);
        EXPECT_EQ(h.call_count("makeselection"), c.tool_after == 0 ? 1 : 0);
        for (const RecordedCall& call : h.calls) {
            if (call.name == "makeselection") {
                EXPECT_EQ(call.args.back(), "integer 1") << "the normal tool shown as chosen";
            }
        }
        set_num(f.instances_Editor_tileplacer, 5, 0);
        h.tick();
    }
}

// A selection of 3 x 2 cells grabbed at its cell (2, 1) is pasted with its lower-right corner at
// the cursor cell plus the grab; the controller's turns and flips reach the scripts.
TEST_F(EditorTools, SelectionPastesTurnsAndFlipsByInput) {
    InstanceList& pad = f.instances_Data_controls_editor;
    InstanceList& pad2 = f.instances_Data_controls_editor_2;
    struct Case {
        void (*event)(Frames&);
        InstanceList* controls;
        int number, key;
        const char* call;
        Strings args;
        const char* sound;
        double grab_x, grab_y;  // after
    };
    const Case cases[] = {
        {[](Frames& fr) { fr.place_selection_plain(); }, &pad2, 0, 0, "editor_selectionrect_place",
         {"integer 3", "integer 2", "boolean false"}, "editor_bip", 2, 1},
        {[](Frames& fr) { fr.place_selection_shift(); }, &pad2, 0, SDLK_LSHIFT, "editor_selectionrect_place",
         {"integer 3", "integer 2", "boolean true"}, "editor_bip", 2, 1},
        {[](Frames& fr) { fr.place_selection_pad(); }, &pad, 18, 0, "editor_selectionrect_place",
         {"integer 3", "integer 2", "boolean true"}, "editor_bip", 2, 1},
        {[](Frames& fr) { fr.selection_rotate_forward(); }, &pad2, 12, 0, "editor_rotateselection",
         {"integer 1"}, "whoosh_quiet", 1, 2},
        {[](Frames& fr) { fr.selection_rotate_back(); }, &pad2, 13, 0, "editor_rotateselection",
         {"integer -1"}, "whoosh_quiet", 1, 2},
        {[](Frames& fr) { fr.selection_flip_horizontal(); }, &pad, 22, 0, "editor_flipselection",
         {"integer 1"}, "editor_chuk", 2, 1},
        {[](Frames& fr) { fr.selection_flip_vertical(); }, &pad, 23, 0, "editor_flipselection",
         {"integer 2"}, "editor_chuk", 2, 1},
    };
    use_tool(4);
    for (const char* name : {"editor_selectionrect_place", "editor_rotateselection", "editor_flipselection"})
        h.define(name, std::string("function(...) called = called .. '") + name + " '; last = table.pack(...) end");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.number) + (c.key ? " with Shift" : ""));
        InstanceList& sel = f.instances_Data_editor_4;
        set_num(sel, 17, 2);
        set_num(sel, 18, 2);
        set_num(sel, 19, 3);
        set_num(sel, 20, 2);
        set_num(sel, 21, 1);
        set_num(f.instances_Editor_tileplacer, 17, 2);
        set_num(f.instances_Editor_tileplacer, 18, 1);
        if (c.key) {
            h.press_key(c.key);
            h.tick();
        }
        h.run_script("called, last = '', {n = 0}");
        h.clear_records();
        set_num(pad, 2, 1);  // the controller drives the cursor
        set_num(*c.controls, c.number, 1);
        expect_shared_variant([&] { c.event(f); }, c.sound, 5);
        set_num(*c.controls, c.number, 0);
        set_num(pad, 2, 0);
        if (c.key) {
            h.release_key(c.key);
            h.tick();
        }
        EXPECT_EQ(h.results("called").at(0), "string " + std::string(c.call) + " ");
        EXPECT_EQ(h.results("table.unpack(last, 1, last.n)"), c.args);
        EXPECT_EQ(h.pass_count("loop_recreaterect"), std::string(c.call) == "editor_rotateselection" ? 1 : 0)
            << "a turned selection's outline is made again";
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 17), c.grab_x);
        EXPECT_EQ(num(f.instances_Editor_tileplacer, 18), c.grab_y);
    }
}

// Choosing the tool: a tool button, the controller's next and previous controls and left Shift
// with the wheel, each locking input for four ticks and telling the scripts which button to show;
// and the tool displays (the tool bar's indicators and the icon beside the cursor).
class ToolSwitching : public EditorToolTest {
protected:
    void use_tool(double tool) { set_num(f.instances_Data_editor_2, 13, tool); }
    double tool() { return num(f.instances_Data_editor_2, 13); }
    double lock() { return num(f.instances_Data_editor, 7); }
    // The chosen tool as the scripts were told it ("<not called>" without a call).
    std::string shown() { return args_of("makeselection").back(); }
};

TEST_F(ToolSwitching, AToolButtonChoosesItsToolOnceInATick) {
    struct Case {
        void (*event)(Frames&);
        const char* name;
        double tool;
        bool drops_object;  // the select and erase tools work without one
    };
    const Case cases[] = {
        {[](Frames& fr) { fr.tool_button_normal(); }, "tool_normal", 0, false},
        {[](Frames& fr) { fr.tool_button_line(); }, "tool_line", 1, false},
        {[](Frames& fr) { fr.tool_button_rectangle(); }, "tool_rectangle", 2, false},
        {[](Frames& fr) { fr.tool_button_fillrectangle(); }, "tool_fillrectangle", 3, false},
        {[](Frames& fr) { fr.tool_button_select(); }, "tool_select", 4, true},
        {[](Frames& fr) { fr.tool_button_fill(); }, "tool_fill", 5, false},
        {[](Frames& fr) { fr.tool_button_erase(); }, "tool_erase", 6, true},
    };
    FrameObject* button = make("Editor_editorbutton");
    set_num(button, 14, 1);
    make("Editor_preview_icon");  // the cursor's picture, which follows the object in hand
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_str(button, 0, RuntimeString(c.name));
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString("wall"));
        use_tool(c.tool == 3 ? 1 : 3);
        // Locked, or a press already handled in this tick: nothing.
        for (int held : {7, 0}) {
            set_num(f.instances_Data_editor, 7, held == 7);
            set_num(f.instances_Data_editor_2, 7, held == 0);
            c.event(f);
            EXPECT_NE(tool(), c.tool);
        }
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_2, 7, 0);
        h.clear_records();
        c.event(f);
        EXPECT_EQ(tool(), c.tool);
        EXPECT_EQ(lock(), 4);
        EXPECT_EQ(num(f.instances_Data_editor_2, 7), 1) << "the press is handled";
        EXPECT_EQ(shown(), "integer " + std::to_string(int(c.tool) + 1));
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), RuntimeString(c.drops_object ? "" : "wall"));
        EXPECT_EQ(args_of("updatecursorthumbnail").at(0), c.drops_object ? "string " : "string wall");
    }
}

TEST_F(ToolSwitching, TheControlsAndTheShiftedWheelStepRoundTheSevenTools) {
    struct Case {
        int control;  // number 12 (next) or 13 (previous) of Data_controls_editor_2, or 0 for the wheel
        int wheel;
        double from, to;
    };
    const Case cases[] = {
        {12, 0, 2, 3}, {12, 0, 6, 0}, {13, 0, 2, 1}, {13, 0, 0, 6},
        {0, -1, 6, 0},  // the wheel turned towards the player: next
        {0, 1, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + " " + std::to_string(c.wheel) + " from " + std::to_string(int(c.from)));
        use_tool(c.from);
        set_num(f.instances_Data_editor, 7, 0);
        h.tick();
        h.clear_records();
        if (c.wheel) {
            h.press_key(SDLK_LSHIFT);
            h.wheel(c.wheel);
            h.tick();
            h.release_key(SDLK_LSHIFT);
            h.tick();
        } else {
            set_num(f.instances_Data_controls_editor_2, c.control, 1);
            f.next_tool_by_control();
            f.previous_tool_by_control();
            set_num(f.instances_Data_controls_editor_2, c.control, 0);
        }
        EXPECT_EQ(tool(), c.to);
        EXPECT_EQ(shown(), "integer " + std::to_string(int(c.to) + 1));
        if (!c.wheel) {
            EXPECT_EQ(lock(), 4);
        }
    }
    // Not without Shift, by Shift alone, during a stroke, with a selection shown, nor while locked.
    use_tool(2);
    set_num(f.instances_Data_editor, 7, 0);
    h.wheel(-1);
    h.tick();
    EXPECT_EQ(tool(), 2);
    h.press_key(SDLK_LSHIFT);
    h.tick(2);
    h.release_key(SDLK_LSHIFT);
    EXPECT_EQ(tool(), 2);
    for (int n : {0, 1, 2}) {
        set_num(f.instances_Data_editor_2, 14, n == 0);
        set_num(f.instances_Data_editor_4, 21, n == 1);
        set_num(f.instances_Data_editor, 7, n == 2);
        set_num(f.instances_Data_controls_editor_2, 12, 1);
        f.next_tool_by_control();
        EXPECT_EQ(tool(), 2) << n;
    }
}

TEST_F(ToolSwitching, TheIndicatorsShowTheToolAndTheIconSitsBesideTheCursor) {
    FrameObject* indicator = make("Editor_toolindicator", 700, 18);
    FrameObject* icon = make("Editor_toolselection", 10, 10);
    FrameObject* pointer = f.instances_Editor_tileplacer.newest;
    auto frame = [&] { return static_cast<Active*>(indicator)->get_frame(); };
    cursor_at(3, 4);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("wall"));
    use_tool(5);
    h.tick();
    f.show_tool_indicator_frames();
    EXPECT_EQ(frame(), 5);
    EXPECT_EQ(position_x(icon), 148);
    EXPECT_EQ(position_y(icon), -58);
    EXPECT_FALSE(is_shown(icon));
    pointer->set_visible(true);
    f.place_tool_selection_icon();
    f.show_tool_selection_icon();
    EXPECT_EQ(position_x(icon), position_x(pointer) + 20);
    EXPECT_EQ(position_y(icon), position_y(pointer) - 20);
    EXPECT_EQ(icon->get_direction(), 5);
    EXPECT_TRUE(is_shown(icon));
    // Not while level icons are placed.
    f.show_tool_indicator_frames();
    set_num(f.instances_Data_editor, 1, 1);
    f.place_tool_selection_icon();
    EXPECT_EQ(position_x(icon), 148);
    set_num(f.instances_Data_editor, 1, 0);
    // The scripts' input block hides the indicators, unless number 14 of Data_general_5 is set.
    set_num(f.instances_Data_editor_4, 22, 1);
    for (double keep : {1, 0}) {
        indicator->set_visible(true);
        set_num(f.instances_Data_general_5, 14, keep);
        f.hide_tool_indicators();
        EXPECT_EQ(is_shown(indicator), keep == 1);
    }
    set_num(f.instances_Data_editor_4, 22, 0);

    // The normal tool: no icon, and the indicators show an empty hand without an object.
    use_tool(0);
    f.show_tool_indicator_frames();
    f.place_tool_selection_icon();
    f.show_tool_selection_icon();
    f.mark_tool_indicator_empty();
    EXPECT_FALSE(is_shown(icon));
    EXPECT_EQ(frame(), 0) << "an object in hand";
    set_str(f.instances_Editor_levelplacer, 0, empty_string);
    f.mark_tool_indicator_empty();
    EXPECT_EQ(frame(), 7);
}

// The cursor's bookkeeping: a hold (after a menu closed) latches the cell until the controller's
// cursor controls are released, a pending undo step is committed once placing stops, and the fill
// preview is asked for only inside the level's border ring.
class CursorCell : public EditorToolTest {
protected:
    void on_cell(double x, double y) {
        set_num(f.instances_Editor_tileplacer, 3, x);
        set_num(f.instances_Editor_tileplacer, 4, y);
    }
};

TEST_F(CursorCell, AHoldLatchesTheCellUntilTheControllerIsReleased) {
    InstanceList& cursor = f.instances_Editor_tileplacer;
    on_cell(4, 3);
    set_num(cursor, 21, 1);
    f.hold_cursor_cell();
    EXPECT_EQ(num(cursor, 6), 1);
    EXPECT_EQ(num(cursor, 1), 4);
    EXPECT_EQ(num(cursor, 2), 3);
    struct Held {
        InstanceList* list;
        int n;
    };
    for (Held held : {Held{&f.instances_Data_controls_editor, 12}, Held{&f.instances_Data_controls_editor, 19},
                      Held{&f.instances_Data_controls_editor_3, 19}}) {
        set_num(*held.list, held.n, 1);
        f.release_cursor_hold();
        EXPECT_EQ(num(cursor, 21), 1) << held.n;
        set_num(*held.list, held.n, 0);
    }
    f.release_cursor_hold();
    EXPECT_EQ(num(cursor, 21), 0);
    EXPECT_EQ(num(cursor, 6), 0);
    // Outside the map view the hold ends whatever is held.
    set_num(cursor, 21, 1);
    set_num(f.instances_Data_controls_editor, 12, 1);
    menu(str_currobjlist);
    f.release_cursor_hold();
    EXPECT_EQ(num(cursor, 21), 0);
}

TEST_F(CursorCell, APendingUndoStepIsCommittedOnceWhenPlacingStops) {
    struct Case {
        const char* menu;
        double brush, screen;  // number 1 of Data_editor, number 2 of Data_general
        bool commits;
    };
    const Case cases[] = {
        {"editor", 0, 5, true},         {"editor", 2, 5, false},  // the path set-up keeps it
        {"currobjlist", 0, 5, true},    {"currobjlist", 0, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + std::to_string(int(c.brush)) + " " + std::to_string(int(c.screen)));
        menu(RuntimeString(c.menu));
        set_num(f.instances_Data_editor, 1, c.brush);
        set_num(f.instances_Data_general, 2, c.screen);
        set_num(f.instances_Data_editor_3, 18, 1);
        h.clear_records();
        f.commit_editor_undo();
        f.commit_editor_undo_outside();
        EXPECT_EQ(h.call_count("updateundo_editor"), c.commits ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_3, 18), c.commits ? 0 : 1);
    }
}

TEST_F(CursorCell, TheFillPreviewIsAskedForInsideTheBorderRingOnly) {
    set_num(f.instances_Data_editor_2, 13, 5);
    set_map_size(12, 8);
    struct Case {
        double x, y;
        bool asked;
    };
    const Case cases[] = {{1, 1, true}, {10, 6, true}, {0, 3, false}, {11, 3, false}, {4, 0, false}, {4, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.x)) + ", " + std::to_string(int(c.y)));
        on_cell(c.x, c.y);
        set_num(f.instances_Data_editor_4, 23, 1);
        h.clear_records();
        f.refresh_fill_preview();
        EXPECT_EQ(h.pass_count("loop_filltest"), c.asked ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_editor_4, 23), c.asked ? 0 : 1);
    }
}

// The placing direction and the unit under the cursor turned by the arrow keys or the
// controller's direction: the unit's direction in the map's data plane too, with a "changedir"
// undo entry naming the old direction, once per press.
class Directions : public EditorToolTest {
protected:
    FrameObject* unit = nullptr;
    void SetUp() override {
        EditorToolTest::SetUp();
        set_num(f.instances_Data_editor, 8, 1);
        unit = place("object001", 3, 4, 1, 0, 5, 6);
        cursor_at(3, 4);
        h.tick();
    }
    int cell_direction() { return map()->get_data(1, 3, 4); }
    void face(int direction) {
        set_num(unit, 5, direction);
        map()->select_layer(1);
        map()->set_data(0, 3, 4, direction);
    }
};

TEST_F(Directions, AnArrowKeyTurnsTheUnitUnderTheCursorOnce) {
    const int keys[] = {SDLK_RIGHT, SDLK_UP, SDLK_LEFT, SDLK_DOWN};
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(value);
        const int old = (value + 1) % 4;
        face(old);
        set_num(f.instances_Data_editor, 9, old);
        set_num(f.instances_Data_editor_3, 15, 0);
        h.clear_records();
        h.press_key(keys[value]);
        h.tick(3);  // held
        h.release_key(keys[value]);
        h.tick();
        EXPECT_EQ(num(f.instances_Data_editor, 9), value);
        EXPECT_EQ(num(unit, 5), value);
        EXPECT_EQ(cell_direction(), value);
        EXPECT_EQ(h.call_count("addundo_editor"), 1);
        EXPECT_EQ(args_of("addundo_editor"),
                  (Strings{"string changedir", "table {string object001, integer 3, integer 4, integer 1, integer " +
                                                   std::to_string(value) + ", integer " + std::to_string(old) + "}"}));
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);
        EXPECT_EQ(h.call_count("updateundo_editor"), 1) << "its undo step committed";
        EXPECT_EQ(h.pass_count("loop_updateobjdir"), 1);
    }
}

TEST_F(Directions, TheControllerTurnsOnlyAlongAnAxisAndWithItsControlsFree) {
    struct Case {
        double x, y;
        int value;  // -1: no turn
        int blocker;  // 0, or the number of Data_controls_editor_2 held (22, 23), or 21 for a selection
    };
    const Case cases[] = {{1, 0, 0, 0},   {0, -1, 1, 0},  {-1, 0, 2, 0}, {0, 1, 3, 0}, {1, 1, -1, 0},
                          {-1, -1, -1, 0}, {1, 0, -1, 22}, {0, 1, -1, 23}, {0, -1, -1, 21}};
    InstanceList& pad = f.instances_Data_controls_editor;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " with " + std::to_string(c.blocker));
        face(2);
        set_num(f.instances_Data_editor, 9, 2);
        set_num(pad, 8, c.x);
        set_num(pad, 9, c.y);
        if (c.blocker == 21) {
            set_num(f.instances_Data_editor_4, 21, 1);
        } else if (c.blocker) {
            set_num(f.instances_Data_controls_editor_2, c.blocker, 1);
        }
        h.clear_records();
        f.placing_direction_stick_right();
        f.placing_direction_stick_up();
        f.placing_direction_stick_left();
        f.placing_direction_stick_down();
        f.turn_unit_stick_right();
        f.turn_unit_stick_up();
        f.turn_unit_stick_left();
        f.turn_unit_stick_down();
        for (int n : {8, 9}) set_num(pad, n, 0);
        for (int n : {22, 23}) set_num(f.instances_Data_controls_editor_2, n, 0);
        set_num(f.instances_Data_editor_4, 21, 0);
        const double expected = c.value < 0 ? 2 : c.value;
        EXPECT_EQ(num(f.instances_Data_editor, 9), expected);
        EXPECT_EQ(num(unit, 5), expected);
        EXPECT_EQ(h.call_count("addundo_editor"), c.value < 0 ? 0 : 1);
        h.tick();
    }
}

TEST_F(Directions, TheObjectListsDirectionButtonsChooseThePlacingDirection) {
    FrameObject* icon = make("Editor_preview_icon");
    FrameObject* button = make("Editor_editorbutton");
    menu(str_currobjlist);
    const char* names[] = {"dir_right", "dir_up", "dir_left", "dir_down"};
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(names[value]);
        set_str(button, 0, RuntimeString(names[value]));
        set_num(button, 14, 1);
        set_num(f.instances_Data_editor, 9, (value + 1) % 4);
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        f.direction_button_right();
        f.direction_button_up();
        f.direction_button_left();
        f.direction_button_down();
        EXPECT_EQ(num(f.instances_Data_editor, 9), value);
        EXPECT_EQ(num(icon, 6), value) << "the preview faces it";
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
        EXPECT_EQ(args_of("makeselection").back(), "integer " + std::to_string(value + 1));
        EXPECT_EQ(h.call_count("updatecursorthumbnail"), 1);
    }
}

// Beside the cursor: the direction of the unit on a filled cell, or the placing direction on an
// empty one with an object in hand; parked out of sight otherwise.
TEST_F(Directions, TheIndicatorShowsTheCellsOrThePlacingDirection) {
    FrameObject* indicator = make("Editor_direction");
    FrameObject* pointer = f.instances_Editor_tileplacer.newest;
    pointer->set_visible(true);
    set_num(f.instances_Data_sprite, 8, 10);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("wall"));
    face(3);
    set_num(f.instances_Data_editor, 9, 1);
    struct Case {
        int x, y;
        int direction;  // -1: parked
        const char* in_hand;
    };
    const Case cases[] = {{3, 4, 3, "wall"}, {3, 4, 3, ""}, {5, 4, 1, "wall"}, {5, 4, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " '" + c.in_hand + "'");
        set_str(f.instances_Editor_levelplacer, 0, RuntimeString(c.in_hand));
        set_num(f.instances_Editor_tileplacer, 3, c.x);
        set_num(f.instances_Editor_tileplacer, 4, c.y);
        indicator->set_position(0, 0);
        f.hide_direction_indicator();
        f.show_brush_direction();
        f.show_cell_direction();
        if (c.direction < 0) {
            EXPECT_EQ(position_x(indicator), 148);
            EXPECT_EQ(position_y(indicator), -58);
            EXPECT_FALSE(is_shown(indicator));
            continue;
        }
        EXPECT_EQ(position_x(indicator), position_x(pointer) - 20);
        EXPECT_EQ(position_y(indicator), std::max(12, position_y(pointer) - 20)) << "not above 1.2 rows";
        EXPECT_EQ(num(indicator, 0), c.direction);
        EXPECT_EQ(indicator->get_direction(), c.direction);
        EXPECT_TRUE(is_shown(indicator));
    }
    // Near the top the indicator stays 1.2 times number 8 of Data_sprite down.
    set_num(f.instances_Data_sprite, 8, 200);
    set_num(f.instances_Editor_tileplacer, 3, 3);
    f.show_cell_direction();
    EXPECT_EQ(position_y(indicator), 240);
}

// While a selection is shown its outline markers and the scripts' ghost units hang at the cursor
// (the ghosts faint), the outline hides off the map and turns for a Shift paste; once it is no
// longer shown they go, the ghosts also from the current-object list.
class SelectionDisplay : public EditorToolTest {};

TEST_F(SelectionDisplay, MarkersAndGhostsFollowTheCursorWhileShown) {
    set_num(f.instances_Data_editor_2, 13, 4);  // the select tool, which keeps its selection
    InstanceList& sel = f.instances_Data_editor_4;
    set_num(sel, 19, 3);
    set_num(sel, 20, 2);
    set_num(sel, 21, 1);
    FrameObject* marker = make("Editor_selection");
    set_num(marker, 3, 1);  // column 1, row 0
    set_num(marker, 4, 0);
    FrameObject* ghost = place("object001", 0, 0, 1);
    set_num(ghost, 0, 2);
    set_num(ghost, 3, 2);  // the selection's last column, last row
    set_num(ghost, 4, 1);
    FrameObject* placed = place("object002", 1, 1, 1);
    InstanceList& cursor = f.instances_Editor_tileplacer;
    set_num(cursor, 3, 5);
    set_num(cursor, 4, 4);
    set_num(cursor, 17, 0);
    set_num(cursor, 18, 0);
    marker->set_visible(false);
    f.selection_markers_follow();
    f.selection_ghosts_follow();
    f.selection_ghosts_show();
    // The selection's lower-right cell at the cursor cell (5, 4): its top-left cell is (3, 3).
    const int32_t ox = position_x(f.instances_Game_topleft.newest), oy = position_y(f.instances_Game_topleft.newest);
    const double cell = cell_size();
    EXPECT_EQ(position_x(marker), to_int(ox + 4 * cell + cell / 2));
    EXPECT_EQ(position_y(marker), to_int(oy + 3 * cell + cell / 2));
    EXPECT_TRUE(is_shown(marker));
    EXPECT_EQ(position_x(ghost), to_int(ox + 5 * cell + cell / 2));
    EXPECT_EQ(position_y(ghost), to_int(oy + 4 * cell + cell / 2));
    EXPECT_EQ(ghost->colour >> 24, 135u);
    EXPECT_EQ(placed->colour >> 24, 255u) << "placed units stay as they are";
    f.selection_markers_destroy();
    f.selection_ghosts_destroy_editor();
    EXPECT_FALSE(destroyed(marker)) << "kept while shown";
    EXPECT_FALSE(destroyed(ghost));

    f.selection_marker_direction_plain();
    EXPECT_EQ(marker->get_direction(), 0);
    h.press_key(SDLK_LSHIFT);
    h.tick();
    f.selection_marker_direction_plain();
    f.selection_marker_direction_shift();
    h.release_key(SDLK_LSHIFT);
    EXPECT_EQ(marker->get_direction(), 1) << "a Shift paste";

    for (auto [x, y] : {std::pair{-1, 4}, {5, -1}}) {
        marker->set_visible(true);
        set_num(cursor, 3, x);
        set_num(cursor, 4, y);
        f.selection_markers_hide_outside();
        EXPECT_FALSE(is_shown(marker)) << x << ", " << y;
    }

    // No longer shown: the outline goes, and the ghosts in the map view and in the object list.
    set_num(sel, 21, 0);
    f.selection_markers_destroy();
    EXPECT_TRUE(destroyed(marker));
    menu(str_currobjlist);
    f.selection_ghosts_destroy_editor();
    EXPECT_FALSE(destroyed(ghost));
    f.selection_ghosts_destroy_list();
    EXPECT_TRUE(destroyed(ghost));
    EXPECT_FALSE(destroyed(placed));
}

}  // namespace
