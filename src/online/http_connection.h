#pragma once
// A small HTTP/1.1 client. TcpConnection holds one TCP connection, optionally wrapped in TLS,
// and is driven by polling: every update performs at most one read and dispatches it.
// HttpConnection turns URLs into requests and parses the responses as they arrive; body bytes
// go to on_data, which a subclass implements. A connection belongs to the thread that drives it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include <mbedtls/net_sockets.h>

struct TlsState;

// Bounds on what a server can make a connection hold or do.
constexpr uint32_t http_max_header_size = 64 * 1024;
constexpr uint32_t http_max_redirects = 8;

class TcpConnection {
public:
    using Clock = std::chrono::steady_clock;

    TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    virtual ~TcpConnection();

    virtual bool is_busy();
    virtual void on_close_internal();
    virtual void on_receive();
    virtual void on_data(const char* data, uint32_t n) = 0;
    virtual void on_close();
    virtual bool on_open();
    virtual bool on_update();

    // host null = the stored host; port 0 = the stored port. An open connection to the same
    // host and port is reused.
    bool open(const char* host, uint32_t port);
    void close();
    // At most one read. False when nothing was read because the socket is closed or on_update refused.
    bool update();
    bool is_open() const { return connected; }

    // Replaces the receive buffer (default: 4096 bytes, made on the first read).
    void set_receive_buffer(uint32_t size);

    // Settings the creator writes before sending.
    bool non_blocking = false;
    TlsState* tls = nullptr;                       // not owned
    Clock::time_point deadline = Clock::time_point::max();  // no read or write waits past it

    // What the last connection ended with.
    bool read_failed = false;  // a read ended in an error rather than the end of the data
    bool timed_out = false;    // a read or write waited until the deadline

protected:
    // The byte transport: a socket, with TLS when a TLS state is attached. Tests replace these.
    // transport_receive returns bytes read, 0 at the end of the data, MBEDTLS_ERR_SSL_WANT_READ
    // when nothing is there yet, MBEDTLS_ERR_SSL_TIMEOUT at the deadline, another negative on errors.
    virtual bool transport_connect();
    virtual int transport_send(const unsigned char* data, size_t n);
    virtual int transport_receive(unsigned char* data, size_t n);
    virtual void transport_close();

    // Receive buffer: received bytes start at read_pos; a NUL follows them.
    char* buffer = nullptr;
    uint32_t read_pos = 0;
    uint32_t write_pos = 0;
    uint32_t capacity = 0;
    uint32_t room = 0;
    uint32_t received = 0;

    uint32_t port = 0;
    mbedtls_net_context socket;
    std::string host;

private:
    friend int tcp_send_callback(void* context, const unsigned char* data, size_t n);
    friend int tcp_receive_callback(void* context, unsigned char* data, size_t n);
    int socket_send(const unsigned char* data, size_t n);
    int socket_receive(unsigned char* data, size_t n);
    bool wait_socket(short events);
    bool connect_socket();
    bool tls_handshake();

    bool connected = false;
    bool closing = false;  // close() is running its hooks
};

struct HttpRequest {
    std::string protocol;
    std::string host;
    std::string request_text;
    std::string resource = "/";
    std::string extra_headers;
    int32_t port = 80;
    std::string content_type;
    std::string body;
    uint32_t redirects = 0;  // how many redirects led to this request
};

struct PostData {
    std::string_view content_type;
    std::string_view body;
};

// Splits a URL into protocol, host, resource and port (-1 when the URL names none).
bool split_url(std::string_view url, HttpRequest& request);

// Percent-encodes every byte but the unreserved ones (letters, digits, - _ . ~), for query values.
std::string url_encode(std::string_view text);

class HttpConnection : public TcpConnection {
public:
    ~HttpConnection() override;

    bool is_busy() override;
    void on_close_internal() override;
    void on_receive() override;
    void on_close() override;
    bool on_open() override;
    bool on_update() override;
    virtual void on_request_done();

    // extra_headers: complete header lines, or null. Refuses URLs and headers that carry control
    // characters, so a caller's text cannot add lines to the request.
    bool send_request(std::string_view url, const char* extra_headers, const PostData* post);
    // The named field of the response being parsed (name in lower case), or null.
    const std::string* get_header(const std::string& name) const;
    bool has_queued_requests() const { return !queue.empty(); }

    std::string user_agent;
    std::string accept_encoding;
    int32_t keep_alive_seconds = 0;
    bool follow_redirects = true;
    bool always_handle = false;

    int32_t status = 0;

protected:
    bool must_close = true;
    bool chunked = false;

private:
    bool enqueue_or_send(const HttpRequest& request);
    bool build_request(HttpRequest& request);
    void parse_header();
    bool parse_status_and_fields(size_t header_end);
    void process_chunk();
    void finish_request();
    void send_next_request();
    void follow_redirect(const std::string& location, bool as_get);
    bool deliver(const char* data, uint64_t n);
    void consume(uint32_t n);
    void fail_response();

    std::string header_accumulation;
    uint64_t remaining = 0;
    uint64_t content_length = 0;
    std::deque<HttpRequest> queue;
    std::map<std::string, std::string> header_fields;
    HttpRequest current;
    bool in_progress = false;
    bool header_complete = false;
    bool body_to_close = false;  // neither a length nor chunks: the body runs to the connection's end
    bool last_chunk = false;
};
