/*
 * Checks the generated string constants against their literals: bytes, terminating NUL, short or
 * long form, and the lookup from text to constant. It checks the per-file counts and longest
 * texts, case-sensitive and pool-versus-object-name distinctions, and that concatenation leaves a
 * constant untouched. For object names it checks distinct spelling ignoring case and a class-name
 * rule restated here apart from the generator. Each test reads the constants only through the
 * index, the lookup functions and the RuntimeString accessors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "game/constants/string_constant_index.h"
#include "game/constants/string_constants.h"

namespace {

using namespace std::string_view_literals;

// The letter alphabet: 51 ASCII letters and signs, then 18 bytes of Windows-1252 text.
constexpr std::string_view letter_alphabet =
    "abcdefghijklmnopqrstuvwxyz0123456789-.?!,':_><()&+@"
    "\xA4\xA3\x7B\x7D\x2F\x24\x20\x91\xE4\xF6\x9A\xAA\xE6\xFC\xE1\xE9\xED\xFA"sv;
// The identifier spells each sign by a name and each byte above 0x7F as X and its hex. It is bound
// by reference, so the tests compare its address with what the lookups return.
const RuntimeString& alphabet_constant =
    str_abcdefghijklmnopqrstuvwxyz0123456789_DASH_DOT_QMARK_EXCL_COMMA_APOS_COLON___GT_LT_LPAREN_RPAREN_AMP_PLUS_AT_XA4_XA3_LBRACE_RBRACE_SLASH_DOLLAR_SP_X91_XE4_XF6_X9A_XAA_XE6_XFC_XE1_XE9_XED_XFA;

// A constant paired with the exact bytes it must hold.
struct Sample {
    const RuntimeString* constant;
    std::string_view bytes;
};

TEST(StringConstants, HoldTheirLiteralByteForByte) {
    const Sample samples[] = {
        {&str_editor, "editor"},
        {&str_InGame, "InGame"},
        {&str_ingame, "ingame"},
        {&str_BS, "\x5C"},
        {&str_BS_1ke_DOT_ki, "\\1ke.ki"},
        {&str_DOT_SLASH_Data_BS_Music_BS, "./Data\\Music\\"},
        {&str_BS_STAR_DOT_l, "\\*.l"},
        {&str_Worlds_BS, "Worlds\\"},
        {&str_DOT_SLASH_Data_SLASH_mergedsc_DOT_ttf, "./Data/mergedsc.ttf"},
        {&str_version_COLON_SP, "version: "},
        {&str_load_SP_called_SP_for_SP, "load called for "},
        {&str_COLON_SP, ": "},
        {&str_COMMA_SP, ", "},
        {&str_A_COLON_SP, "A: "},
        {&str_SP, " "},
        {&str_SP_DASH, " -"},
        {&str_SP_LPAREN, " ("},
        {&str__, "_"},
        {&str__intro, "_intro"},
        {&str_QMARK_QMARK_QMARK, "???"},
        {&str_QMARK_QMARK_QMARK_QMARK, "????"},
        {&str_14_COMMA_8, "14,8"},
        {&str_h0_DOT_1, "h0.1"},
        {&str_a4_PLUS, "a4+"},
        {&str_LT_empty_GT, "<empty>"},
        {&str_MF_findlevelunit, "MF_findlevelunit"},
        {&str_mf_findlevelunit, "mf_findlevelunit"},
        {&str_Hello_SP_I_SP_like_SP_to_SP_stream_SP_a_SP_lot_SP_heh, "Hello I like to stream a lot heh"},
        {&str_ID_COMMA_Global_SP_timestamp_COMMA_Timestamp_COMMA_Event_SP_type_COMMA_Event_COMMA_Level_COMMA_Details,
         "ID,Global timestamp,Timestamp,Event type,Event,Level,Details"},
        {&alphabet_constant, letter_alphabet},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(s.bytes));
        const RuntimeString& c = *s.constant;
        // Sizes are compared first with ASSERT, so the memcmp and the read at c.data()[c.size()]
        // stay within the text and its terminator.
        ASSERT_EQ(c.size(), s.bytes.size());
        EXPECT_EQ(std::memcmp(c.data(), s.bytes.data(), s.bytes.size()), 0);
        EXPECT_EQ(c.data()[c.size()], '\0');
        // The form is decided by length alone: long exactly when the text exceeds short_capacity.
        EXPECT_EQ(c.is_long(), s.bytes.size() > RuntimeString::short_capacity);
        // The lookup must return the very object, not merely an equal one.
        EXPECT_EQ(find_string_constant(s.bytes), s.constant);
    }
}

TEST(StringConstants, LetterAlphabetIsTheOneLongFormConstant) {
    const RuntimeString& c = alphabet_constant;
    ASSERT_TRUE(c.is_long());
    // The long form stores a capacity word of 124 * 2 + 1, that is 249, and a length of 69.
    EXPECT_EQ(c.long_capacity_word(), 124u * 2 + 1);
    EXPECT_EQ(c.long_length(), 69u);
    const char* block = c.long_pointer();
    const char* object = reinterpret_cast<const char*>(c.bytes);
    // The text pointer must fall outside the object's own bytes, so the long text is not stored
    // inline.
    EXPECT_TRUE(block < object || block >= object + sizeof c) << "the text lives in a heap block";
    EXPECT_EQ(std::string_view(block, 69), letter_alphabet);
    EXPECT_EQ(block[69], '\0');
    // Of the 18 trailing bytes, five (\x7B \x7D \x2F \x24 \x20) are below 0x80, which leaves 13
    // above 0x7F.
    EXPECT_EQ(std::count_if(letter_alphabet.begin(), letter_alphabet.end(),
                            [](char ch) { return (unsigned char)ch > 0x7F; }),
              13);

    // A copy keeps the high bytes as they are.
    RuntimeString copy = c;
    EXPECT_EQ(copy.view(), letter_alphabet);

    int long_constants = 0;
    // Summing is_long over the whole index shows that no other constant uses the long form.
    for (const StringConstantEntry& e : string_constant_index()) long_constants += e.constant->is_long();
    EXPECT_EQ(long_constants, 1);
}

TEST(StringConstants, CountsPerFileAndEveryConstantMatchesItsText) {
    // Indexed by int(ConstantFile); the arrays are sized 5 to cover every file value the index
    // uses.
    size_t counts[5] = {}, longest[5] = {};
    std::set<std::string_view> pool_texts;
    for (const StringConstantEntry& e : string_constant_index()) {
        SCOPED_TRACE(std::string(e.text));
        ++counts[int(e.file)];
        longest[int(e.file)] = std::max(longest[int(e.file)], e.text.size());
        // Object names are left out of the uniqueness set because a text may stand both in a pool
        // and among the names.
        if (e.file != ConstantFile::object_names) {
            EXPECT_TRUE(pool_texts.insert(e.text).second) << "literal twice in the pool";
        }
        ASSERT_EQ(e.constant->view(), e.text);
        EXPECT_EQ(e.constant->data()[e.text.size()], '\0');
        EXPECT_GE(e.text.size(), 1u);
        // 69 is the alphabet's length, the longest text of any file.
        EXPECT_LE(e.text.size(), 69u);
        for (char ch : e.text) {
            EXPECT_GE((unsigned char)ch, 0x20);
            if (e.constant != &alphabet_constant) {
                // Every text is printable ASCII from 0x20; only the alphabet may hold bytes of
                // 0x7F and above.
                EXPECT_LT((unsigned char)ch, 0x7F);
            }
        }
    }
    const struct {
        ConstantFile file;
        size_t count, longest;
    } files[] = {
        {ConstantFile::pool1, 500, 69},
        {ConstantFile::pool2, 501, 60},
        {ConstantFile::pool3, 396, 29},
        {ConstantFile::object_names, 365, 27},
    };
    // The four counts add up to 500 + 501 + 396 + 365 = 1762, the index size checked below.
    for (const auto& f : files) {
        EXPECT_EQ(counts[int(f.file)], f.count) << "file " << int(f.file);
        EXPECT_EQ(longest[int(f.file)], f.longest) << "file " << int(f.file);
    }
    EXPECT_EQ(string_constant_index().size(), 1762u);
}

TEST(StringConstants, TextsThatDifferByCaseAreSeparateConstants) {
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {"InGame", "ingame"},         {"main", "Main"},
        {"ContinueText", "continuetext"}, {"UndoTooltip", "undotooltip"},
        {"MapSetup", "mapsetup"},     {"MultipleLevels", "multiplelevels"},
        {"gateindicator", "GateIndicator"}, {"mf_findlevelunit", "MF_findlevelunit"},
        {"Y", "y"},
    };
    for (auto [a, b] : pairs) {
        SCOPED_TRACE(std::string(a));
        const RuntimeString* ca = find_string_constant(a);
        const RuntimeString* cb = find_string_constant(b);
        ASSERT_TRUE(ca && cb);
        EXPECT_NE(ca, cb);
        EXPECT_FALSE(string_equals(ca, cb));
    }
    // Lookup is exact: neither an all-capitals spelling nor a trailing blank finds "ingame" or
    // "editor".
    EXPECT_EQ(find_string_constant("INGAME"), nullptr);
    EXPECT_EQ(find_string_constant("editor "), nullptr);
}

TEST(StringConstants, PoolTextsThatAreAlsoObjectNamesAreTwoConstants) {
    for (std::string_view text :
         {"path", "levellist", "error", "specialobject", "object117", "level", "Editor_levelnum", "edge"}) {
        SCOPED_TRACE(std::string(text));
        const RuntimeString* pool = find_string_constant(text);
        const RuntimeString* name = find_object_name_constant(text);
        ASSERT_TRUE(pool && name);
        // Equal text, different objects: string_equals compares contents, the pointers compare
        // identity.
        EXPECT_NE(pool, name);
        EXPECT_TRUE(string_equals(pool, name));
    }
    EXPECT_EQ(find_object_name_constant("path"), &object_name_path);
    EXPECT_EQ(find_string_constant("path"), &str_path);
}

TEST(StringConstants, ConcatenationKeepsTheTrailingBlankAndLeavesTheConstantAlone) {
    RuntimeString line;
    // The trailing blank of "version: " must survive into the result, and the constant itself must
    // stay "version: ".
    string_concat(&line, &str_version_COLON_SP, &str_481d);
    string_append(&line, str_COMMA_SP.data(), str_COMMA_SP.size());
    EXPECT_EQ(line, "version: 481d, ");
    EXPECT_EQ(str_version_COLON_SP, "version: ");
}

// The class-name rule, written out apart from the generator.
std::string class_name_for(std::string_view name) {
    std::string out;
    // " - " becomes a single '_': i += 2 plus the loop's ++i skip all three characters. Each other
    // blank becomes '_', so "String Parser - space quote" gives String_Parser_space_quote.
    for (size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, 3) == " - "sv) {
            out += '_';
            i += 2;
        } else {
            out += name[i] == ' ' ? '_' : name[i];
        }
    }
    return out;
}

TEST(ObjectNames, AreDistinctIgnoringCaseAndNameTheirClasses) {
    std::set<std::string> folded, classes;
    for (int id = first_object_type_id; id <= last_object_type_id; ++id) {
        const RuntimeString& name = object_name_constant(id);
        SCOPED_TRACE(name.str());
        std::string lower = name.str();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // Lower-casing before the insert makes two names that differ only by case fail here.
        EXPECT_TRUE(folded.insert(lower).second);
        EXPECT_GE(name.size(), 4u);
        EXPECT_LE(name.size(), 27u);
        std::string_view text = name.view();
        for (size_t i = 0; i < text.size(); ++i) {
            char ch = text[i];
            // A '-' is allowed only between two blanks, as in " - "; a dash at either end fails,
            // since i > 0 and i + 1 < size must both hold.
            bool in_dash = ch == '-' && i > 0 && i + 1 < text.size() && text[i - 1] == ' ' && text[i + 1] == ' ';
            EXPECT_TRUE(std::isalnum((unsigned char)ch) || ch == '_' || ch == ' ' || in_dash);
        }
        // object_class_names is indexed from first_object_type_id, hence the offset.
        const char* cls = object_class_names[id - first_object_type_id];
        EXPECT_EQ(cls, class_name_for(text));
        // Distinct class names also rule out two names such as "Tile Map" and "Tile_Map" meeting
        // after the rule.
        EXPECT_TRUE(classes.insert(cls).second);
        EXPECT_EQ(find_object_name_constant(text), &name);
    }
    // 365 agrees with the object_names count checked above.
    EXPECT_EQ(folded.size(), 365u);
}

TEST(ObjectNames, ByTypeIdAndByClassName) {
    const struct {
        int type_id;
        const RuntimeString* constant;
        std::string_view name, class_name;
    } cases[] = {
        {2, &object_name_Tile_Map, "Tile Map", "Tile_Map"},
        {3, &object_name_Data_general, "Data_general", "Data_general"},
        {4, &object_name_Window_Control, "Window Control", "Window_Control"},
        {5, &object_name_object000, "object000", "object000"},
        {366, &object_name_effect_happy, "effect_happy", "effect_happy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type_id);
        // The constant for a type id is the same object as the named constant, not a copy.
        EXPECT_EQ(&object_name_constant(c.type_id), c.constant);
        EXPECT_EQ(c.constant->view(), c.name);
        EXPECT_EQ(object_class_names[c.type_id - first_object_type_id], c.class_name);
    }
    // Names with blanks, " - " and digits, whose identifiers must still carry the exact text.
    const std::pair<const RuntimeString*, std::string_view> by_rule[] = {
        {&object_name_String_Parser_space_quote, "String Parser - space quote"},
        {&object_name_String_Parser_comma, "String Parser - comma"},
        {&object_name_Data_general_2, "Data_general 2"},
        {&object_name_Data_controls_editor, "Data_controls_editor"},
        {&object_name_Data_controls_editor_3, "Data_controls_editor 3"},
        {&object_name_Title_mmf_3, "Title_mmf 3"},
        {&object_name_Title_mmf2, "Title_mmf2"},
        {&object_name_Editor_Topleft, "Editor_Topleft"},
    };
    for (auto [constant, name] : by_rule) EXPECT_EQ(constant->view(), name);
}

}  // namespace
