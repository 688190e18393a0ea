// Script functions of lists, strings and counters, called from scripts with typical and bad
// arguments: the scratch list and its file, split texts, global strings, the level list of the
// level-sharing service, counters and the debugging helpers.
#include <chrono>
#include <filesystem>
#include <thread>

#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"
#include "online/level_requests.h"
#include "platform/log.h"
#include "script/script_collection.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

// Fixture that runs each test inside a temporary folder, so the files that scripts write land
// below it.
class ListFunctions : public InGameTest<InTempFolder> {
protected:
    void SetUp() override {
        InGameTest<InTempFolder>::SetUp();
        // MF_parsestring splits on the delimiters given here, so the split tests depend on this
        // call.
        give_parser_delimiters(f);
    }
    // The scratch list is the newest levellist instance, and the debug list is the newest
    // Debug_list instance.
    ListObject& scratch() { return *static_cast<ListObject*>(f.instances_levellist.newest); }
    ListObject& debug_list() { return *static_cast<ListObject*>(f.instances_Debug_list.newest); }
};

TEST_F(ListFunctions, TheScratchListIsFilledAndSavedInsideTheGameFolder) {
    std::filesystem::create_directories("Data/sub");
    // This line is already in the list before the script runs. MF_resetlist must drop it, leaving
    // only the three added lines.
    scratch().add_line(RuntimeString("old"));
    // Non-string arguments are written as text: 2 becomes "2" and true becomes "1", as the saved
    // file below shows.
    h.run_script("MF_resetlist() MF_addtolist('one') MF_addtolist(2) MF_addtolist(true)");
    EXPECT_EQ(scratch().get_count(), 3);
    struct Case {
        const char* name;     // as the script gives it
        const char* written;  // the file below Data/ that receives the list
    };
    // written is where the file must appear for each name. file.txt is used whenever the name is
    // refused.
    const Case cases[] = {
        {"list.txt", "list.txt"},
        {"sub/x.txt", "sub/x.txt"},
        {"sub\\y.txt", "sub/y.txt"},
        {"sub/../../escape.txt", "file.txt"},
        {"a..b.txt", "file.txt"},          // any ".." after the first character
        {"../kept.txt", "../kept.txt"},    // at the start it is kept while it stays in the game's folder
        {"../../escape.txt", "file.txt"},  // and refused when it leaves it
        {"c:x.txt", "c:x.txt"},
    };
    for (const Case& c : cases) {
        // Removing Data between cases stops a file from an earlier case from satisfying this
        // case's read.
        std::filesystem::remove_all("Data");
        std::filesystem::create_directories("Data/sub");
        // String 0 starts as "before", so the check below proves that the call stores the name it
        // used: the script's name as given, or file.txt when the name was refused.
        set_str(f.instances_Data_general_3, 0, RuntimeString("before"));
        h.run_script(std::string("MF_savelist([[") + c.name + "]])");
        // The file holds one line per list entry, each ending in CR LF.
        EXPECT_EQ(read_file_text(std::string("Data/") + c.written), "one\r\n2\r\n1\r\n") << c.name;
        // Neither escaping name may leave a file in the temporary folder or above it.
        EXPECT_FALSE(std::filesystem::exists("escape.txt") || std::filesystem::exists("../escape.txt")) << c.name;
        bool replaced = std::string(c.written) == "file.txt";
        EXPECT_EQ(str(f.instances_Data_general_3, 0).view(), replaced ? "file.txt" : c.name) << c.name;
    }
    // Missing or non-string arguments fail with the script error and leave the list at three
    // lines.
    for (const char* call : {"MF_addtolist()", "MF_addtolist({})", "MF_savelist(nil)"})
        EXPECT_NE(h.results(call)[0].find("string expected"), std::string::npos) << call;
    EXPECT_EQ(scratch().get_count(), 3);
}

