#pragma once
// The process-wide TLS client configuration and the network start-up, and the per-download
// TLS state built from them.
#include <cstdint>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/ssl.h>

// One per download: its own TLS context, random generator and copy of the shared configuration
// (the copy shares the root chain, which is only read).
struct TlsState {
    mbedtls_ssl_context ssl;
    bool in_use = false;
    bool handshaken = false;  // the context needs a reset before its next handshake
    mbedtls_ssl_config config;
    mbedtls_entropy_context entropy;
    mbedtls_ctr_drbg_context ctr_drbg;

    TlsState();
    ~TlsState();
    TlsState(const TlsState&) = delete;
    TlsState& operator=(const TlsState&) = delete;

    // Copies the shared configuration, seeds the generator and sets the context up.
    // init_network must have run. False (logged) when the library refuses.
    bool prepare();
};

// Builds the shared configuration on the first call and counts one network start.
void init_network();
// Counts one network stop. The configuration stays for the life of the process.
void release_network();
// Starts not yet matched by a stop.
uint32_t network_start_count();

// The TLS library's debug output; silent unless the program log is on.
void tls_debug_print(void* context, int level, const char* file, int line, const char* message);
