#pragma once
// For tests only: trust these PEM certificates instead of the system's roots, so a download can
// reach a local test server whose certificate a test authority signed. Call it while no download
// runs; it builds the shared configuration first when needed.
void tls_trust_test_roots(const char* pem);
