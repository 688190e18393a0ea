#include "support/https_test_server.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/net_sockets.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include "online/tls_test_roots.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reading stops at 1 MiB; the request then fails unless its body is already complete.
constexpr size_t max_request_size = 1 << 20;
// How long one wait for a socket lasts before the server looks at its end of life again.
constexpr int poll_interval_ms = 20;
// Room for every connection of a batch to wait before it is accepted.
constexpr int listen_backlog = 64;

// Each mbedtls step that returns nonzero becomes a runtime_error naming the step and its code.
void check(int result, const char* what) {
    if (result != 0) throw std::runtime_error(std::string("test server: ") + what + " failed: " + std::to_string(result));
}

// A CTR-DRBG seeded from the entropy source; it feeds key generation, certificate signing and the
// server's TLS configuration.
struct Random {
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context drbg;
    Random() {
        mbedtls_entropy_init(&entropy);
        mbedtls_ctr_drbg_init(&drbg);
        check(mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, nullptr, 0), "seeding");
    }
    ~Random() {
        mbedtls_ctr_drbg_free(&drbg);
        mbedtls_entropy_free(&entropy);
    }
};

struct Key {
    mbedtls_pk_context pk;
    explicit Key(Random& random) {
        mbedtls_pk_init(&pk);
        check(mbedtls_pk_setup(&pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)), "key set-up");
        check(mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(pk), mbedtls_ctr_drbg_random, &random.drbg),
              "key generation");
    }
    ~Key() { mbedtls_pk_free(&pk); }
    // mbedtls ends the PEM text with a NUL inside the 2048-byte buffer, and the string is read up
    // to it.
    std::string pem() {
        unsigned char text[2048];
        check(mbedtls_pk_write_key_pem(&pk, text, sizeof text), "key writing");
        return reinterpret_cast<char*>(text);
    }
};

// Writes a v3 certificate signed with SHA-256 by issuer_key. is_ca chooses a CA with no path
// length limit (-1) and certificate and CRL signing, or else digital signature only.
std::string make_certificate(Key& subject_key, Key& issuer_key, const char* subject, const char* issuer, bool is_ca,
                             int serial, Random& random) {
    mbedtls_x509write_cert writer;
    mbedtls_x509write_crt_init(&writer);
    mbedtls_x509write_crt_set_version(&writer, MBEDTLS_X509_CRT_VERSION_3);
    mbedtls_x509write_crt_set_md_alg(&writer, MBEDTLS_MD_SHA256);
    mbedtls_x509write_crt_set_subject_key(&writer, &subject_key.pk);
    mbedtls_x509write_crt_set_issuer_key(&writer, &issuer_key.pk);
    check(mbedtls_x509write_crt_set_subject_name(&writer, subject), "subject name");
    check(mbedtls_x509write_crt_set_issuer_name(&writer, issuer), "issuer name");
    mbedtls_mpi serial_number;
    mbedtls_mpi_init(&serial_number);
    mbedtls_mpi_lset(&serial_number, serial);
    check(mbedtls_x509write_crt_set_serial(&writer, &serial_number), "serial");
    mbedtls_mpi_free(&serial_number);
    check(mbedtls_x509write_crt_set_validity(&writer, "20200101000000", "20991231235959"), "validity");
    check(mbedtls_x509write_crt_set_basic_constraints(&writer, is_ca ? 1 : 0, -1), "basic constraints");
    check(mbedtls_x509write_crt_set_key_usage(&writer, is_ca ? MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN
                                                               : MBEDTLS_X509_KU_DIGITAL_SIGNATURE),
          "key usage");
    check(mbedtls_x509write_crt_set_subject_key_identifier(&writer), "subject key identifier");
    check(mbedtls_x509write_crt_set_authority_key_identifier(&writer), "authority key identifier");
    unsigned char text[4096];
    // The writer is freed before the result is checked, so it is released on failure too.
    int result = mbedtls_x509write_crt_pem(&writer, text, sizeof text, mbedtls_ctr_drbg_random, &random.drbg);
    mbedtls_x509write_crt_free(&writer);
    check(result, "certificate writing");
    return reinterpret_cast<char*>(text);
}

