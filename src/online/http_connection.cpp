/*
 * Implements an HTTP/1.1 client on a TCP socket, with TLS through mbedtls when a TLS state is
 * attached. TcpConnection owns the socket and one receive buffer, described by read_pos,
 * write_pos, received and room. update() reads into that buffer and calls on_receive.
 * HttpConnection overrides on_receive to parse the header, then a body sized by Content-Length, by
 * chunks, or by the connection's end, and hands body bytes to on_data. Requests go through
 * send_request, split_url, build_request and enqueue_or_send; while one response is in progress,
 * later requests wait in the queue. on_update and finish_request end each response and send the
 * next request, and finish_request calls on_request_done.
 */
#include "online/http_connection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <mbedtls/net_sockets.h>
#include <mbedtls/ssl.h>

#include "online/tls_config.h"
#include "platform/log.h"

namespace {

// Used by update when no buffer was set; one byte is kept for the NUL, so 4095 bytes arrive per
// read.
constexpr uint32_t default_receive_buffer = 4096;

// These statuses have their Location followed, and unless always_handle is set they skip on_close
// and on_request_done.
bool is_redirect(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Only these bodies reach on_data unless always_handle is set; for example, a 404 page is read and
// dropped.
bool delivers_body(int32_t status) { return status >= 200 && status <= 205; }

// C0 controls and DEL; bytes from 0x80 up are not controls here.
bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool has_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return is_control(static_cast<unsigned char>(c)); });
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Upper-case digits indexed by nibble: the byte 0x20 becomes "%20".
const char hex_digits[] = "0123456789ABCDEF";

void append_percent_encoded(std::string& out, unsigned char c) {
    out += '%';
    out += hex_digits[c >> 4];
    out += hex_digits[c & 15];
}

// -1 marks a non-digit; process_chunk stops the size at the first one, so anything after the
// digits, such as ";name", is ignored.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The resource as it goes into the request line: a space or a byte above 0x7F would break the
// line or is not allowed in it, so they travel percent-encoded.
std::string request_target(std::string_view resource) {
    // Other bytes, '%', '?' and '#' among them, pass unchanged, so an already encoded resource is
    // not encoded twice: "/a b%41" becomes "/a%20b%41".
    std::string out;
    out.reserve(resource.size());
    for (char c : resource) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == ' ' || byte >= 0x80)
            append_percent_encoded(out, byte);
        else
            out += c;
    }
    return out;
}

// Extra header lines must be complete "Name: value" lines ended by CR LF (the last one may lack
// it), with no other control characters: anything else could end the header early or add lines.
bool valid_extra_headers(std::string_view lines) {
    // Lines split only at CR LF, so a lone CR or LF stays inside a line and is refused below. "A:
    // 1\r\nB: 2" passes; "A: 1\r\n\r\nB: 2" fails on its empty line; an empty text passes.
    while (!lines.empty()) {
        size_t end = lines.find("\r\n");
        std::string_view line = lines.substr(0, end);
        // A name must come before the first colon: ": x" and "x" both fail.
        if (line.empty() || line.find(':') == std::string_view::npos || line.front() == ':') return false;
        for (char c : line) {
            auto byte = static_cast<unsigned char>(c);
            // Tab is the one control allowed, for folded or padded values.
            if (is_control(byte) && byte != '\t') return false;
        }
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 2);
    }
    return true;
}

}  // namespace

// --- TcpConnection ---------------------------------------------------------------------------

int tcp_send_callback(void* context, const unsigned char* data, size_t n) {
    // Given to mbedtls_ssl_set_bio with the connection as context, so TLS records travel through
    // socket_send and socket_receive and keep their deadline.
    return static_cast<TcpConnection*>(context)->socket_send(data, n);
}

int tcp_receive_callback(void* context, unsigned char* data, size_t n) {
    return static_cast<TcpConnection*>(context)->socket_receive(data, n);
}

// The socket starts initialised, so transport_close and mbedtls_net_free are valid even when no
// connection was made.
TcpConnection::TcpConnection() { mbedtls_net_init(&socket); }

