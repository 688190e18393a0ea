#pragma once
// Opening a web page: in the platform's overlay when it takes it, else in the system browser.
#include <string_view>

#include "runtime/runtime_string.h"

// Only http and https addresses are opened; anything else is logged and dropped.
void open_url(const RuntimeString& url);

// An http:// or https:// address (scheme in any case) with a host and no spaces or control
// characters.
bool url_may_open(std::string_view url);
