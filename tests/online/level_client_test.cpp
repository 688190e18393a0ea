// The level-sharing client end to end: requests queued here, run by the worker against a fake
// of the service on 127.0.0.1 over HTTPS, and reported by the poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <zlib.h>

#include "online/download.h"
#include "online/http_connection.h"
#include "online/level_operations.h"
#include "online/level_requests.h"
#include "online/level_service.h"
#include "online/tls_config.h"
#include "online/word_filter.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/file_changes.h"
#include "support/https_test_server.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"
#include "support/unzip.h"
#include "support/wait_until.h"

namespace {

using namespace std::chrono_literals;

// How long a test waits for the worker: beyond what a request takes on a loaded machine (up to
// two downloads one after the other, each within its time-out), and only spent on a failure.
constexpr auto patience = 2 * std::chrono::seconds(test_download_timeout_seconds) + 30s;

std::string deflated(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), 6);
    out.resize(size);
    return out;
}

// The start of a PNG file: the signature and the IHDR chunk giving width and height, then
// padding bytes. Enough for the client, which reads no further.
std::string png(uint32_t width, uint32_t height, size_t padding = 0) {
    std::string out("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t number : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) out += char((number >> shift) & 0xFF);
    out += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour type, methods, CRC
    return out + std::string(padding, 'p');
}

// Answers by path; an unknown path gets 404. Every request is recorded.
struct FakeService {
    std::mutex lock;
    std::map<std::string, TestHttpResponse> routes;
    std::vector<TestHttpRequest> seen;
    int status_for_all = 0;  // not 0: every request gets this status

    void route(const std::string& path, int status, const std::string& body) {
        std::lock_guard guard(lock);
        routes[path] = TestHttpResponse::with_body(status, body);
    }
    TestHttpResponse answer(const TestHttpRequest& request) {
        std::lock_guard guard(lock);
        seen.push_back(request);
        if (status_for_all) return TestHttpResponse::with_body(status_for_all, "");
        auto found = routes.find(request.path);
        return found == routes.end() ? TestHttpResponse::with_body(404, "") : found->second;
    }
    std::vector<std::string> paths() {
        std::lock_guard guard(lock);
        std::vector<std::string> out;
        for (const auto& request : seen) out.push_back(request.path);
        return out;
    }
};

// Polls like the frame update does until a request is reported.
LevelRequest* wait_for_current() {
    wait_until(
        [] {
            poll_level_requests();
            return current_level_request() != nullptr;
        },
        patience);
    return current_level_request();
}

// Waits, without polling, until the worker has finished the request.
bool wait_finished(const LevelRequest* request) {
    return wait_until([&] { return request->state.load() != request_pending; }, patience);
}

bool wait_workers(uint32_t count) {
    return wait_until([&] { return running_level_workers() == count; }, patience);
}

ReportLevelRequest* report(const char* code) {
    auto* request = new ReportLevelRequest;
    request->code = code;
    enqueue_level_request(request);
    return request;
}

class LevelClient : public InTempFolder {
protected:
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    HttpsTestServer server{[s = service](const TestHttpRequest& request) { return s->answer(request); }};

    static void SetUpTestSuite() {
        init_network();
        trust_test_authority();
    }
    void SetUp() override {
        use_host("localhost:" + std::to_string(server.port()));
        download_timeout_seconds = test_download_timeout_seconds;
        start_level_client();
    }
    void TearDown() override {
        stop_level_client();
        EXPECT_TRUE(wait_workers(0));
        poll_level_requests();  // the last current request goes
        level_inflate_limit = 16ull * 1024 * 1024;
        level_request_max_bytes = 40ull * 1024 * 1024;
        level_answer_max_bytes = 1024 * 1024;
        level_thumbnail_max_bytes = 512 * 1024;
        download_timeout_seconds = 15;
        unsetenv("QUILLOW_LEVEL_SERVICE_HOST");
    }
    static void use_host(const std::string& host) { setenv("QUILLOW_LEVEL_SERVICE_HOST", host.c_str(), 1); }
    std::string files_url() const { return server.url("/files/"); }
    // A get-level answer for the code, and its three files.
    void serve_level(const std::string& code, const std::string& entry, const std::string& map,
                     const std::string& level_data, const std::string& thumbnail) {
        service->route("/prod/get_level?ver=2&level=" + code, 200, files_url() + "\n" + entry);
        service->route("/files/" + code + ".l", 200, deflated(map));
        service->route("/files/" + code + ".ld", 200, deflated(level_data));
        service->route("/files/" + code + ".png", 200, thumbnail);
    }
    LevelRequest* newest_request = nullptr;
    void get(const char* code) {
        auto* request = new GetLevelRequest;
        request->code = code;
        request->map_path = "./temp.l";
        request->level_data_path = "./temp.ld";
        request->thumbnail_path = "./temp.png";
        newest_request = request;
        enqueue_level_request(request);
    }
};

TEST_F(LevelClient, GetLevelWritesInflatedFilteredFilesAndTheRawThumbnail) {
    const std::string thumbnail = png(216, 112, 100);
    serve_level("AbC123xyz", "id\x01" "AbC123xyz\x01name\x01" "crap tower\x01" "author\x01" "Ann\x01" "difficulty\x01" "3\x01" "desc\x01" "a cat",
                std::string(3000, 'm'), "name=crap\nother=crap\n", thumbnail);
    take_written_level_files();
    record_file_changes();
    get("AbC123xyz");
    LevelRequest* request = newest_request;
    ASSERT_TRUE(wait_finished(request));
    // Each written file is reported once, by the next poll, in the order of writing: the caches
    // drop what they held of it.
    ASSERT_EQ(wait_for_current(), request);
    EXPECT_EQ(reported_file_changes, (std::vector<std::pair<std::string, bool>>{
                                         {"./temp.l", false}, {"./temp.ld", false}, {"./temp.png", false}}));
    EXPECT_TRUE(level_get_succeeded());
    EXPECT_FALSE(level_get_failed());
    EXPECT_EQ(get_level_request_error(), "");
    EXPECT_EQ(get_level_name(), "???? tower");
    EXPECT_EQ(get_level_author(), "Ann");
    EXPECT_EQ(get_level_difficulty(), "3");
    EXPECT_EQ(read_file_text("temp.l"), std::string(3000, 'm'));
    EXPECT_EQ(read_file_text("temp.ld"), "name=????\nother=crap\n");
    EXPECT_EQ(read_file_text("temp.png"), thumbnail);

    // Current for one frame update only.
    poll_level_requests();
    EXPECT_EQ(reported_file_changes.size(), 3u);
    EXPECT_FALSE(level_get_succeeded());
    EXPECT_EQ(get_level_name(), "");
    EXPECT_EQ(get_level_request_error(), "(no error)");
}

TEST_F(LevelClient, GetLevelRefusesBadCodesAndAnswersWithoutAuthor) {
    for (const char* code : {"ABCDEFGH", "ABCDEFGH12", "ABC/EFGH1", "ABC%20FG1", "ABCD FGH1"}) {
        request_level(code, "./temp.l", "./temp.ld", "./temp.png");
        ASSERT_NE(wait_for_current(), nullptr);
        EXPECT_TRUE(level_get_failed()) << code;
        EXPECT_EQ(get_level_request_error(), "invalid") << code;
    }
    EXPECT_EQ(server.requests(), 0);

    // Codes as players share them ("ABCD-EFGH") reach the service.
    serve_level("NoAu-hor1", "id\x01NoAu-hor1\x01name\x01Tower", "map", "x=1", png(2, 2));
    get("NoAu-hor1");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_EQ(get_level_request_error(), "invalid");
    EXPECT_EQ(service->paths(), std::vector<std::string>{"/prod/get_level?ver=2&level=NoAu-hor1"});
    EXPECT_EQ(read_file_text("temp.l"), "<missing>");
}

// The other level file is still written; the thumbnail, which shows the level, is not.
TEST_F(LevelClient, AFileThatDoesNotInflateFailsAsInvalidAndNoThumbnailIsWritten) {
    level_inflate_limit = 4096;
    dir.write("temp.png", "old");
    serve_level("Bomb12345", "name\x01" "b\x01" "author\x01" "a", std::string(1 << 20, '\0'), "x=1\n", png(2, 2));
    get("Bomb12345");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_EQ(get_level_request_error(), "invalid");
    EXPECT_EQ(read_file_text("temp.l"), "<missing>");
    EXPECT_EQ(read_file_text("temp.ld"), "x=1\n");
    EXPECT_EQ(read_file_text("temp.png"), "old");

    serve_level("Damaged12", "name\x01" "b\x01" "author\x01" "a", "map", "x=2\n", png(2, 2));
    service->route("/files/Damaged12.l", 200, "not a zlib stream");
    get("Damaged12");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_EQ(get_level_request_error(), "invalid");
}

TEST_F(LevelClient, FailedDownloadsGiveTheirStatusWords) {
    const std::pair<int, const char*> cases[] = {{408, "timeout"},       {429, "usagelimit"},
                                                 {500, "invalid"},       {512, "spriteerror"},
                                                 {513, "outdatedversion"}, {404, "networkerror"},
                                                 {403, "networkerror"}};
    for (auto [status, word] : cases) {
        service->status_for_all = status;
        report("Report123");
        ASSERT_NE(wait_for_current(), nullptr);
        EXPECT_TRUE(level_report_failed()) << status;
        EXPECT_EQ(get_level_request_error(), word) << status;
    }
    // Every endpoint reads its failure the same way.
    service->status_for_all = 429;
    get("AbC123xyz");
    request_level_list("featured", 0, "./");
    request_level_upload("./1.l", "./1.ld", "n", "a", "d");
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(wait_for_current(), nullptr);
        EXPECT_EQ(get_level_request_error(), "usagelimit");
    }
}