TcpConnection::~TcpConnection() {
    // Only the socket is released: the close hooks are not run from the destructor.
    if (connected) TcpConnection::transport_close();
    delete[] buffer;
}

// A plain TCP connection never has a pending response; HttpConnection overrides this.
bool TcpConnection::is_busy() { return false; }
void TcpConnection::on_close_internal() { on_close(); }
// Passes on the bytes that update just stored, starting at read_pos.
void TcpConnection::on_receive() { on_data(buffer + read_pos, received); }
void TcpConnection::on_close() {}
bool TcpConnection::on_open() { return true; }
bool TcpConnection::on_update() { return true; }

// Any bytes still in the old buffer are dropped. The size is at least 2, one data byte and the NUL
// that update writes after the data.
void TcpConnection::set_receive_buffer(uint32_t size) {
    delete[] buffer;
    size = std::max<uint32_t>(size, 2);
    buffer = new char[size];
    capacity = size;
    room = size - 1;
    read_pos = write_pos = 0;
    received = 0;
}

// A null host or a zero port means keep the current one. A connection to the same host and port is
// reused; otherwise the old one is closed first. Port 0 with no earlier port fails.
bool TcpConnection::open(const char* new_host, uint32_t new_port) {
    if (connected) {
        bool same_host = new_host == nullptr || host == new_host;
        bool same_port = new_port == 0 || new_port == port;
        if (same_host && same_port) return true;
        close();
    }
    if (new_host) host = new_host;
    if (new_port != 0)
        port = new_port;
    else if (port == 0)
        return false;
    received = 0;
    read_pos = write_pos = 0;  // nothing kept from an earlier connection
    // One byte of the buffer stays free for the NUL.
    room = capacity > 0 ? capacity - 1 : 0;
    read_failed = false;
    timed_out = false;
    if (!transport_connect()) return false;
    connected = true;
    // A hook may refuse the connection, as DownloadConnection does for an unverified certificate;
    // the socket is then closed again.
    if (!on_open()) {
        close();
        return false;
    }
    return true;
}

void TcpConnection::close() {
    // The hooks may end the response, and ending a response closes a must-close connection:
    // that inner close finds this one under way and leaves it to finish.
    if (!connected || closing) return;
    closing = true;
    on_close_internal();
    transport_close();
    connected = false;
    // Clears leftover bytes so that nothing from this connection is parsed after it.
    received = 0;
    closing = false;
}

// Returns false only when on_update refuses or nothing is connected; a read that fails or ends
// closes the connection and still returns true.
bool TcpConnection::update() {
    if (!on_update() || !connected) return false;
    if (buffer == nullptr) set_receive_buffer(default_receive_buffer);
    if (room == 0) {  // kept bytes fill the buffer: the peer sent a line longer than it
        read_failed = true;
        close();
        return true;
    }
    // Reads after any partial line that process_chunk kept at the buffer's start.
    int n = transport_receive(reinterpret_cast<unsigned char*>(buffer + write_pos), room);
    if (n > 0) {
        // The count includes kept bytes: with 10 kept and 50 read, received is 60 and the NUL goes
        // at 60, which fits because room was capacity minus write_pos minus 1.
        received = write_pos + uint32_t(n);
        buffer[received] = 0;
        read_pos = write_pos = 0;
        room = capacity - 1;
        on_receive();
        return true;
    }
    // No data yet: try again on the next update. A result of 0, the end of data, closes without
    // read_failed, which lets a body that runs to the close count as complete.
    if (n == MBEDTLS_ERR_SSL_WANT_READ) return true;
    if (n < 0) {
        read_failed = true;
        if (n == MBEDTLS_ERR_SSL_TIMEOUT) timed_out = true;
    }
    close();
    return true;
}

// The socket is re-initialised because it may have been freed by an earlier close.
bool TcpConnection::transport_connect() {
    mbedtls_net_init(&socket);
    if (!connect_socket()) {
        log_line("Could not connect to ", host.c_str(), ":", port);
        mbedtls_net_free(&socket);
        return false;
    }
    if (tls && !tls_handshake()) {
        mbedtls_net_free(&socket);
        return false;
    }
    if (non_blocking)
        mbedtls_net_set_nonblock(&socket);
    else
        mbedtls_net_set_block(&socket);
    return true;
}

