/*
 * Tests CrashReporter against the library named by FAKE_CRASH_LIBRARY, which records each call it
 * gets as one line of text so a test can compare the set-up's calls whole. Each test runs in a
 * fresh temporary folder with XDG_DATA_HOME pointing inside it and stdout captured, so log lines
 * and the user id file can be read back. The cases cover a missing library, a missing function, a
 * missing DSN, a full start repeated as a second run, and where the user id is read from and kept.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <iostream>
#include <string>

#include "online/crash_reporter.h"
#include "platform/log.h"
#include "platform/program_folder.h"
#include "support/scoped_env.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

namespace {

// The handle is a static local, opened on first use for each Signature and never closed, so the
// recorded calls stay readable across tests.
template <typename Signature>
Signature* reporter_fake(const char* name) {
    static void* library = SDL_LoadObject(FAKE_CRASH_LIBRARY);
    return reinterpret_cast<Signature*>(SDL_LoadFunction(library, name));
}
std::string reporter_calls() { return reporter_fake<const char*()>("fake_calls")(); }

// A generated id is 32 lowercase hex digits with no dashes.
bool is_user_id(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Runs in a fresh working folder, with SDL's preference folders under it.
class CrashReporterSetUp : public InTempFolder {
protected:
    // Clearing the record and the init result first keeps one test's calls out of the next.
    void SetUp() override { reporter_fake<void()>("fake_reset")(); }
    void TearDown() override {
        std::string text = log();  // also drains the log before the capture ends
        // The log is printed only when the test has failed.
        if (HasFailure()) std::cerr << "log:\n" << text;
    }
    std::string log() {
        log_flush();
        return out.text();
    }
    std::string folder() const { return dir.path() + "/data/Quillow Crash Reporter/"; }
    // The user id that the set-up handed to the library.
    std::string id_sent() const {
        std::string calls = reporter_calls();
        size_t at = calls.find("set_by_key(1000, id, ");
        if (at == std::string::npos) return "<none>";
        // 21 is the length of the prefix "set_by_key(1000, id, "; the id runs from there to the
        // closing parenthesis.
        at += 21;
        return calls.substr(at, calls.find(')', at) - at);
    }

    // Declared before the log scope and the capture, so the variable is set before the test body
    // and restored last, after both have ended.
    ScopedEnv data_home{"XDG_DATA_HOME", (dir.path() + "/data").c_str()};
    LogEnabledScope log_on;
    StdoutCapture out;
};

TEST_F(CrashReporterSetUp, WithoutTheLibraryTheGameRunsOnWithTwoLogLines) {
    CrashReporter reporter;
    EXPECT_FALSE(reporter.load());
    std::string text = log();
    ASSERT_EQ(text.rfind("libsentry.so not found\n", 0), 0u) << text;
    // 23 is the length of the first line with its line end; what follows is SDL's error on one
    // line, naming the path tried in the program's folder.
    std::string sdl_error = text.substr(23);
    EXPECT_EQ(sdl_error.find('\n'), sdl_error.size() - 1) << "one line of SDL's error text";
    EXPECT_NE(sdl_error.find(program_folder() + "libsentry.so"), std::string::npos) << sdl_error;
}

TEST_F(CrashReporterSetUp, AMissingFunctionIsNamed) {
    CrashReporter reporter;
    // A library that lacks the expected exports fails load, and the log names the first function
    // not found.
    EXPECT_FALSE(reporter.load(FAKE_STEAM_LIBRARY));
    EXPECT_EQ(log(), "Sentry func sentry_options_new not found\n");
}

TEST_F(CrashReporterSetUp, WithoutADsnTheLibraryIsNotStarted) {
    CrashReporter reporter;
    ASSERT_TRUE(reporter.load(FAKE_CRASH_LIBRARY));
    // An empty and a null DSN are each refused with a log line of their own, and no call reaches
    // the library.
    reporter.start("");
    reporter.start(nullptr);
    EXPECT_EQ(reporter_calls(), "");
    EXPECT_EQ(log(), "Crash reporter not started: BRINDLE_CRASH_REPORT_DSN is not set\n"
                     "Crash reporter not started: BRINDLE_CRASH_REPORT_DSN is not set\n");
}

TEST_F(CrashReporterSetUp, StartsWithTheOptionsAndKeepsTheUserIdAcrossRuns) {
    CrashReporter reporter;
    ASSERT_TRUE(reporter.load(FAKE_CRASH_LIBRARY));
    reporter.start("https://0123456789abcdef0123456789abcdef@reports.example/42");
    std::string first_id = id_sent();
    EXPECT_EQ(reporter_calls(),
              "options_new\n"
              "set_dsn(https://0123456789abcdef0123456789abcdef@reports.example/42)\n"
              "set_database_path(" + folder() + ")\n"
              "set_release(Quillow@Debug)\n"
              "set_auto_session_tracking(0)\n"
              "set_handler_path(./crashpad_handler)\n"
              "set_by_key(1000, id, " + first_id + ")\n"
              "set_user(1000)\n"
              "init\n");
    EXPECT_TRUE(is_user_id(first_id)) << first_id;
    EXPECT_EQ(read_file_text(folder() + "uuid.txt"), first_id);  // no line end
    EXPECT_NE(log().find("sentry_init: 0\n"), std::string::npos);

    // The next run reads the same id back; the library's answer is only logged.
    reporter_fake<void()>("fake_reset")();
    // An init result of -1 does not stop the start: the same id is read back from uuid.txt and
    // sent again, and the result only shows in the log.
    reporter_fake<void(int)>("fake_set_init_result")(-1);
    reporter.start("https://0123456789abcdef0123456789abcdef@reports.example/42");
    EXPECT_EQ(id_sent(), first_id);
    EXPECT_NE(log().find("sentry_init: -1\n"), std::string::npos);
}

TEST_F(CrashReporterSetUp, AUserIdFileIsUsedAsItIs) {
    dir.write("data/Quillow Crash Reporter/uuid.txt", "player one\n");
    // The file's text is taken whole, line end included, with no check of its form.
    EXPECT_EQ(crash_report_user_id(folder()).view(), "player one\n");
}

TEST_F(CrashReporterSetUp, WithoutAPreferenceFolderTheRelativeFolderIsUsed) {
    ScopedEnv no_data_home("XDG_DATA_HOME", nullptr);
    ScopedEnv no_home("HOME", nullptr);
    // With neither XDG_DATA_HOME nor HOME set, the folder is a path relative to the working
    // folder.
    ASSERT_EQ(crash_report_folder(), ".sentry-native/");
    // Not there yet: a fresh id for this run, nothing written.
    std::string id = crash_report_user_id(crash_report_folder()).str();
    EXPECT_TRUE(is_user_id(id)) << id;
    EXPECT_EQ(read_file_text(".sentry-native/uuid.txt"), "<missing>");

    dir.write(".sentry-native/uuid.txt", "abc");
    EXPECT_EQ(crash_report_user_id(crash_report_folder()).view(), "abc");
}

}  // namespace