TEST_F(LevelClient, ListGivesPageCountEntriesAndThumbnails) {
    service->route("/prod/list_levels2?ver=2&category=feat%20ured%26x&page=2", 200,
                   files_url() + "\n3\n"
                   "id\x01" "a\x01" "name\x01" "b\x01" "other\x01" "z\n"
                   "id\x01" "../../up\x01" "name\x01" "escape\n"
                   "id\x01" "gone\x01" "author\x01" "crap\x01" "desc\x01" "d\x01" "difficulty\x01" "5\n"
                   "name\x01" "no id\x01" "id");
    const std::string thumbnail = png(216, 112);
    service->route("/files/a.png", 200, thumbnail);
    dir.write("thumbs/keep", "");
    request_level_list("feat ured&x", 2, "./thumbs\\/");

    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_list_succeeded());
    EXPECT_FALSE(level_get_succeeded());
    EXPECT_EQ(get_level_name(), "");
    EXPECT_EQ(get_list_page_count(), 3);
    ASSERT_EQ(get_list_level_count(), 2);  // an id whose file would leave the folder is skipped, as is the empty one
    EXPECT_EQ(get_list_level_id(0), "a");
    EXPECT_EQ(get_list_level_name(0), "b");
    EXPECT_EQ(get_list_level_thumbnail(0), "./thumbs\\/a.png");
    EXPECT_EQ(get_list_level_id(1), "gone");
    EXPECT_EQ(get_list_level_author(1), "crap");  // lists are not filtered
    EXPECT_EQ(get_list_level_desc(1), "d");
    EXPECT_EQ(get_list_level_difficulty(1), "5");
    EXPECT_EQ(get_list_level_thumbnail(1), "./thumbs\\/gone.png");  // listed though its download failed
    EXPECT_EQ(get_list_level_id(-1), "");
    EXPECT_EQ(get_list_level_id(2), "");
    EXPECT_EQ(read_file_text("thumbs/a.png"), thumbnail);
}