// Like the network module's connect, but a peer that never answers cannot hold it past the deadline.
bool TcpConnection::connect_socket() {
    // getaddrinfo takes the service as text, so the port is formatted first.
    char port_text[16];
    std::snprintf(port_text, sizeof port_text, "%u", port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), port_text, &hints, &addresses) != 0) return false;
    bool connected_now = false;
    // Each resolved address, IPv4 or IPv6, is tried in turn until one connects.
    for (addrinfo* address = addresses; address && !connected_now; address = address->ai_next) {
        // Non-blocking, so connect returns EINPROGRESS at once and wait_socket can bound the wait
        // by the deadline.
        socket.fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (socket.fd < 0) continue;
        int result = ::connect(socket.fd, address->ai_addr, address->ai_addrlen);
        if (result != 0 && errno == EINPROGRESS && wait_socket(POLLOUT)) {
            int error = 0;
            socklen_t length = sizeof error;
            // When the socket turns writable, SO_ERROR tells whether the connection succeeded.
            result = getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
        }
        if (result == 0)
            connected_now = true;
        else
            mbedtls_net_free(&socket);
    }
    freeaddrinfo(addresses);
    return connected_now;
}

bool TcpConnection::tls_handshake() {
    mbedtls_ssl_context* ssl = &tls->ssl;
    // A context that shook hands before (a reconnect) starts over; the server name is set for
    // every handshake so the certificate is always checked against the host connected to.
    if (tls->handshaken && mbedtls_ssl_session_reset(ssl) != 0) return false;
    // Set before the outcome is known, so any later handshake on this context resets the session
    // first.
    tls->handshaken = true;
    if (mbedtls_ssl_set_hostname(ssl, host.c_str()) != 0) {
        log_line("TLS: host name refused: ", host.c_str());
        return false;
    }
    mbedtls_ssl_set_bio(ssl, this, tcp_send_callback, tcp_receive_callback, nullptr);
    // Our callbacks wait for the socket (up to the deadline) unless non-blocking is chosen, so
    // want-read and want-write only come back in non-blocking mode; the deadline bounds the loop.
    for (;;) {
        int result = mbedtls_ssl_handshake(ssl);
        if (result == 0) return true;
        if (result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE) {
            if (wait_socket(result == MBEDTLS_ERR_SSL_WANT_READ ? POLLIN : POLLOUT)) continue;
        }
        // The callbacks report a passed deadline as MBEDTLS_ERR_SSL_TIMEOUT; timed_out lets the
        // download loop report 408.
        if (result == MBEDTLS_ERR_SSL_TIMEOUT) timed_out = true;
        log_line("TLS handshake with ", host.c_str(), " failed: ", int32_t(result));
        return false;
    }
}

// Returns true when the socket is ready, and false when the deadline passes (timed_out is set) or
// poll fails. A maximal deadline waits without limit.
bool TcpConnection::wait_socket(short events) {
    for (;;) {
        int timeout_ms = -1;
        if (deadline != Clock::time_point::max()) {
            // Rounds up, so 0.4 ms left waits 1 ms and not 0; after EINTR the time left is
            // computed again.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                timed_out = true;
                return false;
            }
            timeout_ms = int(std::min<long long>(left, INT_MAX));
        }
        pollfd entry{socket.fd, events, 0};
        int result = ::poll(&entry, 1, timeout_ms);
        // poll also returns on an error condition, and the send or receive that follows reports
        // it.
        if (result > 0) return true;  // ready, or an error that the next call reports
        if (result < 0 && errno != EINTR) return false;
    }
}