// wrong_name is signed by the authority but names elsewhere.test. self_signed names localhost but
// is its own issuer, so no chain leads from it to the authority.
TestPki make_pki() {
    Random random;
    Key authority(random), localhost(random), elsewhere(random), lone(random);
    const char* authority_name = "CN=Quillow Test Authority,O=Quillow Tests";
    TestPki pki;
    pki.authority_pem = make_certificate(authority, authority, authority_name, authority_name, true, 1, random);
    pki.localhost = {make_certificate(localhost, authority, "CN=localhost", authority_name, false, 2, random),
                     localhost.pem()};
    pki.wrong_name = {make_certificate(elsewhere, authority, "CN=elsewhere.test", authority_name, false, 3, random),
                      elsewhere.pem()};
    pki.self_signed = {make_certificate(lone, lone, "CN=localhost", "CN=localhost", false, 4, random), lone.pem()};
    return pki;
}

// ASCII-only lowercasing; header names are stored this way so header() lookups ignore case.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// Waits up to one poll interval until the TLS library can go on after a want-read or want-write.
void wait_for(const mbedtls_net_context& client, int want) {
    // Want-write waits for POLLOUT and anything else for POLLIN; poll's result is ignored because
    // the caller simply retries.
    pollfd entry{client.fd, short(want == MBEDTLS_ERR_SSL_WANT_WRITE ? POLLOUT : POLLIN), 0};
    ::poll(&entry, 1, poll_interval_ms);
}

// Only these two results mean the non-blocking socket must wait; any other value is success or
// failure.
bool must_wait(int result) { return result == MBEDTLS_ERR_SSL_WANT_READ || result == MBEDTLS_ERR_SSL_WANT_WRITE; }

// Splits the head into method, path and header fields; false when it is not a request.
bool parse_request_head(TestHttpRequest& request) {
    const std::string& head = request.head;
    size_t line_end = head.find("\r\n");
    size_t first_space = head.find(' ');
    size_t second_space = head.find(' ', first_space + 1);
    // For "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", first_space is 3 and second_space 6, giving method
    // "GET" and path "/a"; both spaces must fall on the first line.
    if (first_space == std::string::npos || second_space == std::string::npos || second_space > line_end) return false;
    request.method = head.substr(0, first_space);
    request.path = head.substr(first_space + 1, second_space - first_space - 1);
    size_t pos = line_end + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        // The blank line that ends the head stops the scan.
        if (end == std::string::npos || end == pos) break;
        std::string line = head.substr(pos, end - pos);
        size_t colon = line.find(':');
        // Lines without a colon are skipped, only leading spaces are trimmed from the value, and a
        // repeated name keeps its last value.
        if (colon != std::string::npos) {
            size_t value = line.find_first_not_of(' ', colon + 1);
            request.headers[lower(line.substr(0, colon))] = value == std::string::npos ? "" : line.substr(value);
        }
        pos = end + 2;
    }
    return true;
}

}  // namespace

// Generated once on first use (static initialization is thread-safe), then shared by every server
// and by trust_test_authority.
const TestPki& test_pki() {
    static const TestPki pki = make_pki();
    return pki;
}

// Hands the authority's PEM to the TLS layer as a test root.
void trust_test_authority() { tls_trust_test_roots(test_pki().authority_pem.c_str()); }

// The name must already be lowercase to match the stored keys; a missing header gives an empty
// string.
std::string TestHttpRequest::header(const std::string& lower_name) const {
    auto found = headers.find(lower_name);
    return found == headers.end() ? std::string() : found->second;
}

// Status 200 with body "hi" gives "HTTP/1.1 200 Test\r\nContent-Length: 2\r\nConnection:
// close\r\n\r\nhi"; extra_headers goes before the blank line, so each of its lines must end in
// CRLF.
TestHttpResponse TestHttpResponse::with_body(int status, std::string_view body, std::string_view extra_headers) {
    TestHttpResponse response;
    response.bytes = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n";
    response.bytes += extra_headers;
    response.bytes += "\r\n";
    response.bytes += body;
    return response;
}

// Shared by the owning server, the acceptor and every connection thread; the counters are atomic
// because tests read them while connections run.
struct HttpsTestServer::State {
    Handler handler;
    Random random;
    mbedtls_x509_crt certificate;
    mbedtls_pk_context key;
    mbedtls_ssl_config config;
    mbedtls_net_context listener;
    uint16_t port = 0;
    Clock::time_point end_of_life;
    std::atomic<bool> stopping{false};
    std::atomic<int> requests{0};
    std::atomic<int> active{0};
    std::atomic<int> most_active{0};
    std::thread acceptor;
    std::mutex connections_lock;
    // Appended only by the acceptor, under connections_lock.
    std::vector<std::thread> connections;
    // Makes a second stop(), such as the destructor's after an explicit call, do nothing.
    bool stopped = false;

