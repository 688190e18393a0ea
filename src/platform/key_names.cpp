/*
 * Converts between key or mouse-button codes and display names through one constant table of rows.
 * On first use the table is turned into three lookups: a name per row, a code-sorted list of the
 * rows marked by_code for binary search in key_name, and a name map for key_code_from_name. Rows
 * marked by_code false, such as "Alt" and "'", are reachable only by name, so the code that "Alt"
 * gives reads back as "Alt Left".
 */
#include "platform/key_names.h"

#include <algorithm>
#include <vector>

#include "runtime/numbers.h"
#include "runtime/string_map.h"

namespace {

struct KeyNameRow {
    int code;          // SDL key code (0x40000000 | scancode for keys without a character), or mouse button 1..5
    const char* name;
    bool by_code;      // false: only the name -> code direction knows this name
};

// Where two rows share a name, name -> code gives the first row's code.
constexpr KeyNameRow key_name_rows[] = {
    {1, "Mouse Left", true}, {2, "Mouse Middle", true}, {3, "Mouse Right", true},
    {4, "Mouse X1", true}, {5, "Mouse X2", true},
    {8, "Backspace", true}, {9, "Tab", true}, {27, "Escape", true}, {32, "Space", true}, {127, "Delete", true},
    {13, "Return", true}, {0x40000058, "Return", true},  // keypad Enter
    {39, "#", true}, {44, ",", true}, {45, "-", true}, {46, ".", true}, {47, "/", true}, {59, ";", true},
    {61, "=", true}, {91, "[", true}, {92, "\\", true}, {93, "]", true}, {96, "`", true},
    {48, "0", true}, {49, "1", true}, {50, "2", true}, {51, "3", true}, {52, "4", true},
    {53, "5", true}, {54, "6", true}, {55, "7", true}, {56, "8", true}, {57, "9", true},
    {97, "A", true}, {98, "B", true}, {99, "C", true}, {100, "D", true}, {101, "E", true}, {102, "F", true},
    {103, "G", true}, {104, "H", true}, {105, "I", true}, {106, "J", true}, {107, "K", true}, {108, "L", true},
    {109, "M", true}, {110, "N", true}, {111, "O", true}, {112, "P", true}, {113, "Q", true}, {114, "R", true},
    {115, "S", true}, {116, "T", true}, {117, "U", true}, {118, "V", true}, {119, "W", true}, {120, "X", true},
    {121, "Y", true}, {122, "Z", true},
    {0x40000039, "Capslock", true},
    {0x4000003A, "F1", true}, {0x4000003B, "F2", true}, {0x4000003C, "F3", true}, {0x4000003D, "F4", true},
    {0x4000003E, "F5", true}, {0x4000003F, "F6", true}, {0x40000040, "F7", true}, {0x40000041, "F8", true},
    {0x40000042, "F9", true}, {0x40000043, "F10", true}, {0x40000044, "F11", true}, {0x40000045, "F12", true},
    {0x40000068, "F13", true}, {0x40000069, "F14", true}, {0x4000006A, "F15", true}, {0x4000006B, "F16", true},
    {0x4000006C, "F17", true}, {0x4000006D, "F18", true}, {0x4000006E, "F19", true}, {0x4000006F, "F20", true},
    {0x40000070, "F21", true}, {0x40000071, "F22", true}, {0x40000072, "F23", true}, {0x40000073, "F24", true},
    {0x40000047, "Scrollock", true}, {0x40000048, "Break", true}, {0x40000049, "Insert", true},
    {0x4000004A, "Home", true}, {0x4000004B, "Page up", true}, {0x4000004D, "End", true},
    {0x4000004E, "Page down", true},
    {0x4000004F, "Right", true}, {0x40000050, "Left", true}, {0x40000051, "Down", true}, {0x40000052, "Up", true},
    {0x40000053, "Numlock", true}, {0x40000054, "/ numeric", true}, {0x40000055, "* numeric", true},
    {0x40000056, "- numeric", true}, {0x40000057, "+ numeric", true},
    {0x40000059, "1 numeric", true}, {0x4000005A, "2 numeric", true}, {0x4000005B, "3 numeric", true},
    {0x4000005C, "4 numeric", true}, {0x4000005D, "5 numeric", true}, {0x4000005E, "6 numeric", true},
    {0x4000005F, "7 numeric", true}, {0x40000060, "8 numeric", true}, {0x40000061, "9 numeric", true},
    {0x40000062, "0 numeric", true}, {0x400000DC, ". numeric", true},
    {0x40000076, "Menu", true}, {0x4000009C, "Clear", true},
    {0x400000E0, "Control Left", true}, {0x400000E1, "Shift Left", true},
    {0x400000E2, "Alt Left", true}, {0x400000E3, "Left Window", true},
    {0x400000E4, "Control Right", true}, {0x400000E5, "Shift Right", true},
    {0x400000E6, "Alt Right", true}, {0x400000E7, "Right Window", true},
    // The input state records the left-hand key for either hand.
    {0x400000E2, "Alt", false}, {0x400000E0, "Control", false}, {0x400000E1, "Shift", false},
    {96, "'", false},
};
constexpr size_t key_name_row_count = std::size(key_name_rows);

// Lookups built once from key_name_rows; names stays aligned with row indices, which the second
// member of each by_code pair refers to.
struct KeyNameTables {
    std::vector<RuntimeString> names;               // one per row, never resized after construction
    std::vector<std::pair<int, size_t>> by_code;    // {code, row}, sorted by code
    StringMap<int> by_name;
    RuntimeString unnamed;                          // the shared "K <code>" text

    // Every row gives a names entry and a by_name entry, but only by_code rows enter by_code;
    // sorting the pairs orders them by code, then by row.
    KeyNameTables() {
        names.reserve(key_name_row_count);
        for (size_t row = 0; row < key_name_row_count; ++row) {
            names.emplace_back(key_name_rows[row].name);
            by_name.insert(key_name_rows[row].name, key_name_rows[row].code);
            if (key_name_rows[row].by_code) by_code.emplace_back(key_name_rows[row].code, row);
        }
        std::sort(by_code.begin(), by_code.end());
    }
};

// A function-local static, built on the first lookup in either direction rather than during static
// initialization.
KeyNameTables& key_name_tables() {
    static KeyNameTables tables;
    return tables;
}

}  // namespace

// Binary search for the first pair with this code, since (code, 0) sorts before any (code, row);
// e.g. 0x4000003A gives "F1", while code 300 has no row and gives "K 300".
const RuntimeString& key_name(int code) {
    KeyNameTables& t = key_name_tables();
    auto it = std::lower_bound(t.by_code.begin(), t.by_code.end(), std::pair<int, size_t>(code, 0));
    if (it != t.by_code.end() && it->first == code) return t.names[it->second];
    // The unnamed text is rebuilt on each miss, so a reference returned earlier for another
    // unknown code now reads the new code.
    t.unnamed = "K ";
    string_append(t.unnamed, string_from_int(code).view());
    return t.unnamed;
}

// Searches the name map built from all rows, including those not known by code; e.g. "Shift" and
// "Shift Left" both give 0x400000E1, while "shift" gives -1.
int key_code_from_name(const RuntimeString& name) {
    const int* code = key_name_tables().by_name.find(name.view());
    return code ? *code : -1;
}
