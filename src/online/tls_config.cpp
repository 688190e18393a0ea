#include "online/tls_config.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <mbedtls/debug.h>
#include <mbedtls/x509_crt.h>

#include "online/tls_test_roots.h"
#include "platform/log.h"

namespace {

// Debian's ca-certificates bundle.
constexpr const char* system_roots_path = "/etc/ssl/certs/ca-certificates.crt";
// Mixed into every download's generator seed together with fresh entropy.
constexpr unsigned char personalisation[8] = {'k', 'e', 'k', 'i', 'h', 't', 't', 'p'};

mbedtls_ssl_config shared_config;
mbedtls_x509_crt root_chain;
// Workers and download threads start the network concurrently: the shared configuration is
// built once, under this lock.
std::mutex config_lock;
std::atomic<bool> config_built{false};
std::atomic<uint32_t> network_starts{0};

// A positive result means some certificates were skipped, which is no reason to complain.
void report_root_parse(int result) {
    if (result >= 0) return;
    log_cstr(0, "Failed to parse certs: ");
    log_uint(0, uint32_t(result));
    log_char(0, '\n');
}

void build_shared_config() {
    mbedtls_ssl_config_init(&shared_config);
    mbedtls_ssl_config_defaults(&shared_config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                MBEDTLS_SSL_PRESET_DEFAULT);
    mbedtls_x509_crt_init(&root_chain);
    report_root_parse(mbedtls_x509_crt_parse_file(&root_chain, system_roots_path));
    mbedtls_ssl_conf_ca_chain(&shared_config, &root_chain, nullptr);
    // Any verification failure ends the handshake; TLS 1.2 at least.
    mbedtls_ssl_conf_authmode(&shared_config, MBEDTLS_SSL_VERIFY_REQUIRED);
    mbedtls_ssl_conf_min_version(&shared_config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
    mbedtls_ssl_conf_dbg(&shared_config, tls_debug_print, nullptr);
    mbedtls_debug_set_threshold(log_enabled ? 1 : 0);  // 1: errors only
    config_built = true;
}

}  // namespace

void tls_debug_print(void*, int level, const char* file, int line, const char* message) {
    if (!log_enabled) return;
    std::printf("ssl(%s:%04d) [%d] %s", file, line, level, message);
}

void init_network() {
    {
        std::lock_guard guard(config_lock);
        if (!config_built) build_shared_config();
    }
    // Sockets need no start-up here; the count keeps the pairing of starts and stops.
    ++network_starts;
}

void release_network() {
    uint32_t starts = network_starts.load();
    while (starts > 0 && !network_starts.compare_exchange_weak(starts, starts - 1)) {
    }
}

uint32_t network_start_count() { return network_starts; }

void tls_trust_test_roots(const char* pem) {
    std::lock_guard guard(config_lock);
    if (!config_built) build_shared_config();
    mbedtls_x509_crt_free(&root_chain);
    mbedtls_x509_crt_init(&root_chain);
    // The PEM parser wants the length with the closing NUL.
    report_root_parse(mbedtls_x509_crt_parse(&root_chain, reinterpret_cast<const unsigned char*>(pem),
                                             std::strlen(pem) + 1));
    mbedtls_ssl_conf_ca_chain(&shared_config, &root_chain, nullptr);
}

TlsState::TlsState() {
    mbedtls_ssl_init(&ssl);
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&ctr_drbg);
}

TlsState::~TlsState() {
    // The configuration copy owns nothing of its own.
    mbedtls_entropy_free(&entropy);
    mbedtls_ssl_free(&ssl);
    mbedtls_ctr_drbg_free(&ctr_drbg);
}

bool TlsState::prepare() {
    if (!config_built) {
        log_line("TLS: the network was not started");
        return false;
    }
    in_use = true;
    config = shared_config;
    int result = mbedtls_ctr_drbg_seed(&ctr_drbg, mbedtls_entropy_func, &entropy, personalisation,
                                       sizeof personalisation);
    if (result == 0) {
        mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &ctr_drbg);
        result = mbedtls_ssl_setup(&ssl, &config);
    }
    if (result != 0) {
        log_line("TLS: set-up failed: ", int32_t(result));
        return false;
    }
    return true;
}