    // Every wait loop checks this, so either stop() or the lifetime ends it.
    bool over() const { return stopping || Clock::now() >= end_of_life; }
    void accept_loop();
    void serve(mbedtls_net_context client);
    bool read_request(mbedtls_ssl_context& ssl, const mbedtls_net_context& client, TestHttpRequest& request);
    void write_all(mbedtls_ssl_context& ssl, const mbedtls_net_context& client, const std::string& bytes, size_t count);
    void hold(mbedtls_net_context& client);
};

HttpsTestServer::HttpsTestServer(Handler handler, TestCertificate certificate, int lifetime_seconds)
    : state(std::make_unique<State>()) {
    State& s = *state;
    s.handler = std::move(handler);
    s.end_of_life = Clock::now() + std::chrono::seconds(lifetime_seconds);
    const TestPki& pki = test_pki();
    // Any value other than localhost or wrong_name selects the self-signed certificate.
    const TestKeyAndCertificate& chosen = certificate == TestCertificate::localhost    ? pki.localhost
                                          : certificate == TestCertificate::wrong_name ? pki.wrong_name
                                                                                       : pki.self_signed;
    mbedtls_x509_crt_init(&s.certificate);
    mbedtls_pk_init(&s.key);
    mbedtls_ssl_config_init(&s.config);
    mbedtls_net_init(&s.listener);
    auto pem_bytes = [](const std::string& pem) { return reinterpret_cast<const unsigned char*>(pem.c_str()); };
    // The size includes the terminating NUL, which mbedtls needs to treat the buffer as PEM.
    check(mbedtls_x509_crt_parse(&s.certificate, pem_bytes(chosen.certificate_pem), chosen.certificate_pem.size() + 1),
          "certificate parsing");
    check(mbedtls_pk_parse_key(&s.key, pem_bytes(chosen.key_pem), chosen.key_pem.size() + 1, nullptr, 0), "key parsing");
    check(mbedtls_ssl_config_defaults(&s.config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                      MBEDTLS_SSL_PRESET_DEFAULT),
          "configuration");
    mbedtls_ssl_conf_rng(&s.config, mbedtls_ctr_drbg_random, &s.random.drbg);
    check(mbedtls_ssl_conf_own_cert(&s.config, &s.certificate, &s.key), "own certificate");
    // Port "0" lets the system pick a free port; getsockname below reads back which one it chose.
    check(mbedtls_net_bind(&s.listener, "127.0.0.1", "0", MBEDTLS_NET_PROTO_TCP), "binding 127.0.0.1");
    ::listen(s.listener.fd, listen_backlog);  // a batch opens more connections at once than the default backlog holds
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(s.listener.fd, reinterpret_cast<sockaddr*>(&address), &length);
    s.port = ntohs(address.sin_port);
    // The thread holds a reference to State, so stop() must join it before State is destroyed,
    // which the destructor ensures.
    s.acceptor = std::thread([&s] { s.accept_loop(); });
}

HttpsTestServer::~HttpsTestServer() { stop(); }

uint16_t HttpsTestServer::port() const { return state->port; }
std::string HttpsTestServer::url(std::string_view path) const {
    return "https://localhost:" + std::to_string(state->port) + std::string(path);
}
int HttpsTestServer::requests() const { return state->requests; }
int HttpsTestServer::max_concurrent() const { return state->most_active; }

void HttpsTestServer::stop() {
    State& s = *state;
    if (s.stopped) return;
    s.stopped = true;
    s.stopping = true;
    // The acceptor is joined first, so no thread appends to connections while they are joined
    // without the lock.
    s.acceptor.join();
    for (std::thread& connection : s.connections) connection.join();
    mbedtls_net_free(&s.listener);
    mbedtls_ssl_config_free(&s.config);
    mbedtls_pk_free(&s.key);
    mbedtls_x509_crt_free(&s.certificate);
}

void HttpsTestServer::State::accept_loop() {
    while (!over()) {
        pollfd entry{listener.fd, POLLIN, 0};
        // The timeout lets the loop re-check over(); a timeout and an error both just retry.
        if (::poll(&entry, 1, 20) <= 0) continue;
        mbedtls_net_context client;
        mbedtls_net_init(&client);
        if (mbedtls_net_accept(&listener, &client, nullptr, 0, nullptr) != 0) continue;
        std::lock_guard<std::mutex> guard(connections_lock);
        // client is copied into the thread, which owns it and frees it at the end of serve.
        connections.emplace_back([this, client] { serve(client); });
    }
}

