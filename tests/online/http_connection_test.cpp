// Request building and response parsing, through a scripted transport in place of the socket.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include <mbedtls/ssl.h>

#include "online/http_connection.h"

namespace {

// The server's side is a queue of replies: sending a request releases the next one, which
// then comes back in reads of at most read_size bytes.
class ScriptedConnection : public HttpConnection {
public:
    // Each transport_send moves the front reply into pending, so a reply becomes readable only
    // after a request has been written.
    std::deque<std::string> replies;
    // Largest read handed back, so a test can split a reply at any byte.
    size_t read_size = 4096;
    bool close_at_end = true;  // once the replies run out: the end of the data, or nothing yet
    bool fail_at_end = false;  // ... or a read error

    std::string sent;
    std::vector<std::string> connects;  // "host:port" per connect
    std::string body;
    // Status of each finished response, in order; a response that never finishes adds nothing.
    std::vector<int> done_statuses;
    int transport_closes = 0;

    // The x-mark header as read inside on_request_done, showing the headers can still be read at
    // that point.
    std::string header_at_done;

protected:
    // Never fails, so only send_request's own checks decide whether a request goes out; host and
    // port are those of the request being connected.
    bool transport_connect() override {
        connects.push_back(host + ":" + std::to_string(port));
        return true;
    }
    int transport_send(const unsigned char* data, size_t n) override {
        // Everything written is kept, across queued and redirected requests, for byte-for-byte
        // comparison.
        sent.append(reinterpret_cast<const char*>(data), n);
        if (!replies.empty()) {
            pending += replies.front();
            replies.pop_front();
        }
        // Reports every byte as written, so the connection never has a remainder to send.
        return int(n);
    }
    int transport_receive(unsigned char* data, size_t n) override {
        // With nothing pending the flags decide: a read error first, else 0 for the peer closing
        // or WANT_READ for nothing yet.
        if (pending.empty()) {
            if (fail_at_end) return MBEDTLS_ERR_NET_CONN_RESET;
            return close_at_end ? 0 : MBEDTLS_ERR_SSL_WANT_READ;
        }
        // With n 4096, read_size 3 and 10 bytes pending, 3 bytes are returned and 7 remain.
        size_t k = std::min({n, read_size, pending.size()});
        pending.copy(reinterpret_cast<char*>(data), k);
        pending.erase(0, k);
        return int(k);
    }
    void transport_close() override {
        ++transport_closes;
        // Discarding unread bytes means data past a response's end, as in the EXTRA case below,
        // never reaches a later request.
        pending.clear();
    }
    // Body bytes of every response passed on accumulate here, so queued or redirected requests
    // read as one string.
    void on_data(const char* data, uint32_t n) override { body.append(data, n); }
    void on_request_done() override {
        done_statuses.push_back(status);
        if (const std::string* value = get_header("x-mark")) header_at_done = *value;
    }

private:
    std::string pending;
};

// Drives until the connection is idle (bounded: a cut-short response never becomes idle).
void drive(ScriptedConnection& connection, int max_updates = 20000) {
    // Idleness is checked before each update, so a connection that is already idle is never
    // updated.
    for (int i = 0; i < max_updates && (connection.is_open() || connection.is_busy()); ++i) connection.update();
}

void drive_until_done(ScriptedConnection& connection, size_t done_count) {
    // Counts finished responses instead of idleness, which a kept-alive connection never reaches.
    for (int i = 0; i < 20000 && connection.done_statuses.size() < done_count; ++i) connection.update();
}

TEST(SplitUrl, TakesHostResourceAndPort) {
    struct Case {
        const char* url;
        bool ok;
        const char* protocol;
        const char* host;
        const char* resource;
        int port;
    };
    // Without a protocol the protocol stays empty and the port -1; an out-of-range port reads as 0
    // yet the split succeeds; an unknown protocol fails with the protocol set and host and
    // resource empty.
    const Case cases[] = {
        {"https://h", true, "https", "h", "/", 443},
        {"http://h:8080/a?b=c", true, "http", "h", "/a?b=c", 8080},
        {"h/x", true, "", "h", "/x", -1},
        {"https://h:99999/", true, "https", "h", "/", 0},
        {"ftp://h/x", false, "ftp", "", "", -1},
    };
    for (const Case& c : cases) {
        HttpRequest request;
        EXPECT_EQ(split_url(c.url, request), c.ok) << c.url;
        EXPECT_EQ(request.protocol, c.protocol) << c.url;
        EXPECT_EQ(request.host, c.host) << c.url;
        EXPECT_EQ(request.resource, c.resource) << c.url;
        EXPECT_EQ(request.port, c.port) << c.url;
    }
}

TEST(UrlEncode, EncodesAllButUnreservedBytes) {
    // Letters, digits and - _ . ~ pass unchanged; every other byte, each byte of a multi-byte
    // character and '/' included, becomes % and two upper-case hex digits.
    EXPECT_EQ(url_encode("Az09-_.~"), "Az09-_.~");
    EXPECT_EQ(url_encode("a b&c=d\r\n"), "a%20b%26c%3Dd%0D%0A");
    EXPECT_EQ(url_encode("\xC3\xA9/?"), "%C3%A9%2F%3F");
}

TEST(HttpRequestText, IsWrittenByteForByte) {
    struct Case {
        const char* url;
        const char* extra_headers;
        const char* content_type;
        const char* body;
        int keep_alive;
        const char* accept_encoding;
        const char* expected;
        const char* connect;
    };
    // No content type means GET; an empty content type sends form-urlencoded; an empty body makes
    // a GET even with post data; keep-alive 0 gives Connection: close; an empty accept_encoding
    // omits its header; extra headers end in one CRLF whether or not the caller gave it; the path
    // is percent-encoded with its slashes kept; the port is 80, or 443 for https.
    const Case cases[] = {
        {"h/x", nullptr, nullptr, nullptr, 0, "",
         "GET /x HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: brinhttp\r\n\r\n", "h:80"},
        {"https://h/p", nullptr, "", "a=1", 0, "",
         "POST /p HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: brinhttp\r\nContent-Length: 3\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\n\r\na=1",
         "h:443"},
        {"http://h:81/", nullptr, "text/plain", "", 30, "gzip",
         "GET / HTTP/1.1\r\nHost: h\r\nConnection: Keep-Alive\r\nKeep-Alive: 30\r\nUser-Agent: brinhttp\r\n"
         "Accept-Encoding: gzip\r\n\r\n",
         "h:81"},
        {"h/", "X-A: 1", nullptr, nullptr, 0, "",
         "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: brinhttp\r\nX-A: 1\r\n\r\n", "h:80"},
        {"h/", "X-A: 1\r\nX-B: 2\r\n", nullptr, nullptr, 0, "",
         "GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: brinhttp\r\nX-A: 1\r\nX-B: 2\r\n\r\n", "h:80"},
        {"h/a b\xC3\xA9", nullptr, nullptr, nullptr, 0, "",
         "GET /a%20b%C3%A9 HTTP/1.1\r\nHost: h\r\nConnection: close\r\nUser-Agent: brinhttp\r\n\r\n", "h:80"},
    };
    for (const Case& c : cases) {
        ScriptedConnection connection;
        connection.user_agent = "brinhttp";
        connection.keep_alive_seconds = c.keep_alive;
        connection.accept_encoding = c.accept_encoding;
        // Post data is built for every case but passed only when a content type is given; a null
        // body becomes empty.
        PostData post{c.content_type ? c.content_type : "", c.body ? c.body : ""};
        EXPECT_TRUE(connection.send_request(c.url, c.extra_headers, c.content_type ? &post : nullptr)) << c.url;
        EXPECT_EQ(connection.sent, c.expected) << c.url;
        ASSERT_EQ(connection.connects.size(), 1u);
        EXPECT_EQ(connection.connects[0], c.connect);
    }
}

TEST(HttpRequestText, CallerTextCannotAddLines) {
    struct Case {
        const char* url;
        const char* extra_headers;
        const char* content_type;
    };
    // Each must be refused: an unknown protocol, CR/LF or a control byte in the URL, an empty
    // host, port 0, extra headers holding a blank line, a lone CR or LF or no colon, and a content
    // type holding CRLF.
    const Case cases[] = {
        {"ftp://h/x", nullptr, nullptr},
        {"https://h/a\r\nX-Injected: 1", nullptr, nullptr},
        {"https://h/a?q=\x01", nullptr, nullptr},
        {"https:///x", nullptr, nullptr},
        {"https://h:0/x", nullptr, nullptr},
        {"h/", "X-A: 1\r\n\r\nGET /evil HTTP/1.1", nullptr},
        {"h/", "X-A: 1\rX-B: 2", nullptr},
        {"h/", "X-A: 1\nX-B: 2", nullptr},
        {"h/", "no colon", nullptr},
        {"h/", nullptr, "text/plain\r\nX-B: 2"},
    };
    for (const Case& c : cases) {
        ScriptedConnection connection;
        PostData post{c.content_type ? c.content_type : "", "body"};
        EXPECT_FALSE(connection.send_request(c.url, c.extra_headers, c.content_type ? &post : nullptr)) << c.url;
        // These two checks show the refusal came before connecting and sending, not from a
        // rejected response.
        EXPECT_TRUE(connection.connects.empty()) << c.url;
        EXPECT_TRUE(connection.sent.empty()) << c.url;
    }
}

struct ResponseCase {
    const char* name;
    std::string reply;
    std::string body;
    // Statuses passed to on_request_done; empty when it is never called.
    std::vector<int> done;
};

// Every reply is fed in reads of every size from 1 byte up to the whole reply.
TEST(HttpResponse, ParsesWhateverTheReadsSplit) {
    // Bytes past Content-Length are dropped; chunk sizes are hex, ';' extensions ignored and the
    // encoding name matched case-insensitively; without a length the body runs to the close; a 100
    // is skipped; a 404 body is held back but its status reported; an unfollowed 302 reports
    // nothing; a reply that fails to parse reports status 0.
    const ResponseCase cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Mark: m\r\n\r\nhello", "hello", {200}},
        {"bytes beyond the length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", "hello", {200}},
        {"length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", "", {200}},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n5;x=y\r\nhello\r\nA\r\n0123456789\r\n"
                    "b\r\n abcdefghij\r\n0\r\n\r\n",
         "hello0123456789 abcdefghij", {200}},
        {"no length: to the end", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nuntil the end", "until the end", {200}},
        {"no body for 204", "HTTP/1.1 204 No Content\r\n\r\n", "", {204}},
        {"interim response first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok",
         {200}},
        {"404 keeps its body back", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope", "", {404}},
        {"302 not followed stays hidden", "HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 3\r\n\r\nabc", "", {}},
        {"not HTTP", "garbage\r\n\r\nmore", "", {0}},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\nabc", "", {0}},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc", "", {0}},
    };
    for (const ResponseCase& c : cases) {
        // Read sizes run from 1 byte to the whole reply, so every split point of status line,
        // headers, chunk lines and body is tried.
        for (size_t read_size = 1; read_size <= c.reply.size(); ++read_size) {
            ScriptedConnection connection;
            // Keeps the 302 case from waiting for a second reply.
            connection.follow_redirects = false;
            connection.replies = {c.reply};
            connection.read_size = read_size;
            ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
            drive(connection);
            EXPECT_EQ(connection.body, c.body) << c.name << ", reads of " << read_size;
            EXPECT_EQ(connection.done_statuses, c.done) << c.name << ", reads of " << read_size;
            // Each reply ends with the connection closed and idle, whether it finished, failed or
            // was a redirect left alone.
            EXPECT_FALSE(connection.is_open()) << c.name;
            EXPECT_FALSE(connection.is_busy()) << c.name;
            if (c.reply.find("X-Mark") != std::string::npos) {
                EXPECT_EQ(connection.header_at_done, "m");
            }
        }
    }
}

