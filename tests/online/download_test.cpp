// Downloads against an HTTPS server on 127.0.0.1 whose certificates a test authority signed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

#include <mbedtls/net_sockets.h>

#include "online/download.h"
#include "online/tls_config.h"
#include "support/https_test_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far below any time-out a test sets, far above what a download takes on a loaded machine.
constexpr double long_wait_seconds = 30.0;

// Frees the body however the test ends.
struct Fetched {
    DownloadResult result;
    double seconds = 0;
    // The body is released with std::free, and a null data pointer gives an empty body, so a
    // failed download with no body compares as empty text.
    ~Fetched() { std::free(result.data); }
    std::string body() const { return result.data ? std::string(result.data, result.size) : std::string(); }
};

// A port on 127.0.0.1 that takes connections and never answers; closed however the test ends.
struct SilentListener {
    mbedtls_net_context socket;
    // Port 0 lets the system choose a free port; the socket listens but never accepts or writes,
    // so a TLS handshake sent to it gets no reply.
    SilentListener() {
        mbedtls_net_init(&socket);
        mbedtls_net_bind(&socket, "127.0.0.1", "0", MBEDTLS_NET_PROTO_TCP);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() { mbedtls_net_free(&socket); }
    // getsockname gives the port chosen at bind time; 0 means the bind failed, which the test
    // checks before using it.
    uint16_t port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (socket.fd < 0 || getsockname(socket.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
        return ntohs(address.sin_port);
    }
};

// Times the whole call, so cases can tell whether it waited out the time-out.
void fetch(Fetched& fetched, const std::string& url, const DownloadParams* params = nullptr) {
    auto start = Clock::now();
    kekihttp_download(url.c_str(), &fetched.result, params);
    fetched.seconds = std::chrono::duration<double>(Clock::now() - start).count();
}

class Download : public testing::Test {
protected:
    // Network set-up and trust in the test authority happen once for the suite; the server's
    // certificates are signed by that authority.
    static void SetUpTestSuite() {
        init_network();
        trust_test_authority();
    }
    // Download settings are globals, so each test sets a test time-out and TearDown restores 15
    // seconds and the 64 MiB body cap for whatever runs next.
    void SetUp() override { download_timeout_seconds = test_download_timeout_seconds; }
    void TearDown() override {
        download_timeout_seconds = 15;
        download_max_body_size = 64ull * 1024 * 1024;
    }
};

TEST_F(Download, FetchesTheBodyAsText) {
    struct Case {
        const char* name;
        std::string reply;
        std::string body;
    };
    // The four replies cover the ways a body's end is found: a Content-Length, a zero length, the
    // server closing the connection, and chunked encoding.
    const Case cases[] = {
        {"length", TestHttpResponse::with_body(200, "level data").bytes, "level data"},
        {"empty", TestHttpResponse::with_body(200, "").bytes, ""},
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end", "to the end"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", "abc"},
    };
    for (const Case& c : cases) {
        TestHttpRequest seen;
        HttpsTestServer server([&](const TestHttpRequest& request) {
            seen = request;
            TestHttpResponse response;
            response.bytes = c.reply;
            return response;
        });
        Fetched fetched;
        fetch(fetched, server.url("/get?code=AB12"));
        EXPECT_EQ(fetched.result.status, 200) << c.name;
        EXPECT_FALSE(fetched.result.failed) << c.name;
        ASSERT_NE(fetched.result.data, nullptr) << c.name;  // an empty body is an empty text
        EXPECT_EQ(fetched.body(), c.body) << c.name;
        // The kept body has a NUL one byte past its size, so it can also be read as C text.
        EXPECT_EQ(fetched.result.data[fetched.result.size], '\0') << c.name;
        EXPECT_EQ(seen.method, "GET");
        EXPECT_EQ(seen.path, "/get?code=AB12");
        EXPECT_EQ(seen.header("user-agent"), "brinhttp");
        EXPECT_EQ(seen.header("connection"), "close");
    }
}

TEST_F(Download, PostsBodyAndExtraHeaders) {
    TestHttpRequest seen;
    HttpsTestServer server([&](const TestHttpRequest& request) {
        seen = request;
        return TestHttpResponse::with_body(200, "stored");
    });
    DownloadParams params;
    // A body turns the request into a POST sent as form data; extra_headers reach the server as
    // written.
    params.body = "name=a%20b";
    params.extra_headers = "X-Key: 5";
    Fetched fetched;
    fetch(fetched, server.url("/upload"), &params);
    EXPECT_FALSE(fetched.result.failed);
    EXPECT_EQ(fetched.body(), "stored");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "name=a%20b");
    EXPECT_EQ(seen.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.header("x-key"), "5");
}