// Returns a count or an mbedtls error code, as mbedtls expects of a send callback. n is capped at
// INT_MAX so that the count fits in an int.
int TcpConnection::socket_send(const unsigned char* data, size_t n) {
    n = std::min<size_t>(n, INT_MAX);
    for (;;) {
        if (!non_blocking && !wait_socket(POLLOUT))
            return timed_out ? MBEDTLS_ERR_SSL_TIMEOUT : MBEDTLS_ERR_NET_SEND_FAILED;
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE in place of a signal;
        // MSG_DONTWAIT keeps the call from blocking whatever the socket's mode, so waiting is left
        // to wait_socket.
        ssize_t sent = ::send(socket.fd, data, n, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) return int(sent);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (non_blocking) return MBEDTLS_ERR_SSL_WANT_WRITE;
            continue;
        }
        return errno == EPIPE || errno == ECONNRESET ? MBEDTLS_ERR_NET_CONN_RESET : MBEDTLS_ERR_NET_SEND_FAILED;
    }
}

// Mirrors socket_send for reading; a 0 from recv, the peer closing, is passed on as 0.
int TcpConnection::socket_receive(unsigned char* data, size_t n) {
    n = std::min<size_t>(n, INT_MAX);
    for (;;) {
        if (!non_blocking && !wait_socket(POLLIN))
            return timed_out ? MBEDTLS_ERR_SSL_TIMEOUT : MBEDTLS_ERR_NET_RECV_FAILED;
        ssize_t got = ::recv(socket.fd, data, n, MSG_DONTWAIT);
        if (got >= 0) return int(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (non_blocking) return MBEDTLS_ERR_SSL_WANT_READ;
            continue;
        }
        return errno == ECONNRESET ? MBEDTLS_ERR_NET_CONN_RESET : MBEDTLS_ERR_NET_RECV_FAILED;
    }
}

int TcpConnection::transport_send(const unsigned char* data, size_t n) {
    return tls ? mbedtls_ssl_write(&tls->ssl, data, n) : socket_send(data, n);
}

int TcpConnection::transport_receive(unsigned char* data, size_t n) {
    if (!tls) return socket_receive(data, n);
    int result = mbedtls_ssl_read(&tls->ssl, data, n);
    // close_notify, or the peer closing without one: the end of the data.
    if (result == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY || result == MBEDTLS_ERR_SSL_CONN_EOF) return 0;
    // A read may need a write inside TLS; update retries only on want-read, so this is reported as
    // that.
    if (result == MBEDTLS_ERR_SSL_WANT_WRITE) return MBEDTLS_ERR_SSL_WANT_READ;
    return result;
}

void TcpConnection::transport_close() { mbedtls_net_free(&socket); }

// --- URLs ----------------------------------------------------------------------------------------

bool split_url(std::string_view url, HttpRequest& request) {
    request.port = -1;
    size_t host_start = 0;
    // A URL holding "//" must begin with one of the two schemes; otherwise host and resource are
    // cleared and false is returned.
    if (url.find("//") != std::string_view::npos) {
        size_t colon = url.find(':');
        size_t slash = url.find('/');
        if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
            request.protocol = std::string(url.substr(0, colon));
        if (url.starts_with("http://")) {
            request.port = 80;
            host_start = 7;
        } else if (url.starts_with("https://")) {
            request.port = 443;
            host_start = 8;
        } else {
            request.host.clear();
            request.resource.clear();
            return false;
        }
    }
    size_t slash = url.find('/', host_start);
    if (slash == std::string_view::npos) {
        request.host = std::string(url.substr(host_start));
        request.resource = std::string(1, '/');  // not = "/": optimised, GCC 12 warns of a false overlap
    } else {
        request.host = std::string(url.substr(host_start, slash - host_start));
        request.resource = std::string(url.substr(slash));
    }
    size_t colon = request.host.find(':');
    if (colon != std::string::npos) {
        int32_t port = 0;
        // Digits are read until the first non-digit: "h:80x" gives 80, "h:" gives 0, which
        // send_request refuses.
        for (size_t i = colon + 1; i < request.host.size() && request.host[i] >= '0' && request.host[i] <= '9'; ++i) {
            port = port * 10 + (request.host[i] - '0');
            if (port > 65535) {  // no such port: refused like a missing one
                port = 0;
                break;
            }
        }
        request.port = port;
        request.host.resize(colon);
    }
    return true;
}