// Every file below a folder (and each folder, as "<folder>"), by its path relative to it; the
// entries below `skipped` left out.
std::map<std::string, std::string> files_below(const std::string& root, const std::string& skipped = "") {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string name = std::filesystem::relative(entry.path(), root).string();
        if (!skipped.empty() && (name == skipped || name.starts_with(skipped + "/"))) continue;
        files[name] = entry.is_directory() ? "<folder>" : read_file_text(entry.path().string());
    }
    return files;
}

// Ids come from the service, and each names a thumbnail in the folder the events give for the
// downloads ("./Data\Temp\", which lies in ".\temp"). An id that would name a file elsewhere
// (the game's own sprites and palettes among them) or one the system would not take skips its
// entry with one line; well-formed ids land where they always did. A fetched level's files go to
// the paths the events give, whatever id its answer holds.
TEST_F(LevelClient, ServerIdsNameFilesOnlyInTheDownloadFolder) {
    dir.write("Data/Sprites/x.png", "sprite");
    dir.write("Data/Palettes/default.png", "palette");
    dir.write("b.png", "game");
    TempFolder outside;
    outside.write("canary.png", "canary");
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += "folder0123456/";
    const std::vector<std::string> hostile = {"..\\Sprites\\x", "../Palettes/default", "a/../../b",
                                              std::string(300, 'l'), deep + "x"};
    const std::string absolute = outside.path() + "/canary";  // joined below the folder, as at every root
    std::string answer = files_url() + "\n1\n" "id\x01" "Good-1234\n";
    for (const std::string& id : hostile) answer += "id\x01" + id + "\n";
    answer += "id\x01" + absolute + "\n" "id\x01" "Last-1234\n" "id\x01" "cut";
    answer += std::string(1, '\0') + "off\n";  // the answer ends at a NUL
    service->route("/prod/list_levels2?ver=2&category=featured&page=0", 200, answer);
    // The service serves a picture for every id, the hostile ones too.
    std::vector<std::string> served = hostile;
    served.insert(served.end(), {"Good-1234", "Last-1234", absolute, "cut"});
    for (const std::string& id : served) service->route("/files/" + url_encode(id) + ".png", 200, png(216, 112));
    serve_level("Tower-123", "id\x01..\\Sprites\\x\x01name\x01Tower\x01" "author\x01" "Ann", "map", "name=Tower\n", png(2, 2));
    const auto game_before = files_below(".", "temp");
    const auto outside_before = files_below(outside.path());

    // What the requests gave, read while the log is captured and checked after.
    bool list_succeeded = false, get_succeeded = false;
    std::vector<std::string> ids;
    std::string first_thumbnail, log;
    {
        StdoutCapture capture;
        {
            LogEnabledScope on;
            request_level_list("featured", 0, "./Data\\Temp\\");
            wait_for_current();
            list_succeeded = level_list_succeeded();
            for (int32_t i = 0; i < get_list_level_count(); ++i) ids.push_back(get_list_level_id(i).str());
            first_thumbnail = get_list_level_thumbnail(0).str();
            request_level("Tower-123", "./Data\\Temp\\temp.l", "./Data\\Temp\\temp.ld", "./Data\\Temp\\temp.png");
            wait_for_current();
            get_succeeded = level_get_succeeded();
        }
        log_flush();
        log = capture.text();
    }
    EXPECT_TRUE(list_succeeded);
    EXPECT_EQ(ids, (std::vector<std::string>{"Good-1234", absolute, "Last-1234", "cut"}));
    EXPECT_EQ(first_thumbnail, "./Data\\Temp/Good-1234.png");
    EXPECT_TRUE(get_succeeded);
    EXPECT_EQ(files_below(".", "temp"), game_before);
    EXPECT_EQ(files_below(outside.path()), outside_before);
    const auto thumbnail = png(216, 112);
    EXPECT_EQ(files_below("temp"), (std::map<std::string, std::string>{{"Good-1234.png", thumbnail},
                                                                       {"Last-1234.png", thumbnail},
                                                                       {"cut.png", thumbnail},
                                                                       {"temp.l", "map"},
                                                                       {"temp.ld", "name=Tower\n"},
                                                                       {"temp.png", png(2, 2)}}));
    const std::string refused = "Level list: entry skipped, id refused as a file name: ";
    size_t refusals = 0;
    for (size_t at = log.find(refused); at != std::string::npos; at = log.find(refused, at + 1)) ++refusals;
    EXPECT_EQ(refusals, hostile.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(log.find(refused + hostile[i] + ".png\n"), std::string::npos) << hostile[i];
}

// A thumbnail is a small picture: one larger in bytes, one whose header promises more pixels
// than a thumbnail has, and one that is no PNG are not written. The list still succeeds.
TEST_F(LevelClient, ThumbnailsOverTheirBoundsAreNotWritten) {
    level_thumbnail_max_bytes = 4096;
    const struct {
        const char* id;
        std::string body;
        bool written;
    } cases[] = {
        {"small", png(216, 112, 1000), true},
        {"square", png(1024, 1024), true},
        {"heavy", png(216, 112, 5000), false},
        {"wide", png(8192, 8192), false},  // 261 KB of such a file decodes to 256 MiB
        {"long", png(1, 1u << 31), false},
        {"empty", png(0, 112), false},
        {"text", "not a picture at all, just some words", false},
    };
    std::string answer = files_url() + "\n1\n";
    for (const auto& c : cases) {
        answer += std::string("id\x01") + c.id + "\n";
        service->route(std::string("/files/") + c.id + ".png", 200, c.body);
    }
    service->route("/prod/list_levels2?ver=2&category=featured&page=0", 200, answer);
    request_level_list("featured", 0, ".");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_list_succeeded());
    EXPECT_EQ(get_list_level_count(), int32_t(std::size(cases)));
    for (const auto& c : cases)
        EXPECT_EQ(read_file_text(std::string(c.id) + ".png"), c.written ? c.body : "<missing>") << c.id;
}

