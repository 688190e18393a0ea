#pragma once
// An HTTPS server for tests, in this process, on 127.0.0.1 only. Its certificates come from a
// test authority made when first asked for; trust_test_authority() makes downloads trust it.
// Each connection carries one request, answered by the test's handler on a thread of its own.
// The server stops when destroyed, or by itself after its lifetime.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct TestKeyAndCertificate {
    std::string certificate_pem;
    std::string key_pem;
};

struct TestPki {
    std::string authority_pem;                // the test authority's certificate
    TestKeyAndCertificate localhost;          // "CN=localhost", signed by the authority
    TestKeyAndCertificate wrong_name;         // "CN=elsewhere.test", signed by the authority
    TestKeyAndCertificate self_signed;        // "CN=localhost", signed by itself
};

// Made once per process.
const TestPki& test_pki();
// Makes downloads trust the test authority (instead of the system's roots).
void trust_test_authority();

enum class TestCertificate { localhost, wrong_name, self_signed };

// The download time-out for tests that do not test the time-out itself: on a loaded machine
// one TLS handshake can take many seconds, and such a test must not fail for it.
inline constexpr uint32_t test_download_timeout_seconds = 60;

struct TestHttpRequest {
    std::string method;
    std::string path;
    std::string head;  // request line and header lines as received
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case

    std::string header(const std::string& lower_name) const;
};

struct TestHttpResponse {
    std::string bytes;                        // sent as they are
    size_t close_after = std::string::npos;   // close after this many bytes (a body cut short)
    bool hold_open = false;                   // after the bytes, keep the connection until the client leaves

    // A complete response with Content-Length and "Connection: close"; extra_headers are whole lines.
    static TestHttpResponse with_body(int status, std::string_view body, std::string_view extra_headers = "");
};

class HttpsTestServer {
public:
    using Handler = std::function<TestHttpResponse(const TestHttpRequest&)>;

    explicit HttpsTestServer(Handler handler, TestCertificate certificate = TestCertificate::localhost,
                             int lifetime_seconds = 180);
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    uint16_t port() const;
    // "https://localhost:<port>" followed by the path.
    std::string url(std::string_view path) const;
    int requests() const;         // requests handed to the handler
    int max_concurrent() const;   // most connections served at the same time
    void stop();

private:
    struct State;
    std::unique_ptr<State> state;
};