// Keeps only the unreserved characters and encodes the rest, a space as "%20" and not '+': "a b&c"
// gives "a%20b%26c".
std::string url_encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (unreserved)
            out += c;
        else
            append_percent_encoded(out, byte);
    }
    return out;
}

// --- HttpConnection ----------------------------------------------------------------------------

HttpConnection::~HttpConnection() = default;

// True while body bytes are still expected or requests wait; the download loop uses this to tell a
// complete response from one cut short.
bool HttpConnection::is_busy() { return remaining != 0 || chunked || body_to_close || !queue.empty(); }

void HttpConnection::on_close_internal() {
    // A redirect's close, unless always_handle is set, does not finish the response here;
    // on_update finishes it and then sends what follow_redirect queued.
    if (is_redirect(status) && !always_handle) return;
    TcpConnection::on_close_internal();
}

void HttpConnection::on_close() {
    // A response cut short is never finished, so on_request_done is not called and
    // DownloadConnection's done stays false.
    if (remaining != 0 || chunked) return;  // cut short: never finished
    if (body_to_close && read_failed) return;
    finish_request();
}

bool HttpConnection::on_open() {
    chunked = false;
    // A connection counts as must-close until a response header asks for keep-alive.
    must_close = true;
    return true;
}

// Finishes responses that end with no further bytes, such as a Content-Length of 0 or a 204, where
// on_receive has nothing to deliver. Once idle, it sends the next queued request.
bool HttpConnection::on_update() {
    bool body_over = !body_to_close || (!is_open() && !read_failed);
    if (in_progress && header_complete && !chunked && remaining == 0 && body_over) finish_request();
    if (!queue.empty() && remaining == 0 && !chunked && !in_progress) send_next_request();
    return true;
}

void HttpConnection::on_request_done() {}

// Names are stored in lower case, so callers must ask in lower case.
const std::string* HttpConnection::get_header(const std::string& name) const {
    auto found = header_fields.find(name);
    return found == header_fields.end() ? nullptr : &found->second;
}

bool HttpConnection::send_request(std::string_view url, const char* extra_headers, const PostData* post) {
    // Checked on the whole URL before splitting, so no control byte reaches the request line or
    // the Host field.
    if (has_control_characters(url)) {
        log_line("HTTP: refused a URL with control characters");
        return false;
    }
    HttpRequest request;
    split_url(url, request);
    // After a redirect, a URL with no host is taken as relative to the current host.
    if (is_redirect(status) && request.host.empty()) request.host = current.host;
    if (request.port < 0) request.port = 80;
    if (extra_headers) request.extra_headers = extra_headers;
    if (post) {
        request.content_type = post->content_type;
        request.body = post->body;
    }
    // An empty host (a refused scheme or a bare path) or a port of 0 ends the request here.
    if (request.host.empty() || request.port == 0) return false;
    if (!build_request(request)) return false;
    return enqueue_or_send(request);
}

bool HttpConnection::build_request(HttpRequest& request) {
    // Checked here as well, because follow_redirect builds requests without passing through
    // send_request.
    if (has_control_characters(request.host) || has_control_characters(request.resource) ||
        has_control_characters(request.content_type) || !valid_extra_headers(request.extra_headers)) {
        log_line("HTTP: refused a request with control characters or malformed header lines");
        return false;
    }
    std::string& text = request.request_text;
    text.clear();
    // The method follows the body alone: a content type with an empty body still sends a GET,
    // without Content-Type or Content-Length.
    text += request.body.empty() ? "GET " : "POST ";
    text += request_target(request.resource);
    text += " HTTP/1.1\r\nHost: ";
    text += request.host;
    text += "\r\n";
    if (keep_alive_seconds != 0) {
        text += "Connection: Keep-Alive\r\nKeep-Alive: ";
        text += std::to_string(keep_alive_seconds);
        text += "\r\n";
    } else {
        text += "Connection: close\r\n";
    }
    if (!user_agent.empty()) text += "User-Agent: " + user_agent + "\r\n";
    if (!accept_encoding.empty()) text += "Accept-Encoding: " + accept_encoding + "\r\n";
    if (!request.body.empty()) {
        text += "Content-Length: " + std::to_string(request.body.size()) + "\r\nContent-Type: ";
        text += request.content_type.empty() ? "application/x-www-form-urlencoded" : request.content_type;
        text += "\r\n";
    }
    if (!request.extra_headers.empty()) {
        text += request.extra_headers;
        // A last line without CR LF gets one, so the blank line below ends the header.
        if (!request.extra_headers.ends_with("\r\n")) text += "\r\n";
    }
    text += "\r\n";
    text += request.body;
    return true;
}