// All the downloads of one request share one budget, and the service's own answer has a bound
// of its own; a download that would pass either fails and is reported as a failure.
TEST_F(LevelClient, ARequestHoldsNoMoreThanItsBudget) {
    level_request_max_bytes = 16 * 1024;
    std::string heavy_map(64 * 1024, '\0');  // bytes that do not compress: 64 KiB to download
    uint32_t seed = 1;
    for (char& c : heavy_map) c = char((seed = seed * 1103515245 + 12345) >> 24);
    serve_level("Heavy1234", "name\x01" "b\x01" "author\x01" "a", heavy_map, "x=1\n", png(2, 2));
    get("Heavy1234");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_get_failed());
    EXPECT_EQ(read_file_text("temp.l"), "<missing>");
    EXPECT_EQ(read_file_text("temp.png"), "<missing>");

    // A page of thumbnails, each within its own bound, that together pass the budget.
    level_thumbnail_max_bytes = 12 * 1024;
    std::string answer = files_url() + "\n1\n";
    for (int i = 0; i < 8; ++i) {
        std::string id = "t" + std::to_string(i);
        answer += "id\x01" + id + "\n";
        service->route("/files/" + id + ".png", 200, png(216, 112, 5000));
    }
    service->route("/prod/list_levels2?ver=2&category=featured&page=0", 200, answer);
    request_level_list("featured", 0, ".");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_list_succeeded());
    int written = 0;
    for (int i = 0; i < 8; ++i) written += read_file_text("t" + std::to_string(i) + ".png") != "<missing>";
    EXPECT_GE(written, 1);
    EXPECT_LE(written, 3);

    level_answer_max_bytes = 1024;
    service->route("/prod/list_levels2?ver=2&category=featured&page=1", 200, files_url() + "\n1\n" + std::string(4096, 'x'));
    request_level_list("featured", 1, ".");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_list_failed());
    EXPECT_EQ(get_list_level_count(), 0);
}

