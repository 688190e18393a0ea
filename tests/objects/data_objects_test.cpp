/*
 * Tests three script-facing data objects: a three-dimensional string array that grows when
 * written, a list of text lines loaded from files or folder listings, and a string splitter. Each
 * test builds an object with the three-integer constructor, drives it through its public calls and
 * checks the visible state. lines_of turns a list's lines into std::string so a whole list
 * compares in one expectation. Files live in a TestFolder, so every path comes from its put or at
 * calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "objects/data_objects.h"
#include "objects/test_folder.h"

namespace {

// Copies each line through str() so the result outlives the list and compares with plain string
// literals.
std::vector<std::string> lines_of(const ListObject& list) {
    std::vector<std::string> out;
    for (const auto& line : list.lines) out.push_back(line.str());
    return out;
}

TEST(ArrayObject, GrowsKeepingCellsAndRemembersIndex) {
    ArrayObject array(0, 0, 249);
    array.init(false, 0, 4, 26, 1);
    // (3, 25) fits the initial 4 x 26 x 1 size. (5, 30) grows x to 6 and y to 31, and the next
    // checks expect the earlier cell to survive the growth.
    array.set("keep", 3, 25, 0);
    array.set("a", 5, 30, 0);
    EXPECT_EQ(array.x_size, 6);
    EXPECT_EQ(array.y_size, 31);
    EXPECT_EQ(array.get(3, 25, 0), "keep");
    // With -1 on every axis the read returns the cell of the last set call, here (5, 30, 0).
    EXPECT_EQ(array.get(-1, -1, -1), "a");
    EXPECT_EQ(array.get(0, 0, 1), "");
    EXPECT_EQ(array.z_size, 1);
    // -2 is stored in current_x even though nothing is written or grown, and a later read with x
    // of -1 in row 0 finds no text.
    array.set("never", -2, 0, 0);
    EXPECT_EQ(array.current_x, -2);
    EXPECT_EQ(array.get(-1, 0, 0), "");
    // Indices as far as they go (they come from scripts) grow nothing.
    array.set("far", INT32_MAX, INT32_MAX, INT32_MAX);
    // The size product is unchanged, so no side grew for the INT32_MAX indices.
    EXPECT_EQ(array.x_size * array.y_size * array.z_size, 6 * 31);

    // One past the end of a side reads nothing, not the next row or slice.
    ArrayObject cube(0, 0, 249);
    cube.init(false, 0, 2, 2, 2);
    for (int32_t z = 0; z < 2; ++z)
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x) cube.set("full", x, y, z);
    EXPECT_EQ(cube.get(2, 0, 0), "");
    EXPECT_EQ(cube.get(0, 2, 0), "");
    // Growing y to 3 lays the slices out again; the next check expects (0, 1, 1) to keep its text
    // after the move.
    cube.set("grown", 0, 2, 0);
    EXPECT_EQ(cube.get(0, 1, 1), "full") << "the second slice moves with the longer side";
    EXPECT_EQ(cube.get(0, 2, 1), "");
}

TEST(ListObject, IndexRulesAndTextFiles) {
    TestFolder folder;
    // The file mixes a CRLF end, an empty line and a last line with no end; the expected list
    // holds only a and b, so the blank line is dropped.
    std::string path = folder.put("lines.txt", std::string("a\r\n\r\nb"));
    ListObject list(0, 0, 2);
    list.load_file(RuntimeString(path));
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"a", "b"}));
    // Index 2 is one past the end of the two lines, so the read gives empty, and set_line and
    // delete_line at 5 and 2 change nothing, as the next check shows.
    EXPECT_EQ(list.get_line(2), "");
    list.set_line(5, "x");
    list.delete_line(2);
    list.set_line(2, "x");
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"a", "b"}));
    // Index -1 is ignored while index 0 removes the first line, so list indices start at zero.
    list.delete_line(-1);
    list.delete_line(0);
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"b"}));

    std::string out = folder.at("out.txt");
    list.add_line("c");
    EXPECT_TRUE(list.save_file(RuntimeString(out)));
    // Every line is written with a CRLF end, the last one included.
    EXPECT_EQ(folder.get("out.txt"), "b\r\nc\r\n");
    EXPECT_FALSE(list.save_file(RuntimeString(folder.at("no/such/folder.txt"))));
}

TEST(ListObject, FolderAndFileListings) {
    TestFolder folder;
    std::filesystem::create_directory(folder.at("sub"));
    folder.put("one.l", "");
    folder.put("two.ld", "");
    std::string base = folder.at("");

    ListObject dirs(0, 0, 2);
    dirs.load_dir_list(RuntimeString(base + "*"));
    // A trailing * lists only folders, each in brackets with [.] and [..] first; the files one.l
    // and two.ld are left out.
    EXPECT_EQ(lines_of(dirs), (std::vector<std::string>{"[.]", "[..]", "[sub]"}));
    ListObject refused(0, 0, 2);
    refused.load_dir_list(RuntimeString(base));
    // Without the wildcard only [.] and [..] are listed.
    EXPECT_EQ(lines_of(refused), (std::vector<std::string>{"[.]", "[..]"}));

    ListObject files(0, 0, 2);
    files.load_file_list(RuntimeString(base + "*.l"));
    // *.l matches one.l but not two.ld, so the extension must match in full.
    EXPECT_EQ(lines_of(files), (std::vector<std::string>{"one.l"}));
    ListObject bad(0, 0, 2);
    bad.load_file_list(RuntimeString(base + "*/x"));
    // A pattern with a folder part after the wildcard yields no lines at all.
    EXPECT_TRUE(bad.lines.empty());
}

TEST(StringParser, SplitsAtDelimitersInOrderAdded) {
    struct Case {
        std::vector<const char*> delimiters;
        const char* source;
        std::vector<std::string> elements;
    };
    // Empty elements at the edges or between neighbouring delimiters are skipped, and with no
    // delimiter the whole source is one element.
    for (const Case& c : std::vector<Case>{
             {{","}, ",a,,b,", {"a", "b"}},
             {{" -", "="}, "k=v -w", {"k", "v", "w"}},
             {{}, "whole", {"whole"}},
             {{"ab", "a"}, "xaby", {"x", "y"}},  // at one place the delimiter added first wins
             {{"", ","}, "a,b", {"a", "b"}},     // an empty delimiter is not kept
             {{","}, "", {}},
         }) {
        StringParser parser(0, 0, 2);
        for (const char* d : c.delimiters) parser.add_delimiter(d);
        parser.set_source(c.source);
        ASSERT_EQ(parser.get_element_count(), int32_t(c.elements.size())) << c.source;
        // Elements are numbered from 1; index 0 and one past the count both read empty.
        for (size_t i = 0; i < c.elements.size(); ++i) EXPECT_EQ(parser.get_element(int32_t(i + 1)), c.elements[i]);
        EXPECT_EQ(parser.get_element(0), "");
        EXPECT_EQ(parser.get_element(int32_t(c.elements.size() + 1)), "");
    }
}

TEST(StringParser, DelimiterAddedLaterWaitsForNextSource) {
    StringParser parser(0, 0, 2);
    parser.set_source("a b");
    EXPECT_EQ(parser.get_element_count(), 1);
    // The split happens in set_source, so the count stays 1 until the source is set again.
    parser.add_delimiter(" ");
    EXPECT_EQ(parser.get_element_count(), 1);
    parser.set_source("a b");
    EXPECT_EQ(parser.get_element_count(), 2);
}

}  // namespace