// While a response is in progress, the request only joins the queue and send_next_request sends it
// later. Otherwise the connection opens, or is reused for the same host and port, the response
// state is reset, and the whole text is written.
bool HttpConnection::enqueue_or_send(const HttpRequest& request) {
    if (in_progress) {
        queue.push_back(request);
        return true;
    }
    if (!open(request.host.c_str(), uint32_t(request.port))) return false;
    in_progress = true;
    // Kept as the request in progress: redirects take its host, port, body, headers and redirect
    // count.
    current = request;
    status = 0;
    header_complete = false;
    body_to_close = false;
    remaining = 0;
    header_accumulation.clear();
    const std::string& text = current.request_text;
    size_t sent = 0;
    int idle_writes = 0;  // writes that took nothing; a transport that keeps doing so has failed
    while (sent < text.size()) {
        int result = transport_send(reinterpret_cast<const unsigned char*>(text.data()) + sent, text.size() - sent);
        if (result > 0) {
            sent += size_t(result);
            idle_writes = 0;
        } else if (result < 0 || ++idle_writes > 100) {
            in_progress = false;
            close();
            return false;
        }
    }
    return true;
}

// Marks n bytes at read_pos as handled.
void HttpConnection::consume(uint32_t n) {
    read_pos += n;
    received -= n;
}

bool HttpConnection::deliver(const char* data, uint64_t n) {
    // n never exceeds received, so the narrowing to uint32_t keeps its value.
    if (n != 0 && (delivers_body(status) || always_handle)) on_data(data, uint32_t(n));
    return is_open();  // the receiver may have closed the connection
}

void HttpConnection::fail_response() {
    // A response we cannot read on: it ends as if none had come (status 0).
    log_line("HTTP: malformed or oversized response from ", host.c_str());
    status = 0;
    header_complete = false;
    chunked = false;
    body_to_close = false;
    remaining = 0;
    // The rest of the buffer is dropped too.
    received = 0;
    header_accumulation.clear();
    // The close reaches on_close with nothing pending, so finish_request runs and on_request_done
    // sees status 0.
    close();
}

void HttpConnection::on_receive() {
    // Bytes that arrive with no request in progress, on a kept-alive connection, are dropped.
    if (!in_progress) {  // nothing was asked for: not part of any response
        received = 0;
        return;
    }
    if (!header_complete) {
        parse_header();
        if (!header_complete || !is_open()) return;
    }
    if (chunked) {
        process_chunk();
        return;
    }
    if (body_to_close) {
        // With no length and no chunks, every byte up to the close is body.
        deliver(buffer + read_pos, received);
        received = 0;
        return;
    }
    if (remaining > 0 && received > 0) {
        uint64_t n = std::min<uint64_t>(remaining, received);
        if (!deliver(buffer + read_pos, n)) return;
        remaining -= n;
        received = 0;  // bytes beyond the announced length are not part of the body
        // The body is complete: a must-close connection closes, which finishes the response
        // through on_close; otherwise send_next_request finishes it and sends what is queued.
        if (remaining == 0) {
            if (must_close)
                close();
            else
                send_next_request();
        }
        return;
    }
    // Bytes after a complete body are dropped.
    received = 0;
}