TEST_F(ListFunctions, TextsSplitIntoTablesOfTheirElements) {
    struct Case {
        const char* call;
        const char* table;
    };
    // Empty elements are dropped ('a,,b' gives two), an empty text gives an empty table, and a
    // number is split as its text. The equals form splits only on '=', so a comma stays inside an
    // element.
    const Case cases[] = {
        {"MF_parsestring('a,b,c')", "table {string a, string b, string c}"},
        {"MF_parsestring('a,,b')", "table {string a, string b}"},
        {"MF_parsestring('')", "table {}"},
        {"MF_parsestring(12)", "table {string 12}"},
        {"MF_parsestring_equals('key=value')", "table {string key, string value}"},
        {"MF_parsestring_equals('a,b')", "table {string a,b}"},
    };
    for (const Case& c : cases) EXPECT_EQ(h.results(c.call), Strings{c.table}) << c.call;
    EXPECT_NE(h.results("MF_parsestring()")[0].find("string expected"), std::string::npos);
}

// A text of short elements splits into far more than itself, 64 bytes an element: a split that the
// scripts' memory limit leaves no room for is refused with a log line, the script getting an empty
// table, and the game goes on; one that fits splits whole.
TEST_F(ListFunctions, ASplitPastTheScriptsMemoryLimitIsRefused) {
    // Garbage is collected first so that the count below measures only live memory.
    h.run_script("collectgarbage()");
    // LUA_GCCOUNT is in kilobytes. The limit is the present use plus 16384 KB, times 1024 to get
    // bytes, which leaves the scripts 16 MB of room; the old limit is kept for restoring.
    const size_t previous = set_script_memory_limit(size_t(lua_gc(script_state, LUA_GCCOUNT, 0) + 16 * 1024) * 1024);
    StdoutCapture out;
    {
        LogEnabledScope on;
        h.run_script("many = MF_parsestring(string.rep('a,', 1e6))");  // 2 MB, 64 MB of elements
        // The log is flushed before the capture is read.
        log_flush();
    }
    // The refused split leaves many as an empty table, of length 0.
    EXPECT_EQ(h.results("#many"), Strings{"integer 0"});
    EXPECT_NE(out.text().find("StringParser: 1000000 elements of a 2000000-byte text would pass the scripts' memory "
                              "limit; it is not split"),
              std::string::npos);
    // 2000 elements of a kilobyte: some 2 MB.
    h.run_script("long = string.rep(string.rep('x', 1000) .. ',', 2000) kept = MF_parsestring(long)");
    EXPECT_EQ(h.results("#kept, kept[1] == string.rep('x', 1000), kept[2000] == kept[1]"),
              (Strings{"integer 2000", "boolean true", "boolean true"}));
    // The old limit is restored and the large strings are released, so later tests start from the
    // usual memory.
    set_script_memory_limit(previous);
    h.run_script("many, long, kept = nil");
}

TEST_F(ListFunctions, GlobalStringsAreCountedFromOneAndEmptyOutside) {
    ::global_strings[0] = RuntimeString("first");
    ::global_strings[255] = RuntimeString("last");
    struct Case {
        const char* argument;
        const char* result;
    };
    // Indexes 1 to 256 read slots 0 to 255. Fractions are cut (1.9 reads slot 0) and a numeric
    // string is accepted. 0, 257, negatives, huge values, not-a-number, nil and tables all give an
    // empty string.
    const Case cases[] = {{"1", "string first"},    {"1.9", "string first"}, {"256", "string last"},
                          {"'256'", "string last"}, {"0", "string "},        {"257", "string "},
                          {"-3", "string "},        {"1e300", "string "},    {"0/0", "string "},
                          {"nil", "string "},       {"{}", "string "}};
    for (const Case& c : cases)
        EXPECT_EQ(h.results(std::string("MF_getglobalstr(") + c.argument + ")"), Strings{c.result}) << c.argument;
    ::global_strings[0] = RuntimeString();
    ::global_strings[255] = RuntimeString();
}