TEST(HttpResponse, AlwaysHandleSeesErrorBodies) {
    ScriptedConnection connection;
    // With always_handle the 404's chunked body reaches on_data.
    connection.always_handle = true;
    connection.follow_redirects = false;
    connection.replies = {"HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nnope\r\n0\r\n\r\n"};
    ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
    drive(connection);
    EXPECT_EQ(connection.body, "nope");
    EXPECT_EQ(connection.done_statuses, std::vector<int>{404});
}

TEST(HttpResponse, CutShortNeverFinishes) {
    struct Case {
        const char* name;
        const char* reply;
        bool fail_at_end;
    };
    // A length not met, a chunk cut off, and a read error where the end of data would end the body
    // each close the transport without ending the response.
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false},
        {"chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", false},
        {"to the end, then an error", "HTTP/1.1 200 OK\r\n\r\nabc", true},
    };
    for (const Case& c : cases) {
        ScriptedConnection connection;
        connection.replies = {c.reply};
        connection.fail_at_end = c.fail_at_end;
        ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
        // A small bound, since is_busy stays true here and drive would otherwise spend all its
        // updates.
        drive(connection, 100);
        EXPECT_FALSE(connection.is_open()) << c.name;
        EXPECT_TRUE(connection.is_busy()) << c.name;
        EXPECT_TRUE(connection.done_statuses.empty()) << c.name;
    }
}