TEST_F(LevelClient, ListWithOnlyABaseLineAndListsOverThirtyTwoEntries) {
    service->route("/prod/list_levels2?ver=2&category=featured&page=0", 200, files_url());
    std::string many = files_url() + "\n 99999999999 pages\n";
    for (int i = 0; i < 40; ++i) many += "id\x01" "e" + std::to_string(i) + "\n";
    service->route("/prod/list_levels2?ver=2&category=featured&page=1", 200, many);

    request_level_list("featured", 0, "");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_list_succeeded());
    EXPECT_EQ(get_list_page_count(), 0);
    EXPECT_EQ(get_list_level_count(), 0);

    request_level_list("featured", 1, ".");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_EQ(get_list_page_count(), INT32_MAX);
    EXPECT_EQ(get_list_level_count(), 32);
    EXPECT_EQ(get_list_level_id(31), "e31");
}

TEST_F(LevelClient, UploadSendsTheZipAndKeepsTheAnswerExactly) {
    dir.write("1.l", "map bytes");
    dir.write("1.ld", "name=Tower\n");
    service->route("/prod/upload_level?ver=2", 200, "NewCode12\r\n");
    request_level_upload("./1.l", "./1.ld", "Tower", "Ann", "2");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_upload_succeeded());
    EXPECT_EQ(get_uploaded_level_code(), "NewCode12\r\n");

    std::vector<TestHttpRequest> seen;
    {
        std::lock_guard guard(service->lock);
        seen = service->seen;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("content-type"), "multipart/form-data; boundary=KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr");
    const std::string& body = seen[0].body;
    const std::string file_part = "filename=\"file\"\r\n\r\n";
    size_t start = body.find(file_part) + file_part.size();
    size_t end = body.rfind("\r\n--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr--\r\n");
    std::vector<UnzippedMember> members;
    ASSERT_TRUE(unzip_members(body.substr(start, end - start), members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "level.ld");
    EXPECT_EQ(members[0].contents, "name=Tower\n");
    EXPECT_EQ(members[1].name, "level.l");
    EXPECT_EQ(members[1].contents, "map bytes");

    request_level_upload("./1.l", "./1.ld", "Tower\r\nContent-Type: x", "Ann", "2");
    ASSERT_NE(wait_for_current(), nullptr);
    EXPECT_TRUE(level_upload_failed());
    EXPECT_EQ(get_level_request_error(), "invalid");
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(LevelClient, WithoutAHostEveryRequestIsANetworkError) {
    use_host("");
    get("AbC123xyz");
    request_level_list("featured", 0, "./");
    request_level_upload("./1.l", "./1.ld", "n", "a", "d");
    report("AbC123xyz");
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(wait_for_current(), nullptr);
        EXPECT_EQ(get_level_request_error(), "networkerror");
    }
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(LevelClient, FinishedRequestsBecomeCurrentOnePerPollInQueueOrder) {
    use_host("");
    LevelRequest* requests[] = {report("Report001"), report("Report002"), report("Report003")};
    for (LevelRequest* request : requests) ASSERT_TRUE(wait_finished(request));
    for (LevelRequest* request : requests) {
        poll_level_requests();
        EXPECT_EQ(current_level_request(), request);
    }
    poll_level_requests();
    EXPECT_EQ(current_level_request(), nullptr);
    EXPECT_FALSE(level_report_failed());
}

TEST_F(LevelClient, CancelledRequestsRunButAreNeverReported) {
    service->route("/prod/report_level?ver=2&level=Report001", 200, "");
    report("Report001");
    LevelRequest* cancelled = report("Report002");
    cancel_level_requests();
    LevelRequest* kept = report("Report003");
    ASSERT_TRUE(wait_finished(cancelled));
    ASSERT_TRUE(wait_finished(kept));
    // The cancelled ones are dropped and the one behind them is reported in the same poll.
    poll_level_requests();
    EXPECT_EQ(current_level_request(), kept);
    EXPECT_EQ(service->paths().size(), 3u);  // the service still received all three
}

TEST_F(LevelClient, StoppingEndsAWaitingWorkerAndARunningOneAfterItsRequest) {
    ASSERT_TRUE(wait_workers(1));
    // A restart leaves one worker.
    start_level_client();
    start_level_client();
    EXPECT_TRUE(wait_workers(1));

    std::mutex gate_lock;
    std::condition_variable gate;
    bool open = false;
    uint32_t workers_at_answer = 0;
    HttpsTestServer slow([&](const TestHttpRequest&) {
        std::unique_lock lock(gate_lock);
        gate.wait_for(lock, patience, [&] { return open; });
        workers_at_answer = running_level_workers();
        return TestHttpResponse::with_body(200, "");
    });
    use_host("localhost:" + std::to_string(slow.port()));
    LevelRequest* running = report("Report001");
    ASSERT_TRUE(wait_until([&] { return slow.requests() > 0; }, patience));
    stop_level_client();
    {
        std::lock_guard lock(gate_lock);
        open = true;
    }
    gate.notify_all();
    EXPECT_TRUE(wait_workers(0));
    {
        std::lock_guard lock(gate_lock);
        EXPECT_EQ(workers_at_answer, 1u) << "the stopped worker still ran its request when the answer came";
    }
    EXPECT_EQ(running->state.load(), request_succeeded);
    poll_level_requests();
    EXPECT_EQ(current_level_request(), nullptr);  // cancelled by the stop

    // A worker back in its wait after a request ends at the stop.
    start_level_client();
    ASSERT_TRUE(wait_finished(report("Report002")));
    stop_level_client();
    EXPECT_TRUE(wait_workers(0));

    // A request queued while the worker waits, and a stop, wake it rather than letting its wait
    // run out. A loaded machine can let any one wait run out before the woken worker runs, so one
    // of a few tries must show each.
    static std::atomic<int> runs{0};
    struct StandIn {
        StandIn() {
            runs = 0;
            level_request_runner = [](LevelRequest* request) {
                ++runs;
                request->succeed();
            };
        }
        ~StandIn() { level_request_runner = run_level_request; }
    } no_network;
    // A request the client refused itself is reported but never run.
    start_level_client();
    auto* refused = new ReportLevelRequest;
    refused->fail("invalid");
    enqueue_level_request(refused);
    ASSERT_TRUE(wait_finished(report("Report003")));
    EXPECT_EQ(runs.load(), 1);
    stop_level_client();
    ASSERT_TRUE(wait_workers(0));

    auto wait_for_a_wait = [] {
        const uint32_t begun = level_worker_waits().begun;
        return wait_until([&] { return level_worker_waits().begun > begun; }, patience);
    };
    bool woken_by_request = false, woken_by_stop = false;
    for (int i = 0; i < 5 && !(woken_by_request && woken_by_stop); ++i) {
        start_level_client();
        ASSERT_TRUE(wait_for_a_wait());
        uint32_t woken = level_worker_waits().woken;
        ASSERT_TRUE(wait_finished(report("Report003")));
        woken_by_request |= level_worker_waits().woken > woken;
        ASSERT_TRUE(wait_for_a_wait());
        woken = level_worker_waits().woken;
        stop_level_client();
        ASSERT_TRUE(wait_workers(0));
        woken_by_stop |= level_worker_waits().woken > woken;
    }
    EXPECT_TRUE(woken_by_request) << "each queued request waited for the worker's wait to run out";
    EXPECT_TRUE(woken_by_stop) << "each stopped worker waited its time out";
}

// Extension objects made and ended in quick succession start workers that overlap while the
// network's shared configuration is first built.
TEST(LevelClientRestarts, QuickRestartsShareOneNetworkSetUp) {
    for (int i = 0; i < 20; ++i) {
        start_level_client();
        stop_level_client();
    }
    EXPECT_TRUE(wait_workers(0));
}

TEST(LevelOperations, WithoutACurrentRequestEverythingIsEmpty) {
    poll_level_requests();
    for (bool condition : {level_get_succeeded(), level_get_failed(), level_list_succeeded(), level_list_failed(),
                           level_upload_succeeded(), level_upload_failed(), level_report_succeeded(),
                           level_report_failed()})
        EXPECT_FALSE(condition);
    EXPECT_EQ(get_level_request_error(), "(no error)");
    EXPECT_EQ(get_list_level_count(), 0);
    EXPECT_EQ(get_list_page_count(), 0);
    EXPECT_EQ(get_uploaded_level_code(), "");
    EXPECT_EQ(get_list_level_thumbnail(0), "");
}

}  // namespace