TEST_F(ListFunctions, TheLevelListIsReadOnlyInTheUpdateThatReportsIt) {
    // Number 25 is set to 9 to show that asking for the count with no reported request writes 0
    // back.
    set_num(f.instances_Data_general_3, 25, 9);
    EXPECT_EQ(h.results("MF_getlevelcount()"), Strings{"integer 0"});
    EXPECT_EQ(num(f.instances_Data_general_3, 25), 0);
    EXPECT_EQ(h.results("MF_getpagecount()"), Strings{"integer 0"});
    // An entry has six fields in order: id, name, author, a number as text, description and
    // thumbnail. An index with no entry gives six empty strings.
    const Strings empty(6, "string ");
    EXPECT_EQ(h.results("MF_getlistlevel(0)"), empty);

    // The service is answered in-process: the request gets four pages and two entries and is
    // marked successful.
    h.level_requests = [](LevelRequest* request) {
        auto* list = static_cast<LevelListRequest*>(request);
        list->page_count = 4;
        for (const char* id : {"AAAA1111A", "BBBB2222B"})
            list->entries.push_back({RuntimeString(id), RuntimeString("name"), RuntimeString("author"),
                                     RuntimeString("2"), RuntimeString("desc"), RuntimeString("thumb")});
        request->succeed();
    };
    enqueue_level_request(new LevelListRequest);
    // The loop ticks up to 500 times, sleeping 10 ms between ticks, until an update reports the
    // request as current.
    for (int i = 0; i < 500 && !current_level_request(); ++i) {
        h.tick();
        if (!current_level_request()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(current_level_request(), nullptr);
    // The level count is also written to number 25 of Data_general_3, and the page count to number
    // 25 of Data_general_2.
    EXPECT_EQ(h.results("MF_getlevelcount()"), Strings{"integer 2"});
    EXPECT_EQ(num(f.instances_Data_general_3, 25), 2);
    EXPECT_EQ(h.results("MF_getpagecount()"), Strings{"integer 4"});
    EXPECT_EQ(num(f.instances_Data_general_2, 25), 4);
    // 1.7 is cut to index 1, which is the second entry when counting from 0.
    EXPECT_EQ(h.results("MF_getlistlevel(1.7)"),
              (Strings{"string BBBB2222B", "string name", "string author", "string 2", "string desc", "string thumb"}));
    EXPECT_EQ(h.results("MF_getlistlevel('x')")[0], "string AAAA1111A") << "not a number: entry 0";
    // Index 2 is past the two entries, and negatives, huge values and not-a-number also give empty
    // fields.
    for (const char* index : {"2", "-1", "1e10", "0/0"})
        EXPECT_EQ(h.results(std::string("MF_getlistlevel(") + index + ")"), empty) << index;
    h.tick();  // the next update reports nothing
    EXPECT_EQ(h.results("MF_getlevelcount()"), Strings{"integer 0"});
}

TEST_F(ListFunctions, ACounterIsRemovedByItsName) {
    // Counters of different types are removed alike when string 0 matches, so prizes and other go
    // while clears stays.
    FrameObject* prizes = make("Hud_prizecount");
    FrameObject* clears = make("Hud_clearcount");
    FrameObject* other = make("Editor_counter");
    set_str(prizes, 0, RuntimeString("prizes"));
    set_str(clears, 0, RuntimeString("clears"));
    set_str(other, 0, RuntimeString("prizes"));
    h.run_script("MF_removecounter('prizes')");
    EXPECT_TRUE(destroyed(prizes) && destroyed(other));
    EXPECT_FALSE(destroyed(clears));
    // Records are cleared so that the pass count below reflects only the call that matches no
    // counter.
    h.clear_records();
    h.run_script("MF_removecounter('none')");
    EXPECT_FALSE(destroyed(clears));
    // When no counter has the name, no digit-removal pass runs.
    EXPECT_EQ(h.pass_count("remove_counter_digits"), 0);
    EXPECT_NE(h.results("MF_removecounter()")[0].find("string expected"), std::string::npos);
}

TEST_F(ListFunctions, DebuggingHelpers) {
    EXPECT_EQ(h.results("MF_getprint()"), Strings{"string "});
    int lines = debug_list().get_count();
    // Each alert appends one debug line prefixed "A: ", and a number is written as its text.
    h.run_script("MF_alert('hello') MF_alert(3)");
    ASSERT_EQ(debug_list().get_count(), lines + 2);
    EXPECT_EQ(debug_list().get_line(lines).view(), "A: hello");
    EXPECT_EQ(debug_list().get_line(lines + 1).view(), "A: 3");
    EXPECT_NE(h.results("MF_alert()")[0].find("string expected"), std::string::npos);
}

}  // namespace