void HttpConnection::parse_header() {
    while (received > 0 && !header_complete) {
        size_t before = header_accumulation.size();
        header_accumulation.append(buffer + read_pos, received);
        // The search starts three bytes before the new data, so a "\r\n\r\n" split across reads is
        // still found: with 100 bytes kept, it starts at 97.
        size_t blank = header_accumulation.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
        // Data that does not start with "HTTP/" is only accumulated until it passes the size
        // limit, which then fails the response.
        bool is_http = header_accumulation.starts_with("HTTP/");
        if (blank == std::string::npos || !is_http) {
            consume(received);
            if (header_accumulation.size() > http_max_header_size) fail_response();
            return;
        }
        size_t header_end = blank + 4;
        if (header_end > http_max_header_size) {
            fail_response();
            return;
        }
        // Only this read's header bytes are consumed: with 100 kept and the blank line at 120, the
        // header ends at 124 and 24 bytes are consumed, leaving the rest of the read as body.
        consume(uint32_t(header_end - before));
        if (!parse_status_and_fields(header_end)) {
            fail_response();
            return;
        }
        header_accumulation.clear();
        // The loop goes on with the bytes left after the interim response.
        if (status >= 100 && status < 200) {  // an interim response: the real one follows
            header_fields.clear();
            status = 0;
            continue;
        }
        header_complete = true;
    }
    if (!header_complete) return;

    const std::string* length = get_header("content-length");
    const std::string* encoding = get_header("transfer-encoding");
    const std::string* connection = get_header("connection");
    chunked = encoding && starts_with_ignoring_case(*encoding, "chunked");
    content_length = 0;
    if (length) {
        std::string_view digits = *length;
        while (!digits.empty() && is_space(digits.back())) digits.remove_suffix(1);
        // At most 18 digits, so the value stays below 10^18 and cannot overflow; trailing spaces
        // are trimmed first, so "42 " gives 42.
        if (digits.empty() || digits.size() > 18 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            fail_response();
            return;
        }
        for (char c : digits) content_length = content_length * 10 + uint64_t(c - '0');
    }
    // When the body is chunked, any Content-Length is ignored.
    remaining = chunked ? 0 : content_length;
    last_chunk = false;
    must_close = !(connection && starts_with_ignoring_case(*connection, "keep-alive"));
    // 204 and 304 carry no body whatever length they announce.
    bool no_body = status == 204 || status == 304;
    if (no_body) {
        remaining = 0;
        chunked = false;
    }
    // Neither a length nor chunks: the body runs to the end of the connection.
    body_to_close = !chunked && !length && !no_body;
    if (body_to_close) must_close = true;

    // A 303 is followed as a GET without the body; other redirects resend the same body.
    if (is_redirect(status) && follow_redirects) {
        if (const std::string* location = get_header("location")) follow_redirect(*location, status == 303);
    }
}