// The socket does not block: a client that is slow to answer (a loaded machine) is waited for
// until it closes or the server ends, since timing the client out is the client's own job.
void HttpsTestServer::State::serve(mbedtls_net_context client) {
    mbedtls_ssl_context ssl;
    mbedtls_ssl_init(&ssl);
    bool ok = mbedtls_ssl_setup(&ssl, &config) == 0 && mbedtls_net_set_nonblock(&client) == 0;
    if (ok) mbedtls_ssl_set_bio(&ssl, &client, mbedtls_net_send, mbedtls_net_recv, nullptr);
    // The handshake is retried after each want-read or want-write; any other error, or the end of
    // the server, abandons the connection.
    for (;;) {
        if (!ok || over()) {
            ok = false;
            break;
        }
        int result = mbedtls_ssl_handshake(&ssl);
        if (result == 0) break;
        ok = must_wait(result);
        if (ok) wait_for(client, result);
    }
    TestHttpRequest request;
    // Each connection serves at most one request.
    if (ok && read_request(ssl, client, request)) {
        ++requests;
        // A request counts as in flight from its arrival until its answer is written: the
        // client may open its next connection before this one has been torn down.
        int now_active = ++active;
        int seen = most_active;
        // On failure compare_exchange_weak reloads seen. If active reaches 3 while the peak is 2,
        // the peak becomes 3; if another thread set it to 4 meanwhile, seen becomes 4 and the loop
        // stops.
        while (now_active > seen && !most_active.compare_exchange_weak(seen, now_active)) {
        }
        TestHttpResponse response = handler(request);
        // close_after truncates the response: with close_after 10, only the first 10 of 40 bytes
        // are sent.
        write_all(ssl, client, response.bytes, std::min(response.close_after, response.bytes.size()));
        // A held connection no longer counts as active once its answer is written.
        --active;
        // A held connection gets no close_notify and stays open until the client closes it or the
        // server ends.
        if (response.hold_open)
            hold(client);
        else
            mbedtls_ssl_close_notify(&ssl);
    }
    mbedtls_ssl_free(&ssl);
    mbedtls_net_free(&client);
}

bool HttpsTestServer::State::read_request(mbedtls_ssl_context& ssl, const mbedtls_net_context& client,
                                          TestHttpRequest& request) {
    std::string bytes;
    size_t body_start = std::string::npos;
    size_t body_length = 0;
    unsigned char chunk[4096];
    while (bytes.size() < max_request_size && !over()) {
        // This check comes before the read, so a client that has sent its whole body is not waited
        // on for more bytes.
        if (body_start != std::string::npos && bytes.size() >= body_start + body_length) break;
        int result = mbedtls_ssl_read(&ssl, chunk, sizeof chunk);
        if (must_wait(result)) {
            wait_for(client, result);
            continue;
        }
        // Zero or a negative error means the peer closed or failed, so there is no request.
        if (result <= 0) return false;
        bytes.append(reinterpret_cast<char*>(chunk), size_t(result));
        if (body_start == std::string::npos) {
            size_t blank = bytes.find("\r\n\r\n");
            if (blank == std::string::npos) continue;
            body_start = blank + 4;
            request.head = bytes.substr(0, body_start);
            if (!parse_request_head(request)) return false;
            // A missing or non-numeric Content-Length gives 0, meaning an empty body. A 100-byte
            // head with Content-Length 5 needs 105 bytes in all.
            body_length = std::strtoull(request.header("content-length").c_str(), nullptr, 10);
        }
    }
    // Reached when the server ends or the size cap is hit before the request is complete.
    if (body_start == std::string::npos || bytes.size() < body_start + body_length) return false;
    request.body = bytes.substr(body_start, body_length);
    return true;
}

void HttpsTestServer::State::write_all(mbedtls_ssl_context& ssl, const mbedtls_net_context& client,
                                       const std::string& bytes, size_t count) {
    // Partial writes advance sent; an error or the server's end stops the writing without notice.
    size_t sent = 0;
    while (sent < count && !over()) {
        int result = mbedtls_ssl_write(&ssl, reinterpret_cast<const unsigned char*>(bytes.data()) + sent, count - sent);
        if (must_wait(result)) {
            wait_for(client, result);
            continue;
        }
        if (result <= 0) return;
        sent += size_t(result);
    }
}

// Says nothing until the client closes its end or the server stops.
void HttpsTestServer::State::hold(mbedtls_net_context& client) {
    while (!over()) {
        pollfd entry{client.fd, POLLIN, 0};
        if (::poll(&entry, 1, 10) > 0) {
            char byte;
            // A peek returning zero (closed) or an error ends the wait. MSG_PEEK leaves pending
            // bytes unread, so poll keeps reporting them, and the sleep keeps this loop from
            // spinning.
            if (::recv(client.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
            // Unread bytes (such as a close_notify) are left alone; wait for the close itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}