// The download asks for the connection to be closed; a server that keeps it open anyway must
// not turn a complete response into a time-out (which would give 408).
TEST_F(Download, CompleteResponseEndsTheWaitOnAKeptConnection) {
    HttpsTestServer server([](const TestHttpRequest&) {
        TestHttpResponse response;
        response.bytes = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 4\r\n\r\nkept";
        // hold_open keeps the server's side open after the reply, so only the Content-Length of 4
        // can end the read.
        response.hold_open = true;
        return response;
    });
    Fetched fetched;
    fetch(fetched, server.url("/"));
    EXPECT_EQ(fetched.result.status, 200);
    EXPECT_FALSE(fetched.result.failed);
    EXPECT_EQ(fetched.body(), "kept");
    EXPECT_LT(fetched.seconds, long_wait_seconds);
}

TEST_F(Download, RefusesServersItCannotTrust) {
    // A certificate for another name and a self-signed one both fail before any request is sent:
    // status 0, failed, and no body.
    for (TestCertificate certificate : {TestCertificate::wrong_name, TestCertificate::self_signed}) {
        HttpsTestServer server([](const TestHttpRequest&) { return TestHttpResponse::with_body(200, "x"); },
                               certificate);
        Fetched fetched;
        fetch(fetched, server.url("/"));
        EXPECT_EQ(fetched.result.status, 0);
        EXPECT_TRUE(fetched.result.failed);
        EXPECT_EQ(fetched.result.data, nullptr);
        EXPECT_EQ(server.requests(), 0);  // nothing was sent
    }
}