TEST(HttpResponse, OversizedHeaderClosesTheConnection) {
    ScriptedConnection connection;
    connection.close_at_end = false;  // the server would go on holding it open
    // The header line alone exceeds http_max_header_size, and its CRLF never comes.
    connection.replies = {"HTTP/1.1 200 OK\r\nX-Long: " + std::string(http_max_header_size, 'a')};
    ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
    drive(connection, 1000);
    EXPECT_FALSE(connection.is_open());
    // Status 0 marks the failed response; the connection closes though the transport never signals
    // an end.
    EXPECT_EQ(connection.done_statuses, std::vector<int>{0});
}

// Ending a must-close response from inside close() used to call close() again from the hooks.
TEST(HttpConnectionClose, EndsTheResponseOnce) {
    ScriptedConnection connection;
    connection.close_at_end = false;
    connection.replies = {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"};
    ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
    connection.update();  // the header arrives; the response ends at the next update
    // close() finds the parsed, empty response: it must report it once and close the transport
    // exactly once.
    connection.close();
    EXPECT_EQ(connection.done_statuses, std::vector<int>{200});
    EXPECT_EQ(connection.transport_closes, 1);
    EXPECT_FALSE(connection.is_open());
    EXPECT_FALSE(connection.is_busy());
}

TEST(HttpKeepAlive, ReusesTheConnectionForTheSameHostAndPort) {
    const std::string kept = "HTTP/1.1 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1\r\n\r\n";
    ScriptedConnection connection;
    connection.keep_alive_seconds = 30;
    // Otherwise the end of data after the first reply would close the kept connection.
    connection.close_at_end = false;
    connection.replies = {kept + "a", kept + "b", kept + "c"};
    ASSERT_TRUE(connection.send_request("h:81/1", nullptr, nullptr));
    drive_until_done(connection, 1);
    EXPECT_TRUE(connection.is_open());
    ASSERT_TRUE(connection.send_request("h:81/2", nullptr, nullptr));
    drive_until_done(connection, 2);
    // A different port needs a new connection, giving the second connect.
    ASSERT_TRUE(connection.send_request("h:82/3", nullptr, nullptr));
    drive_until_done(connection, 3);
    EXPECT_EQ(connection.body, "abc");
    EXPECT_EQ(connection.connects, (std::vector<std::string>{"h:81", "h:82"}));
}

TEST(HttpKeepAlive, QueuedRequestsRunInOrder) {
    const std::string kept = "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 1\r\n\r\n";
    ScriptedConnection connection;
    connection.keep_alive_seconds = 5;
    // The third reply has no keep-alive, so the connection closes after it and drive ends with it
    // idle.
    connection.replies = {kept + "1", kept + "2", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n3"};
    // All three are queued before any update; one connection carries them in order.
    ASSERT_TRUE(connection.send_request("h/1", nullptr, nullptr));
    ASSERT_TRUE(connection.send_request("h/2", nullptr, nullptr));
    ASSERT_TRUE(connection.send_request("h/3", nullptr, nullptr));
    drive(connection);
    EXPECT_EQ(connection.body, "123");
    EXPECT_EQ(connection.connects.size(), 1u);
    EXPECT_NE(connection.sent.find("GET /3 "), std::string::npos);
}

TEST(HttpRedirect, FollowsByTheStatusRules) {
    struct Case {
        const char* name;
        const char* first_reply;
        const char* expected_second_request;
        const char* expected_second_connect;
    };
    // The expected requests also show the extra header carried over and, with no user agent set,
    // no User-Agent line; the absolute case checks only the start.
    const Case cases[] = {
        {"303 turns the POST into a GET", "HTTP/1.1 303 See Other\r\nLocation: /y\r\nContent-Length: 0\r\n\r\n",
         "GET /y HTTP/1.1\r\nHost: h\r\nConnection: close\r\nX-Key: 5\r\n\r\n", "h:81"},
        {"307 repeats the POST", "HTTP/1.1 307 Temporary\r\nLocation: /y\r\nContent-Length: 0\r\n\r\n",
         "POST /y HTTP/1.1\r\nHost: h\r\nConnection: close\r\nContent-Length: 3\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nX-Key: 5\r\n\r\na=1",
         "h:81"},
        {"absolute location", "HTTP/1.1 302 Found\r\nLocation: https://other/z\r\n\r\nmoved",
         "POST /z HTTP/1.1\r\nHost: other\r\n", "other:443"},
    };
    for (const Case& c : cases) {
        ScriptedConnection connection;
        connection.replies = {c.first_reply, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
        PostData post{"", "a=1"};
        ASSERT_TRUE(connection.send_request("http://h:81/x", "X-Key: 5", &post));
        // The redirected request is whatever follows this length in sent.
        size_t first_length = connection.sent.size();
        drive(connection);
        EXPECT_EQ(connection.body, "ok") << c.name;
        EXPECT_EQ(connection.done_statuses, std::vector<int>{200}) << c.name;
        EXPECT_TRUE(connection.sent.substr(first_length).starts_with(c.expected_second_request))
            << c.name << ": " << connection.sent.substr(first_length);
        ASSERT_EQ(connection.connects.size(), 2u) << c.name;
        EXPECT_EQ(connection.connects[1], c.expected_second_connect) << c.name;
    }
}

TEST(HttpRedirect, StopsAfterTheLimit) {
    ScriptedConnection connection;
    // More redirects than the limit, so the limit rather than the replies ends the chain.
    for (int i = 0; i < 50; ++i)
        connection.replies.push_back("HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(connection.send_request("h/", nullptr, nullptr));
    drive(connection);
    // The first request plus one connection per followed redirect; the redirect past the limit is
    // not followed and the connection ends idle.
    EXPECT_EQ(connection.connects.size(), size_t(1 + http_max_redirects));
    EXPECT_FALSE(connection.is_busy());
}

}  // namespace