// Reads the status from the digits after the first space at or after offset 5, at most 9 of them
// ("HTTP/1.1 200 OK" gives 200), then the fields. A duplicate name keeps its last value.
bool HttpConnection::parse_status_and_fields(size_t header_end) {
    const std::string& text = header_accumulation;
    size_t space = text.find(' ', 5);
    if (space == std::string::npos || space >= header_end) return false;
    int32_t code = 0;
    size_t digits = 0;
    for (size_t i = space + 1; i < header_end && digits < 9 && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        code = code * 10 + (text[i] - '0');
    if (digits == 0) return false;
    status = code;
    header_fields.clear();

    size_t pos = text.find("\r\n") + 2;
    size_t end = header_end - 2;  // keeps the last field's CR LF
    while (pos < end) {
        while (pos < end && is_space(text[pos])) ++pos;
        if (pos >= end) break;
        size_t colon = text.find(':', pos);
        size_t line_end = text.find('\n', pos);
        // The first line without a colon ends the fields; those read before it are kept and
        // parsing still succeeds.
        if (colon == std::string::npos || line_end == std::string::npos || line_end > end || colon > line_end) break;
        std::string name = text.substr(pos, colon - pos);
        std::transform(name.begin(), name.end(), name.begin(), lower_ascii);
        size_t value_start = colon + 1;
        while (value_start < line_end && (text[value_start] == ' ' || text[value_start] == '\t')) ++value_start;
        size_t value_end = line_end;
        if (value_end > value_start && text[value_end - 1] == '\r') --value_end;
        header_fields[name] = text.substr(value_start, value_end - value_start);
        pos = line_end + 1;
    }
    return true;
}

// remaining counts a chunk's data and its CR LF. "5\r\nhello\r\n0\r\n\r\n": the size line sets 7,
// "hello" is delivered and 7 consumed; "0" sets 2 and last_chunk; those 2 are consumed, and
// chunked ends.
void HttpConnection::process_chunk() {
    while (chunked) {
        if (remaining > 0) {
            uint64_t data_left = remaining > 2 ? remaining - 2 : 0;  // the chunk's CR LF is not data
            if (remaining > received) {
                // Only data bytes go out: with 7 remaining and 6 received, 5 are delivered and 1
                // remains, the LF, which delivers nothing.
                if (!deliver(buffer + read_pos, std::min<uint64_t>(received, data_left))) return;
                remaining -= received;
                received = 0;
                return;
            }
            if (!deliver(buffer + read_pos, data_left)) return;
            consume(uint32_t(remaining));
            remaining = 0;
            if (last_chunk) {  // trailer fields are not supported
                chunked = false;
                received = 0;
                send_next_request();
                return;
            }
        }
        if (received == 0) return;
        const char* line = buffer + read_pos;
        // memmem is a GNU and BSD extension; it finds the end of the size line within the received
        // bytes.
        const char* line_end = static_cast<const char*>(memmem(line, received, "\r\n", 2));
        if (line_end == nullptr) {
            // An unfinished size line stays at the buffer's start; the next read appends to it.
            std::memmove(buffer, line, received);
            write_pos = received;
            // The kept bytes shrink the room; a size line that fills the buffer leaves room 0, and
            // update then fails the read.
            room = capacity - received - 1;
            read_pos = 0;
            received = 0;
            return;
        }
        uint64_t size = 0;
        int digits = 0;
        for (const char* p = line; p < line_end && hex_value(*p) >= 0; ++p, ++digits) {
            // A sixteenth hex digit fails the response, so a size has at most 15 digits.
            if (digits == 15) {  // beyond any body we would take
                fail_response();
                return;
            }
            size = size * 16 + uint64_t(hex_value(*p));
        }
        if (digits == 0) {
            fail_response();
            return;
        }
        remaining = size + 2;
        last_chunk = size == 0;
        // The size line and its CR LF are consumed, leaving read_pos at the chunk's data.
        consume(uint32_t(line_end - line + 2));
    }
}

void HttpConnection::finish_request() {
    // in_progress makes a second call do nothing; the close below reaches on_close, whose
    // finish_request returns here.
    if (!in_progress) return;
    in_progress = false;
    header_complete = false;
    body_to_close = false;
    // A redirect's response is not reported unless always_handle is set; the response it leads to
    // is.
    if (!(is_redirect(status) && !always_handle)) on_request_done();
    header_fields.clear();
    if (must_close && is_open()) close();
}

void HttpConnection::send_next_request() {
    finish_request();
    if (queue.empty()) return;
    HttpRequest next = queue.front();
    // The request leaves the queue only when it was sent; a failed send leaves it at the front.
    if (enqueue_or_send(next)) queue.pop_front();
}

void HttpConnection::follow_redirect(const std::string& location, bool as_get) {
    if (location.empty()) return;
    // The count travels with each request in the chain, so every hop adds one.
    if (current.redirects >= http_max_redirects) {
        log_line("HTTP: too many redirects, stopped at ", location.c_str());
        return;
    }
    HttpRequest request;
    if (!as_get) {
        request.content_type = current.content_type;
        request.body = current.body;
    }
    bool split = split_url(location, request);
    if (!split && !request.protocol.empty()) return;  // a scheme we do not speak
    if (request.protocol.empty()) {
        request.host = current.host;
        request.resource = location;
    }
    if (request.host.empty()) request.host = current.host;
    if (request.port < 0) request.port = current.port;
    request.extra_headers = current.extra_headers;
    request.redirects = current.redirects + 1;
    if (request.host.empty() || request.port == 0) return;
    // Called while the redirect response is still in progress, so the request is queued and sent
    // once that response finishes.
    if (build_request(request)) enqueue_or_send(request);
}