// Each way a download fails: its status, what it keeps of the body, and whether it waits for its
// time-out (1 s there) or ends without waiting for it.
TEST_F(Download, EachFailureGivesItsStatus) {
    enum Peer { server, never_speaks, none };
    // close_after stops the reply 90 bytes short of its end, which sends the headers and 10 of the
    // 100 body bytes; hence at most 10 bytes kept.
    auto cut_short = [] {  // a body that ends before its length
        TestHttpResponse response = TestHttpResponse::with_body(200, std::string(100, 'x'));
        response.close_after = response.bytes.size() - 90;
        return response;
    };
    // A default response with hold_open set sends nothing and keeps the connection open.
    TestHttpResponse silent;
    silent.hold_open = true;
    struct Case {
        const char* name;
        Peer peer;  // the server answers with the response; the other peers take no response
        TestHttpResponse response;
        uint64_t max_body;  // 0: the usual cap
        int status;
        const char* body;   // the body kept; nullptr: not checked
        size_t max_size;    // of what is kept
        bool waits;         // for the time-out
    };
    // An error status keeps its body yet still fails; the ftp URL gives 0; a cut or silent
    // connection gives 408; and a 1000-byte body over a cap of 100 keeps its 200 status with at
    // most 100 bytes kept.
    const Case cases[] = {
        {"error status", server, TestHttpResponse::with_body(404, "no such level"), 0, 404, "no such level", 13, false},
        {"unusable url", none, {}, 0, 0, "", 0, false},
        {"closed mid-body", server, cut_short(), 0, 408, nullptr, 10, false},
        {"silent server", server, silent, 0, 408, nullptr, 0, true},
        {"no handshake", never_speaks, {}, 0, 408, nullptr, 0, true},
        {"body over the cap", server, TestHttpResponse::with_body(200, std::string(1000, 'x')), 100, 200, nullptr,
         100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the waiting cases get a 1-second time-out, so the 0.9-second lower bound shows they
        // waited it out, while every case must end well inside long_wait_seconds.
        download_timeout_seconds = c.waits ? 1 : test_download_timeout_seconds;
        download_max_body_size = c.max_body ? c.max_body : 64ull * 1024 * 1024;
        HttpsTestServer responder([&](const TestHttpRequest&) { return c.response; });
        // A listener is made for every case, but only never_speaks sends the download to its port.
        SilentListener listener;
        std::string url = responder.url("/get?code=ZZ");
        if (c.peer == never_speaks) {
            ASSERT_NE(listener.port(), 0);
            url = "https://localhost:" + std::to_string(listener.port()) + "/";
        }
        if (c.peer == none) url = "ftp://localhost/x";
        Fetched fetched;
        fetch(fetched, url);
        EXPECT_TRUE(fetched.result.failed);
        EXPECT_EQ(fetched.result.status, c.status);
        if (c.body) {
            EXPECT_EQ(fetched.body(), c.body);
        }
        EXPECT_LE(fetched.result.size, c.max_size);
        if (c.waits) {
            EXPECT_GE(fetched.seconds, 0.9);
        }
        EXPECT_LT(fetched.seconds, long_wait_seconds);
    }
}

// A caller's bound on one body, and a budget that downloads share: what passes either fails.
TEST_F(Download, LimitsBoundOneBodyAndWhatDownloadsHoldTogether) {
    // Each reply is 6000 bytes, so one download costs 6001 of the budget with its NUL.
    HttpsTestServer server([](const TestHttpRequest&) { return TestHttpResponse::with_body(200, std::string(6000, 'x')); });
    std::atomic<uint64_t> budget{10000};
    // The second field points at the budget the downloads share; the first bounds one body, as
    // small shows below with 1000.
    const DownloadLimits shared{0, &budget};
    Fetched first, second;
    kekihttp_download(server.url("/1").c_str(), &first.result, nullptr, &shared);
    EXPECT_FALSE(first.result.failed);
    EXPECT_EQ(first.result.size, 6000u);
    EXPECT_LE(budget.load(), 10000u - 6001u);  // the body and its NUL were paid for
    // After the first download at most 3999 is left, less than the 6001 the second needs, so it
    // fails even though the server answered 200.
    kekihttp_download(server.url("/2").c_str(), &second.result, nullptr, &shared);
    EXPECT_TRUE(second.result.failed);
    EXPECT_EQ(second.result.status, 200);

    const DownloadLimits small{1000, nullptr};
    Fetched third;
    // A 1000-byte bound on one body fails the 6000-byte reply and keeps no more than 1000 bytes.
    kekihttp_download(server.url("/3").c_str(), &third.result, nullptr, &small);
    EXPECT_TRUE(third.result.failed);
    EXPECT_LE(third.result.size, 1000u);
}

TEST_F(Download, BatchFetchesEachUrlOnceIntoItsIndex) {
    std::mutex lock;
    std::map<std::string, int> hits;
    // Hits are counted under a lock because batch requests reach the server on several connections
    // at once.
    HttpsTestServer server([&](const TestHttpRequest& request) {
        std::lock_guard<std::mutex> guard(lock);
        ++hits[request.path];
        return TestHttpResponse::with_body(200, "file " + request.path);
    });
    constexpr uint32_t count = 20;
    std::string urls[count];
    const char* url_pointers[count];
    DownloadResults results(count);
    for (uint32_t i = 0; i < count; ++i) {
        urls[i] = server.url("/f" + std::to_string(i));
        url_pointers[i] = urls[i].c_str();
    }
    // Results are read back by index, so each body must match the URL at the same position and
    // each path must be hit once.
    kekihttp_download_batch(count, url_pointers, results.items.data(), nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const DownloadResult& result = results.items[i];
        std::string path = "/f" + std::to_string(i);
        EXPECT_FALSE(result.failed) << i << ": status " << result.status;
        std::string body = result.data ? std::string(result.data, result.size) : "<none>";
        EXPECT_EQ(body, "file " + path);
        EXPECT_EQ(hits[path], 1) << path;
    }
    EXPECT_EQ(hits.size(), size_t(count));
    // At most 16 requests may be open at the server at one time.
    EXPECT_LE(server.max_concurrent(), 16);
}

// init_network and release_network each move the count by one, so paired calls leave it where it
// was, whatever the suite set-up did before.
TEST(Network, StartsAndStopsAreCounted) {
    uint32_t before = network_start_count();
    init_network();
    init_network();
    EXPECT_EQ(network_start_count(), before + 2);
    release_network();
    release_network();
    EXPECT_EQ(network_start_count(), before);
}

}  // namespace
